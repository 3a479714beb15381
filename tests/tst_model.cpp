// The antenna model: the NEC-2 deck of the wire as it hangs, nec2c's answer read back, the physics
// that a wrong model would get wrong, and longwire-cli model as a user meets it, failures included.
#include "bandplans.h"
#include "deck.h"
#include "reports.h"
#include "request.h"
#include "suggest.h"
#include "necrun.h"

#include <map>
#include <mutex>

#include <QDir>
#include <QtEndian>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <functional>
#include <random>
#include <thread>
#include <set>
#include <complex>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Run {
    int status = -1;
    QByteArray out, err;
};

// longwire-cli with its own cache folder (so that no earlier answer hides a failure) and,
// optionally, a PATH of its own.
Run cli(const QStringList& args, const QString& cache, const QString& path = QString(),
        const QString& locale = QString())
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CACHE_HOME"), cache);
    if (!locale.isEmpty())  // the desktop's locale, as a session sets it
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
            env.insert(QLatin1String(name), locale);
    if (!path.isNull())
        env.insert(QStringLiteral("PATH"), path);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(LONGWIRE_CLI), args);
    Run r;
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

// A stand-in for nec2c in a folder of its own: a shell script.
QString fakeNec(const QTemporaryDir& dir, const QString& body)
{
    const QString path = dir.filePath(QStringLiteral("nec2c"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(("#!/bin/sh\n" + body + "\n").toUtf8());
    f.close();
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return dir.path() + QStringLiteral(":/usr/bin:/bin");
}

FeedImpedance impedanceOf(const std::string& deck, double mhz)
{
    NecRunner runner;
    const std::vector<NecAnswer> a = runner.run({{deck, {mhz}}});
    if (!a[0].problem.empty())
        qWarning("%s", a[0].problem.c_str());
    return a[0].impedances.empty() ? FeedImpedance{mhz, NAN, NAN} : a[0].impedances[0];
}

// The model's answer for one length with real nec2c, every band, segments scaled.
std::vector<BandResult> modelled(const WireModel& wire, const std::vector<BandLimits>& bands, double length,
                                 double scale = 1)
{
    NecRunner runner;
    runner.parallel = 2;
    const LengthsResult r = modelLengths(wire, bands, {length}, 9,
                                         [&](const std::vector<NecJob>& jobs) { return runner.run(jobs); }, scale);
    if (!r.problem.empty())
        qWarning("%s", r.problem.c_str());
    return r.bands.empty() ? std::vector<BandResult>(bands.size()) : r.bands.front();
}

BandLimits bandOf(const char* name, const char* lo, const char* hi)
{
    return BandLimits{name, *parseDecimal(lo), *parseDecimal(hi)};
}

// nec2c's whole output for a deck, run here without the runner or its cache.
std::string necOutputOf(const std::string& deck)
{
    QTemporaryDir dir;
    QFile in(dir.filePath(QStringLiteral("in.nec")));
    if (!in.open(QIODevice::WriteOnly) || in.write(deck.c_str(), qint64(deck.size())) != qint64(deck.size()))
        return {};
    in.close();
    QProcess p;
    p.start(QStringLiteral("nec2c"), {"-i", in.fileName(), "-o", dir.filePath(QStringLiteral("out.txt"))});
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        return {};
    QFile out(dir.filePath(QStringLiteral("out.txt")));
    return out.open(QIODevice::ReadOnly) ? out.readAll().toStdString() : std::string();
}

// A number that follows a label in nec2c's output ("EFFICIENCY    =   98.67 Percent"), the last one.
double numberAfter(const std::string& output, const QString& pattern)
{
    const QRegularExpression re(pattern + QStringLiteral("\\s*([-+0-9.E]+)"));
    double last = NAN;
    for (auto it = re.globalMatch(QString::fromStdString(output)); it.hasNext();)
        last = it.next().captured(1).toDouble();
    return last;
}

QString impedanceText(const FeedImpedance& z)
{
    return QStringLiteral("%1%2j%3 ohm at %4 MHz")
        .arg(z.resistance, 0, 'f', 1)
        .arg(z.reactance < 0 ? "-" : "+")
        .arg(std::abs(z.reactance), 0, 'f', 1)
        .arg(z.frequencyMHz);
}

}  // namespace

class TestModel : public QObject {
    Q_OBJECT

private slots:
    void answersInTheHamsLanguage();
    void textbookAntennas();
    void endFedPeaksJustBelowTheRule();
    void counterpoiseVerdicts();
    void modelAsAUserRunsIt();
    void swrPlotHasALinePerBand();
    void feedConverges_data();
    void feedConverges();
    void agreesWithAFinerIndependentDeck();
    void monopoleFromTheWriter();
    void efficiencySaysWhereThePowerGoes();
    void takeoffAgreesWithAnIndependentDeck_data();
    void takeoffAgreesWithAnIndependentDeck();
    void measuredSweepGivesTheLengthBack_data();
    void measuredSweepGivesTheLengthBack();
    void badSweepsAreRefused();
    void measuredFitIsHonest();
    void measuredThroughAFeedLine();
    void sweepsThroughALine_data();
    void sweepsThroughALine();
    void aSweepThatCannotTellItsLine();
    void efficiencyAgreesWithNec2_data();
    void efficiencyAgreesWithNec2();
    void bandsSampledDenselyEnough_data();
    void bandsSampledDenselyEnough();
    void whatNec2CannotModelIsSaid();
    void highWiresOverRealGround();
    void feetEverywhere();
    void suggestFindsTheLengthToCut();
    void suggestForAUsHam();
    void machineOutputEchoesTheStation();
    void suggestSaysWhatItsCounterpoiseIs();
    void suggestWindowsHoldTheirStretch_data();
    void suggestWindowsHoldTheirStretch();
    void suggestProgressNamesItsStage();
    void suggestTellsItsTimeLeft_data();
    void suggestTellsItsTimeLeft();
    void noOutputContradictsItself_data();
    void noOutputContradictsItself();
    void cacheSurvivesDamage();
    void cacheIsBounded();
    void runnerStartsNoThreadPerCall();
    void parallelProgramsShareTheCache();
    void endedByASignalLeavesNothing_data();
    void endedByASignalLeavesNothing();
    void scanStopsAtItsFirstFailure();
    void failuresAreOneLine_data();
    void failuresAreOneLine();
    void secondScanRunsNoProcess();
};

void TestModel::textbookAntennas()
{
    // A thin half-wave dipole in free space: about 73 ohm where its reactance crosses zero; a
    // quarter-wave monopole over perfect ground about 36 ohm.
    const std::string dipole = "CM dipole\nCE\nGW 1 21 0 0 -0.2475 0 0 0.2475 0.0001\nGE 0\nEX 0 1 11 0 1 0\n";
    const auto at = [&](const std::string& head, double f) {
        return impedanceOf(head + "FR 0 1 0 0 " + std::to_string(f) + " 0\nXQ\nEN\n", f);
    };
    double lo = 250, hi = 320;  // the reactance rises through zero between
    for (int i = 0; i < 20; ++i) {
        const double mid = (lo + hi) / 2;
        (at(dipole, mid).reactance < 0 ? lo : hi) = mid;
    }
    const FeedImpedance resonant = at(dipole, lo);
    QVERIFY2(resonant.resistance > 68 && resonant.resistance < 76, qPrintable(QString::number(resonant.resistance)));
    const std::string monopole = "CM monopole\nCE\nGW 1 20 0 0 0 0 0 0.2475 0.0001\nGE 1\nGN 1\nEX 0 1 1 0 1 0\n";
    lo = 250, hi = 320;
    for (int i = 0; i < 20; ++i) {
        const double mid = (lo + hi) / 2;
        (at(monopole, mid).reactance < 0 ? lo : hi) = mid;
    }
    const FeedImpedance quarter = at(monopole, lo);
    QVERIFY2(quarter.resistance > 33 && quarter.resistance < 38, qPrintable(QString::number(quarter.resistance)));
}

void TestModel::endFedPeaksJustBelowTheRule()
{
    // The model's wire on 40 m (7.1 MHz): |Z| peaks where the wire is k half-waves long, a few per cent
    // shorter than 150 k / f (end effects and the feed), for k = 1 and 2.
    NecRunner runner;
    runner.parallel = 2;
    for (int k : {1, 2}) {
        const double rule = 150.0 * k / 7.1;
        std::vector<NecJob> jobs;
        std::vector<double> lengths;
        for (double l = rule * 0.88; l <= rule * 1.04; l += 0.1) {
            DeckRequest r;
            r.model.length = l;
            r.frequencies = {7.1};
            jobs.push_back({writeDeck(r).deck->text, r.frequencies});
            lengths.push_back(l);
        }
        const std::vector<NecAnswer> answers = runner.run(jobs);
        double peak = 0, best = 0;
        for (std::size_t i = 0; i < answers.size(); ++i) {
            QVERIFY2(answers[i].problem.empty(), answers[i].problem.c_str());
            const double z = std::hypot(answers[i].impedances[0].resistance, answers[i].impedances[0].reactance);
            if (z > best) {
                best = z;
                peak = lengths[i];
            }
        }
        const double shift = (rule - peak) / rule;
        QVERIFY2(best > 1000 && shift > 0 && shift < 0.06,
                 qPrintable(
                     QStringLiteral("k %1: peak %2 ohm at %3 m, the rule %4 m").arg(k).arg(best).arg(peak).arg(rule)));
    }
}

void TestModel::counterpoiseVerdicts()
{
    const auto bands = [](std::initializer_list<const char*> names) {
        std::vector<BandLimits> b;
        for (const BandRow& row : BandTable)
            for (const char* n : names)
                if (std::string(row.checkBox + 2) == n)
                    b.push_back({n, row.startf, row.stopf});
        return b;
    };
    const std::vector<BandLimits> initial = bands({"80", "40", "20", "15", "10"});
    QCOMPARE(QString::fromStdString(counterpoiseText(5, counterpoiseStretches(5, initial, 1), initial)),
             QStringLiteral("by the rule of thumb, the 5.00 m counterpoise is within 1 % of 1 half-wave on 10 m "
                            "(5.05\u20135.36 m): expect all of 10 m to be hard to match through a 9:1 or a tuner, "
                            "whatever the wire's length\n"));
    // Inside two stretches at once: 20 m once and 10 m twice, a line each.
    QCOMPARE(QString::fromStdString(counterpoiseText(10.5, counterpoiseStretches(10.5, initial, 1), initial)),
             QStringLiteral(
                 "by the rule of thumb, the 10.50 m counterpoise is 1 half-wave on 20 m (10.45\u201310.71 m): expect "
                 "all of 20 m to be hard to match through a 9:1 or a tuner, whatever the wire's length\n"
                 "by the rule of thumb, the 10.50 m counterpoise is 2 half-waves on 10 m (10.10\u201310.71 m): expect "
                 "all of 10 m to be hard to match through a 9:1 or a tuner, whatever the wire's length\n"));
    // 4 % is the margin: 5.05 m less 5 % is clear, and 3 m is clear of everything.
    QVERIFY(counterpoiseStretches(5.0505 * 0.95, initial, 1).empty());
    QVERIFY(!counterpoiseStretches(5.0505 * 0.961, initial, 1).empty());
    QCOMPARE(QString::fromStdString(counterpoiseText(3, counterpoiseStretches(3, initial, 1), initial)),
             QStringLiteral(
                 "by the rule of thumb, the 3.00 m counterpoise is clear of every half-wave of the bands, and of 4 % "
                 "below each\n"));
    // The default counterpoise is clear of every band of every plan, bare or insulated (the
    // warnings would otherwise be about the tool's own choice).
    for (BandPlan plan : {BandPlan::Table, BandPlan::Region1, BandPlan::Region2, BandPlan::Region3}) {
        std::vector<BandLimits> all;
        for (const PlanBand& b : bandPlan(plan))
            all.push_back({b.name, b.startf, b.stopf});
        for (double vf : {1.0, 0.95, 0.9})
            QVERIFY2(counterpoiseStretches(WireModel().counterpoise, all, vf).empty(),
                     qPrintable(QStringLiteral("%1, VF %2").arg(QString::fromStdString(planName(plan))).arg(vf)));
    }
    // explain and gaps say it too.
    QTemporaryDir cache;
    const Run r =
        cli({QStringLiteral("explain"), QStringLiteral("38.5"), QStringLiteral("--counterpoise"), QStringLiteral("5")},
            cache.path());
    QCOMPARE(r.status, 0);
    QVERIFY(r.out.contains("the 5.00 m counterpoise is within 1 % of 1 half-wave on 10 m"));
    const QJsonObject j =
        QJsonDocument::fromJson(cli({"gaps", "--counterpoise", "10.5", "--format", "json"}, cache.path()).out).object();
    QCOMPARE(j[QStringLiteral("counterpoise")][QStringLiteral("redStretches")]
                 .toArray()
                 .first()[QStringLiteral("band")]
                 .toString(),
             QStringLiteral("20"));
}

// model LENGTH --plot: a panel per band with the model's SWR curve and its pattern, as SVG and PNG.
void TestModel::swrPlotHasALinePerBand()
{
    QTemporaryDir cache, out;
    const QString svg = out.filePath(QStringLiteral("swr.svg")), png = out.filePath(QStringLiteral("swr.png"));
    const Run a = cli({"model", "20.5", "--bands", "80,40,10", "--plot", svg}, cache.path());
    QCOMPARE(a.status, 0);
    QFile f(svg);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    // a curve per band, and its pattern beside it, marked with the take-off the model reports
    QCOMPARE(text.count("<polyline fill=\"none\" stroke=\"#0046c8\""), 6);
    const QJsonArray bands =
        QJsonDocument::fromJson(cli({"model", "20.5", "--bands", "80,40,10", "--format", "json"}, cache.path()).out)
            .object()[QStringLiteral("bands")]
            .toArray();
    for (const auto& band : bands)
        QVERIFY(text.contains(QStringLiteral("take-off %1 deg, %2 dBi")
                                  .arg(band[QStringLiteral("takeoffDeg")].toInt())
                                  .arg(band[QStringLiteral("gainDbi")].toDouble(), 0, 'f', 1)
                                  .toUtf8()));
    QVERIFY(text.contains("80 m: worst SWR "));
    QVERIFY(text.contains("<desc>20.500 m wire, 10 m up"));  // it says what it shows
    QVERIFY(text.contains("easy below 3, tuner up to 10, hard above"));
    const Run b = cli({"model", "20.5", "--bands", "80,40,10", "--plot", png}, cache.path());
    QCOMPARE(b.status, 0);
    QFile p(png);
    QVERIFY(p.open(QIODevice::ReadOnly));
    const QByteArray head = p.read(24);
    QVERIFY(head.startsWith("\x89PNG\r\n\x1a\n"));
    QCOMPARE(qFromBigEndian<quint32>(head.constData() + 16), quint32(905));  // IHDR: the charts' width
    // The text answer is the same with or without the picture.
    QCOMPARE(a.out, cli({"model", "20.5", "--bands", "80,40,10"}, cache.path()).out);
}

void TestModel::modelAsAUserRunsIt()
{
    QTemporaryDir cache;
    const Run text = cli({"model", "20.5", "--bands", "40,10"}, cache.path());
    QCOMPARE(text.status, 0);
    QVERIFY2(text.out.startsWith(
                 "20.500 m wire, 10 m up, fed at its end through a 9:1 transformer 9 m up on a 1 m down-lead, "
                 "a 4 m counterpoise 9 m up, 2 mm copper wire, real ground, permittivity 13, conductivity 0.005 S/m; "
                 "bands of the window's table (IARU Region 1)\n"),
             text.out.constData());
    QVERIFY(text.out.contains("easy below 3, tuner up to 10, hard above"));
    QVERIFY(text.err.isEmpty());
    const QJsonObject j = QJsonDocument::fromJson(cli({"model", "20.5", "--bands", "40,10", "--format", "json",
                                                       "--transformer", "49:1", "--ground", "good"},
                                                      cache.path())
                                                      .out)
                              .object();
    QCOMPARE(j[QStringLiteral("model")][QStringLiteral("transformer")].toString(), QStringLiteral("49:1"));
    // explain through a 49:1 answers with the model of the wire as it hangs, as model does
    const Run through49 = cli({"explain", "20,5", "--bands", "40,10", "--transformer", "49:1", "--ground", "good",
                               "--height", "12"},
                              cache.path());
    QCOMPARE(through49.status, 0);
    QVERIFY2(through49.out.contains("\n20.500 m wire, 12 m up, fed at its end through a 49:1 transformer 11 m up"),
             through49.out.constData());
    const QJsonArray bands = j[QStringLiteral("bands")].toArray();
    QCOMPARE(bands.size(), 2);
    for (const auto& band : bands) {
        const QJsonArray points = band[QStringLiteral("points")].toArray();
        QVERIFY(points.size() >= 3);
        double worst = 0;
        for (const auto& p : points) {
            const double r = p[QStringLiteral("R")].toDouble(), x = p[QStringLiteral("X")].toDouble();
            QVERIFY(r > 0);
            QCOMPARE(p[QStringLiteral("absZ")].toDouble(), std::hypot(r, x));
            worst = std::max(worst, p[QStringLiteral("swr")].toDouble());
        }
        const QString verdict = worst < 3     ? QStringLiteral("easy")
                                : worst <= 10 ? QStringLiteral("tuner")
                                              : QStringLiteral("hard");
        QCOMPARE(band[QStringLiteral("verdict")].toString(), verdict);
    }
    const Run csv = cli({"model", "20.5", "--bands", "40", "--format", "csv"}, cache.path());
    QCOMPARE(csv.out.split('\n').at(1),
             QByteArray("band,MHz,R_ohm,X_ohm,absZ_ohm,swr,verdict,efficiency,takeoff_deg,gain_dbi,ground"));
    QCOMPARE(csv.out.count('\n'), 2 + int(bandFrequencies({"40", 7, *parseDecimal("7.2")}, 24.5).size()));
    // Where the power goes: the take-off angle and its gain in the JSON and in the table alike; in
    // free space there is no horizon to measure it from.
    for (const char* ground : {"average", "free"}) {
        const QJsonObject band =
            QJsonDocument::fromJson(
                cli({"model", "20.5", "--bands", "20", "--format", "json", "--ground", ground}, cache.path()).out)
                .object()[QStringLiteral("bands")][0]
                .toObject();
        const QByteArray table = cli({"model", "20.5", "--bands", "20", "--ground", ground}, cache.path()).out;
        const QList<QByteArray> row = table.split('\n').at(3).simplified().split(' ');
        const int at = 9;  // after "20 m", the worst's MHz, R, X, |Z|, the SWR and "73 %"
        if (QByteArray(ground) == "free") {
            QVERIFY(band[QStringLiteral("takeoffDeg")].isNull() && band[QStringLiteral("gainDbi")].isNull());
            QCOMPARE(row.at(at), QByteArray("-"));
            continue;
        }
        const int takeoff = band[QStringLiteral("takeoffDeg")].toInt(-1);
        const double gain = band[QStringLiteral("gainDbi")].toDouble(-100);
        QVERIFY2(takeoff >= 1 && takeoff <= 89 && gain > 0 && gain < 15, table.constData());
        QCOMPARE(row.at(at) + ' ' + row.at(at + 1) + ' ' + row.at(at + 2),
                 QByteArray::number(takeoff) + " deg " + QByteArray::number(gain, 'f', 1));
    }
}

void TestModel::feedConverges_data()
{
    QTest::addColumn<double>("length");
    QTest::addColumn<int>("feed");
    QTest::addColumn<double>("counterpoise");
    QTest::addColumn<double>("counterpoiseHeight");  // < 0: at the transformer
    QTest::addColumn<QString>("ground");
    QTest::addColumn<QString>("band");
    // Lengths chosen near a peak of |Z| in the band, where an answer is most sensitive.
    QTest::newRow("end fed, 40 m peak") << 20.5 << int(WireModel::End) << 5.0 << -1.0 << "average" << "40";
    QTest::newRow("end fed, 20 m peak") << 20.5 << int(WireModel::End) << 5.0 << -1.0 << "average" << "20";
    QTest::newRow("end fed, 80 m, Sommerfeld") << 40.0 << int(WireModel::End) << 5.0 << -1.0 << "average" << "80";
    QTest::newRow("counterpoise on the lawn") << 20.5 << int(WireModel::End) << 12.0 << 0.1 << "poor" << "40";
    QTest::newRow("inverted L on a rod") << 20.5 << int(WireModel::AtGround) << 0.0 << -1.0 << "perfect" << "40";
    QTest::newRow("inverted L, counterpoise") << 20.5 << int(WireModel::AtGround) << 6.0 << -1.0 << "good" << "20";
    QTest::newRow("free space") << 20.5 << int(WireModel::End) << 5.0 << -1.0 << "free" << "40";
}

void TestModel::feedConverges()
{
    // Halving every segment moves the band's greatest |Z| and its worst SWR by less than 2 %.
    QFETCH(double, length);
    QFETCH(int, feed);
    QFETCH(double, counterpoise);
    QFETCH(double, counterpoiseHeight);
    QFETCH(QString, ground);
    QFETCH(QString, band);
    WireModel w;
    w.feed = WireModel::Feed(feed);
    w.counterpoise = counterpoise;
    if (counterpoiseHeight >= 0)
        w.counterpoiseHeight = counterpoiseHeight;
    w.ground = *groundNamed(ground.toStdString());
    const std::map<QString, BandLimits> bands{{"80", bandOf("80", "3.5", "3.8")},
                                              {"40", bandOf("40", "7", "7.2")},
                                              {"20", bandOf("20", "14", "14.35")}};
    const std::vector<BandLimits> one{bands.at(band)};
    const BandResult coarse = modelled(w, one, length).front();
    const BandResult fine = modelled(w, one, length, 0.5).front();
    QVERIFY2(coarse.modelled() && fine.modelled(), coarse.outside.c_str());
    QVERIFY2(fine.deck.segments > 1.8 * coarse.deck.segments, qPrintable(QString::number(fine.deck.segments)));
    const double dz = std::abs(fine.worst.absZ - coarse.worst.absZ) / fine.worst.absZ;
    QVERIFY2(dz < 0.02, qPrintable(QStringLiteral("|Z| %1 -> %2 ohm").arg(coarse.worst.absZ).arg(fine.worst.absZ)));
    const double dswr = std::abs(fine.worst.swr - coarse.worst.swr) / fine.worst.swr;
    QVERIFY2(dswr < 0.02, qPrintable(QStringLiteral("SWR %1 -> %2").arg(coarse.worst.swr).arg(fine.worst.swr)));
    qInfo("%s: max |Z| %.0f -> %.0f ohm (%.2f %%), %d -> %d segments", qPrintable(QString(QTest::currentDataTag())),
          coarse.worst.absZ, fine.worst.absZ, 100 * dz, coarse.deck.segments, fine.deck.segments);
}

void TestModel::agreesWithAFinerIndependentDeck()
{
    // The same wire written by hand with uniform 5 cm segments everywhere (510 of them), the exact
    // ground and copper: the program's tapered deck, with a tenth of the segments, within 3 %.
    const std::string uniform = "CM uniform\nCE\nGW 1 100 -5 0 9 0 0 9 0.001\nGW 2 20 0 0 9 0 0 10 0.001\n"
                                "GW 3 390 0 0 10 19.5 0 10 0.001\nGE 0\nLD 5 0 0 0 5.8E7\nGN 2 0 0 0 13 0.005\n"
                                "EX 0 2 1 0 1 0\nFR 0 1 0 0 7.0 0\nXQ\nEN\n";
    const FeedImpedance reference = impedanceOf(uniform, 7.0);
    WireModel wire;
    wire.counterpoise = 5;  // as the hand-written deck has it
    const BandResult ours = modelled(wire, {bandOf("40", "7", "7.2")}, 20.5).front();
    QVERIFY(ours.modelled());
    const FeedImpedance at7 = ours.samples.front();
    QCOMPARE(at7.frequencyMHz, 7.0);
    const double off = std::abs(magnitude(at7) - magnitude(reference)) / magnitude(reference);
    QVERIFY2(off < 0.03, qPrintable(impedanceText(at7) + " against " + impedanceText(reference)));
    qInfo("20.5 m, 5 m counterpoise, 7.0 MHz: %s; uniform 5 cm: %s", qPrintable(impedanceText(at7)),
          qPrintable(impedanceText(reference)));
}

void TestModel::monopoleFromTheWriter()
{
    // The writer's own deck of a riser on a rod over perfect ground, 10.6 m high with a 0.1 m top: a
    // quarter-wave vertical near 7 MHz, about 36 ohm where its reactance crosses zero.
    WireModel w;
    w.feed = WireModel::AtGround;
    w.counterpoise = 0;
    w.height = 10.6;
    w.ground = *groundNamed("perfect");
    double lo = 6.0, hi = 7.6;
    DeckRequest q;
    q.model = w;
    q.model.length = 10.8;
    const auto at = [&](double f) {
        q.frequencies = {f};
        const DeckResult d = writeDeck(q);
        return d.deck ? impedanceOf(d.deck->text, f) : FeedImpedance{f, NAN, NAN};
    };
    for (int i = 0; i < 14; ++i) {
        const double mid = (lo + hi) / 2;
        (at(mid).reactance < 0 ? lo : hi) = mid;
    }
    const FeedImpedance z = at(lo);
    QVERIFY2(z.resistance > 33 && z.resistance < 40, qPrintable(impedanceText(z)));
}

void TestModel::efficiencySaysWhereThePowerGoes()
{
    // A wire over perfect ground radiates nearly all it takes (copper loss only). Over poor ground
    // the ground takes a good part of it, and more the lower the wire.
    WireModel w;
    const std::vector<BandLimits> forty{bandOf("40", "7", "7.2")};
    w.ground = *groundNamed("perfect");
    WireModel riser = w;
    riser.feed = WireModel::AtGround;
    riser.counterpoise = 0;
    const BandResult vertical = modelled(riser, forty, 20.5).front();
    QVERIFY(vertical.efficiency);
    QVERIFY2(*vertical.efficiency > 0.97 && *vertical.efficiency <= 1.0,
             qPrintable(QString::number(*vertical.efficiency)));
    const BandResult perfect = modelled(w, forty, 20.5).front();
    w.ground = *groundNamed("poor");
    const BandResult poor = modelled(w, forty, 20.5).front();
    w.height = 4;
    w.downLead = 3;
    const BandResult low = modelled(w, forty, 20.5).front();
    QVERIFY(perfect.efficiency && poor.efficiency && low.efficiency);
    QVERIFY2(*perfect.efficiency > 0.97 && *perfect.efficiency <= 1.0,
             qPrintable(QString::number(*perfect.efficiency)));
    QVERIFY2(*poor.efficiency < 0.9 * *perfect.efficiency, qPrintable(QString::number(*poor.efficiency)));
    QVERIFY2(*low.efficiency < *poor.efficiency, qPrintable(QString::number(*low.efficiency)));
    qInfo("efficiency on 40 m: perfect ground %.3f, poor ground 10 m up %.3f, 4 m up %.3f", *perfect.efficiency,
          *poor.efficiency, *low.efficiency);
    // The CLI says it, and warns where the ground takes more than half.
    QTemporaryDir cache;
    const Run r = cli({"model", "20.5", "--bands", "80", "--ground", "poor", "--height", "3", "--down-lead", "2.5"},
                      cache.path());
    QCOMPARE(r.status, 0);
    QVERIFY2(r.out.contains("80 m: only ") && r.out.contains(" of the power is radiated"), r.out.constData());
}

namespace {

// The wire written by hand, not by the program's writer: uniform 10 cm segments, the exact
// (Sommerfeld-Norton) ground at every height, copper, the source at the junction of counterpoise and
// down-lead or riser; every card up to the frequencies.
QString handWire(const WireModel& w, double length)
{
    const double z = w.feedHeight(), rise = w.height - z;
    const auto segments = [](double metres) { return std::max(1, int(std::lround(metres / 0.1))); };
    QString deck = QStringLiteral("CM by hand\nCE\n");
    deck += QStringLiteral("GW 1 %1 0 0 %2 0 0 %3 0.001\n").arg(segments(rise)).arg(z).arg(w.height);
    deck +=
        QStringLiteral("GW 2 %1 0 0 %2 %3 0 %2 0.001\n").arg(segments(length - rise)).arg(w.height).arg(length - rise);
    deck += QStringLiteral("GW 3 %1 0 0 %2 %3 0 %2 0.001\n").arg(segments(w.counterpoise)).arg(z).arg(-w.counterpoise);
    return deck + QStringLiteral("GE 0\nLD 5 0 0 0 5.8E7\nGN 2 0 0 0 %1 %2\nEX 0 1 1 0 1 0\n")
                      .arg(w.ground.permittivity)
                      .arg(w.ground.conductivity);
}

}  // namespace

void TestModel::takeoffAgreesWithAnIndependentDeck_data()
{
    QTest::addColumn<double>("length");
    QTest::addColumn<int>("feed");
    QTest::addColumn<double>("height");
    QTest::addColumn<double>("counterpoise");
    QTest::addColumn<QString>("ground");
    QTest::addColumn<QString>("band");
    QTest::newRow("20.5 m on 20 m, average") << 20.5 << int(WireModel::End) << 10.0 << 4.0 << "average"
                                             << "20";
    QTest::newRow("41.5 m on 10 m, poor") << 41.5 << int(WireModel::End) << 10.0 << 4.0 << "poor"
                                          << "10";
    QTest::newRow("inverted L, 14 m on 40 m, good") << 14.0 << int(WireModel::AtGround) << 7.0 << 2.5 << "good"
                                                    << "40";
}

void TestModel::takeoffAgreesWithAnIndependentDeck()
{
    // The take-off angle and its gain against the same wire written by hand: uniform 10 cm segments,
    // the exact (Sommerfeld-Norton) ground at every height, the source at the junction, and the
    // far field every degree of elevation and of azimuth, read here.
    QFETCH(double, length);
    QFETCH(int, feed);
    QFETCH(double, height);
    QFETCH(double, counterpoise);
    QFETCH(QString, ground);
    QFETCH(QString, band);
    const BandLimits b = band == QLatin1String("40")   ? bandOf("40", "7", "7.2")
                         : band == QLatin1String("20") ? bandOf("20", "14", "14.35")
                                                       : bandOf("10", "28", "29.7");
    const double mhz = (toDouble(b.startf) + toDouble(b.stopf)) / 2;
    WireModel w;
    w.feed = WireModel::Feed(feed);
    w.height = height;
    w.counterpoise = counterpoise;
    w.ground = *groundNamed(ground.toStdString());
    NecRunner runner;
    runner.parallel = 2;
    const LengthsResult r = modelLengths(
        w, {b}, {length}, 9, [&](const std::vector<NecJob>& jobs) { return runner.run(jobs); }, 1, true);
    QVERIFY2(r.problem.empty(), r.problem.c_str());
    const BandResult& ours = r.bands[0][0];
    QVERIFY2(ours.takeoff, ours.outside.c_str());

    const QString deck =
        handWire(w, length) + QStringLiteral("FR 0 1 0 0 %1 0\nRP 0 91 181 1000 0 0 1 1\nEN\n").arg(mhz);
    const std::string output = necOutputOf(deck.toStdString());
    QVERIFY(!output.empty());
    const QRegularExpression row(
        QStringLiteral("^\\s*([0-9.]+)\\s+([0-9.]+)\\s+(-?[0-9.]+)\\s+(-?[0-9.]+)\\s+(-?[0-9.]+)\\s"),
        QRegularExpression::MultilineOption);
    double bestGain = -1000, bestElevation = -1;
    int rows = 0;
    const QString pattern = QString::fromStdString(output.substr(output.rfind("RADIATION PATTERNS")));
    for (auto it = row.globalMatch(pattern); it.hasNext(); ++rows) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(5).toDouble() > bestGain) {
            bestGain = m.captured(5).toDouble();
            bestElevation = 90 - m.captured(1).toDouble();
        }
    }
    QCOMPARE(rows, 91 * 181);
    const QString what = QStringLiteral("take-off %1 deg, %2 dBi; by hand %3 deg, %4 dBi")
                             .arg(ours.takeoff->elevationDeg)
                             .arg(ours.takeoff->gainDbi, 0, 'f', 2)
                             .arg(bestElevation)
                             .arg(bestGain, 0, 'f', 2);
    QVERIFY2(std::abs(ours.takeoff->elevationDeg - bestElevation) <= 5 &&
                 std::abs(ours.takeoff->gainDbi - bestGain) <= 1,
             qPrintable(what));
    qInfo("%s", qPrintable(what));
}

