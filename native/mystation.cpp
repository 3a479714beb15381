/*
 * Reads the station's options out of the configuration file and writes them back, leaving the
 * user's other lines in place. Both directions take the raw lines from fileLines and bring each to
 * the form "--name=value" with optionLine before looking at its name or value. Reading gathers the
 * station's options into an argument list; saving rebuilds the file line by line from the old one,
 * then replaces it. The unit in force matters to both, since a bare length has no meaning without
 * it.
 */
#include "mystation.h"

#include "filewrite.h"
#include "options.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// A line of the file as "--name=value", or empty for a comment, a blank or something not an option.
QString optionLine(const QString& raw)
{
    // Trimming also drops the carriage return of a file with Windows line ends.
    QString line = raw.trimmed();
    if (!line.startsWith(QLatin1String("--")))
        return QString();
    static const QRegularExpression space(QStringLiteral("\\s+"));
    const QRegularExpressionMatch gap = space.match(line);
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    // Only a gap before any equals sign separates name from value: "--height 30" becomes
    // "--height=30", while "--feed=a b" keeps the space in its value.
    if (gap.hasMatch() && (equals < 0 || gap.capturedStart() < equals))
        line = line.left(gap.capturedStart()) + QLatin1Char('=') + line.mid(gap.capturedEnd());
    return line;
}

QString nameOf(const QString& line) { return line.mid(2).section(QLatin1Char('='), 0, 0); }
// Everything after the first equals sign, so a value may contain more of them; empty where there
// is none.
QString valueOf(const QString& line) { return line.section(QLatin1Char('='), 1); }

QStringList fileLines(QString* problem)
{
    const QString path = configFile();
    QFile f(path);
    // A missing file is no error: the list is empty and *problem stays untouched, which is how a
    // caller tells this from a file that cannot be read.
    if (path.isEmpty() || !f.exists())
        return {};
    if (!f.open(QIODevice::ReadOnly)) {
        if (problem)
            *problem = QStringLiteral("cannot read %1: %2").arg(path, f.errorString());
        return {};
    }
    QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    // The final newline leaves an empty last element. Saving adds a newline of its own, so keeping
    // this one would grow the file by a blank line each time.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The last unit line wins, and without one bare lengths are in metres.
QString unitOf(const QStringList& lines)
{
    QString unit = QStringLiteral("m");
    for (const QString& l : lines)
        if (const QString line = optionLine(l); nameOf(line) == QLatin1String("unit"))
            unit = valueOf(line);
    return unit;
}

}  // namespace

const QStringList& stationOptions()
{
    static const QStringList names{QStringLiteral("unit"),         QStringLiteral("transformer"),
                                   QStringLiteral("feed"),         QStringLiteral("ground"),
                                   QStringLiteral("height"),       QStringLiteral("down-lead"),
                                   QStringLiteral("counterpoise"), QStringLiteral("feedline")};
    return names;
}

QStringList configStation(QString* problem)
{
    const QStringList lines = fileLines(problem);
    QStringList out;
    bool unit = false;
    for (const QString& l : lines) {
        const QString line = optionLine(l);
        const QString name = nameOf(line);
        // A station option without an equals sign has no value to hand on and is skipped.
        if (line.isEmpty() || !stationOptions().contains(name) || !line.contains(QLatin1Char('=')))
            continue;
        if (name == QLatin1String("unit"))
            unit = true;
        else
            out << QStringLiteral("--") + name << valueOf(line);
    }
    // Several unit lines shrink to one pair holding the last value. For "--height=30" then "--unit
    // ft" the list is --unit, ft, --height, 30.
    if (unit)
        out = QStringList{QStringLiteral("--unit"), unitOf(lines)} + out;
    return out;
}

// The values are written as given, so bare lengths among them must already be in the new unit. The
// error pointer is written without a check and must not be null.
bool saveConfigStation(const QList<QPair<QString, QString>>& values, QString* error)
{
    const QString path = configFile();
    if (path.isEmpty()) {
        *error = QStringLiteral("no home folder to keep the configuration file in (HOME is not set)");
        return false;
    }
    QString problem;
    QStringList lines = fileLines(&problem);
    // An unreadable file also gives an empty list; going on would replace it with the station
    // alone and lose the other lines.
    if (!problem.isEmpty()) {
        *error = problem;
        return false;
    }
    const QString oldUnit = unitOf(lines);
    QString newUnit = oldUnit;
    // An empty unit removes the line, so the file falls back to metres. If no unit is given, old
    // and new agree and no kept line is converted.
    for (const auto& [name, value] : values)
        if (name == QLatin1String("unit"))
            newUnit = value.isEmpty() ? QStringLiteral("m") : value;
    QStringList out;
    QStringList written;
    for (const QString& raw : lines) {
        const QString line = optionLine(raw);
        const QString name = nameOf(line);
        const auto given = std::find_if(values.begin(), values.end(), [&](const auto& v) { return v.first == name; });
        if (line.isEmpty() || given == values.end()) {
            // Kept as written; its bare lengths keep their meaning when the file's unit changes.
            if (!line.isEmpty() && newUnit != oldUnit) {
                // as the command that reads the option so: a list of counterpoises is suggest's
                QString command = QStringLiteral("model");
                if (name == QLatin1String("counterpoise"))
                    command = QStringLiteral("suggest");
                else if (name == QLatin1String("min-length") || name == QLatin1String("max-length") ||
                         name == QLatin1String("min-width"))
                    command = QStringLiteral("gaps");
                const QString converted = inUnit(command, name, line, oldUnit);
                // optionLine may have changed the spacing, so the raw text is written when the
                // conversion changed nothing.
                out << (converted == line ? raw : converted);
            } else {
                out << raw;
            }
            continue;
        }
        // The new value goes where the option first stood; its later lines are dropped. With an
        // empty value they all go.
        if (written.contains(name) || given->second.isEmpty())
            continue;  // a line repeated: the one kept says it once
        written << name;
        out << QStringLiteral("--%1=%2").arg(name, given->second);
    }
    // Options the file did not have yet, in the order given.
    for (const auto& [name, value] : values)
        if (!written.contains(name) && !value.isEmpty())
            out << QStringLiteral("--%1=%2").arg(name, value);
    QString text = out.join(QLatin1Char('\n'));
    text += QLatin1Char('\n');
    // Needed on a first save, when the folder may not exist; one already there counts as success.
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        *error = QStringLiteral("cannot make the folder %1").arg(QFileInfo(path).absolutePath());
        return false;
    }
    std::string why;
    const QByteArray bytes = text.toUtf8();
    if (!replaceFile(path.toStdString(), std::string_view(bytes.constData(), std::size_t(bytes.size())), &why)) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, QString::fromStdString(why));
        return false;
    }
    return true;
}
