// longwire-cli: the lengths to avoid as numbers, the free gaps between them, why a length is bad,
// and the chart as an image file. This file only dispatches: options.cpp reads the command line,
// and each command has a file of its own.
#include "commands.h"
#include "necrun.h"
#include "words.h"

#include "chartexport.h"
#include "filewrite.h"

#include <QApplication>

#include <optional>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Whether standard output was closed when the program started. Its descriptor is then held by
// /dev/null, so that no file the program opens can take it, and any output is reported as lost.
bool stdoutWasClosed()
{
    if (::fcntl(STDOUT_FILENO, F_GETFD) != -1 || errno != EBADF)
        return false;
    const int fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (fd >= 0 && fd != STDOUT_FILENO)
        ::close(fd);
    return true;
}

// Everything the command printed, written out; a failed write (a full disk, a closed pipe, a closed
// standard output) is one line and status 1, as a well-behaved filter gives.
int printOut(const QString& text, bool closed, int status)
{
    const QByteArray bytes = text.toUtf8();
    if (bytes.isEmpty())
        return status;
    std::string reason;
    if (closed)
        reason = std::strerror(EBADF);
    else if (writeAll(STDOUT_FILENO, std::string_view(bytes.constData(), std::size_t(bytes.size())), &reason))
        return status;
    std::fprintf(stderr, "longwire-cli: write error: %s\n", reason.c_str());
    return ExitOutput;
}

// Qt's notes on its own set-up (a missing runtime folder and the like) are not the user's business
// here; real errors still come through.
void onlyErrors(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "longwire-cli: %s\n", qPrintable(message));
}

}  // namespace

int main(int argc, char** argv)
{
    // Before any other thread: Ctrl-C, SIGTERM or SIGHUP leave no run's temporary folder behind.
    removeTemporaryFoldersOnSignals();
    // A write to a closed pipe is an error to report, not a signal that ends the program unheard.
    std::signal(SIGPIPE, SIG_IGN);
    const bool closed = stdoutWasClosed();
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    QString out;
    // Words in the language the environment names, as GNU tools choose it; --lang may change it.
    setLanguage(languageFromEnvironment());
    try {
        const Options o = parse(args);
        if (o.version)
            return printOut(QStringLiteral("longwire-cli %1\n").arg(QLatin1String(LONGWIRE_VERSION)), closed, 0);
        if (o.help)
            return printOut(help(o.command, o.feet), closed, 0);
        if (o.command == QLatin1String("plot")) {
            if (isSvgPath(o.argument))
                return runPlot(o);  // text, no window system needed
            // Drawn offscreen: no display is needed, and none is touched.
            qputenv("QT_QPA_PLATFORM", "offscreen");
            qInstallMessageHandler(onlyErrors);
            if (o.scale != 1)
                qputenv("QT_SCALE_FACTOR", QByteArray::number(o.scale));
            int qtArgc = 1;
            QApplication app(qtArgc, argv);
            return runPlot(o);
        }
        if (o.command == QLatin1String("model")) {
            // A plot is painted offscreen: no display is needed.
            qputenv("QT_QPA_PLATFORM", "offscreen");
            qInstallMessageHandler(onlyErrors);
            int qtArgc = 1;
            std::optional<QApplication> app;
            if (!o.plotFile.isEmpty())
                app.emplace(qtArgc, argv);
            const int status = runModel(o, out);
            return printOut(out, closed, status);
        }
        if (o.command == QLatin1String("suggest")) {
            const int status = runSuggest(o, out);
            return printOut(out, closed, status);
        }
        const int status = o.command == QLatin1String("gaps") ? runGaps(o, out) : runExplain(o, out);
        // explain's text and CSV end with what the counterpoise meets
        if (o.command == QLatin1String("explain") && o.counterpoise && o.format != QLatin1String("json") &&
            o.transformer != 49)
            out += counterpoiseLines(o, o.format == QLatin1String("csv"));
        return printOut(out, closed, status);
    } catch (const Failure& f) {
        std::fprintf(stderr, "longwire-cli: %s\n", qPrintable(f.message));
        if (f.status == ExitUsage && args.isEmpty())
            std::fputs(Usage, stderr);
        return f.status;
    }
}