namespace {

// The feed impedances of a wire written by hand (uniform 10 cm segments, the exact ground at every
// height, the source at the junction) at each frequency (kHz), as an analyser at the radio's side of
// a 9:1 would see them; empty if nec2c failed.
std::vector<std::complex<double>> handSweep(const WireModel& w, double length, const std::vector<int>& kHz,
                                            double ratio = 9)
{
    QString deck = handWire(w, length);
    for (int f : kHz)
        deck += QStringLiteral("FR 0 1 0 0 %1 0\nXQ\n").arg(f / 1000.0);
    deck += QStringLiteral("EN\n");
    const QString out = QString::fromStdString(necOutputOf(deck.toStdString()));
    // the impedance columns of each input-parameter table, read here
    const QRegularExpression row(QStringLiteral("INPUT PARAMETERS[^\\n]*\\n[^\\n]*\\n[^\\n]*\\n\\s*1\\s+1(\\s+\\S+){4}"
                                                "\\s+(\\S+)\\s+(\\S+)"));
    std::vector<std::complex<double>> zs;
    for (auto it = row.globalMatch(out); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        zs.emplace_back(m.captured(2).toDouble() / ratio, m.captured(3).toDouble() / ratio);
    }
    return zs.size() == kHz.size() ? zs : std::vector<std::complex<double>>();
}

// The impedances at the far end of a matched 50 ohm line (its length, matched loss in dB per 100 m at
// 10 MHz growing with the root of f, velocity factor), as they are at its near end: worked out
// through the line's cosh and sinh, not the program's reflection formulas.
std::vector<std::complex<double>> throughLine(std::vector<std::complex<double>> z, const std::vector<int>& kHz,
                                             double metres, double dbPer100m, double vf)
{
    for (std::size_t i = 0; i < kHz.size(); ++i) {
        const double mhz = kHz[i] / 1000.0;
        const std::complex<double> g(dbPer100m / 100 * std::sqrt(mhz / 10) * std::log(10.0) / 20,
                                     2 * 3.14159265358979323846 * mhz / (vf * 299.792458));
        const std::complex<double> ch = std::cosh(g * metres), sh = std::sinh(g * metres);
        z[i] = 50.0 * (z[i] * ch + 50.0 * sh) / (50.0 * ch + z[i] * sh);
    }
    return z;
}

// A file of the bytes in the folder, its path; empty if it could not be written.
QString fileOf(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() ? path : QString();
}

// A Touchstone 1-port file of impedances at the radio's side, in a unit and format.
QByteArray s1p(const std::vector<int>& kHz, const std::vector<std::complex<double>>& z, const QString& unit,
               const QString& format)
{
    QByteArray text = "! sweep of a wire modelled by hand\n# " + unit.toUtf8() + " S " + format.toUtf8() + " R 50\n";
    for (std::size_t i = 0; i < kHz.size(); ++i) {
        const int f = kHz[i];
        const QString frequency = unit == QLatin1String("Hz")    ? QString::number(f) + QStringLiteral("000")
                                  : unit == QLatin1String("kHz") ? QString::number(f)
                                  : unit == QLatin1String("MHz") ? QString::number(f / 1000.0, 'f', 3)
                                                                 : QString::number(f / 1e6, 'f', 6);
        const std::complex<double> g = (z[i] - 50.0) / (z[i] + 50.0);
        const double a = format == QLatin1String("RI")   ? g.real()
                         : format == QLatin1String("MA") ? std::abs(g)
                                                         : 20 * std::log10(std::abs(g));
        const double b = format == QLatin1String("RI") ? g.imag() : std::arg(g) * 180 / M_PI;
        text += frequency.toUtf8() + ' ' + QByteArray::number(a, 'g', 10) + ' ' + QByteArray::number(b, 'g', 10) + '\n';
    }
    return text;
}

}  // namespace

