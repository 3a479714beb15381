// The antenna floor without nec2c: decks as written by hand, the rules a request breaks, NEC-2's
// output read back, SWR through a transformer, the verdicts and the scan's bookkeeping, its
// "run these decks" given here as a table of answers.
#include "deck.h"
#include "model.h"

#include <QFile>
#include <QTest>

#include <cmath>

namespace {

QString fixture(const char* name)
{
    QFile f(QStringLiteral(LONGWIRE_TEST_DATA "/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

BandLimits band(const char* name, const char* lo, const char* hi)
{
    return BandLimits{name, *parseDecimal(lo), *parseDecimal(hi)};
}

}  // namespace

class TestAntenna : public QObject {
    Q_OBJECT

private slots:
    void deckAsWrittenByHand_data();
    void deckAsWrittenByHand();
    void rulesARequestBreaks_data();
    void rulesARequestBreaks();
    void outputReadBack();
    void swrThroughTheTransformer();
    void verdictsAtTheirBounds();
    void scanKeepsLengthsAndBandsApart();
    void scanStopsAtTheFirstProblem();
};

void TestAntenna::deckAsWrittenByHand_data()
{
    QTest::addColumn<int>("feed");
    QTest::addColumn<double>("counterpoise");
    QTest::addColumn<QString>("ground");
    QTest::addColumn<QString>("deck");
    // 20.5 m, 10 m up, a 1 m down-lead, 5 m counterpoise, 40 m: segments of at most 1 m, the source
    // 0.25 m long at the transformer; the reflection-coefficient ground, everything being 9 m up.
    QTest::newRow("end fed, average ground")
        << int(WireModel::End) << 5.0 << "average"
        << "CM longwire: end-fed wire 20.5 m, 10 m up\nCM fed at its end 9 m up, counterpoise 5 m\nCM ground 13, 0.005 "
           "S/m\nCE\n"
           "GW 1 5 -5 0 9 0 0 9 0.001\nGW 2 1 0 0 9 0 0 9.25 0.001\nGW 3 1 0 0 9.25 0 0 10 0.001\n"
           "GW 4 20 0 0 10 19.5 0 10 0.001\nGE 0\nGN 0 0 0 0 13 0.005\nEX 0 2 1 0 1 0\n"
           "FR 0 1 0 0 7 0\nXQ\nFR 0 1 0 0 7.1 0\nXQ\nFR 0 1 0 0 7.2 0\nXQ\nEN\n";
    // An inverted L on a ground rod over perfect ground: the riser touches the ground (GE 1).
    QTest::newRow("inverted L, ground rod") << int(WireModel::AtGround) << 0.0 << "perfect"
        << "CM longwire: end-fed wire 20.5 m, 10 m up\nCM fed at the ground, counterpoise 0 m\nCM perfect ground\nCE\n"
           "GW 1 1 0 0 0 0 0 0.25 0.001\nGW 2 10 0 0 0.25 0 0 10 0.001\nGW 3 11 0 0 10 10.5 0 10 0.001\n"
           "GE 1\nGN 1\nEX 0 1 1 0 1 0\nFR 0 1 0 0 7 0\nXQ\nFR 0 1 0 0 7.1 0\nXQ\nFR 0 1 0 0 7.2 0\nXQ\nEN\n";
    QTest::newRow("free space") << int(WireModel::End) << 5.0 << "free"
        << "CM longwire: end-fed wire 20.5 m, 10 m up\nCM fed at its end 9 m up, counterpoise 5 m\nCM free space\nCE\n"
           "GW 1 5 -5 0 9 0 0 9 0.001\nGW 2 1 0 0 9 0 0 9.25 0.001\nGW 3 1 0 0 9.25 0 0 10 0.001\n"
           "GW 4 20 0 0 10 19.5 0 10 0.001\nGE 0\nEX 0 2 1 0 1 0\n"
           "FR 0 1 0 0 7 0\nXQ\nFR 0 1 0 0 7.1 0\nXQ\nFR 0 1 0 0 7.2 0\nXQ\nEN\n";
}

void TestAntenna::deckAsWrittenByHand()
{
    QFETCH(int, feed);
    QFETCH(double, counterpoise);
    QFETCH(QString, ground);
    QFETCH(QString, deck);
    DeckRequest r;
    r.model.length = 20.5;
    r.model.feed = WireModel::Feed(feed);
    r.model.counterpoise = counterpoise;
    r.model.ground = *groundNamed(ground.toStdString());
    r.frequencies = {7.0, 7.1, 7.2};
    const DeckResult d = writeDeck(r);
    QVERIFY2(d.deck, d.problem.c_str());
    QCOMPARE(QString::fromStdString(d.deck->text), deck);
}

void TestAntenna::rulesARequestBreaks_data()
{
    QTest::addColumn<double>("length");
    QTest::addColumn<double>("diameterMm");
    QTest::addColumn<double>("counterpoise");
    QTest::addColumn<double>("mhz");
    QTest::addColumn<QString>("says");
    QTest::newRow("shorter than the down-lead") << 1.0 << 2.0 << 5.0 << 7.0 << "longer than its down-lead";
    QTest::newRow("a wire thicker than its segments") << 20.0 << 40.0 << 5.0 << 300.0 << "4 wire radii";
    QTest::newRow("no return path") << 20.0 << 2.0 << 0.0 << 7.0 << "needs a ground rod";
    QTest::newRow("frequency 0") << 20.0 << 2.0 << 5.0 << 0.0 << "frequency of 0";
    QTest::newRow("too many segments") << 190.0 << 2.0 << 5.0 << 1000.0 << "segments, more than 1500";
}

void TestAntenna::rulesARequestBreaks()
{
    QFETCH(double, length);
    QFETCH(double, diameterMm);
    QFETCH(double, counterpoise);
    QFETCH(double, mhz);
    QFETCH(QString, says);
    DeckRequest r;
    r.model.length = length;
    r.model.wireDiameter = diameterMm / 1000;
    r.model.counterpoise = counterpoise;
    r.frequencies = {mhz};
    const DeckResult d = writeDeck(r);
    QVERIFY(!d.deck);
    QVERIFY2(QString::fromStdString(d.problem).contains(says), d.problem.c_str());
}

void TestAntenna::outputReadBack()
{
    // Recorded from nec2c 1.3 (less the heading line of its geometry table): a half-wave dipole at
    // 290, 295 and 300 MHz.
    const NecResult all = readNecOutput(fixture("nec2c-dipole.out").toStdString(), {290, 295, 300});
    QVERIFY2(all.problem.empty(), all.problem.c_str());
    QCOMPARE(all.impedances.size(), std::size_t(3));
    QCOMPARE(all.impedances[0].resistance, 73.784);
    QCOMPARE(all.impedances[0].reactance, 7.8186);
    QCOMPARE(all.impedances[2].resistance, 82.286);
    // Asked for other frequencies than it holds: refused, not reported for the wrong ones.
    QVERIFY(!readNecOutput(fixture("nec2c-dipole.out").toStdString(), {290, 296, 300}).problem.empty());
    // Cut off after the first frequency: no number at all.
    const NecResult cut = readNecOutput(fixture("nec2c-truncated.out").toStdString(), {290, 295, 300});
    QVERIFY(cut.impedances.empty());
    QVERIFY2(QString::fromStdString(cut.problem).contains("1 of the 3 frequencies"), cut.problem.c_str());
    // An error run: nec2c's own reason.
    const NecResult error = readNecOutput(fixture("nec2c-error.out").toStdString(), {290});
    QVERIFY(error.impedances.empty());
    QVERIFY2(QString::fromStdString(error.problem).contains("NO SEGMENT HAS AN ITAG OF 1"), error.problem.c_str());
    // Garbage where the numbers stand.
    QString garbled = fixture("nec2c-dipole.out");
    garbled.replace(QStringLiteral("7.3784E+01"), QStringLiteral("7.37#4E+01"));
    QVERIFY(!readNecOutput(garbled.toStdString(), {290, 295, 300}).problem.empty());
    QVERIFY(!readNecOutput("", {7.0}).problem.empty());
}

void TestAntenna::swrThroughTheTransformer()
{
    // 450 ohm through 9:1 is 50 ohm: matched. 2450 through 49:1 too. 450 + j450 through 9:1: 50 + j50.
    QCOMPARE(swrThrough({7, 450, 0}, 9), 1.0);
    QCOMPARE(swrThrough({7, 2450, 0}, 49), 1.0);
    QVERIFY(std::abs(swrThrough({7, 450, 450}, 9) - 2.618) < 0.001);
    QVERIFY(std::abs(swrThrough({7, 4500, 0}, 9) - 10.0) < 1e-9);
}

void TestAntenna::verdictsAtTheirBounds()
{
    // SWR 3 is already "tuner" and 10 still is; a band is judged by its worst frequency.
    const struct {
        double swr;
        const char* verdict;
    } cases[] = {{1.0, "easy"}, {2.999, "easy"}, {3.0, "tuner"}, {10.0, "tuner"}, {10.001, "hard"}, {HUGE_VAL, "hard"}};
    for (const auto& c : cases)
        QCOMPARE(verdictOf(c.swr), c.verdict);
    const BandWorst w = worstOf({{7.0, 450, 0}, {7.1, 4500, 0}, {7.2, 50, 5000}}, 9);
    QCOMPARE(w.absZ, std::hypot(50.0, 5000.0));
    QVERIFY(std::abs(w.swr - swrThrough({7.2, 50, 5000}, 9)) < 1e-12);
    QVERIFY(w.swr > 10);
}

void TestAntenna::scanKeepsLengthsAndBandsApart()
{
    // The scan asks for one deck per length and band, length by length; each answer must land in its
    // own [length][band] cell, and the lengths come from the start, not by adding steps.
    const std::vector<double> lengths = scanLengths(20, 20.3, 0.1);
    QCOMPARE(lengths.size(), std::size_t(4));
    QCOMPARE(lengths.back(), 20 + 3 * 0.1);
    const std::vector<BandLimits> bands{band("40m", "7", "7.2"), band("20m", "14", "14.35")};
    std::vector<NecJob> asked;
    const NecRun run = [&](const std::vector<NecJob>& jobs) {
        asked = jobs;
        std::vector<NecAnswer> answers;
        for (std::size_t i = 0; i < jobs.size(); ++i) {
            NecAnswer a;
            for (double f : jobs[i].frequencies)
                a.impedances.push_back({f, 450.0 * double(i + 1), 0});  // job i: R = 450 (i + 1)
            answers.push_back(a);
        }
        return answers;
    };
    const Scan s = scan(WireModel{}, bands, lengths, 9, run);
    QVERIFY2(s.problem.empty(), s.problem.c_str());
    QCOMPARE(asked.size(), lengths.size() * bands.size());
    QVERIFY(asked[0].deck.find("wire 20 m,") != std::string::npos && asked[0].frequencies.front() == 7.0);
    QVERIFY(asked[1].frequencies.front() == 14.0);
    QVERIFY(asked[7].deck.find("wire 20.3 m") != std::string::npos);
    for (std::size_t li = 0; li < lengths.size(); ++li)
        for (std::size_t b = 0; b < bands.size(); ++b)
            QCOMPARE(s.worst[li][b].absZ, 450.0 * double(li * bands.size() + b + 1));
}

void TestAntenna::scanStopsAtTheFirstProblem()
{
    const std::vector<BandLimits> bands{band("40m", "7", "7.2")};
    int runs = 0;
    const NecRun failing = [&](const std::vector<NecJob>& jobs) {
        ++runs;
        std::vector<NecAnswer> answers(jobs.size());
        for (NecAnswer& a : answers)
            a.impedances.push_back({7, 50, 0});
        answers[1].impedances.clear();
        answers[1].problem = "nec2c ran out of time";
        return answers;
    };
    const Scan s = scan(WireModel{}, bands, scanLengths(20, 21, 0.5), 9, failing);
    QCOMPARE(s.problem, std::string("nec2c ran out of time"));
    QVERIFY(!s.refused);
    QVERIFY(s.worst.empty());
    // A length the deck writer refuses (shorter than the down-lead) stops the scan before any run.
    runs = 0;
    const Scan refused = scan(WireModel{}, bands, scanLengths(0.5, 21, 0.5), 9, failing);
    QVERIFY(refused.refused);
    QCOMPARE(runs, 0);
    QVERIFY2(refused.problem.find("down-lead") != std::string::npos, refused.problem.c_str());
}

QTEST_APPLESS_MAIN(TestAntenna)
#include "tst_antenna.moc"
