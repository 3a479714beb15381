// Starts like longwire and quits at the first paint of its window: LONGWIRE_PROBE=window builds
// the real main window, LONGWIRE_PROBE=bare a plain Qt window of the same size. bench_startup runs
// both, so that the program's own start-up cost shows as a ratio.
#include "fonts.h"
#include "u_frmMain.h"

#include <QApplication>
#include <QEvent>

namespace {

class QuitOnPaint : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && watched->isWidgetType())
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        return false;
    }
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QuitOnPaint quit;
    std::unique_ptr<QWidget> window;
    if (qgetenv("LONGWIRE_PROBE") == "window") {
        ensureTahoma();
        window = std::make_unique<TfrmMain>();
    } else {
        window = std::make_unique<QWidget>();
        window->resize(921, 258);
        window->setWindowTitle(QStringLiteral("Long wire lengths to avoid"));
    }
    window->installEventFilter(&quit);
    window->show();
    return QApplication::exec();
}