void TestModel::measuredSweepGivesTheLengthBack_data()
{
    QTest::addColumn<double>("actual");  // the wire swept
    QTest::addColumn<double>("given");   // the length the ham believes it is
    QTest::addColumn<int>("feed");
    QTest::addColumn<double>("height");
    QTest::addColumn<double>("downLead");
    QTest::addColumn<double>("counterpoise");
    QTest::addColumn<QString>("ground");
    QTest::addColumn<int>("fromKHz");
    QTest::addColumn<int>("toKHz");
    QTest::addColumn<int>("stepKHz");
    QTest::addColumn<QString>("bands");  // ticked: only the sweep's points inside them are fitted
    QTest::newRow("21.3 m, 40 and 20 m") << 21.3 << 21.0 << int(WireModel::End) << 10.0 << 1.0 << 4.0 << "average"
                                         << 6800 << 14600 << 100 << "40,20";
    QTest::newRow("35.7 m, poor ground") << 35.7 << 36.5 << int(WireModel::End) << 12.0 << 2.0 << 4.0 << "poor" << 3500
                                         << 7300 << 100 << "80,40";
    QTest::newRow("inverted L, 14.2 m") << 14.2 << 14.0 << int(WireModel::AtGround) << 7.0 << 1.0 << 2.5 << "good"
                                        << 7000 << 21450 << 150 << "40,20,15";
}

void TestModel::measuredSweepGivesTheLengthBack()
{
    // Sweeps of known wires, made with a deck written by hand (not the program's), in each frequency
    // unit and each format: the fit gives the length swept within 0.15 m, and says how to cut.
    QFETCH(double, actual);
    QFETCH(double, given);
    QFETCH(int, feed);
    QFETCH(double, height);
    QFETCH(double, downLead);
    QFETCH(double, counterpoise);
    QFETCH(QString, ground);
    QFETCH(int, fromKHz);
    QFETCH(int, toKHz);
    QFETCH(int, stepKHz);
    QFETCH(QString, bands);
    WireModel w;
    w.feed = WireModel::Feed(feed);
    w.height = height;
    w.downLead = downLead;
    w.counterpoise = counterpoise;
    w.ground = *groundNamed(ground.toStdString());
    std::vector<int> kHz;
    for (int f = fromKHz; f <= toKHz; f += stepKHz)
        kHz.push_back(f);
    const std::vector<std::complex<double>> z = handSweep(w, actual, kHz);
    QVERIFY(!z.empty());
    QTemporaryDir cache, dir;
    const QStringList wire{"--height",       QString::number(height),
                           "--down-lead",    QString::number(downLead),
                           "--counterpoise", QString::number(counterpoise),
                           "--ground",       ground,
                           "--feed",         feed == WireModel::End ? "end" : "ground",
                           "--bands",        bands};
    // every unit and format for the first wire; one each for the others (the fits are alike)
    const bool all = QTest::currentDataTag() == QLatin1String("21.3 m, 40 and 20 m");
    int i = 0;
    for (const char* unit : {"Hz", "kHz", "MHz", "GHz"})
        for (const char* format : {"RI", "MA", "DB"}) {
            if (!all && i++ % 5 != 0)
                continue;
            const QString file = dir.filePath(QStringLiteral("sweep-%1-%2.s1p").arg(unit, format));
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(s1p(kHz, z, unit, format));
            f.close();
            const Run r =
                cli(QStringList{"model", QString::number(given), "--measured", file, "--format", "json"} + wire,
                    cache.path());
            QCOMPARE(r.status, 0);
            const QJsonObject m = QJsonDocument::fromJson(r.out).object()[QStringLiteral("measured")].toObject();
            const double fit = m[QStringLiteral("fitLength")].toDouble();
            QVERIFY2(std::abs(fit - actual) <= 0.15,
                     qPrintable(QStringLiteral("%1 %2: %3 m for %4 m").arg(unit, format).arg(fit).arg(actual)));
            QCOMPARE(m[QStringLiteral("points")].toArray().size(), int(kHz.size()));
            QVERIFY(m[QStringLiteral("rms")].toDouble() < m[QStringLiteral("rmsAsGiven")].toDouble());
            qInfo("%s %s: fit %.3f m (rms %.3f; %.3f as given)", unit, format, fit, m[QStringLiteral("rms")].toDouble(),
                  m[QStringLiteral("rmsAsGiven")].toDouble());
        }
    // In words: the length it behaves like, and the best length within reach of it, as suggest
    // finds it over the lengths the ham can cut it to (15 % shorter) or lengthen it to (5 % longer).
    const QString file = dir.filePath(QStringLiteral("sweep-Hz-RI.s1p"));
    const Run json =
        cli(QStringList{"model", QString::number(given), "--measured", file, "--format", "json"} + wire, cache.path());
    const QJsonObject m = QJsonDocument::fromJson(json.out).object()[QStringLiteral("measured")].toObject();
    const double fit = m[QStringLiteral("fitLength")].toDouble(), target = m[QStringLiteral("target")].toDouble();
    QVERIFY2(m[QStringLiteral("flags")].toArray().isEmpty(), json.out.constData());
    const Run text = cli(QStringList{"model", QString::number(given), "--measured", file} + wire, cache.path());
    QCOMPARE(text.status, 0);
    // taken at the transformer: no line is read from it
    const QRegularExpression said(
        QStringLiteral("\\nmeasured \\(sweep-Hz-RI.s1p, %1 points from [0-9.]+ to [0-9.]+ MHz, "
                       "[0-9]+ fitted\\): your wire behaves like ([0-9.]+) m in the model \\(you gave %2 m\\); "
                       "the best length near it for the ticked bands is ([0-9.]+) m \\(worst SWR [0-9.]+ within "
                       "0.15 m(, | over [0-9]+ m(, [0-9]+ m)*; )[0-9]+ m [0-9.>]+ [a-z]+"
                       "(, [0-9]+ m [0-9.>]+ [a-z]+)*\\)"
                       "(; on [0-9]+ m nothing near it gets below 10 \\([0-9.>]+ at best\\))*"
                       "(?<end>: (?<trim>cut|add) (?<amount>[0-9.]+) m|; as it is its worst SWR within 0.15 m"
                       "( over [0-9]+ m(, [0-9]+ m)*)? is [0-9.]+, within a tenth of that: keep it as it is)\\n")
            .arg(kHz.size())
            .arg(given, 0, 'f', 2));
    const QRegularExpressionMatch words = said.match(QString::fromUtf8(text.out));
    QVERIFY2(words.hasMatch(), text.out.mid(text.out.indexOf("\nmeasured")).constData());
    const double best = words.captured(2).toDouble();
    QVERIFY(best >= fit * 0.85 - 0.01 && best <= fit * 1.05 + 0.01);
    // the best near it is suggest's first answer over the lengths within reach
    const Run suggested =
        cli(QStringList{"suggest", "--min-length", QString::number(fit * 0.85, 'g', 17), "--max-length",
                        QString::number(fit * 1.05, 'g', 17), "--top", "1", "--format", "json"} +
                wire,
            cache.path());
    QCOMPARE(suggested.status, 0);
    const double first = QJsonDocument::fromJson(suggested.out)
                             .object()[QStringLiteral("suggestions")]
                             .toArray()[0][QStringLiteral("length")]
                             .toDouble();
    QVERIFY2(std::abs(first - best) < 0.006, qPrintable(QStringLiteral("named %1, suggest %2").arg(best).arg(first)));
    if (words.captured(QStringLiteral("trim")).isEmpty()) {  // keep it
        QCOMPARE(target, fit);
        QCOMPARE(m[QStringLiteral("trim")].toDouble(), 0.0);
    } else {
        QVERIFY(std::abs(target - best) < 0.006);
        QCOMPARE(m[QStringLiteral("trim")].toDouble(), target - fit);
        QCOMPARE(words.captured(QStringLiteral("trim")), QLatin1String(target < fit ? "cut" : "add"));
        QCOMPARE(words.captured(QStringLiteral("amount")), QString::number(std::abs(target - fit), 'f', 2));
    }
    qInfo("behaves like %.2f m; best near it %.2f m%s", fit, best, qPrintable(words.captured(QStringLiteral("end"))));
}

void TestModel::measuredThroughAFeedLine()
{
    // A 27.0 m wire swept by hand at the shack end of 10 m of thin coax (4.6 dB per 100 m at 10 MHz,
    // velocity factor 0.66), the line worked out here through cosh and sinh, not the program's
    // formulas.
    const double given = 29.0;
    std::vector<int> kHz;
    for (int f = 6800; f <= 14600; f += 100)
        kHz.push_back(f);
    std::vector<std::complex<double>> z = handSweep(WireModel(), 27.0, kHz);
    QVERIFY(!z.empty());
    z = throughLine(z, kHz, 10, 4.6, 0.66);
    QTemporaryDir cache, dir;
    const QString file =
        fileOf(dir, QStringLiteral("shack.s1p"), s1p(kHz, z, QStringLiteral("kHz"), QStringLiteral("RI")));
    QVERIFY(!file.isEmpty());
    // The model's table through the line: each band's worst SWR at the radio, from its own samples
    // carried through the line here, and the line's whole loss there from the power that flows.
    const Run model =
        cli({"model", "27", "--bands", "40,20", "--feedline", "10m,4.6dB,0.66", "--format", "json"}, cache.path());
    QCOMPARE(model.status, 0);
    const QJsonArray bands = QJsonDocument::fromJson(model.out).object()[QStringLiteral("bands")].toArray();
    QCOMPARE(bands.size(), 2);
    for (const QJsonValue band : bands) {
        double worst = 0, lossThere = 0;
        for (const QJsonValue p : band[QStringLiteral("points")].toArray()) {
            const double mhz = p[QStringLiteral("MHz")].toDouble();
            const std::complex<double> g(4.6 / 100 * std::sqrt(mhz / 10) * std::log(10.0) / 20,
                                         2 * 3.14159265358979323846 * mhz / (0.66 * 299.792458));
            const std::complex<double> ch = std::cosh(g * 10.0), sh = std::sinh(g * 10.0);
            const std::complex<double> load =
                std::complex<double>(p[QStringLiteral("R")].toDouble(), p[QStringLiteral("X")].toDouble()) / 9.0;
            const std::complex<double> i = 1.0 / load, vIn = ch + i * 50.0 * sh, iIn = i * ch + sh / 50.0;
            const double gamma = std::abs((vIn / iIn - 50.0) / (vIn / iIn + 50.0));
            const double swr = (1 + gamma) / (1 - gamma);
            if (swr >= worst) {
                worst = swr;
                lossThere = 10 * std::log10((vIn * std::conj(iIn)).real() / (std::conj(i)).real());
            }
        }
        QVERIFY2(
            std::abs(band[QStringLiteral("swrAtRadio")].toDouble() / worst - 1) < 1e-6,
            qPrintable(QStringLiteral("%1 against %2").arg(band[QStringLiteral("swrAtRadio")].toDouble()).arg(worst)));
        QVERIFY(std::abs(band[QStringLiteral("lineLossDb")].toDouble() - lossThere) < 1e-6);
        QVERIFY(worst < band[QStringLiteral("worstSwr")].toDouble());  // a lossy line hides some of the mismatch
    }
    // a line said to lose far more than the sweep shows leaves no wire behind it: refused, one line
    const Run lossy = cli(QStringList{"model", QString::number(given), "--measured", file, "--bands", "40,20",
                                      "--feedline", "100m,10dB,0.66"},
                          cache.path());
    QCOMPARE(lossy.status, 2);
    QVERIFY2(lossy.err.contains("check the line's length and loss") && lossy.err.count('\n') == 1,
             lossy.err.constData());
}

