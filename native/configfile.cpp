// The configuration file longwire-cli reads before its command line: where it is, and its lines as
// options for a command.
#include "options.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>

// Gives the path without looking whether the file exists. A variable that is unset or not an
// absolute path is passed over, and with neither usable the result is empty, which configDefaults
// takes as no file.
QString configFile()
{
    const QByteArray xdg = qgetenv("XDG_CONFIG_HOME");
    if (xdg.startsWith('/'))
        return QString::fromLocal8Bit(xdg) + QStringLiteral("/longwire/longwire-cli.conf");
    const QByteArray home = qgetenv("HOME");
    if (home.startsWith('/'))
        return QString::fromLocal8Bit(home) + QStringLiteral("/.config/longwire/longwire-cli.conf");
    return QString();
}

// Writes the file's unit onto the bare numbers of a length option, so that a different unit on the
// command line cannot change what they mean. With "ft", "--scan=10-30" becomes "--scan=10ft-30ft".
// The line must already have the form "--name=value", as everything is cut at its first equals
// sign.
QString inUnit(const QString& command, const QString& name, const QString& line, const QString& unit)
{
    const OptionRow* row = rowOf(command, name.toLatin1().constData());
    const bool list = name == QLatin1String("counterpoise") && command == QLatin1String("suggest");
    const bool range = name == QLatin1String("scan");
    const bool feedline = name == QLatin1String("feedline");  // its length, then loss and velocity factor
    if (!row || !(row->kind == OptionRow::Length || list || range || feedline))
        return line;
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    // A part ending in a digit or a point has no unit yet; anything else, such as "20 ft" or an
    // empty part, is returned as it was.
    const auto withUnit = [&](const QString& part) {
        const QString t = part.trimmed();
        return !t.isEmpty() && (t.back().isDigit() || t.back() == QLatin1Char('.')) ? t + unit : part;
    };
    if (feedline) {
        const QString value = line.mid(equals + 1);
        if (const qsizetype colon = value.indexOf(QLatin1Char(':')); colon >= 0)  // a named line: NAME:LENGTH
            return line.left(equals + 1) + value.left(colon + 1) + withUnit(value.mid(colon + 1));
        // figures apart by commas, or by semicolons where a figure has a decimal comma
        const QChar apart = value.contains(QLatin1Char(';')) ? QLatin1Char(';') : QLatin1Char(',');
        // Only the first figure is a length, so only it takes the unit: "12,5;3" becomes
        // "12,5m;3". Splitting yields at least one part even for an empty value, so parts[0]
        // exists.
        QStringList parts = value.split(apart);
        parts[0] = withUnit(parts[0]);
        return line.left(equals + 1) + parts.join(apart);
    }
    // A single length is not split at all, so its decimal comma survives: "20,5" becomes "20,5m".
    const QChar separator = list ? QLatin1Char(',') : QLatin1Char('-');
    QStringList parts = list || range ? line.mid(equals + 1).split(separator) : QStringList{line.mid(equals + 1)};
    for (QString& part : parts)
        part = withUnit(part);
    return line.left(equals + 1) + parts.join(separator);
}

