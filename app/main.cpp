#include "fonts.h"
#include "u_frmMain.h"

#include <QApplication>
#include <QIcon>
#include <QStringList>

#include <cstdio>
#include <cstdlib>

namespace {

const char* const HowToRun =
    "Start it from a desktop session, or without one under a virtual X server: xvfb-run longwire";

// What Qt says while it connects to the window system is held back: if it cannot connect, Qt ends
// the process after a few lines of its own, and the user gets one line from us instead.
QList<QPair<QtMsgType, QString>> startupMessages;
QtMessageHandler qtHandler = nullptr;

void startupHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtFatalMsg) {
        const QByteArray display = qgetenv("DISPLAY").isEmpty() ? qgetenv("WAYLAND_DISPLAY") : qgetenv("DISPLAY");
        std::fprintf(stderr, "longwire: cannot open the display \"%s\". %s\n", display.constData(), HowToRun);
        std::fflush(stderr);
        std::_Exit(EXIT_FAILURE);
    }
    Q_UNUSED(context);
    startupMessages.append({type, message});
}

QIcon mainIcon()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/MAINICON/%1.png").arg(size), QSize(size, size));
    return icon;
}

// Whether the user named a Qt platform plugin; then that plugin, not DISPLAY, says where to draw.
bool platformChosen(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        return true;
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], "-platform") == 0)
            return true;
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    if (!platformChosen(argc, argv) && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::fprintf(stderr, "longwire: no display (neither DISPLAY nor WAYLAND_DISPLAY is set). %s\n", HowToRun);
        return EXIT_FAILURE;
    }
#endif

    FontConfigPreload fontConfig;
    qtHandler = qInstallMessageHandler(startupHandler);
    QApplication app(argc, argv);
    qInstallMessageHandler(qtHandler);
    for (const auto& [type, message] : std::as_const(startupMessages))
        qt_message_output(type, QMessageLogContext(), message);
    startupMessages.clear();

    // Qt has taken its own options (-platform, -style ...); anything left is not for this program.
    const QStringList args = QApplication::arguments();
    if (args.size() > 1) {
        std::fprintf(stderr, "longwire: unknown argument \"%s\". The program takes no arguments: start it as longwire\n",
                     qPrintable(args.at(1)));
        fontConfig.wait();  // before the application, whose end gives the configuration back, is destroyed
        return 2;
    }

    QApplication::setApplicationName(QStringLiteral("longwire"));
    QApplication::setApplicationVersion(QStringLiteral(LONGWIRE_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(LONGWIRE_APP_ID));
    QApplication::setWindowIcon(mainIcon());
    fontConfig.wait();
    ensureTahoma();

    TfrmMain frmMain;
    frmMain.show();
    return QApplication::exec();
}