void TestModel::sweepsThroughALine_data()
{
    QTest::addColumn<double>("actual");  // the wire swept
    QTest::addColumn<double>("given");   // the length the ham believes it is
    QTest::addColumn<int>("transformer");
    QTest::addColumn<QString>("ground");
    QTest::addColumn<double>("counterpoise");
    QTest::addColumn<double>("lineMetres");  // the coax between analyser and transformer
    QTest::addColumn<double>("lineDb");      // its matched loss, dB per 100 m at 10 MHz
    QTest::addColumn<double>("lineVf");
    QTest::addColumn<QString>("typed");  // the line as the ham types it
    QTest::addColumn<QString>("wrong");  // a line it is not
    QTest::addColumn<QString>("bands");
    QTest::addColumn<QString>("sweep");     // kHz: from-to/step, ...
    QTest::addColumn<QString>("helpless");  // a band no length within reach makes workable
    QTest::newRow("27 m behind 10 m of thin coax, 9:1, 2 m off")
        << 27.0 << 29.0 << 9 << "average" << 5.0 << 10.0 << 4.6 << 0.66 << "10m,4.6dB,0.66"
        << "5m,4.6dB,0.66"
        << "40,20,15"
        << "7000-7200/50,14000-14350/50,21000-21450/75" << "40 m";
    QTest::newRow("35 m behind 30 m of RG-213, 4:1, good ground")
        << 35.0 << 35.0 << 4 << "good" << 4.0 << 30.0 << 0.6 / 0.3048 << 0.66 << "RG213:30m"
        << "RG213:15m"
        << "80,40,20"
        << "3500-3800/100,7000-7200/50,14000-14350/70" << "";
    QTest::newRow("27 m behind 25 m of solid RG-58/U by name")
        << 27.0 << 26.0 << 9 << "average" << 4.0 << 25.0 << 1.1 / 0.3048 << 0.66 << "RG58:25m"
        << "RG58:12.5m"
        << "40,20"
        << "7000-7200/50,14000-14350/50" << "40 m";
    QTest::newRow("20 m behind 15 m of RG-8X, 49:1, 2 m short")
        << 20.0 << 18.0 << 49 << "average" << 4.0 << 15.0 << 0.9 / 0.3048 << 0.82 << "RG8X:15m"
        << "RG8X:30m"
        << "40,20,15"
        << "7000-7200/50,14000-14350/50,21000-21450/75" << "";
}

void TestModel::sweepsThroughALine()
{
    // Sweeps of known wires written by hand (not the program's decks: uniform 10 cm segments, the
    // exact ground at every height), carried here through a line of known length and loss to the
    // analyser at the shack end. Fitted without the line, the sweep names the line and the wire
    // within 0.15 m; told the right line, it agrees; told a wrong one, it says so and gives no trim.
    QFETCH(double, actual);
    QFETCH(double, given);
    QFETCH(int, transformer);
    QFETCH(QString, ground);
    QFETCH(double, counterpoise);
    QFETCH(double, lineMetres);
    QFETCH(double, lineDb);
    QFETCH(double, lineVf);
    QFETCH(QString, typed);
    QFETCH(QString, wrong);
    QFETCH(QString, bands);
    QFETCH(QString, sweep);
    QFETCH(QString, helpless);
    std::vector<int> kHz;
    for (const QString& part : sweep.split(QLatin1Char(','))) {
        const QStringList a = part.split(QRegularExpression(QStringLiteral("[-/]")));
        for (int f = a[0].toInt(); f <= a[1].toInt(); f += a[2].toInt())
            kHz.push_back(f);
    }
    WireModel w;
    w.counterpoise = counterpoise;
    w.ground = *groundNamed(ground.toStdString());
    std::vector<std::complex<double>> z = handSweep(w, actual, kHz, transformer);
    QVERIFY(!z.empty());
    z = throughLine(z, kHz, lineMetres, lineDb, lineVf);
    QTemporaryDir cache, dir;
    const QString file =
        fileOf(dir, QStringLiteral("shack.s1p"), s1p(kHz, z, QStringLiteral("MHz"), QStringLiteral("MA")));
    QVERIFY(!file.isEmpty());
    const auto fitted = [&](const QStringList& line) {
        const Run r = cli(QStringList{"model", QString::number(given), "--measured", file, "--bands", bands,
                                      "--transformer", QStringLiteral("%1:1").arg(transformer), "--ground", ground,
                                      "--counterpoise", QString::number(counterpoise), "--format", "json"} +
                              line,
                          cache.path());
        [&] { QVERIFY2(r.status == 0, r.err.constData()); }();
        return QJsonDocument::fromJson(r.out).object()[QStringLiteral("measured")].toObject();
    };
    const auto flagged = [](const QJsonObject& m, const char* key) {
        for (const QJsonValue flag : m[QStringLiteral("flags")].toArray())
            if (flag[QStringLiteral("key")].toString() == QLatin1String(key))
                return true;
        return false;
    };
    const double matchedDb = lineDb * lineMetres / 100;  // one way at 10 MHz

    // without the line (first, on a cold cache, timed)
    QElapsedTimer cold;
    cold.start();
    const QJsonObject without = fitted({});
    const qint64 coldMs = cold.elapsed();
    const QJsonObject read = without[QStringLiteral("lineRead")].toObject();
    const double readLength = read[QStringLiteral("length")].toDouble(),
                 readLoss = read[QStringLiteral("lossDbAt10MHz")].toDouble();
    const QByteArray said = without[QStringLiteral("words")].toString().toUtf8();
    QVERIFY2(std::abs(without[QStringLiteral("fitLength")].toDouble() - actual) <= 0.15, said.constData());
    QVERIFY2(without[QStringLiteral("flags")].toArray().isEmpty(), said.constData());
    QCOMPARE(read[QStringLiteral("velocityFactor")].toDouble(), 0.66);
    const double electrical = lineMetres * 0.66 / lineVf;  // the same delay in coax of 0.66
    QVERIFY2(std::abs(readLength - electrical) <= 0.05 * electrical, said.constData());
    QVERIFY2(std::abs(readLoss - matchedDb) <= 0.1 + 0.15 * matchedDb, said.constData());
    QVERIFY2(said.startsWith("the sweep looks taken through about " + QByteArray::number(readLength, 'f', 1) +
                             " m of coax (velocity factor 0.66 assumed)"),
             said.constData());

    // the right line: taken as it is, the same wire
    const QJsonObject through = fitted({"--feedline", typed});
    QVERIFY2(std::abs(through[QStringLiteral("fitLength")].toDouble() - actual) <= 0.15,
             through[QStringLiteral("words")].toString().toUtf8().constData());
    QVERIFY2(through[QStringLiteral("flags")].toArray().isEmpty() && through[QStringLiteral("lineRead")].isNull(),
             through[QStringLiteral("words")].toString().toUtf8().constData());
    // its advice names a band nothing near it helps, rather than leaving it out of the figure unsaid
    const QString advice = through[QStringLiteral("words")].toString();
    if (helpless.isEmpty())
        QVERIFY2(!advice.contains(QLatin1String("nothing near it")), qPrintable(advice));
    else
        QVERIFY2(advice.contains(QLatin1String(" within 0.15 m over ")) &&
                     advice.contains(QStringLiteral("; on %1 nothing near it gets below 10 (").arg(helpless)),
                 qPrintable(advice));

    // a wrong line: said, with the line the sweep points to, and no trim
    const QJsonObject refused = fitted({"--feedline", wrong});
    const QByteArray words = refused[QStringLiteral("words")].toString().toUtf8();
    QVERIFY2(flagged(refused, "lineContradicted"), words.constData());
    QVERIFY2(refused[QStringLiteral("target")].isNull() && refused[QStringLiteral("trim")].isNull(), words.constData());
    QVERIFY2(words.contains("no figure to cut or add") && !words.contains(": cut ") && !words.contains(": add "),
             words.constData());
    const QJsonObject pointed = refused[QStringLiteral("lineRead")].toObject();
    QVERIFY2(std::abs(pointed[QStringLiteral("length")].toDouble() - lineMetres) <= 0.05 * lineMetres,
             words.constData());
    qInfo("wire %.2f m, found %.3f m; line %.1f m at 0.66 (%.1f m at %.2f), %.2f dB, read as %.2f m, %.2f dB; "
          "%lld ms cold; through the line %.3f m; a wrong line read as %.2f m",
          actual, without[QStringLiteral("fitLength")].toDouble(), electrical, lineMetres, lineVf, matchedDb,
          readLength, readLoss, coldMs, through[QStringLiteral("fitLength")].toDouble(),
          pointed[QStringLiteral("length")].toDouble());
}

void TestModel::aSweepThatCannotTellItsLine()
{
    // Three points of 40 m, 2 or 3 % off as an analyser reads them, of a 27 m wire behind 25 m of
    // RG-58/U: a shorter wire behind a little more coax explains them as well. No figure, and the
    // sentence names both readings and what would tell them apart.
    const std::vector<int> kHz{7000, 7100, 7200};
    std::vector<std::complex<double>> z = handSweep(WireModel(), 27.0, kHz);
    QVERIFY(!z.empty());
    z = throughLine(z, kHz, 25, 1.1 / 0.3048, 0.66);
    const double off[] = {1.02, 0.97, 1.03};
    for (std::size_t i = 0; i < z.size(); ++i) {
        const std::complex<double> g = (z[i] - 50.0) / (z[i] + 50.0) * off[i];
        z[i] = 50.0 * (1.0 + g) / (1.0 - g);
    }
    QTemporaryDir cache, dir;
    const QString file =
        fileOf(dir, QStringLiteral("three.s1p"), s1p(kHz, z, QStringLiteral("MHz"), QStringLiteral("RI")));
    QVERIFY(!file.isEmpty());
    const Run r = cli({"model", "27", "--bands", "40", "--measured", file, "--format", "json"}, cache.path());
    QCOMPARE(r.status, 0);
    const QJsonObject m = QJsonDocument::fromJson(r.out).object()[QStringLiteral("measured")].toObject();
    const QByteArray words = m[QStringLiteral("words")].toString().toUtf8();
    QVERIFY2(m[QStringLiteral("fitLength")].isNull() && m[QStringLiteral("target")].isNull() &&
                 m[QStringLiteral("trim")].isNull(),
             words.constData());
    const QJsonArray flags = m[QStringLiteral("flags")].toArray();
    QVERIFY2(flags.size() == 1 && flags[0][QStringLiteral("key")].toString() == QLatin1String("lineUnclear"),
             words.constData());
    QVERIFY2(words.startsWith("the sweep cannot tell the wire's length from the feed line's: a wire of ") &&
                 words.count("m of coax (velocity factor 0.66 assumed)") == 2 &&
                 words.contains("give the feed line it was taken through, or sweep across more bands") &&
                 words.endsWith("no figure to cut or add from it: check the length you gave, the feed line, the "
                                "height, the counterpoise, the ground and the transformer"),
             words.constData());
    // in words, a line of its own under the model's table, as every fit is
    const Run text = cli({"model", "27", "--bands", "40", "--measured", file}, cache.path());
    QCOMPARE(text.status, 0);
    QVERIFY2(text.out.contains("\nmeasured (three.s1p, 3 points from 7.000 to 7.200 MHz, 3 fitted): " + words + "\n"),
             text.out.constData());
}

void TestModel::measuredFitIsHonest()
{
    // A 21.3 m wire swept across 40 and 20 m by hand (not the program's decks), inside a file of 2020
    // points from 50 kHz to 200 MHz as an analyser saves it: only the points inside the ticked bands
    // are fitted, at most 11 of each band, with 3 % of noise on them.
    WireModel w;
    std::vector<int> inBand;
    for (int f = 7000; f <= 7200; f += 25)
        inBand.push_back(f);
    for (int f = 14000; f <= 14350; f += 25)
        inBand.push_back(f);
    const std::vector<std::complex<double>> z = handSweep(w, 21.3, inBand);
    QVERIFY(!z.empty());
    std::mt19937 noise(7);
    std::uniform_real_distribution<double> within(-0.03, 0.03);
    std::map<int, std::complex<double>> gammaAt;  // kHz
    for (std::size_t i = 0; i < inBand.size(); ++i)
        gammaAt[inBand[i]] = (z[i] - 50.0) / (z[i] + 50.0) * (1 + within(noise));
    for (int i = 0; gammaAt.size() < 2020; ++i) {
        const int kHz = 50 + i * 99;
        if (!(kHz > 6900 && kHz < 7300) && !(kHz > 13900 && kHz < 14450))
            gammaAt.emplace(kHz, std::polar(0.6, i * 0.3));  // outside the bands: anything a wire may show
    }
    QByteArray text = "# kHz S RI R 50\n";
    for (const auto& [kHz, g] : gammaAt)
        text += QByteArray::number(kHz) + ' ' + QByteArray::number(g.real(), 'g', 10) + ' ' +
                QByteArray::number(g.imag(), 'g', 10) + '\n';
    QTemporaryDir cache, dir;
    const QString file = fileOf(dir, QStringLiteral("wide.s1p"), text);
    QVERIFY(!file.isEmpty());
    const auto measured = [&](const QString& given) {
        const Run r = cli({"model", given, "--bands", "40,20", "--measured", file, "--format", "json"}, cache.path());
        return QJsonDocument::fromJson(r.out).object()[QStringLiteral("measured")].toObject();
    };
    const QJsonObject m = measured(QStringLiteral("21"));
    QCOMPARE(m[QStringLiteral("points")].toArray().size(), 2020);
    QCOMPARE(m[QStringLiteral("fitted")].toInt(), 9 + 11);
    QVERIFY2(std::abs(m[QStringLiteral("fitLength")].toDouble() - 21.3) <= 0.15,
             qPrintable(QString::number(m[QStringLiteral("fitLength")].toDouble())));
    QVERIFY(!m[QStringLiteral("target")].isNull());

    // Typed 2 m off either way (15 % of it below, 2 m above): found all the same, and not at the edge.
    for (const char* off : {"19.3", "23.3"}) {
        const QJsonObject near = measured(QLatin1String(off));
        QVERIFY2(std::abs(near[QStringLiteral("fitLength")].toDouble() - 21.3) <= 0.15 &&
                     near[QStringLiteral("flags")].toArray().isEmpty(),
                 QJsonDocument(near).toJson().constData());
    }
    // Typed far from the wire (its search, 15 % either way, from 22.53 m): the best fit lies at the
    // end of the lengths searched. No figure to cut or add, only what to check.
    const QJsonObject edge = measured(QStringLiteral("26.5"));
    QCOMPARE(edge[QStringLiteral("fitLength")].toDouble(), edge[QStringLiteral("searchedFrom")].toDouble());
    const QJsonArray flags = edge[QStringLiteral("flags")].toArray();
    QCOMPARE(flags.size(), 1);
    QCOMPARE(flags[0][QStringLiteral("key")].toString(), QStringLiteral("atEdge"));
    QVERIFY(edge[QStringLiteral("target")].isNull() && edge[QStringLiteral("trim")].isNull());
    const QString words = edge[QStringLiteral("words")].toString();
    QVERIFY2(words.contains(QLatin1String("no figure to cut or add")) && !words.contains(QLatin1String(": cut ")) &&
                 !words.contains(QLatin1String(": add ")),
             qPrintable(words));

    // A ferrite core's sweep, |S11| 0.7 at every point with its phase turning: some length fits it
    // within the loose bound, but a flat |gamma| fits it better. Flagged, no figure.
    QByteArray flatText = "# kHz S RI R 50\n";
    for (int i = 0; i < 2020; ++i) {
        const std::complex<double> g = std::polar(0.7, (50 + i * 99) * 1e-3);
        flatText += QByteArray::number(50 + i * 99) + ' ' + QByteArray::number(g.real(), 'g', 10) + ' ' +
                    QByteArray::number(g.imag(), 'g', 10) + '\n';
    }
    QFile flatFile(file);
    QVERIFY(flatFile.open(QIODevice::WriteOnly | QIODevice::Truncate));
    flatFile.write(flatText);
    flatFile.close();
    const QJsonObject flat = measured(QStringLiteral("20.5"));
    const QJsonArray flatFlags = flat[QStringLiteral("flags")].toArray();
    QVERIFY2(flatFlags.size() == 1 && flatFlags[0][QStringLiteral("key")].toString() == QLatin1String("flat"),
             QJsonDocument(flat).toJson().constData());
    QVERIFY(flat[QStringLiteral("rms")].toDouble() <= 0.15);  // the loose bound alone would have let it by
    QVERIFY(flat[QStringLiteral("target")].isNull() && flat[QStringLiteral("trim")].isNull());
}

