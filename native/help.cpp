// The help of longwire-cli's commands, from the option table: what --help prints and help2man
// makes the manual page of.
#include "options.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// Ends the general help and each command's own. It holds no length in metres, so it is appended
// without passing through inFeet.
const char* const TailHelp =
    "Options take their value as --option VALUE or --option=VALUE. Repeated, --bands and --band add\n"
    "up; of any other option the last one counts.\n"
    "Defaults come from $XDG_CONFIG_HOME/longwire/longwire-cli.conf (~/.config/longwire/longwire-cli.conf):\n"
    "one option per line as --option=VALUE, # for a comment; a line whose option a command does not take\n"
    "is left out for it, and the command line wins (--bands or --band there replace the file's bands).\n"
    "--no-config leaves the file out.\n";

// The option lines of a command's help, from the table: its own options first, then those every
// command takes.
// A help text's lengths in metres ("default 10 m") said in feet as well, for one who works in feet.
QString inFeet(const QString& text)
{
    // Built once and reused by later calls. The word boundary after the m lets "10 m" match but
    // not "10 mm", and the single space means a number and its unit split over two lines stay as
    // they are.
    static const QRegularExpression metres(QStringLiteral("\\b([0-9]+(?:\\.[0-9]+)?) m\\b"));
    QString out;
    // Index just past the last match. In "default 10 m" the match runs from 8 to 12, so "default "
    // is copied, the words for 10 follow, and at becomes 12.
    qsizetype at = 0;
    for (auto it = metres.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out +=
            text.mid(at, m.capturedStart() - at) + QString::fromStdString(lengthWords(m.captured(1).toDouble(), true));
        at = m.capturedEnd();
    }
    // The text after the last match; with no match at is still 0, and the whole text comes back
    // unchanged.
    return out + text.mid(at);
}

// Walks the table twice, first for rows tied to particular commands, then for those marked
// AllCommands, so the shared options come last whatever the table's order. An empty command means
// the general help: the first pass then yields nothing and the second gives the shared rows alone.
QString optionLines(const QString& command, bool feet)
{
    QString lines;
    for (bool common : {false, true})
        for (const OptionRow& row : optionTable()) {
            const bool forAll = row.commands == AllCommands;
            // The first test keeps a row to one of the two passes, so none is printed twice; the
            // second drops what this command does not take.
            if (forAll != common || !(command.isEmpty() ? forAll : row.takenBy(command)))
                continue;
            QString head = QStringLiteral("  ") +
                           (qstrcmp(row.name, "help") == 0 ? QStringLiteral("-h, ") : QString()) +
                           QStringLiteral("--") + QLatin1String(row.name);
            // An empty value marks an option that takes none. The pointer is read here without a
            // check, so a row must hold an empty string, not null.
            if (*row.value)
                head += QLatin1Char(' ') + QLatin1String(row.value);
            // Help starts at column 25, or two spaces past a longer head: a head of 13 characters
            // is padded to 25, one of 30 to 32. The wider column holds for that row alone.
            const int column = std::max(25, int(head.size()) + 2);
            const QString text = QString::fromLatin1(row.help);
            // Only rows of kind Length are reworded, so a metre figure in another row's help stays
            // metric. The split gives at least one element even for an empty help, which first()
            // below relies on.
            const QStringList help =
                (feet && row.kind == OptionRow::Length ? inFeet(text) : text).split(QLatin1Char('\n'));
            lines += head.leftJustified(column) + help.first() + QLatin1Char('\n');
            // Further lines of the help are indented to this row's column, so they stand under its
            // first line.
            for (int i = 1; i < help.size(); ++i)
                lines += QString(column, QLatin1Char(' ')) + help[i] + QLatin1Char('\n');
        }
    return lines;
}

}  // namespace

// Picks the usage text by exact command name, then adds the option lines and the closing text. An
// empty or unknown name falls to the last branch, which returns the general usage with the common
// options.
QString help(const QString& command, bool feet)
{
    QString head;
    if (command == QLatin1String("gaps"))
        head =
            QStringLiteral("usage: longwire-cli gaps [options]\n"
                           "The free lengths: every stretch that no red stroke covers, with start, end and width.\n");
    else if (command == QLatin1String("explain"))
        head = QStringLiteral("usage: longwire-cli explain LENGTH [options]\n"
                              "Why LENGTH is to be avoided (each band and multiple whose red stretch holds it), or,\n"
                              "when it is free, the gap it lies in and the nearest red edge on each side.\n");
    else if (command == QLatin1String("plot"))
        head = QStringLiteral("usage: longwire-cli plot FILE [options]\n"
                              "The chart as in the window, written to FILE: PNG or SVG by its suffix.\n");
    else if (command == QLatin1String("model"))
        head = QStringLiteral(
            "usage: longwire-cli model LENGTH [options]\n"
            "       longwire-cli model --scan FROM-TO [options]\n"
            "The wire as it hangs, computed with NEC-2 (nec2c): for each band from edge to edge (the more\n"
            "half-waves the wire holds, the denser) the feed impedance R + jX, |Z|, and the SWR a 50 ohm\n"
            "radio sees through the transformer, with a verdict per band from its worst SWR: easy below 3,\n"
            "tuner up to 10, hard above. Lengths are in the unit (--unit), the wire's diameter in millimetres.\n");
    else if (command == QLatin1String("suggest"))
        head = QStringLiteral(
            "usage: longwire-cli suggest [options]\n"
            "The lengths to cut, best first, for the ticked bands, the transformer and the wire as it hangs,\n"
            "by the model (NEC-2): each length is ranked by the worst SWR over the bands within 0.15 m\n"
            "either way, so that a wire cut a little long or short still works; with the window of lengths\n"
            "around it whose SWR stays within 10 %, and a line for each band no length in the range makes\n"
            "workable. Lengths are in the unit (--unit).\n");
    else
        return QString::fromLatin1(Usage) + QLatin1String("\nCommon options:\n") + optionLines(QString(), feet) +
               QLatin1String(TailHelp);
    // Stays empty except for model. It is joined on after the conversion, so its "1 m" and "0.5 m"
    // read the same when feet is set.
    QString tail;
    if (command == QLatin1String("model"))
        tail = QStringLiteral(
            "Segments are at most a twentieth of a wavelength and 1 m, at least 4 wire radii; the source\n"
            "segment at the transformer 5 cm, and the segments beside it as short for 0.5 m. Answers are\n"
            "kept in $XDG_CACHE_HOME/longwire/nec.sqlite.\n");
    // The head is reworded here, as in suggest's "0.15 m", while optionLines decides row by row.
    return (feet ? inFeet(head) : head) + optionLines(command, feet) + tail + QLatin1String(TailHelp);
}
