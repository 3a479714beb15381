// longwire-cli's answers for machines and for aligned text, on the options read.
#pragma once

#include "options.h"

#include <QJsonObject>
#include <QJsonValue>

// The layout of every JSON answer, its "schema": raised only when a key's meaning changes.
constexpr int JsonSchema = 1;
// The wire as it hangs and what feeds it, every length in the unit, as numbers: height, feed,
// downLead, counterpoise and counterpoiseHeight, wireDiameterMm, ground {model, permittivity,
// conductivity}, transformer ("9:1"), feedline (null, or its length, loss and velocity factor).
QJsonObject stationJson(const Options& o);

// The inputs as JSON, for the head of a JSON answer.
QJsonObject inputsJson(const Options& o);

// With --counterpoise: the red stretches it lies on or just below, as JSON, and as lines of text
// (for CSV, as comment lines).
QJsonValue counterpoiseJson(const Options& o);
QString counterpoiseLines(const Options& o, bool csv);

// Aligned columns: numbers right-aligned, and with textFirst the first column left-aligned.
QString table(const QStringList& header, const QList<QStringList>& rows, bool textFirst = false);