void TestModel::badSweepsAreRefused()
{
    // A file that is no sweep: one line naming the file and its fault, status 2, nothing run.
    QTemporaryDir cache, dir, bin;
    const QString path = fakeNec(bin, QStringLiteral("touch ran; exit 1"));
    const QString missing = dir.filePath(QStringLiteral("none.s1p")), twoPort = dir.filePath(QStringLiteral("a.s2p"));
    QFile f(twoPort);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("# MHz S RI R 50\n7.0 0.1 0 0.9 0 0.9 0 0.1 0\n");
    f.close();
    const struct {
        QString file;
        const char* says;
    } cases[] = {{missing, "cannot read it: No such file or directory"},
                 {twoPort, "line 2: 9 numbers where a 1-port sweep has 3"},
                 {dir.path(), "a folder, not a sweep"}};
    for (const auto& c : cases) {
        const Run r = cli({"model", "20.5", "--bands", "40", "--measured", c.file}, cache.path(), path);
        QCOMPARE(r.status, 2);
        QVERIFY(r.out.isEmpty());
        QCOMPARE(r.err.count('\n'), 1);
        QVERIFY2(r.err.startsWith("longwire-cli: --measured: \"" + c.file.toUtf8() + "\": ") && r.err.contains(c.says),
                 r.err.constData());
    }
    // Sweeps that are no wire on the ticked bands: refused at once, nothing run.
    const auto sweepFile = [&](const QString& name, const std::function<std::complex<double>(int)>& gammaOf,
                               int fromKHz, int toKHz, int stepKHz) {
        QByteArray text = "# kHz S RI R 50\n";
        for (int k = fromKHz; k <= toKHz; k += stepKHz) {
            const std::complex<double> g = gammaOf(k);
            text +=
                QByteArray::number(k) + ' ' + QByteArray::number(g.real()) + ' ' + QByteArray::number(g.imag()) + '\n';
        }
        QString path = dir.filePath(name);
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        out.write(text);
        return path;
    };
    const struct {
        QString file;
        const char* says;
    } noWire[] = {
        // a ferrite core's sweep, 2020 points from 50 kHz to 200 MHz, its |S11| above 1 at 14 of them
        {sweepFile(
             QStringLiteral("ferrite.s1p"), [](int k) { return std::polar((k / 99) % 145 == 3 ? 1.2 : 0.7, k * 1e-3); },
             50, 50 + 2019 * 99, 99),
         "|S11| is above 1 at 14 points"},
        {sweepFile(
             QStringLiteral("80m.s1p"), [](int) { return std::complex<double>(0.3, 0.1); }, 3500, 3800, 50),
         "no point of the sweep lies in a ticked band (40 m)"},
        {sweepFile(
             QStringLiteral("open.s1p"), [](int k) { return std::polar(0.995, k * 1e-2); }, 7000, 7200, 20),
         "reflects nearly all that is sent"},
    };
    for (const auto& c : noWire) {
        const Run r = cli({"model", "20.5", "--bands", "40", "--measured", c.file}, cache.path(), path);
        QCOMPARE(r.status, 2);
        QCOMPARE(r.err.count('\n'), 1);
        QVERIFY2(r.err.contains(c.says), r.err.constData());
    }
    QVERIFY(!QFileInfo::exists(QStringLiteral("ran")));
    const Run scan = cli({"model", "--scan", "19-21", "--measured", missing}, cache.path(), path);
    QCOMPARE(scan.status, 2);
    QVERIFY2(scan.err.contains("--measured: a sweep is of one wire"), scan.err.constData());
}

void TestModel::efficiencyAgreesWithNec2_data()
{
    QTest::addColumn<double>("length");
    QTest::addColumn<int>("feed");
    QTest::addColumn<double>("counterpoise");
    QTest::addColumn<QString>("ground");
    QTest::addColumn<double>("mhz");
    // Where NEC-2's power budget is exact (free space, perfect ground), it is the answer: the
    // pattern's share must equal it. The source beside the counterpoise's right angle made it
    // 3-4 % low.
    QTest::newRow("27 m, free space, 12 m") << 27.0 << int(WireModel::End) << 5.0 << "free" << 24.94;
    QTest::newRow("41.5 m, free space, 20 m") << 41.5 << int(WireModel::End) << 5.0 << "free" << 14.2;
    QTest::newRow("20.5 m, perfect ground, 40 m") << 20.5 << int(WireModel::End) << 5.0 << "perfect" << 7.1;
    QTest::newRow("inverted L, 2.5 m counterpoise, perfect") << 20.5 << int(WireModel::AtGround) << 2.5 << "perfect"
                                                             << 7.1;
    // Over real ground no budget holds, but a pattern fine enough does: long wires' lobes are
    // narrow (a 5 x 15 degree grid was up to 6 points off on these).
    QTest::newRow("35 m, poor, 6 m") << 35.0 << int(WireModel::End) << 5.0 << "poor" << 50.5;
    QTest::newRow("60 m, poor, 6 m") << 60.0 << int(WireModel::End) << 5.0 << "poor" << 51.0;
    QTest::newRow("65 m, poor, 10 m") << 65.0 << int(WireModel::End) << 5.0 << "poor" << 28.3;
    QTest::newRow("100 m, average, 20 m") << 100.0 << int(WireModel::End) << 5.0 << "average" << 14.2;
}

void TestModel::efficiencyAgreesWithNec2()
{
    QFETCH(double, length);
    QFETCH(int, feed);
    QFETCH(double, counterpoise);
    QFETCH(QString, ground);
    QFETCH(double, mhz);
    DeckRequest q;
    q.model.length = length;
    q.model.feed = WireModel::Feed(feed);
    q.model.counterpoise = counterpoise;
    q.model.ground = *groundNamed(ground.toStdString());
    q.frequencies = {mhz};
    q.efficiencyAt = mhz;
    const DeckResult d = writeDeck(q);
    QVERIFY2(d.deck, d.problem.c_str());
    const std::string output = necOutputOf(d.deck->text);
    const NecResult ours = readNecOutput(output, {mhz, mhz}, true);
    QVERIFY2(ours.problem.empty() && ours.efficiency, ours.problem.c_str());
    const double percent = *ours.efficiency * 100;
    double reference = 0, within = 0;
    if (ground == "free" || ground == "perfect") {
        reference = numberAfter(output, QStringLiteral("EFFICIENCY\\s*="));
        within = 1;
    } else {
        // The same deck averaged over every half degree of elevation and every degree of azimuth,
        // all the way round, read here.
        const QRegularExpression rp(QStringLiteral("^RP .*$"), QRegularExpression::MultilineOption);
        const std::string fine = QString::fromStdString(d.deck->text)
                                     .replace(rp, QStringLiteral("RP 0 181 361 0002 0 0 0.5 1"))
                                     .toStdString();
        const std::string fineOutput = necOutputOf(fine);
        const double gain = numberAfter(fineOutput, QStringLiteral("AVERAGE POWER GAIN:"));
        const double angle = numberAfter(fineOutput, QStringLiteral("AVERAGING: \\("));
        QCOMPARE(angle, 2.0);  // the upper hemisphere, whole
        reference = gain * angle / 4 * 100;
        within = 0.5;
    }
    QVERIFY2(std::abs(percent - reference) <= within,
             qPrintable(QStringLiteral("%1 %, NEC-2 %2 %").arg(percent, 0, 'f', 2).arg(reference, 0, 'f', 2)));
    qInfo("%.2f %% against %.2f %%", percent, reference);
}

void TestModel::bandsSampledDenselyEnough_data()
{
    QTest::addColumn<double>("length");
    QTest::addColumn<QString>("band");
    // 41.5 m on 6 m peaks at 50.5 MHz between samples 1 MHz apart.
    QTest::newRow("41.5 m on 6 m") << 41.5 << "6";
    QTest::newRow("30 m on 6 m") << 30.0 << "6";
    QTest::newRow("60 m on 10 m") << 60.0 << "10";
    QTest::newRow("20.5 m on 10 m") << 20.5 << "10";
}

void TestModel::bandsSampledDenselyEnough()
{
    // The band's greatest |Z| and worst SWR from the model's samples, within 5 % of a sweep every
    // 0.1 % of the frequency.
    QFETCH(double, length);
    QFETCH(QString, band);
    const BandLimits b = band == QLatin1String("6") ? bandOf("6", "50", "52") : bandOf("10", "28", "29.7");
    WireModel w;
    w.ground = *groundNamed("perfect");  // cheap and sharp: the hardest case for sampling
    const BandResult sampled = modelled(w, {b}, length).front();
    QVERIFY(sampled.modelled());
    DeckRequest sweep;
    sweep.model = w;
    sweep.model.length = length;
    for (double f = toDouble(b.startf); f <= toDouble(b.stopf) * (1 + 1e-9); f *= 1.001)
        sweep.frequencies.push_back(f);
    NecRunner runner;
    const std::vector<NecAnswer> a = runner.run({{writeDeck(sweep).deck->text, sweep.frequencies}});
    QVERIFY2(a[0].problem.empty(), a[0].problem.c_str());
    const BandWorst dense = worstOf(a[0].impedances, 9);
    QVERIFY2(sampled.worst.absZ > 0.95 * dense.absZ,
             qPrintable(QStringLiteral("%1 samples: |Z| %2, swept %3")
                            .arg(sampled.samples.size())
                            .arg(sampled.worst.absZ)
                            .arg(dense.absZ)));
    QVERIFY2(sampled.worst.swr > 0.95 * dense.swr,
             qPrintable(QStringLiteral("SWR %1, swept %2").arg(sampled.worst.swr).arg(dense.swr)));
    qInfo("%s: %zu samples, |Z| %.0f (swept %.0f over %zu), SWR %.2f (%.2f)", QTest::currentDataTag(),
          sampled.samples.size(), sampled.worst.absZ, dense.absZ, sweep.frequencies.size(), sampled.worst.swr,
          dense.swr);
}

void TestModel::whatNec2CannotModelIsSaid()
{
    // A 195 m wire 10 m up on 160 m: nec2c's exact ground answers negative resistances there. The
    // band is named with the reason and no number; the other bands answer.
    QTemporaryDir cache;
    const Run r = cli({"model", "195", "--bands", "160,40"}, cache.path());
    QCOMPARE(r.status, 0);
    QVERIFY2(r.out.contains("160 m: outside what NEC-2 can model here"), r.out.constData());
    QVERIFY(r.out.contains("not modelled"));
    // the reason in wavelengths, which hold in feet too, with the limit it passed
    const Run feet = cli({"model", "640", "--unit", "ft", "--bands", "160"}, cache.path());
    QVERIFY2(feet.out.contains("160 m: outside what NEC-2 can model here: the wires near the ground reach 1.20 "
                               "wavelengths across at 1.810 MHz, past the 0.95 where NEC-2's exact ground fails"),
             feet.out.constData());
    const QJsonObject j = QJsonDocument::fromJson(cli({"model", "195", "--bands", "160,40", "--format", "json"},
                                                      cache.path()).out).object();
    const QJsonArray bands = j[QStringLiteral("bands")].toArray();
    QVERIFY(bands[0][QStringLiteral("outside")].toString().startsWith(QLatin1String(OutsideNec2)));
    QVERIFY(!bands[0].toObject().contains(QStringLiteral("points")));
    for (const auto& p : bands[1][QStringLiteral("points")].toArray())
        QVERIFY(p[QStringLiteral("R")].toDouble() > 0);
    // No resistance under 0 is ever printed: a scan across the lengths where the old model went
    // negative.
    const Run scan = cli({"model", "--scan", "190-200", "--step", "2", "--bands", "160", "--format", "csv"},
                         cache.path());
    QCOMPARE(scan.status, 0);
    QVERIFY2(!QString::fromUtf8(scan.out).contains(QRegularExpression(QStringLiteral(",-[0-9]"))),
             scan.out.constData());
    // A rod in real ground: approximate, and saying why.
    const Run rod = cli({"model", "20.5", "--feed", "ground", "--counterpoise", "0", "--bands", "40"}, cache.path());
    QCOMPARE(rod.status, 0);
    QVERIFY2(rod.out.contains("approximate: NEC-2 cannot model a ground rod in real ground"), rod.out.constData());
    // A counterpoise above the transformer would lie along the down-lead: refused.
    const Run above = cli({"model", "20.5", "--counterpoise-height", "10"}, cache.path());
    QCOMPARE(above.status, 2);
    QVERIFY2(above.err.contains("cannot hang above the transformer"), above.err.constData());
}

void TestModel::highWiresOverRealGround()
{
    // A wire 22 m up on a 10 m down-lead, 80 m: the transformer low enough for the exact ground, the
    // wire above a quarter-wave. nec2c's exact ground had it radiate 113-123 % of its input over sea
    // from 140 m on, and over average ground gave a plain answer 20 points below the reflection-
    // coefficient ground's: refused, the reason the span at that height.
    QTemporaryDir cache;
    for (const char* ground : {"sea", "average"}) {
        const Run r = cli({"model", "145", "--height", "22", "--down-lead", "10", "--band", "3.6-3.7", "--ground",
                           ground, "--format", "json"},
                          cache.path());
        QCOMPARE(r.status, 0);
        const QJsonObject band = QJsonDocument::fromJson(r.out).object()[QStringLiteral("bands")][0].toObject();
        QVERIFY2(!band.contains(QStringLiteral("points")), r.out.constData());
        QVERIFY2(band[QStringLiteral("outside")].toString().contains(
                     QRegularExpression(QStringLiteral("the wires up to 0.2[67] wavelengths high reach 1.[67]. "
                                                       "wavelengths across"))),
                 r.out.constData());
    }
    // Higher up the exact ground holds further: 30 m up on an 18 m down-lead, 140 m (1.55 wavelengths
    // across, 0.37 up) is answered, and over sea it agrees with the reflection-coefficient ground.
    DeckRequest q;
    q.model.length = 140;
    q.model.height = 30;
    q.model.downLead = 18;
    q.model.ground = *groundNamed("sea");
    q.frequencies = {3.65};
    q.efficiencyAt = 3.65;
    const DeckResult d = writeDeck(q);
    QVERIFY2(d.deck, (d.problem + d.outside).c_str());
    QCOMPARE(d.deck->ground, GroundModel::SommerfeldNorton);
    const NecResult exact = readNecOutput(necOutputOf(d.deck->text), {3.65, 3.65}, true);
    const std::string reflection = QString::fromStdString(d.deck->text)
                                       .replace(QStringLiteral("GN 2 "), QStringLiteral("GN 0 "))
                                       .toStdString();
    const NecResult reference = readNecOutput(necOutputOf(reflection), {3.65, 3.65}, true);
    QVERIFY2(exact.problem.empty() && reference.problem.empty(), (exact.problem + reference.problem).c_str());
    const FeedImpedance a = exact.impedances[0], b = reference.impedances[0];
    QVERIFY2(std::abs(a.resistance - b.resistance) < 0.03 * b.resistance &&
                 std::abs(magnitude(a) - magnitude(b)) < 0.015 * magnitude(b) &&
                 std::abs(*exact.efficiency - *reference.efficiency) < 0.025,
             qPrintable(impedanceText(a) + " against " + impedanceText(b)));
}

