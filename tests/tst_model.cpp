// The antenna model: the NEC-2 deck of the wire as it hangs, nec2c's answer read back, the physics
// that a wrong model would get wrong, and longwire-cli model as a user meets it, failures included.
#include "deck.h"
#include "reports.h"
#include "necrun.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

struct Run {
    int status = -1;
    QByteArray out, err;
};

// longwire-cli with its own cache folder (so that no earlier answer hides a failure) and,
// optionally, a PATH of its own.
Run cli(const QStringList& args, const QString& cache, const QString& path = QString())
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CACHE_HOME"), cache);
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

}  // namespace

class TestModel : public QObject {
    Q_OBJECT

private slots:
    void textbookAntennas();
    void endFedPeaksJustBelowTheRule();
    void counterpoiseVerdicts();
    void modelAsAUserRunsIt();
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
             QStringLiteral("the 5.00 m counterpoise is within 1 % of 1 half-wave on 10 m (5.05\u20135.36 m): "
                            "expect all of 10 m to be hard to match, whatever the wire's length\n"));
    // Inside two stretches at once: 20 m once and 10 m twice, a line each.
    QCOMPARE(QString::fromStdString(counterpoiseText(10.5, counterpoiseStretches(10.5, initial, 1), initial)),
             QStringLiteral(
                 "the 10.50 m counterpoise is 1 half-wave on 20 m (10.45\u201310.71 m): expect all of 20 m to be "
                 "hard to match, whatever the wire's length\n"
                 "the 10.50 m counterpoise is 2 half-waves on 10 m (10.10\u201310.71 m): expect all of 10 m to be "
                 "hard to match, whatever the wire's length\n"));
    // 4 % is the margin: 5.05 m less 5 % is clear, and 3 m is clear of everything.
    QVERIFY(counterpoiseStretches(5.0505 * 0.95, initial, 1).empty());
    QVERIFY(!counterpoiseStretches(5.0505 * 0.961, initial, 1).empty());
    QCOMPARE(
        QString::fromStdString(counterpoiseText(3, counterpoiseStretches(3, initial, 1), initial)),
        QStringLiteral("the 3.00 m counterpoise is clear of every half-wave of the bands, and of 4 % below each\n"));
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

void TestModel::modelAsAUserRunsIt()
{
    QTemporaryDir cache;
    const Run text = cli({"model", "20.5", "--bands", "40,10"}, cache.path());
    QCOMPARE(text.status, 0);
    QVERIFY2(text.out.startsWith(
                 "20.500 m wire, 10 m up, fed at its end through a 9:1 transformer 9 m up (a 1 m down-lead), "
                 "a 5 m counterpoise 9 m up, 2 mm wire, real ground, permittivity 13, conductivity 0.005 S/m\n"),
             text.out.constData());
    QVERIFY(text.out.contains("easy below 3, tuner up to 10, hard above"));
    QVERIFY(text.err.isEmpty());
    const QJsonObject j = QJsonDocument::fromJson(cli({"model", "20.5", "--bands", "40,10", "--format", "json",
                                                       "--transformer", "49:1", "--ground", "good"},
                                                      cache.path())
                                                      .out)
                              .object();
    QCOMPARE(j[QStringLiteral("model")][QStringLiteral("transformer")].toString(), QStringLiteral("49:1"));
    const QJsonArray bands = j[QStringLiteral("bands")].toArray();
    QCOMPARE(bands.size(), 2);
    for (const auto& band : bands) {
        const QJsonArray points = band[QStringLiteral("points")].toArray();
        QCOMPARE(points.size(), 3);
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
    QCOMPARE(csv.out.split('\n').at(1), QByteArray("band,MHz,R_ohm,X_ohm,absZ_ohm,swr,verdict"));
    QCOMPARE(csv.out.count('\n'), 5);
}

void TestModel::failuresAreOneLine_data()
{
    QTest::addColumn<QString>("fake");  // the stand-in's script; empty: no nec2c on the PATH at all
    QTest::addColumn<QString>("says");
    QTest::newRow("missing") << QString() << "nec2c is not installed: install it with sudo apt install nec2c";
    QTest::newRow("time-out") << "sleep 30" << "nec2c did not finish within 0.5 s";
    QTest::newRow("garbage") << "for a; do case $a in -o*) echo 'FREQUENCY : 7.0 MHz' > \"${a#-o}\";; esac; done"
                             << "holds 0 of the 3";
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
    QVERIFY(!QDir(cache.path() + QStringLiteral("/longwire/nec")).entryList(QDir::Files).isEmpty());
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

QTEST_MAIN(TestModel)
#include "tst_model.moc"