// Returns the file's options that the command takes, in file order, as "--name=value" or a bare
// flag. Lines for other commands are checked too, so a mistake in the file is reported whichever
// command runs.
QStringList configDefaults(const QString& command, const QStringList& given)
{
    // Matches the whole name, alone or followed by "=", with one dash or two; asking for "band"
    // therefore does not match "--bands=40".
    const auto isOption = [](const QString& arg, const QString& name) {
        for (const QString& dashes : {QStringLiteral("--"), QStringLiteral("-")})
            if (arg == dashes + name || arg.startsWith(dashes + name + QLatin1Char('=')))
                return true;
        return false;
    };
    QStringList fromFile;
    const QString file = configFile();
    QFile f(file);
    // A file that is not there is no error and gives no options; one that exists but cannot be
    // opened is.
    if (!file.isEmpty() && f.exists()) {
        if (!f.open(QIODevice::ReadOnly))
            failUsage(QStringLiteral("cannot read %1: %2; --no-config leaves it out").arg(file, f.errorString()));
        const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        // A bare number in the file is in the file's own unit (its --unit line, else metres),
        // whatever unit the command line asks for.
        QString fileUnit = QStringLiteral("m");
        // The unit is looked for in a pass of its own, so its line may stand below the lengths it
        // applies to. With several such lines the last one counts.
        static const QRegularExpression unitLine(QStringLiteral("^--unit(?:\\s*=\\s*|\\s+)(\\S+)$"));
        for (const QString& l : lines)
            if (const QRegularExpressionMatch m = unitLine.match(l.trimmed()); m.hasMatch())
                fileUnit = m.captured(1);
        for (int n = 0; n < lines.size(); ++n) {
            // Trimming also takes off the carriage return of a file with Windows line ends.
            QString line = lines[n].trimmed();
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            // "--opt value", as the command line takes it, is "--opt=value"
            static const QRegularExpression space(QStringLiteral("\\s+"));
            const QRegularExpressionMatch gap = space.match(line);
            // Only a space before the first equals sign parts name from value: "--region 2"
            // becomes "--region=2", while spaces inside a value after "=" stay.
            const qsizetype equals = line.indexOf(QLatin1Char('='));
            if (gap.hasMatch() && (equals < 0 || gap.capturedStart() < equals))
                line = line.left(gap.capturedStart()) + QLatin1Char('=') + line.mid(gap.capturedEnd());
            // The steps after a call to bad rely on it not returning: row, for one, is used
            // without another test.
            const auto bad = [&](const QString& why) {
                failUsage(QStringLiteral("%1:%2: %3").arg(file).arg(n + 1).arg(why));
            };
            if (!line.startsWith(QLatin1String("--")))
                bad(QStringLiteral("\"%1\" is not an option; expected one option per line, e.g. --region=2").arg(line));
            const QString name = line.mid(2).section(QLatin1Char('='), 0, 0);
            const OptionRow* row = nullptr;
            // The whole table is searched, not just this command's options, since one file serves
            // all the commands.
            for (const OptionRow& s : optionTable())
                if (name == QLatin1String(s.name))
                    row = &s;
            if (!row)
                bad(QStringLiteral("unknown option --%1").arg(name));
            if (name == QLatin1String("help") || name == QLatin1String("no-config"))
                bad(QStringLiteral("--%1 has no place in the file").arg(name));
            // Both sides equal means a mismatch: a flag with "=", or an option that needs a value
            // without one.
            if ((row->kind == OptionRow::Flag) == line.contains(QLatin1Char('=')))
                bad(row->kind == OptionRow::Flag ? QStringLiteral("--%1 takes no value").arg(name)
                                                 : QStringLiteral("--%1 needs a value: --%1=VALUE").arg(name));
            // The value is checked as the command line would check it, by a command that takes it.
            QString probe;
            for (const char* c : {"gaps", "explain", "plot", "model", "suggest"})
                if (probe.isEmpty() && rowOf(QLatin1String(c), name.toLatin1().constData()))
                    probe = QLatin1String(c);
            QStringList probeArgs{probe};
            if (probe == QLatin1String("explain") || probe == QLatin1String("model"))
                probeArgs << QStringLiteral("20");
            if (probe == QLatin1String("plot"))
                probeArgs << QStringLiteral("chart.svg");
            // The parsed result is dropped; only a failure matters, and it is reported again with
            // the file's name and line number.
            try {
                parseCommandLine(probeArgs << line);
            } catch (const Failure& failure) {
                bad(failure.message);
            }
            if (!rowOf(command, name.toLatin1().constData()))
                continue;  // for other commands
            // The command line wins: its bands replace the file's, any other option comes after.
            const bool bands = name == QLatin1String("bands") || name == QLatin1String("band");
            // The file's band lines are left out altogether when the command line has either
            // spelling, because coming later would not be enough to replace them.
            if (bands && std::any_of(given.begin(), given.end(), [&](const QString& a) {
                    return isOption(a, QStringLiteral("bands")) || isOption(a, QStringLiteral("band"));
                }))
                continue;
            // The unit goes on only now, after the check, which saw the value as it was written in
            // the file.
            fromFile << inUnit(command, name, line, fileUnit);
        }
    }
    return fromFile;
}