void TestModel::feetEverywhere()
{
    // A newcomer who gives feet reads feet: the wire, its heights, the counterpoise, the limits.
    QTemporaryDir cache;
    const Run r = cli({"model", "67", "--unit", "ft", "--height", "33", "--down-lead", "3", "--counterpoise", "16.4",
                       "--bands", "40,10", "--velocity-factor", "0.95"},
                      cache.path());
    QCOMPARE(r.status, 0);
    QVERIFY2(r.out.startsWith("67.000 ft wire, 33 ft up, fed at its end through a 9:1 transformer 30 ft up "
                              "on a 3 ft down-lead, a 16.4 ft counterpoise 30 ft up"),
             r.out.constData());
    const QByteArray first = r.out.left(r.out.indexOf('\n'));
    QVERIFY2(!first.contains(" m ") && !first.contains(" m,"), first.constData());  // "40 m" names a band only
    // the defaults are round figures in metres, and said so beside the feet
    const Run defaults = cli({"model", "67", "--unit", "ft", "--bands", "40"}, cache.path());
    QVERIFY2(
        defaults.out.startsWith("67.000 ft wire, 32.808 ft (10 m) up, fed at its end through a 9:1 transformer "
                                "29.528 ft (9 m) up on a 3.281 ft (1 m) down-lead, a 13.123 ft (4 m) counterpoise"),
        defaults.out.constData());
    QVERIFY2(r.out.contains("the 16.40 ft counterpoise is within 2 % of 1 half-wave on 10 m (16.57"),
             r.out.constData());
    QVERIFY(r.out.contains("the velocity factor plays no part"));
    const QJsonObject j = QJsonDocument::fromJson(cli({"model", "67", "--unit", "ft", "--height", "33", "--bands", "40",
                                                       "--format", "json"},
                                                      cache.path()).out).object();
    QCOMPARE(j[QStringLiteral("model")][QStringLiteral("unit")].toString(), QStringLiteral("ft"));
    QCOMPARE(j[QStringLiteral("model")][QStringLiteral("height")].toDouble(), 33.0);
    const Run tooShort = cli({"model", "1", "--unit", "ft"}, cache.path());
    QCOMPARE(tooShort.status, 2);
    QVERIFY2(tooShort.err.contains("LENGTH: 1 is below 1.64 ft"), tooShort.err.constData());
    const Run cp = cli({"explain", "20", "--counterpoise", "700", "--unit", "ft"}, cache.path());
    QCOMPARE(cp.status, 2);
    QVERIFY2(cp.err.contains("--counterpoise: 700 is beyond 656.168 ft"), cp.err.constData());
    const Run mm = cli({"model", "20", "--wire-diameter", "60"}, cache.path());
    QVERIFY2(mm.err.contains("0.1 to 50 mm"), mm.err.constData());
}

void TestModel::suggestFindsTheLengthToCut()
{
    // 15 to 25 m on four bands through 9:1: best first, each inside its window and the range, its
    // per-band SWR what model says of that length, and the first within 25 % of the best a 0.1 m
    // scan of the range finds.
    QTemporaryDir cache;
    const QStringList bands{"--bands", "40,20,15,10"};
    const Run r = cli(QStringList{"suggest", "--min-length", "15", "--max-length", "25", "--format", "json"} + bands,
                      cache.path());
    QCOMPARE(r.status, 0);
    const QJsonObject j = QJsonDocument::fromJson(r.out).object();
    QCOMPARE(j[QStringLiteral("inputs")][QStringLiteral("plan")].toString(),
             QStringLiteral("the window's table (IARU Region 1)"));
    const QJsonArray s = j[QStringLiteral("suggestions")].toArray();
    QVERIFY(s.size() >= 1 && s.size() <= 5);
    double previous = 0;
    for (const auto& v : s) {
        const double length = v[QStringLiteral("length")].toDouble();
        QVERIFY(length >= 15 && length <= 25);
        QVERIFY(v[QStringLiteral("from")].toDouble() <= length && length <= v[QStringLiteral("to")].toDouble());
        QCOMPARE(v[QStringLiteral("counterpoise")].toDouble(), WireModel().counterpoise);
        QVERIFY(v[QStringLiteral("toleratedSwr")].toDouble() >= previous);
        previous = v[QStringLiteral("toleratedSwr")].toDouble();
        QVERIFY(v[QStringLiteral("toleratedSwr")].toDouble() >= v[QStringLiteral("worstSwr")].toDouble());
    }
    const QJsonObject first = s.first().toObject();
    const QJsonObject model =
        QJsonDocument::fromJson(
            cli(QStringList{"model", QString::number(first[QStringLiteral("length")].toDouble()), "--format", "json"} +
                    bands,
                cache.path())
                .out)
            .object();
    for (int b = 0; b < 4; ++b)
        QCOMPARE(first[QStringLiteral("bands")].toArray()[b][QStringLiteral("worstSwr")].toDouble(),
                 model[QStringLiteral("bands")].toArray()[b][QStringLiteral("worstSwr")].toDouble());
    const QJsonObject scan = QJsonDocument::fromJson(cli(QStringList{"model", "--scan", "15-25", "--step", "0.1",
                                                                     "--format", "json"} + bands,
                                                         cache.path()).out).object();
    double best = HUGE_VAL;
    for (const auto& row : scan[QStringLiteral("scan")].toArray()) {
        double worst = 0;
        for (const auto& band : row[QStringLiteral("bands")].toArray())
            worst = std::max(worst, band[QStringLiteral("worstSwr")].toDouble());
        best = std::min(best, worst);
    }
    qInfo("first suggestion %.2f m, SWR %.2f (%.2f within 0.15 m); the scan's best %.2f",
          first[QStringLiteral("length")].toDouble(), first[QStringLiteral("worstSwr")].toDouble(),
          first[QStringLiteral("toleratedSwr")].toDouble(), best);
    QVERIFY(first[QStringLiteral("worstSwr")].toDouble() <= 1.25 * best);
    // A 49:1 is for a half-wave: its first answer is near one on 40 m (20.4 to 21.4 m by the rule,
    // the model's peak a few per cent below).
    const QJsonObject half =
        QJsonDocument::fromJson(cli({"suggest", "--transformer", "49:1", "--bands", "40,20,10", "--min-length", "15",
                                     "--max-length", "25", "--format", "json"},
                                    cache.path())
                                    .out)
            .object();
    const double l49 = half[QStringLiteral("suggestions")].toArray().first()[QStringLiteral("length")].toDouble();
    QVERIFY2(l49 > 19.5 && l49 < 21.5, qPrintable(QString::number(l49)));
    // Several counterpoises: each answer names its own, one of those asked.
    const QJsonObject cps =
        QJsonDocument::fromJson(cli({"suggest", "--bands", "40,20", "--counterpoise", "2.5,5,10", "--min-length", "18",
                                     "--max-length", "22", "--format", "json"},
                                    cache.path())
                                    .out)
            .object();
    for (const auto& v : cps[QStringLiteral("suggestions")].toArray())
        QVERIFY(QList<double>({2.5, 5, 10}).contains(v[QStringLiteral("counterpoise")].toDouble()));
}

void TestModel::suggestSaysWhatItsCounterpoiseIs()
{
    // A ground rod's efficiency rests on an assumed 30 ohm: its rows follow every real
    // counterpoise's and say what the rod is; a 5 m counterpoise is a half-wave on 10 m, which
    // suggest says as model does. The default counterpoise lies on no half-wave of any band.
    QTemporaryDir cache;
    const QJsonObject rod =
        QJsonDocument::fromJson(cli({"suggest", "--bands", "40,20", "--min-length", "15", "--max-length", "25",
                                     "--feed", "ground", "--counterpoise", "0,2.5", "--format", "json"},
                                    cache.path())
                                    .out)
            .object();
    bool rodSeen = false;
    for (const auto& row : rod[QStringLiteral("suggestions")].toArray()) {
        const bool isRod = row[QStringLiteral("counterpoise")].toDouble() == 0;
        QVERIFY2(isRod || !rodSeen, "a real counterpoise's row after a rod's");
        rodSeen = rodSeen || isRod;
    }
    const QStringList rodNotes = rod[QStringLiteral("notes")].toVariant().toStringList();
    QVERIFY(rodSeen);
    QCOMPARE(rodNotes.filter(QStringLiteral("counterpoise 0 is a ground rod (approximate")).size(), 1);
    const Run text = cli({"suggest", "--bands", "40,20,10", "--min-length", "15", "--max-length", "25",
                          "--counterpoise", "5"},
                         cache.path());
    QCOMPARE(text.status, 0);
    QVERIFY2(text.out.contains("the 5.00 m counterpoise is within 1 % of 1 half-wave on 10 m (5.05–5.36 m): the "
                               "answers for 10 m are with it"),
             text.out.constData());
}

void TestModel::suggestWindowsHoldTheirStretch_data()
{
    QTest::addColumn<QStringList>("args");
    // Four separate stretches on one band; one broad stretch on four (whose rows used to be five
    // lengths of it, some inside another's window, some with better lengths just outside).
    QTest::newRow("20 m, 5 to 40 m") << QStringList{"--bands", "20", "--min-length", "5", "--max-length", "40"};
    QTest::newRow("four bands, 15 to 25 m")
        << QStringList{"--bands", "40,20,15,10", "--min-length", "15", "--max-length", "25"};
}

void TestModel::suggestWindowsHoldTheirStretch()
{
    // Each row's window is its whole stretch: the model of every length in it is within 10 % of the
    // row's SWR and the lengths just outside are not; no row lies in another's window; and no length
    // of the window is better than the row's within the tolerance. Checked against model's scans.
    QFETCH(QStringList, args);
    QTemporaryDir cache;
    const double lo = args.at(args.indexOf("--min-length") + 1).toDouble();
    const double hi = args.at(args.indexOf("--max-length") + 1).toDouble();
    const QStringList bands = args.mid(0, 2);
    const Run r = cli(QStringList{"suggest", "--format", "json"} + args, cache.path());
    QCOMPARE(r.status, 0);
    const QJsonArray rows = QJsonDocument::fromJson(r.out).object()[QStringLiteral("suggestions")].toArray();
    QVERIFY(!rows.isEmpty());
    for (const auto& row : rows) {
        const double length = row[QStringLiteral("length")].toDouble(), from = row[QStringLiteral("from")].toDouble(),
                     to = row[QStringLiteral("to")].toDouble();
        const double limit = row[QStringLiteral("worstSwr")].toDouble() * 1.10;
        for (const auto& other : rows)
            if (other != row) {
                const double o = other[QStringLiteral("length")].toDouble();
                QVERIFY2(o < from || o > to, qPrintable(QStringLiteral("%1 inside %2-%3").arg(o).arg(from).arg(to)));
                QVERIFY(other[QStringLiteral("to")].toDouble() < from || other[QStringLiteral("from")].toDouble() > to);
            }
        const double first = std::max(lo, from - 0.2), last = std::min(hi, to + 0.2);
        const QJsonArray scan =
            QJsonDocument::fromJson(cli(QStringList{"model", "--scan", QStringLiteral("%1-%2").arg(first).arg(last),
                                                    "--step", "0.05", "--format", "json"} + bands,
                                        cache.path())
                                        .out)
                .object()[QStringLiteral("scan")]
                .toArray();
        QVERIFY(scan.size() >= 3);
        std::vector<std::pair<double, double>> worst;  // length, worst SWR over the bands
        for (const auto& at : scan) {
            double w = 0;
            for (const auto& band : at[QStringLiteral("bands")].toArray())
                w = std::max(w, band[QStringLiteral("worstSwr")].toDouble());
            worst.emplace_back(at[QStringLiteral("length")].toDouble(), w);
        }
        for (const auto& [l, w] : worst) {
            const QString what = QStringLiteral("%1 (SWR %2) for the row %3 (%4-%5, SWR %6)")
                                     .arg(l).arg(w).arg(length).arg(from).arg(to).arg(limit / 1.1);
            if (l >= from - 1e-6 && l <= to + 1e-6)
                QVERIFY2(w <= limit + 1e-9, qPrintable(what));
            else if (std::abs(l - from) < 0.05 + 1e-6 || std::abs(l - to) < 0.05 + 1e-6)
                QVERIFY2(w > limit, qPrintable("just outside: " + what));
            // judged as suggest judges: the worst within 0.15 m, where all of it was scanned
            if (l - 0.15 < first - 1e-6 || l + 0.15 > last + 1e-6 || l < from - 1e-6 || l > to + 1e-6)
                continue;
            double tolerated = 0;
            for (const auto& [m, v] : worst)
                if (std::abs(m - l) <= 0.15 + 1e-6)
                    tolerated = std::max(tolerated, v);
            QVERIFY2(tolerated >= row[QStringLiteral("toleratedSwr")].toDouble() - 1e-9, qPrintable("better: " + what));
        }
    }
}

