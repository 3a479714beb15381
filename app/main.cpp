#include "fonts.h"
#include "necrun.h"
#include "options.h"
#include "u_frmMain.h"
#include "u_frmModel.h"

#include "language.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include <unistd.h>

namespace {

// How to run it without a display, with this very program's path: it may be a build in a checkout,
// not on the PATH; xvfb-run comes with Debian's xvfb package.
std::string howToRun()
{
    char self[4096];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    const std::string program = n > 0 ? std::string(self, std::size_t(n)) : std::string("longwire");
    return "Start it from a desktop session, or without one under a virtual X server: xvfb-run " + program +
           " (xvfb-run is in Debian's xvfb package: sudo apt install xvfb)";
}

// What Qt says while it connects to the window system is held back: if it cannot connect, Qt ends
// the process after a few lines of its own, and the user gets one line from us instead.
QList<QPair<QtMsgType, QString>> startupMessages;
QtMessageHandler qtHandler = nullptr;

void startupHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtFatalMsg) {
        const QByteArray display = qgetenv("DISPLAY").isEmpty() ? qgetenv("WAYLAND_DISPLAY") : qgetenv("DISPLAY");
        std::fprintf(stderr, "longwire: cannot open the display \"%s\". %s\n", display.constData(), howToRun().c_str());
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

const char* const Help =
    "usage: longwire [--region 1|2|3] [--model LENGTH [WIRE OPTIONS] [--suggest]] [Qt options such as -platform NAME]\n"
    "       longwire --help | --version\n"
    "Long wire lengths to avoid: tick the bands you use; the chart shows in red every wire length\n"
    "from 0 to 100 m that is 1 to 15 half-waves in a ticked band.\n"
    "  --region N     band edges of IARU region N (1, 2 or 3) in place of the window's table\n"
    "  --lang LANG    the model window's words in LANG: en, de, ja, es or pt_BR; default from LC_ALL,\n"
    "                 LC_MESSAGES or LANG (the main window keeps its captions)\n"
    "  --model LENGTH open the window \"Antenna model\" too (the chart's menu: Model a wire..., Ctrl+M):\n"
    "                 NEC-2's answer for a wire of LENGTH, as longwire-cli model gives it; it takes\n"
    "                 longwire-cli model's wire options --bands, --unit, --transformer, --height,\n"
    "                 --feed, --ground, --counterpoise, --down-lead, --counterpoise-height and\n"
    "                 --wire-diameter (see longwire-cli model --help);\n"
    "                 without --bands it models the bands ticked in the main window; --measured FILE\n"
    "                 holds an analyser's sweep (Touchstone .s1p) against it, as Sweep... does;\n"
    "                 --feedline L,LOSS,VF the feed line from the radio (the field Feed line)\n"
    "                 (--model= with no LENGTH opens it with the length still to type)\n"
    "  --suggest      with --model: Suggest runs at once, over the garden of --min-length A and\n"
    "                 --max-length B (the fields From and To; default %1 to %2 m), as longwire-cli\n"
    "                 suggest searches it\n"
    "  -h, --help     this help\n"
    "  -v, --version  the version\n"
    "Options take their value as --option VALUE or --option=VALUE.\n";

// The options of those names as the option table declares them for model (or else suggest): the
// value's name and all.
std::vector<QCommandLineOption> wireOptionsOf(const std::vector<std::string>& names)
{
    std::vector<QCommandLineOption> options;
    for (const std::string& name : names)
        for (const char* command : {"model", "suggest"})
            if (const auto row = std::find_if(optionTable().begin(), optionTable().end(),
                                              [&](const OptionRow& r) {
                                                  return r.name == name &&
                                                         r.takenBy(QLatin1String(command));
                                              });
                row != optionTable().end()) {
                options.emplace_back(QLatin1String(row->name), QString(), QLatin1String(row->value));
                break;
            }
    return options;
}

// The bands first (a --bands given is the window's own), the unit, every option of the station's
// table (the window's fields, and those it passes on as given), and the sweep.
std::vector<std::string> stationOptionNames()
{
    std::vector<std::string> names{"bands", "unit"};
    for (const StationRow& row : stationTable())
        if ((row.commands & (CommandModel | CommandSuggest)) &&
            std::find(names.begin(), names.end(), row.name) == names.end())
            names.push_back(row.name);
    names.emplace_back("measured");
    return names;
}

struct Arguments {
    QCommandLineParser parser;
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")}, QString()};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")}, QString()};
    QCommandLineOption region{QStringLiteral("region"), QString(), QStringLiteral("N")};
    QCommandLineOption model{QStringLiteral("model"), QString(), QStringLiteral("LENGTH")};
    QCommandLineOption lang{QStringLiteral("lang"), QString(), QStringLiteral("LANG")};
    // longwire-cli model's wire options that the model window has fields for (and suggest's garden),
    // as the option table declares them; read by the one reader.
    std::vector<QCommandLineOption> wire = wireOptionsOf(stationOptionNames());
    // Suggest runs at once, over --min-length to --max-length (suggest's own range without them).
    QCommandLineOption suggest{QStringLiteral("suggest")};
    bool ok = false;

    explicit Arguments(const QStringList& args)
    {
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.addOptions({help, version, region, model, suggest, lang});
        for (const QCommandLineOption& o : wire)
            parser.addOption(o);
        ok = parser.parse(args);
    }
    // One line saying what is wrong with the arguments, or nothing.
    QString problem() const
    {
        if (!ok) {
            const QStringList unknown = parser.unknownOptionNames();
            if (!unknown.isEmpty())
                return QStringLiteral("unknown option %1%2; see longwire --help")
                    .arg(unknown.first().size() == 1 ? QStringLiteral("-") : QStringLiteral("--"), unknown.first());
            return parser.errorText() + QStringLiteral(" See longwire --help");
        }
        if (!parser.positionalArguments().isEmpty())
            return QStringLiteral("unknown argument \"%1\"; the program takes no arguments but its options, "
                                  "see longwire --help").arg(parser.positionalArguments().first());
        if (QString r = regionProblem(); !r.isEmpty())
            return r;
        return modelProblem();
    }
    // The wire options given, as longwire-cli takes them: "--height", "12", ...
    QStringList wireOptions() const
    {
        QStringList out;
        for (const QCommandLineOption& o : wire)
            if (parser.isSet(o))
                out << QStringLiteral("--") + o.names().first() << parser.value(o);
        return out;
    }
    // The wire options but the garden's, which suggest alone takes.
    QStringList modelWireOptions() const
    {
        QStringList out;
        for (const QCommandLineOption& o : wire)
            if (parser.isSet(o) && !isGarden(o))
                out << QStringLiteral("--") + o.names().first() << parser.value(o);
        return out;
    }
    static bool isGarden(const QCommandLineOption& o)
    {
        return o.names().first() == QLatin1String("min-length") || o.names().first() == QLatin1String("max-length");
    }
    // The one reader's reading of --model and the wire options.
    Options modelOptions() const
    {
        QStringList args{QStringLiteral("model"), parser.value(model), QStringLiteral("--no-config")};
        if (parser.isSet(region))
            args << QStringLiteral("--region") << parser.value(region);
        Options o = parse(args + modelWireOptions());
        // "--model=" opens the window with no length typed yet (the launcher's "Antenna model").
        if (!parser.value(model).isEmpty())
            lengthArgument(o, MinModelMetres, MaxModelMetres, false);
        // The garden, as suggest reads it, in the same unit.
        QStringList garden{QStringLiteral("suggest"), QStringLiteral("--no-config")};
        if (parser.isSet(QStringLiteral("unit")))
            garden << QStringLiteral("--unit") << parser.value(QStringLiteral("unit"));
        for (const QCommandLineOption& g : wire)
            if (parser.isSet(g) && isGarden(g))
                garden << QStringLiteral("--") + g.names().first() << parser.value(g);
        parse(garden);
        return o;
    }
    // What is wrong with --model or the wire options, in longwire-cli's words, or nothing.
    QString modelProblem() const
    {
        if (!parser.isSet(model)) {
            if (parser.isSet(suggest))
                return QStringLiteral("--suggest searches lengths for the wire of --model LENGTH; see longwire --help");
            for (const QCommandLineOption& o : wire)
                if (parser.isSet(o))
                    return QStringLiteral("--%1 describes the wire of --model LENGTH; see longwire --help")
                        .arg(o.names().first());
            return {};
        }
        try {
            modelOptions();
        } catch (const Failure& f) {
            return f.message;
        }
        return {};
    }
    // The band plan asked for with --region, if one was and it names a region.
    std::optional<BandPlan> plan() const
    {
        return parser.isSet(region) ? regionPlan(parser.value(region).toStdString()) : std::nullopt;
    }
    // What is wrong with --region, or nothing: it was not given, or names a region.
    QString regionProblem() const
    {
        if (!parser.isSet(region) || plan())
            return {};
        return QStringLiteral("--region: \"%1\" is not a region; expected 1, 2 or 3").arg(parser.value(region));
    }
};

