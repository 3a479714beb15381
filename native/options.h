// The option table and its one reader: what every command of longwire-cli and the model window
// take, read and checked in one place, and the helpers that say what they counted.
#pragma once

#include "bandplans.h"
#include "chartpicture.h"
#include "deck.h"
#include "model.h"
#include "reports.h"
#include "request.h"
#include "station.h"
#include "touchstone.h"
#include "typed.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <string>
#include <vector>

constexpr int ExitUsage = 2;
constexpr int ExitOutput = 1;
// What a plot may cost: its strokes inside the range shown, and its pixels (width x height x scale^2).
constexpr double MaxPlotStrokes = 2e6;
constexpr double MaxImagePixels = 10e6;

// The synopsis, printed with a usage error that names no command.
extern const char* const Usage;

// The commands' bits (CommandModel, ...) are the station table's (station.h).

struct OptionRow;
struct OptionReading;  // what the reader knows while it walks the table (options.cpp)
// What an option given does to the options read so far: values holds each value given, in order.
using OptionEffect = void (*)(OptionReading& reading, const OptionRow& row, const QStringList& values);

// One option of the command line, declared once: its name, its value's name, the commands that
// take it, its help, what it accepts, and its effect. Parsing (a walk of the table), --help, the
// error messages and the bash completion (checked by a test) follow from the table of them.
struct OptionRow {
    enum Kind {
        Flag,    // no value
        Text,    // read by the option's own code (bands, sizes, ranges)
        Length,  // a length in the unit (--unit), from lo to hi metres
        Number,  // a number from lo to hi, in `unit`
        Choice,  // one of `values`
    } kind;
    const char* name;
    const char* value;              // the value's name in --help
    unsigned commands;              // the commands that take it
    const char* help;               // its help; a '\n' begins another line
    double lo = 0, hi = 0;          // Length (metres) and Number: the range accepted
    const char* unit = "";          // Number: its unit, for messages
    const char* values = "";        // Choice: the values accepted; else those bash completes; space-separated
    OptionEffect effect = nullptr;  // none for --help and --no-config, which the reader handles
    bool first = false;             // read before the others, whose values depend on it (unit, region)

    bool takenBy(const QString& command) const;
};
const std::vector<OptionRow>& optionTable();
// The row of an option a command takes, or nullptr.
const OptionRow* rowOf(const QString& command, const char* name);
// The command's bit, or 0 for an unknown command.
unsigned commandBit(const QString& command);

struct Failure {
    int status;
    QString message;
};

struct Options {
    QString command;
    QString argument;  // LENGTH or FILE
    std::vector<BandLimits> bands;
    bool feet = false;
    Extended velocityFactor = 1;
    int multiples = HalfWaveMultiples;
    bool allMultiples = false;  // every half-wave up to the longest length looked at
    QString format = QStringLiteral("text");
    double minWidth = 0;                                  // in the unit
    double minLength = 0;                                 // in the unit
    std::optional<double> maxLength;                      // in the unit; the chart's 100 m when not given
    QSize size{ChartFrame().width, ChartFrame().height};  // the window's chart
    double scale = 1;
    bool help = false;
    bool version = false;
    // A counterpoise whose length is checked against the red stretches (explain, gaps), in metres.
    std::optional<double> counterpoise;
    // model: the wire as it hangs, the transformer's impedance ratio, a scan of lengths.
    WireModel wire;
    int transformer = 9;
    std::optional<std::pair<double, double>> scan;  // metres
    double step = 0.25;                             // metres
    double timeout = 20;                            // seconds, per nec2c run
    QString measuredFile;                           // model: an analyser's sweep, Touchstone 1-port
    std::optional<FeedLine> feedLine;               // model: between the radio and the transformer
    QString plotFile;                               // the scan as a chart
    // suggest: the counterpoises to try (metres) and how many answers.
    std::vector<double> counterpoises{WireModel().counterpoise};
    int top = 5;
    // The band plan the bands come from, as the outputs name it.
    QString plan;
};

inline double toUnit(const Options& o, double metres) { return metres / metresPerUnitOf(o.feet); }
inline double toMetres(const Options& o, double value) { return value * metresPerUnitOf(o.feet); }
inline QString unitName(const Options& o) { return o.feet ? QStringLiteral("ft") : QStringLiteral("m"); }
inline double maxLengthInUnit(const Options& o) { return o.maxLength ? *o.maxLength : toUnit(o, 100); }

// A usage error: one line on standard error and status 2.
[[noreturn]] void failUsage(const QString& message);

// An analyser's sweep from a Touchstone file, or why not in words that follow the file's name
// ("cannot read it: No such file or directory", "line 7: frequencies must increase ...").
std::optional<Sweep> readSweepFile(const QString& path, QString* why);
// A length given in the unit, refused beyond the bound for a wire.
void checkBound(const Options& o, const QString& option, const QString& text, double value);
// A finite number, or a usage error naming the option and the form expected.
double finiteNumber(const QString& option, const QString& text, const char* form);
// LENGTH as a ham types it (a decimal comma, a unit after the number) within loMetres to hiMetres
// (lo refused too with aboveLo), in the unit; else a usage error saying what is wrong with it.
double lengthArgument(const Options& o, double loMetres, double hiMetres, bool aboveLo);

// The command line after the program's name: the command, its argument and its options, after the
// defaults of the configuration file (unless --no-config).
Options parse(const QStringList& args);
// The same without the configuration file.
Options parseCommandLine(const QStringList& args);

// The configuration file (configfile.cpp): $XDG_CONFIG_HOME/longwire/longwire-cli.conf, or
// ~/.config/longwire/longwire-cli.conf.
QString configFile();
// Its lines as options for command, each checked as the command line checks it (a usage error names
// the file and the line), its bare lengths in the file's unit; those the command does not take are
// left out, and its bands where the command line (given) names some.
QStringList configDefaults(const QString& command, const QStringList& given);
// "--height=6" as "--height=6m" (or 6ft): a configuration file's line (as "--name=value") with its
// lengths in the unit given, as command takes the option. Lengths that carry a unit already, and
// other options, stay as written.
QString inUnit(const QString& command, const QString& name, const QString& line, const QString& unit);
// The help of a command, or with none the synopsis and the common options.
QString help(const QString& command, bool feet = false);

// The multiples counted when looking up to maxMetres: those asked for, or with --multiples all every
// one whose stretch begins there or below.
Options counting(const Options& o, double maxMetres);
// "half-waves 1 to 15 counted", or "every half-wave up to 100 m counted".
QString countedText(const Options& o, double maxMetres);
// v with the given decimals, a point whatever the locale.
QString num(double v, int decimals);

// The one request the options ask: the wire as it hangs, model's LENGTH (when given: a usage error
// if it is no length the model takes), the bands and their plan, the unit, the transformer, the
// counterpoises to try and, for suggest, the garden (else suggest's own default range).
WireRequest requestOf(const Options& o);
// "the window's table (IARU Region 1)", "IARU Region 2", "your bands", ...
QString planText(const Options& o);