void TestModel::suggestForAUsHam()
{
    // The US ham of the issue: a configuration file with the Americas' plan and feet, 20 to 90 ft, a
    // 9:1, 80, 40 and 20 m. Ranked lengths in feet, the plan named, and a plain word for 80 m.
    QTemporaryDir cache, config;
    QDir(config.path()).mkpath(QStringLiteral("longwire"));
    QFile f(config.filePath(QStringLiteral("longwire/longwire-cli.conf")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("--region=2\n--unit=ft\n");
    f.close();
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CACHE_HOME"), cache.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(LONGWIRE_CLI),
            {"suggest", "--bands", "80,40,20", "--min-length", "20", "--max-length", "90"});
    QVERIFY(p.waitForFinished(120000));
    QCOMPARE(p.exitCode(), 0);
    const QByteArray out = p.readAllStandardOutput();
    // the head names the wire as it was modelled, the defaults as the round metres they are
    QVERIFY2(out.startsWith("lengths to cut from 20 to 90 ft for a wire 32.808 ft (10 m) up, fed at its end through a "
                            "9:1 transformer 29.528 ft (9 m) up on a 3.281 ft (1 m) down-lead, a 13.123 ft (4 m) "
                            "counterpoise 29.528 ft (9 m) up, 2 mm copper wire, real ground, permittivity 13, "
                            "conductivity 0.005 S/m; IARU Region 2; best first by the worst SWR over the bands ("),
             out.constData());
    QVERIFY2(out.contains(" within 0.492 ft (0.15 m) either way:\n"), out.constData());
    QVERIFY2(out.contains("\n80 m: nothing from 20 to 90 ft gets below SWR "), out.constData());
    QVERIFY2(out.contains("a tuner at the feed may match it\n") || out.contains("a tuner at the feed\n"),
             out.constData());  // no sentence cut short
    const QList<QByteArray> lines = out.split('\n');
    const double first = lines[2].trimmed().split(' ').first().toDouble();
    QVERIFY2(first >= 20 && first <= 90, lines[2].constData());
    // the 40 and 20 m of the first answer are workable
    QVERIFY2(!lines[2].contains("hard") || lines[2].indexOf("hard") < lines[2].indexOf("tuner"), lines[2].constData());
}

// JSON a script can keep: its schema, the station as numbers, and through a feed line the radio's
// SWR, which must be the textbook's: |gamma| lowered by twice the line's matched loss at each
// frequency (that loss from the line the JSON echoes, growing with the square root of f). CSV has
// the same figures per sample.
void TestModel::machineOutputEchoesTheStation()
{
    QTemporaryDir cache;
    const QStringList station{
        "--bands", "40,20", "--feedline", "RG58:20ft", "--ground", "poor", "--height", "8", "--counterpoise-height",
        "5"};
    const Run model = cli(QStringList{"model", "20.5", "--format", "json", "--no-config"} + station, cache.path());
    QCOMPARE(model.status, 0);
    const QJsonObject m = QJsonDocument::fromJson(model.out).object();
    QCOMPARE(m[QStringLiteral("schema")].toInt(), 1);
    const QJsonObject wire = m[QStringLiteral("model")].toObject();
    QCOMPARE(wire[QStringLiteral("height")].toDouble(), 8.0);
    QCOMPARE(wire[QStringLiteral("counterpoiseHeight")].toDouble(), 5.0);
    QCOMPARE(wire[QStringLiteral("transformer")].toString(), QStringLiteral("9:1"));
    const QJsonObject ground = wire[QStringLiteral("ground")].toObject();
    QCOMPARE(ground[QStringLiteral("model")].toString(), QStringLiteral("real"));
    QCOMPARE(ground[QStringLiteral("permittivity")].toDouble(), 5.0);
    QCOMPARE(ground[QStringLiteral("conductivitySPerM")].toDouble(), 0.001);
    const QJsonObject line = wire[QStringLiteral("feedline")].toObject();
    QVERIFY(std::abs(line[QStringLiteral("length")].toDouble() - 6.096) < 1e-9);
    const double lossPer100m = line[QStringLiteral("lossDbPer100mAt10MHz")].toDouble();
    QVERIFY(lossPer100m > 0);
    const auto atRadio = [&](double mhz, double swr) {
        const double matchedDb = lossPer100m * std::sqrt(mhz / 10) * 6.096 / 100;
        const double gamma = (swr - 1) / (swr + 1) * std::pow(10, -2 * matchedDb / 20);
        return (1 + gamma) / (1 - gamma);
    };
    for (const QJsonValue v : m[QStringLiteral("bands")].toArray()) {
        const QJsonObject band = v.toObject();
        double worst = 0;
        for (const QJsonValue p : band[QStringLiteral("points")].toArray())
            worst = std::max(worst, atRadio(p[QStringLiteral("MHz")].toDouble(), p[QStringLiteral("swr")].toDouble()));
        QVERIFY2(std::abs(band[QStringLiteral("swrAtRadio")].toDouble() / worst - 1) < 1e-3,
                 qPrintable(band[QStringLiteral("band")].toString()));
    }
    // CSV: a row per sample, the radio's SWR beside the transformer's.
    const Run csv = cli(QStringList{"model", "20.5", "--format", "csv", "--no-config"} + station, cache.path());
    QCOMPARE(csv.status, 0);
    int rows = 0;
    QStringList header;
    for (const QByteArray& l : csv.out.split('\n')) {
        if (l.isEmpty() || l.startsWith('#'))
            continue;
        const QStringList cells = QString::fromUtf8(l).split(QLatin1Char(','));
        if (header.isEmpty()) {
            header = cells;
            QVERIFY2(header.size() > 2 &&
                         header.mid(header.size() - 2) == QStringList({"swr_at_radio", "line_loss_db"}),
                     l.constData());
            continue;
        }
        const double mhz = cells[int(header.indexOf(QStringLiteral("MHz")))].toDouble();
        const double swr = cells[int(header.indexOf(QStringLiteral("swr")))].toDouble();
        const double radio = cells[int(header.indexOf(QStringLiteral("swr_at_radio")))].toDouble();
        QVERIFY2(std::abs(radio - atRadio(mhz, swr)) <= 0.01 + 0.002 * radio, l.constData());
        ++rows;
    }
    QVERIFY(rows >= 5);  // a sample or more per band edge to edge

    // suggest: the same station echoed, the counterpoises tried, each row's radio SWR below the wire's.
    const Run sg = cli(
        QStringList{"suggest", "--min-length", "15", "--max-length", "25", "--format", "json", "--no-config"} + station,
        cache.path());
    QCOMPARE(sg.status, 0);
    const QJsonObject j = QJsonDocument::fromJson(sg.out).object();
    QCOMPARE(j[QStringLiteral("schema")].toInt(), 1);
    const QJsonObject in = j[QStringLiteral("inputs")].toObject();
    QCOMPARE(in[QStringLiteral("height")].toDouble(), 8.0);
    QCOMPARE(in[QStringLiteral("feed")].toString(), QStringLiteral("end"));
    QCOMPARE(in[QStringLiteral("counterpoises")].toArray(), QJsonArray{4.0});
    QCOMPARE(in[QStringLiteral("ground")].toObject()[QStringLiteral("permittivity")].toDouble(), 5.0);
    QCOMPARE(in[QStringLiteral("feedline")].toObject()[QStringLiteral("name")].toString(), QStringLiteral("RG-58/U"));
    const QJsonArray rowsOf = j[QStringLiteral("suggestions")].toArray();
    QVERIFY(!rowsOf.isEmpty());
    for (const QJsonValue r : rowsOf) {
        double wireWorst = 0;
        for (const QJsonValue b : r[QStringLiteral("bands")].toArray())
            wireWorst = std::max(wireWorst, b[QStringLiteral("worstSwr")].toDouble());
        QVERIFY(r[QStringLiteral("swrAtRadio")].toDouble() < wireWorst);
        QVERIFY(r[QStringLiteral("lineLossDb")].toDouble() > 0);
        QVERIFY(r[QStringLiteral("lossFlatters")].isBool());
    }
}

void TestModel::noOutputContradictsItself_data()
{
    QTest::addColumn<QString>("length");
    QTest::addColumn<QString>("transformer");
    QTest::addColumn<QString>("counterpoise");
    for (const char* length : {"10.2", "20.5", "41.5"})
        for (const char* transformer : {"9:1", "49:1"})
            for (const char* counterpoise : {"5", "10.5"})
                QTest::addRow("%s m, %s, %s m", length, transformer, counterpoise)
                    << QString::fromLatin1(length) << QString::fromLatin1(transformer)
                    << QString::fromLatin1(counterpoise);
}

void TestModel::noOutputContradictsItself()
{
    // Whatever model says of a band in a note, its table says too: no band is easy in the table and
    // hard to match in a note.
    QFETCH(QString, length);
    QFETCH(QString, transformer);
    QFETCH(QString, counterpoise);
    QTemporaryDir cache;
    const Run r = cli({"model", length, "--transformer", transformer, "--counterpoise", counterpoise, "--bands",
                       "80,40,20,15,10"},
                      cache.path());
    QCOMPARE(r.status, 0);
    std::map<QString, QString> verdicts;
    const QList<QByteArray> lines = r.out.split('\n');
    static const QRegularExpression row(QStringLiteral("^(\\d+ m)\\s.*\\s(easy|tuner|hard)\\s"));
    static const QRegularExpression rates(QStringLiteral("NEC-2 rates (\\d+ m) (easy|tuner|hard) "));
    int notes = 0;
    for (const QByteArray& l : lines) {
        const QString line = QString::fromUtf8(l);
        if (const QRegularExpressionMatch m = row.match(line); m.hasMatch())
            verdicts[m.captured(1)] = m.captured(2);
    }
    QCOMPARE(verdicts.size(), std::size_t(5));
    for (const QByteArray& l : lines) {
        const QString line = QString::fromUtf8(l);
        QVERIFY2(!line.contains(QLatin1String("hard to match")), qPrintable(line));  // the rule's words are not model's
        if (const QRegularExpressionMatch m = rates.match(line); m.hasMatch()) {
            ++notes;
            QCOMPARE(m.captured(2), verdicts[m.captured(1)]);
        }
    }
    if (transformer == QLatin1String("49:1"))
        QVERIFY(!r.out.contains("a fault") || r.out.contains("the design, not a fault"));
    // 5 m is about a half-wave on 10 m and 10.5 m on 20 and 10 m: each gets its note
    QVERIFY(notes >= (counterpoise == QLatin1String("5") ? 1 : 2));
}

void TestModel::cacheSurvivesDamage()
{
    // A file that is no database, and a row that does not read: the command still answers as before,
    // from nec2c; the damaged file is set aside and the cache begun again.
    QTemporaryDir cache, empty;
    const QStringList args{"model", "20.5", "--bands", "40,20"};
    const Run first = cli(args, cache.path());
    QCOMPARE(first.status, 0);
    const QString file = cache.path() + QStringLiteral("/longwire/nec.sqlite");
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(8192, 'x'));
    }
    const Run garbage = cli(args, cache.path());
    QCOMPARE(garbage.status, 0);
    QCOMPARE(garbage.out, first.out);
    QVERIFY2(garbage.err.contains("cache was damaged") && garbage.err.count('\n') == 1, garbage.err.constData());
    QVERIFY(QFileInfo::exists(file + QStringLiteral(".damaged")));
    const Run rebuilt = cli(args, cache.path(), empty.path());  // no nec2c: the new cache answers
    QCOMPARE(rebuilt.status, 0);
    QCOMPARE(rebuilt.out, first.out);
    // A row edited by hand is not trusted: it is answered afresh and replaced.
    QProcess sql;
    sql.start(QStringLiteral("sqlite3"),
              {file, QStringLiteral("UPDATE answers SET answer = replace(answer, 'z 7 ', 'z 7 -')")});
    QVERIFY(sql.waitForFinished() && sql.exitCode() == 0);
    QCOMPARE(cli(args, cache.path(), empty.path()).status, 1);  // the edited row is a miss, and no nec2c
    const Run fresh = cli(args, cache.path());
    QCOMPARE(fresh.status, 0);
    QCOMPARE(fresh.out, first.out);
    QCOMPARE(cli(args, cache.path(), empty.path()).out, first.out);
}

void TestModel::cacheIsBounded()
{
    // Answers past the limit go, the oldest first; the newest stay.
    QTemporaryDir dir;
    NecRunner runner;
    runner.parallel = 2;
    runner.cacheFile = dir.filePath(QStringLiteral("nec.sqlite")).toStdString();
    runner.cacheLimitBytes = 6000;
    const auto jobOf = [](double length) {
        DeckRequest r;
        r.model.length = length;
        r.frequencies = {7.1};
        return NecJob{writeDeck(r).deck->text, r.frequencies, false};
    };
    std::vector<NecJob> jobs;
    for (double l = 20; l < 30; l += 0.5)
        jobs.push_back(jobOf(l));
    // One at a time, a second apart in their use, so that "oldest" is well defined.
    for (std::size_t i = 0; i < jobs.size(); i += 5) {
        runner.run(std::vector<NecJob>(jobs.begin() + long(i), jobs.begin() + long(i + 5)));
        if (i + 5 < jobs.size())
            QTest::qWait(1100);
    }
    QProcess sql;
    sql.start(QStringLiteral("sqlite3"), {QString::fromStdString(runner.cacheFile),
                                          QStringLiteral("SELECT COUNT(*), SUM(size) FROM answers")});
    QVERIFY(sql.waitForFinished());
    const QList<QByteArray> counts = sql.readAllStandardOutput().trimmed().split('|');
    QVERIFY2(counts.size() == 2 && counts[1].toLongLong() <= 6000 && counts[0].toInt() > 0 && counts[0].toInt() < 20,
             counts.join(' ').constData());
    // The last five are kept, the first five gone.
    std::size_t started = 0;
    runner.run(std::vector<NecJob>(jobs.end() - 5, jobs.end()), &started);
    QCOMPARE(started, std::size_t(0));
    runner.run(std::vector<NecJob>(jobs.begin(), jobs.begin() + 5), &started);
    QCOMPARE(started, std::size_t(5));
}

void TestModel::runnerStartsNoThreadPerCall()
{
    // The program's runs share one pool of threads made at the first: calls after it, from several
    // runners, one at a time or two at once, start no thread, and each gets its answers.
    const auto threads = [] {
        std::set<QString> ids;
        const QDir tasks(QStringLiteral("/proc/self/task"));
        for (const QString& id : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            ids.insert(id);
        return ids;
    };
    const auto jobOf = [](double length) {
        DeckRequest r;
        r.model.length = length;
        r.frequencies = {7.1};
        return NecJob{writeDeck(r).deck->text, r.frequencies, false};
    };
    // nec2c paced, so that the runs are seen under way
    QTemporaryDir bin;
    fakeNec(bin, QStringLiteral("sleep 0.3; exec /usr/bin/nec2c \"$@\""));
    const std::string paced = bin.filePath(QStringLiteral("nec2c")).toStdString();
    NecRunner first;
    first.parallel = 2;
    QVERIFY(first.run({jobOf(20)})[0].problem.empty());
    const std::set<QString> before = threads();
    std::set<QString> during;  // every thread seen while the runs went on
    std::set<QString> ours;    // but this test's own
    std::mutex oursLock;
    for (int round = 0; round < 3; ++round) {
        NecRunner a, b;
        a.parallel = 3;
        a.program = b.program = paced;
        a.progress = [&](std::size_t, std::size_t) {
            const std::set<QString> now = threads();
            during.insert(now.begin(), now.end());
        };
        b.background = true;
        std::vector<NecAnswer> inA, inB;
        std::thread other([&] {
            {
                const std::lock_guard<std::mutex> hold(oursLock);
                ours.insert(QString::number(::gettid()));
            }
            inB = b.run({jobOf(21 + round), jobOf(22 + round)});
        });
        inA = a.run({jobOf(24 + round), jobOf(25 + round), jobOf(26 + round), jobOf(27 + round)});
        other.join();
        QVERIFY(!during.empty());
        for (const NecAnswer& x : inA)
            QVERIFY2(x.problem.empty() && x.impedances.size() == 1, x.problem.c_str());
        for (const NecAnswer& x : inB)
            QVERIFY2(x.problem.empty() && x.impedances.size() == 1, x.problem.c_str());
    }
    for (const QString& id : ours)
        during.erase(id);
    for (const QString& id : during)
        QVERIFY2(before.count(id), qPrintable(QStringLiteral("thread %1 started during a run").arg(id)));
    QVERIFY(necPoolThreads() >= 1 && necPoolThreads() < before.size());
}

void TestModel::parallelProgramsShareTheCache()
{
    // Two scans at once on one cache, under the usual umask: both answer, the file is not
    // world-writable.
    QTemporaryDir cache;
    const mode_t before = ::umask(022);
    QProcess a, b;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CACHE_HOME"), cache.path());
    for (QProcess* p : {&a, &b}) {
        p->setProcessEnvironment(env);
        p->start(QStringLiteral(LONGWIRE_CLI),
                 {"model", "--scan", p == &a ? "10-14" : "12-16", "--step", "0.5", "--bands", "40,20"});
    }
    QVERIFY(a.waitForFinished(120000) && b.waitForFinished(120000));
    ::umask(before);
    QCOMPARE(a.exitCode(), 0);
    QCOMPARE(b.exitCode(), 0);
    QVERIFY2(a.readAllStandardError().isEmpty() && b.readAllStandardError().isEmpty(), "no warning");
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(cache.path() + QStringLiteral("/longwire/nec.sqlite")).constData(), &st), 0);
    QCOMPARE(st.st_mode & 0777, mode_t(0644));
}

void TestModel::endedByASignalLeavesNothing_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("signal");
    const QStringList scan{"model", "--scan", "10-20", "--bands", "40"};
    // The window models its table and its strip at once, from threads of Qt's as well as its own.
    const QStringList window{"--model", "20.5", "--bands", "40,20,15"};
    QTest::newRow("CLI, Ctrl-C") << QStringLiteral(LONGWIRE_CLI) << scan << SIGINT;
    QTest::newRow("CLI, SIGTERM") << QStringLiteral(LONGWIRE_CLI) << scan << SIGTERM;
    QTest::newRow("window, SIGTERM") << QStringLiteral(LONGWIRE_APP) << window << SIGTERM;
    QTest::newRow("window, SIGHUP") << QStringLiteral(LONGWIRE_APP) << window << SIGHUP;
    QTest::newRow("window, Ctrl-C") << QStringLiteral(LONGWIRE_APP) << window << SIGINT;
}