QStringList argumentList(int argc, char** argv)
{
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    return args;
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
    // Before any other thread: Ctrl-C, SIGTERM or SIGHUP leave no run's temporary folder behind.
    removeTemporaryFoldersOnSignals();
    // Help, the version and a bad region are answered before any display is needed. Qt's own
    // options (-platform and the like) are unknown here; they are judged once Qt has taken its own.
    {
        const Arguments early(argumentList(argc, argv));
        if (early.parser.isSet(early.help)) {
            // the garden's defaults, as the station's table has them
            std::fputs(qPrintable(QString::fromLatin1(Help).arg(
                           QString::fromStdString(shortText(stationRow("min-length", CommandSuggest)->defaultValue)),
                           QString::fromStdString(shortText(stationRow("max-length", CommandSuggest)->defaultValue)))),
                       stdout);
            return EXIT_SUCCESS;
        }
        if (early.parser.isSet(early.version)) {
            std::printf("longwire %s\n", LONGWIRE_VERSION);
            return EXIT_SUCCESS;
        }
        QString optionProblem = early.regionProblem();
        if (optionProblem.isEmpty())
            optionProblem = early.modelProblem();
        if (!optionProblem.isEmpty()) {
            std::fprintf(stderr, "longwire: %s\n", qPrintable(optionProblem));
            return 2;
        }
    }

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    if (!platformChosen(argc, argv) && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        const QString problem = Arguments(argumentList(argc, argv)).problem();
        if (!problem.isEmpty()) {  // no display, and nothing a display would change about that
            std::fprintf(stderr, "longwire: %s\n", qPrintable(problem));
            return 2;
        }
        std::fprintf(stderr, "longwire: no display (neither DISPLAY nor WAYLAND_DISPLAY is set). %s\n",
                     howToRun().c_str());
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

    // Qt has taken its own options (-platform, -style ...); anything left is ours or not known.
    const Arguments args(QApplication::arguments());
    chooseLanguage(args.parser.value(args.lang));
    const QString problem = args.problem();
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "longwire: %s\n", qPrintable(problem));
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
    if (const std::optional<BandPlan> plan = args.plan())
        frmMain.setBandPlan(*plan);
    frmMain.show();
    if (args.parser.isSet(args.model)) {
        const bool bandsGiven = args.parser.isSet(args.wire.front());
        TfrmModel* model = frmMain.modelWindow(bandsGiven ? std::optional(args.modelOptions().bands) : std::nullopt);
        QStringList options = args.wireOptions();
        model->setWireOptions(args.parser.value(args.model), options);
        model->show();
        if (args.parser.isSet(args.suggest))
            model->btnSuggestClick();
    }
    return QApplication::exec();
}
