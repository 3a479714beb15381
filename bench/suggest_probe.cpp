// The model window's Suggest, timed as a ham meets it: the window opened for a wire (its table and
// its strip start modelling at once), Suggest pressed with From and To filled, the seconds until its
// rows are shown printed. Run by bench/suggest_bench.sh against longwire-cli suggest.
// usage: suggest_probe LENGTH [OPTIONS...] (longwire --model's, --min-length and --max-length among them)
#include "options.h"
#include "u_frmModel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QStringList args = QApplication::arguments().mid(1);
    if (args.isEmpty()) {
        std::fputs("usage: suggest_probe LENGTH [OPTIONS...]\n", stderr);
        return 2;
    }
    const QString length = args.takeFirst();
    QStringList wire;
    for (int i = 0; i + 1 < args.size(); i += 2)
        if (args[i] != QLatin1String("--min-length") && args[i] != QLatin1String("--max-length"))
            wire << args[i] << args[i + 1];
    const Options o = parse(QStringList{QStringLiteral("model"), length, QStringLiteral("--no-config")} + wire);
    const std::vector<BandLimits> bands = o.bands;
    TfrmModel w([bands] { return std::vector<BandLimits>(bands); }, o.plan.toStdString());
    w.show();
    w.setWireOptions(length, args);
    QElapsedTimer clock;
    clock.start();
    w.btnSuggestClick();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (w.lblSuggest->text().startsWith(QLatin1String("NEC-2 is trying")))
            return;
        std::printf("%.3f\n", double(clock.elapsed()) / 1000);
        if (!w.tblSuggest->isVisible())
            std::fprintf(stderr, "suggest_probe: %s\n", qPrintable(w.lblSuggest->text()));
        QApplication::exit(w.tblSuggest->isVisible() ? 0 : 1);
    });
    poll.start(10);
    return QApplication::exec();
}
