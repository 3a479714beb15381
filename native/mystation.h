// My station, told once: the options of the wire as it hangs kept in the configuration file that
// longwire-cli reads, read for the model window and written back by it.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// The options of the station the model window keeps: they mean the same to every command that
// takes them. (The garden's --min-length and --max-length are not among them: to gaps and plot they
// are the chart's range.)
const QStringList& stationOptions();

// The configuration file's station, as options and values in the file's order ("--unit", "ft",
// "--height", "30", ...): the file's --unit first where it has one, so that bare lengths keep the
// file's unit. Empty where there is no file; a file that cannot be read: empty, with the reason in
// *problem.
QStringList configStation(QString* problem = nullptr);

// Writes the station into the configuration file: each option given ("height" -> "30"; an empty
// value: its line goes, the default holds) replaces its line where it stands, or comes at the end;
// every other line and comment stays, with its bare lengths kept in their old unit when the unit
// changes. The file is replaced in one step; false, with the system's reason in *error, when it
// cannot be written, and then the old file is as it was.
bool saveConfigStation(const QList<QPair<QString, QString>>& values, QString* error);
