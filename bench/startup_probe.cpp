// Starts like longwire and ends as soon as its window has been painted once: LONGWIRE_PROBE=window
// builds the real main window, LONGWIRE_PROBE=bare a plain Qt window of the same size. bench_startup
// runs both, so that the program's own start-up cost shows as a ratio. The process ends with _exit,
// without tearing anything down: tear-down is not start-up, and Qt's does uneven work (ending the
// font configuration loads it first if nothing used it, as in the bare window).
// With LONGWIRE_PROBE_TRACE set it also writes to standard error when each phase ended, in ms since
// main() began: where a difference between the two windows lies.
#include "fonts.h"
#include "u_frmMain.h"

#include <QApplication>
#include <QEvent>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include <unistd.h>

namespace {

const auto Begun = std::chrono::steady_clock::now();

void phase(const char* name)
{
    if (std::getenv("LONGWIRE_PROBE_TRACE"))
        std::fprintf(stderr, "%s %.2f\n", name,
                     std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - Begun).count());
}

class QuitOnPaint : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // Queued, so it runs once the whole window has been painted and flushed.
        if (e->type() == QEvent::Paint && watched->isWidgetType())
            QMetaObject::invokeMethod(
                qApp,
                [] {
                    phase("painted");
                    _exit(0);
                },
                Qt::QueuedConnection);
        return false;
    }
};

}  // namespace

int main(int argc, char** argv)
{
    const bool longwire = qgetenv("LONGWIRE_PROBE") == "window";
    std::optional<FontConfigPreload> fontConfig;  // as longwire's main() does
    if (longwire)
        fontConfig.emplace();
    QApplication app(argc, argv);
    phase("application");
    QuitOnPaint quit;
    std::unique_ptr<QWidget> window;
    if (longwire) {
        fontConfig->wait();
        phase("fonts-configured");
        ensureTahoma();
        phase("font-database");
        window = std::make_unique<TfrmMain>();
        phase("form");
    } else {
        window = std::make_unique<QWidget>();
        window->resize(921, 258);
        window->setWindowTitle(QStringLiteral("Long wire lengths to avoid"));
    }
    window->installEventFilter(&quit);
    window->show();
    phase("shown");
    return QApplication::exec();
}