void TestModel::endedByASignalLeavesNothing()
{
    // Ended while nec2c runs: the temporary folders of the runs under way go with the program, and
    // so do the nec2c processes (here stand-ins that note their process and wait).
    QFETCH(QString, program);
    QFETCH(QStringList, args);
    QFETCH(int, signal);
    QTemporaryDir cache, bin, tmp, pids;
    const QString path = fakeNec(bin, QStringLiteral("echo > '%1'/$$; exec sleep 30").arg(pids.path()));
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CACHE_HOME"), cache.path());
    env.insert(QStringLiteral("PATH"), path);
    env.insert(QStringLiteral("TMPDIR"), tmp.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(program, args);
    QVERIFY(p.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(!QDir(pids.path()).entryList(QDir::Files).isEmpty(), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(!QDir(tmp.path()).entryList({"longwire-nec.*"}, QDir::Dirs).isEmpty(), 10000);
    ::kill(pid_t(p.processId()), signal);
    QVERIFY(p.waitForFinished(10000));
    QCOMPARE(p.exitStatus(), QProcess::CrashExit);  // ended by the signal, as a program should
    QCOMPARE(QDir(tmp.path()).entryList({"longwire-nec.*"}, QDir::Dirs), QStringList());
    // No stand-in outlives it (an orphan is reaped by init at once; give it a moment).
    for (const QString& pid : QDir(pids.path()).entryList(QDir::Files))
        QTRY_VERIFY2_WITH_TIMEOUT(::kill(pid_t(pid.toInt()), 0) != 0, qPrintable("nec2c " + pid + " still runs"), 5000);
}

void TestModel::scanStopsAtItsFirstFailure()
{
    // A nec2c that always fails: the scan reports the failure after the runs already under way (one
    // per core at most, and one more each that may have started as the first failed), not after
    // every one of its 41 decks.
    QTemporaryDir cache, bin;
    const QString count = bin.filePath(QStringLiteral("count"));
    const QString path = fakeNec(bin, QStringLiteral("echo x >> '%1'; exit 3").arg(count));
    const Run r = cli({"model", "--scan", "10-20", "--bands", "40"}, cache.path(), path);
    QCOMPARE(r.status, 1);
    QCOMPARE(r.err.count('\n'), 1);
    QFile f(count);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const int runs = int(f.readAll().count('\n'));
    const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
    QVERIFY2(runs >= 1 && runs <= std::min(2 * cores, 40),
             qPrintable(QStringLiteral("%1 runs, %2 cores").arg(runs).arg(cores)));
}

void TestModel::failuresAreOneLine_data()
{
    QTest::addColumn<QString>("fake");  // the stand-in's script; empty: no nec2c on the PATH at all
    QTest::addColumn<QString>("says");
    QTest::newRow("missing") << QString() << "nec2c is not installed: install it with sudo apt install nec2c";
    QTest::newRow("time-out") << "sleep 30" << "nec2c did not finish within 0.5 s";
    QTest::newRow("garbage") << "for a; do case $a in -o*) echo 'FREQUENCY : 7.0 MHz' > \"${a#-o}\";; esac; done"
                             << "holds 0 of the";
    QTest::newRow("crash") << "kill -SEGV $$" << "nec2c crashed";
    QTest::newRow("refused deck")
        << "for a; do case $a in -o*) printf '\\n  ERROR: INCORRECT LABEL\\n' > \"${a#-o}\";; esac; done; exit 255"
        << "nec2c reported: ERROR: INCORRECT LABEL";
}

void TestModel::failuresAreOneLine()
{
    QFETCH(QString, fake);
    QFETCH(QString, says);
    QTemporaryDir cache, bin;
    const QString path = fake.isEmpty() ? bin.path() : fakeNec(bin, fake);
    const Run r = cli({"model", "20.5", "--bands", "40", "--timeout", "0.5"}, cache.path(), path);
    QCOMPARE(r.status, 1);
    QVERIFY(r.out.isEmpty());
    QCOMPARE(r.err.count('\n'), 1);
    QVERIFY2(r.err.startsWith("longwire-cli: model: ") && r.err.contains(says.toUtf8()), r.err.constData());
}

void TestModel::secondScanRunsNoProcess()
{
    // The first scan runs nec2c and keeps its answers; the second, with no nec2c to be found,
    // answers the same from the cache alone.
    QTemporaryDir cache, empty;
    const QStringList args{"model", "--scan", "19-21", "--step", "0.5", "--bands", "40,20"};
    const Run first = cli(args, cache.path());
    QCOMPARE(first.status, 0);
    QCOMPARE(first.out.count('\n'), 2 + 5);
    const Run second = cli(args, cache.path(), empty.path());
    QCOMPARE(second.status, 0);
    QCOMPARE(second.out, first.out);
    QVERIFY(QFileInfo::exists(cache.path() + QStringLiteral("/longwire/nec.sqlite")));
    // ... and its chart, PNG or SVG, all or nothing as every file the program writes.
    QTemporaryDir out;
    for (const char* name : {"scan.png", "scan.svg"}) {
        const QString file = out.filePath(QLatin1String(name));
        const Run plotted = cli(args + QStringList{QStringLiteral("--plot"), file}, cache.path(), empty.path());
        QCOMPARE(plotted.status, 0);
        QVERIFY(plotted.err.isEmpty());
        QVERIFY(QFileInfo(file).size() > 1000);
    }
    const Run nowhere = cli(
        args + QStringList{QStringLiteral("--plot"), out.filePath(QStringLiteral("no/such/scan.png"))}, cache.path());
    QCOMPARE(nowhere.status, 1);
    QVERIFY(nowhere.err.startsWith("longwire-cli: model: cannot write"));
}

// A German desktop answers in German with decimal commas, a Japanese one in Japanese; --lang
// chooses over the locale; csv and json are the same bytes whatever the language.
void TestModel::answersInTheHamsLanguage()
{
    QTemporaryDir cache;
    const QString c = cache.path(), C = QStringLiteral("C.UTF-8"), de = QStringLiteral("de_DE.UTF-8"),
                  ja = QStringLiteral("ja_JP.UTF-8");
    const QStringList model{"model", "20,5", "--bands", "40,20", "--no-config"};
    const Run german = cli(model, c, QString(), de);
    QCOMPARE(german.status, 0);
    const QString g = QString::fromUtf8(german.out);
    QVERIFY2(g.startsWith(QStringLiteral("20,500 m Draht, 10 m hoch, am Ende gespeist über einen 9:1-Unun")),
             qPrintable(g));
    QVERIFY2(g.contains(QStringLiteral("Leitfähigkeit 0,005 S/m")) && g.contains(QStringLiteral("Bewertung")),
             qPrintable(g));
    // each band's row: its figures with a decimal comma, its verdict in German
    static const QRegularExpression row(QStringLiteral("^(40|20) m +[0-9]+,[0-9]{3} .* (leicht|mit Tuner|schwierig) "),
                                        QRegularExpression::MultilineOption);
    int rows = 0;
    for (auto it = row.globalMatch(g); it.hasNext(); it.next())
        ++rows;
    QCOMPARE(rows, 2);
    const Run english = cli(model, c, QString(), C);
    QCOMPARE(english.status, 0);
    QVERIFY(english.out.startsWith("20.500 m wire, 10 m up"));
    QCOMPARE(cli(model + QStringList{"--lang", "en"}, c, QString(), de).out, english.out);
    QCOMPARE(cli(model + QStringList{"--lang", "de"}, c, QString(), C).out, german.out);

    const QStringList suggest{"suggest", "--bands", "40,20", "--max-length", "25", "--no-config"};
    const Run japanese = cli(suggest, c, QString(), ja);
    QCOMPARE(japanese.status, 0);
    const QString j = QString::fromUtf8(japanese.out);
    QVERIFY2(j.startsWith(QStringLiteral("5〜25 m で切るべき長さ")), qPrintable(j));
    QVERIFY2(j.contains(QStringLiteral("カウンターポイズ")), qPrintable(j));
    // the table's columns line up on a terminal, where each kana or kanji takes two
    const QStringList lines = j.split(QLatin1Char('\n'));
    QVERIFY(lines.size() > 3);
    const auto columns = [](const QString& line) {
        int n = 0;
        for (const QChar ch : line)
            n += ch.unicode() >= 0x2E80 ? 2 : 1;
        return n;
    };
    // the 40 m column begins where its head does: "2.9 良好" under "40 m"
    static const QRegularExpression lastTwo(QStringLiteral("[0-9.]+ \\S+  +[0-9.]+ \\S+$"));
    const int cell = int(lines[2].indexOf(lastTwo));
    QVERIFY2(cell > 0, qPrintable(lines[2]));
    QCOMPARE(columns(lines[2].left(cell)), columns(lines[1].left(lines[1].indexOf(QStringLiteral("40 m")))));

    // machine text is the same bytes in every language
    for (const QString& format : {QStringLiteral("json"), QStringLiteral("csv")}) {
        const QStringList asked = model + QStringList{"--format", format};
        const QByteArray c0 = cli(asked, c, QString(), C).out;
        QVERIFY(!c0.isEmpty());
        QCOMPARE(cli(asked, c, QString(), de).out, c0);
        QCOMPARE(cli(asked, c, QString(), ja).out, c0);
        QCOMPARE(cli(asked + QStringList{"--lang", "pt_BR"}, c, QString(), C).out, c0);
        const QStringList searched = suggest + QStringList{"--format", format};
        QCOMPARE(cli(searched, c, QString(), ja).out, cli(searched, c, QString(), C).out);
    }
    const Run unknown = cli(model + QStringList{"--lang", "xx"}, c, QString(), C);
    QCOMPARE(unknown.status, 2);
    QVERIFY2(unknown.err.contains("--lang"), unknown.err.constData());
}

QTEST_MAIN(TestModel)
#include "tst_model.moc"

// Watched from a terminal, suggest's progress bar says which search it counts: the coarse one, then
// the fine one, each with its lengths, never a bare count starting again at 0.
void TestModel::suggestTellsItsTimeLeft_data()
{
    QTest::addColumn<QString>("bands");
    QTest::addColumn<int>("region");  // 0: the window's table
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<double>("transformer");
    QTest::addColumn<double>("counterpoise");
    QTest::newRow("80, 40 and 20 m over 10-40 m") << "80,40,20" << 0 << 10.0 << 40.0 << 9.0 << 4.0;
    QTest::newRow("20 m over 5-30 m") << "20" << 0 << 5.0 << 30.0 << 9.0 << 4.0;
    // the page's case, whose time left once stood at "about 5 s" from 23 s to 92 s
    QTest::newRow("49:1, Region 2, four bands over 5-50 m") << "40,20,15,10" << 2 << 5.0 << 50.0 << 49.0 << 1.0;
}

void TestModel::suggestTellsItsTimeLeft()
{
    // Suggest's account, as every edition keeps it, over a real search with a stand-in of known
    // pace: Debian's nec2c answers, and each deck is charged the same seconds on a clock of the
    // test's own, two minutes in all. Sampled at every deck: the share shown never falls, the
    // counts never start over, and the time left is within twice the truth once a tenth is done:
    // the coarse search's own while it runs, then the whole search's. (It is told in 5 s steps:
    // under 10 s either way a factor says nothing, and 10 s stands for less.)
    QFETCH(QString, bands);
    QFETCH(int, region);
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(double, transformer);
    QFETCH(double, counterpoise);
    SuggestRequest q;
    const std::vector<std::string> names = [&] {
        std::vector<std::string> n;
        for (const QString& b : bands.split(QLatin1Char(',')))
            n.push_back(b.toStdString());
        return n;
    }();
    for (const PlanBand& b : bandPlan(region ? *regionPlan(std::to_string(region)) : BandPlan::Table))
        if (std::find(names.begin(), names.end(), b.name) != names.end())
            q.bands.push_back({b.name, b.startf, b.stopf});
    q.fromMetres = from;
    q.toMetres = to;
    q.transformer = transformer;
    q.counterpoises = {counterpoise};
    QTemporaryDir cache;
    NecRunner runner;
    runner.parallel = int(std::max(1u, std::thread::hardware_concurrency()));
    runner.cacheFile = cache.filePath(QStringLiteral("nec.sqlite")).toStdString();
    struct Sample {
        double elapsed;
        std::string stage;
        SuggestProgress p;
        std::size_t fineDone;
    };
    const auto search = [&](double pace, std::vector<Sample>* samples) {
        SuggestTally tally;
        SuggestRequest asked = q;
        asked.onStage = [&](const char* name, std::size_t lengths) { tally.stageBegins(name, lengths); };
        asked.onPlan = [&](std::size_t lengths) { tally.planned(lengths); };
        std::size_t decks = 0;
        const NecRun run = [&](const std::vector<NecJob>& jobs) {
            std::vector<NecAnswer> answers = runner.run(jobs);
            for (std::size_t k = 1; k <= jobs.size(); ++k) {
                ++decks;
                tally.runsDone(k, jobs.size());
                if (samples)
                    samples->push_back({double(decks) * pace, tally.stage,
                                        suggestProgress(asked, false, tally, double(decks) * pace), tally.fineDone});
            }
            return answers;
        };
        const SuggestResult r = suggest(asked, run);
        [&] { QVERIFY2(r.problem.empty() && !r.suggestions.empty(), r.problem.c_str()); }();
        return decks;
    };
    const std::size_t decks = search(0, nullptr);  // the decks in all, then the same search on the clock
    QVERIFY(decks > 0);
    const double pace = 120.0 / double(decks), total = 120;
    std::vector<Sample> samples;
    QCOMPARE(search(pace, &samples), decks);
    double coarseEnd = 0, shown = 0;
    std::size_t lengthsInAll = 0, coarseLengths = 0, lastDone = 0, lastFine = 0;
    for (const Sample& s : samples) {
        if (s.stage == "coarse")
            coarseEnd = s.elapsed;
        lengthsInAll = std::max(lengthsInAll, s.p.done);
    }
    for (const Sample& s : samples)
        if (s.stage == "coarse")
            coarseLengths = std::max(coarseLengths, s.p.done);
    int told = 0;
    double worst = 1;
    for (const Sample& s : samples) {
        shown = std::max(shown, s.p.share);
        QVERIFY(s.p.done >= lastDone && s.fineDone >= lastFine);  // never start over
        lastDone = s.p.done;
        lastFine = s.fineDone;
        if (!s.p.secondsLeft)
            continue;
        const bool coarse = s.stage == "coarse";
        const double truth = (coarse ? coarseEnd : total) - s.elapsed;
        const double enough = coarse ? 0.1 * double(coarseLengths) : 0.1 * double(lengthsInAll);
        if (double(s.p.done) < enough)
            continue;
        const double ratio = std::max(*s.p.secondsLeft, 10.0) / std::max(truth, 10.0);
        worst = std::max({worst, ratio, 1 / ratio});
        ++told;
        QVERIFY2(ratio <= 2 && ratio >= 0.5,
                 qPrintable(QStringLiteral("at %1 s (%2): %3 s left said, %4 s true")
                                .arg(s.elapsed, 0, 'f', 1)
                                .arg(QString::fromStdString(s.p.text))
                                .arg(*s.p.secondsLeft, 0, 'f', 1)
                                .arg(truth, 0, 'f', 1)));
    }
    QVERIFY(told > 0);
    QVERIFY(shown > 0.85);
    qInfo("%zu decks, %zu lengths (%zu coarse); the time left said within %.2f times the truth", decks, lengthsInAll,
          coarseLengths, worst);
}

void TestModel::suggestProgressNamesItsStage()
{
    QTemporaryDir cache, bin;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CACHE_HOME"), cache.path());
    // Debian's nec2c, each run 0.2 s slower: a search long enough (over a second, when the bar first
    // shows) for both stages to be seen however many cores run it
    env.insert(QStringLiteral("PATH"), fakeNec(bin, QStringLiteral("sleep 0.2; exec /usr/bin/nec2c \"$@\"")));
    p.setProcessEnvironment(env);
    // script(1) gives the program a terminal, as a person at a shell would
    const QString command = QStringLiteral("%1 suggest --bands 40,20 --min-length 15 --max-length 40 --no-config")
                                .arg(QStringLiteral(LONGWIRE_CLI));
    p.start(QStringLiteral("script"), {"-qfec", command, "/dev/null"});
    QVERIFY(p.waitForFinished(120000));
    QCOMPARE(p.exitCode(), 0);
    const QString seen = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression bar(QStringLiteral("\\[[# ]{40}\\] "));
    // the stage named beside its lengths and one total that never starts over
    static const QRegularExpression labelled(
        QStringLiteral("^(coarse|fine) \\[[# ]{40}\\] (\\d+) of (about )?\\d+ lengths; (\\d+) of about \\d+ in all"
                       "(, about \\d+ (s|min) left( for the coarse search)?)?\\s*$"));
    int bars = 0, lastInAll = 0;
    bool fine = false;
    for (const QString& piece : seen.split(QRegularExpression(QStringLiteral("[\r\n]+")))) {
        if (!bar.match(piece).hasMatch())
            continue;
        ++bars;
        const QRegularExpressionMatch m = labelled.match(piece);
        QVERIFY2(m.hasMatch(), qPrintable(piece));
        QVERIFY2(m.captured(4).toInt() >= lastInAll, qPrintable(piece));
        lastInAll = m.captured(4).toInt();
        fine = fine || piece.startsWith(QLatin1String("fine"));
    }
    QVERIFY2(bars > 0 && fine, qPrintable(seen.left(2000)));
}
