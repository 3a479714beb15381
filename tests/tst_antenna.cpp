// The antenna floor without nec2c: decks as written by hand, the rules a request breaks, NEC-2's
// output read back, SWR through a transformer, the verdicts and the scan's bookkeeping, its
// "run these decks" given here as a table of answers.
#include "deck.h"
#include "feedline.h"
#include "linefit.h"
#include "model.h"
#include "request.h"
#include "strip.h"
#include "swrreport.h"
#include "suggest.h"
#include "touchstone.h"
#include "machinetext.h"

#include <QFile>
#include "words.h"

#include <QTest>

#include <cmath>
#include <complex>
#include <clocale>
#include <cstdio>
#include <map>
#include <sstream>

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

// A strip recorded from NEC-2 (tests/data/strip): its bands and a row per length, a column of the
// strip each, of every band's worst SWR (0: not modelled there).
struct RecordedStrip {
    std::vector<BandLimits> bands;
    std::vector<double> lengths;
    std::vector<double> worst;  // columns x bands
};

RecordedStrip recordedStrip(const QString& name)
{
    RecordedStrip r;
    std::istringstream in(fixture(("strip/" + name.toStdString() + ".txt").c_str()).toStdString());
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string first;
        words >> first;
        if (first.empty() || first[0] == '#')
            continue;
        if (first == "band") {
            std::string name, lo, hi;
            words >> name >> lo >> hi;
            r.bands.push_back(band(name.c_str(), lo.c_str(), hi.c_str()));
        } else {
            r.lengths.push_back(std::stod(first));
            for (std::size_t b = 0; b < r.bands.size(); ++b) {
                double v = -1;
                words >> v;
                r.worst.push_back(v);
            }
        }
    }
    return r;
}

}  // namespace

class TestAntenna : public QObject {
    Q_OBJECT

private slots:
    void decksAreMachineTextInEveryLanguage();
    void verdictsAtTheirEdge_data();
    void verdictsAtTheirEdge();
    void deckAsWrittenByHand_data();
    void deckAsWrittenByHand();
    void rulesARequestBreaks_data();
    void rulesARequestBreaks();
    void outputReadBack();
    void takeoffReadBack();
    void sweepInEveryTouchstoneForm();
    void sweepsRefusedWithTheirFault_data();
    void sweepsRefusedWithTheirFault();
    void swrThroughTheTransformer();
    void verdictsAtTheirBounds();
    void scanKeepsLengthsAndBandsApart();
    void scanStopsAtTheFirstProblem();
    void rankedByTheBandsALengthCanHelp();
    void stripLineSaysTheColumnsCode_data();
    void stripLineSaysTheColumnsCode();
    void refinedStripEqualsEveryColumn_data();
    void refinedStripEqualsEveryColumn();
    void stripPlanAroundLengthsWithoutAWire();
    void suggestHeadSaysTheRowsOrder();
    void suggestThroughAFeedLine();
    void machineTextWhateverTheLocale();
    void feedLineAsThePowerFlows();
    void pictureThroughTheLine();
    void suggestProgressOnlyForward();
    void feedLineAsTyped_data();
    void feedLineAsTyped();
    void namedLinesAreTheirSource();
    void suggestedThroughA49SaysItsHalfWave();
    void lineReadFromASweep_data();
    void lineReadFromASweep();
    void machineNumbersRead_data();
    void machineNumbersRead();
};

void TestAntenna::verdictsAtTheirEdge_data()
{
    QTest::addColumn<double>("swr");
    QTest::addColumn<QString>("said");
    QTest::newRow("easy, clear") << 2.84 << "";
    QTest::newRow("easy, at the edge") << 2.9 << "easy (SWR 2.9), at the edge of tuner";
    QTest::newRow("tuner, just above 3") << 3.1 << "tuner (SWR 3.1), at the edge of easy";
    QTest::newRow("tuner, clear") << 6.0 << "";
    QTest::newRow("tuner, near 10") << 9.9 << "tuner (SWR 9.9), at the edge of hard";
    QTest::newRow("hard, near 10") << 10.4 << "hard (SWR 10.4), at the edge of tuner";
    QTest::newRow("hard, clear") << 10.6 << "";
}

void TestAntenna::verdictsAtTheirEdge()
{
    // Within 5 % of a bound a few centimetres of wire tip the verdict: said, with the verdict the
    // printed SWR has, and nothing elsewhere.
    QFETCH(double, swr);
    QFETCH(QString, said);
    const QString text = QString::fromStdString(verdictEdgeText(swr));
    if (said.isEmpty())
        QCOMPARE(text, QString());
    else
        QVERIFY2(text.startsWith(said + ": a few centimetres"), qPrintable(text));
}

void TestAntenna::deckAsWrittenByHand_data()
{
    QTest::addColumn<int>("feed");
    QTest::addColumn<double>("counterpoise");
    QTest::addColumn<double>("counterpoiseHeight");  // < 0: at the transformer
    QTest::addColumn<QString>("ground");
    QTest::addColumn<double>("mhz");
    QTest::addColumn<QString>("groundCards");
    QTest::addColumn<double>("feedZ");
    // 20.5 m, 10 m up, a 1 m down-lead: 9 m up is above 0.2 wavelengths on 40 m (8.6 m), the
    // reflection-coefficient ground serves; on 80 m it is not, and Sommerfeld-Norton is used.
    QTest::newRow("end fed, 40 m") << int(WireModel::End) << 5.0 << -1.0 << "average" << 7.0
                                   << "GE 0\nLD 5 0 0 0 5.8e+07\nGN 0 0 0 0 13 0.005\n" << 9.0;
    QTest::newRow("end fed, 80 m") << int(WireModel::End) << 5.0 << -1.0 << "average" << 3.5
                                   << "GE 0\nLD 5 0 0 0 5.8e+07\nGN 2 0 0 0 13 0.005\n" << 9.0;
    QTest::newRow("end fed, 6 m") << int(WireModel::End) << 5.0 << -1.0 << "good" << 50.0
                                  << "GE 0\nLD 5 0 0 0 5.8e+07\nGN 0 0 0 0 20 0.03\n" << 9.0;
    QTest::newRow("counterpoise on the lawn") << int(WireModel::End) << 12.0 << 0.1 << "average" << 14.0
                                              << "GE 0\nLD 5 0 0 0 5.8e+07\nGN 2 0 0 0 13 0.005\n" << 9.0;
    QTest::newRow("free space") << int(WireModel::End) << 5.0 << -1.0 << "free" << 7.0 << "GE 0\nLD 5 0 0 0 5.8e+07\n"
                                << 9.0;
    // A riser on a ground rod: joined to a perfect ground; over real ground too, with the rod's loss.
    QTest::newRow("inverted L, rod, perfect") << int(WireModel::AtGround) << 0.0 << -1.0 << "perfect" << 7.0
                                              << "GE 1\nLD 5 0 0 0 5.8e+07\nGN 1\n" << 0.0;
    QTest::newRow("inverted L, rod, real") << int(WireModel::AtGround) << 0.0 << -1.0 << "poor" << 7.0
                                           << "GE 1\nLD 5 0 0 0 5.8e+07\nLD 0 1 1 1 30 0 0\nGN 1\n" << 0.0;
    QTest::newRow("inverted L, counterpoise") << int(WireModel::AtGround) << 6.0 << -1.0 << "average" << 21.0
                                              << "GE 0\nLD 5 0 0 0 5.8e+07\nGN 2 0 0 0 13 0.005\n" << 0.2;
}

void TestAntenna::deckAsWrittenByHand()
{
    // Not the cards' text but what they must hold, read back from them: the wires joined into the
    // wire as it hangs, the source on its own short segment at the junction, segments within the
    // rules and never more than twice their neighbour, the ground cards, copper, and the pattern.
    QFETCH(int, feed);
    QFETCH(double, counterpoise);
    QFETCH(double, counterpoiseHeight);
    QFETCH(QString, ground);
    QFETCH(double, mhz);
    QFETCH(QString, groundCards);
    QFETCH(double, feedZ);
    DeckRequest r;
    r.model.length = 20.5;
    r.model.feed = WireModel::Feed(feed);
    r.model.counterpoise = counterpoise;
    if (counterpoiseHeight >= 0)
        r.model.counterpoiseHeight = counterpoiseHeight;
    r.model.ground = *groundNamed(ground.toStdString());
    r.frequencies = {mhz, mhz * 1.01};
    r.efficiencyAt = mhz;
    const DeckResult d = writeDeck(r);
    QVERIFY2(d.deck, d.problem.c_str());
    const std::string& text = d.deck->text;

    struct Gw {
        int tag, segments;
        double x1, y1, z1, x2, y2, z2, radius;
        double length() const { return std::hypot(x2 - x1, y2 - y1, z2 - z1); }
        double segment() const { return length() / segments; }
    };
    std::vector<Gw> wires;
    std::istringstream in(text);
    std::string line;
    int sourceTag = 0, sourceSegment = 0, total = 0, efficiencyTag = 0, efficiencySegment = 0;
    while (std::getline(in, line)) {
        std::istringstream f(line);
        std::string card;
        f >> card;
        if (card == "GW") {
            Gw w{};
            f >> w.tag >> w.segments >> w.x1 >> w.y1 >> w.z1 >> w.x2 >> w.y2 >> w.z2 >> w.radius;
            QVERIFY2(f && w.tag == int(wires.size()) + 1, line.c_str());
            wires.push_back(w);
            total += w.segments;
        } else if (card == "EX") {
            // the impedances' source, then perhaps the efficiency's
            int type = -1;
            f >> type >> (sourceTag ? efficiencyTag : sourceTag) >> (sourceSegment ? efficiencySegment : sourceSegment);
        }
    }
    QCOMPARE(total, d.deck->segments);
    QVERIFY(sourceTag >= 1 && sourceTag <= int(wires.size()));
    const Gw& source = wires[std::size_t(sourceTag - 1)];
    // The source: one short segment, from the junction up the down-lead or riser.
    QCOMPARE(sourceSegment, 1);
    QCOMPARE(source.segments, 1);
    QVERIFY(source.x1 == 0 && source.z1 == feedZ && source.z2 > feedZ && source.length() <= 0.05 + 1e-12);
    // The efficiency's run drives the segment above it where a counterpoise leaves the feed at a
    // right angle (NEC-2's power does not balance beside the bend), else the same one.
    if (counterpoise > 0 && (counterpoiseHeight < 0 || counterpoiseHeight == feedZ)) {
        QCOMPARE(efficiencyTag, sourceTag + 1);
        QCOMPARE(efficiencySegment, 1);
        const Gw& above = wires[std::size_t(efficiencyTag - 1)];
        QVERIFY(above.x1 == 0 && above.z1 == source.z2 && above.z2 > above.z1);
    } else {
        QCOMPARE(efficiencyTag, 0);
    }
    // ... and every segment that meets it as short: NEC-2 is accurate at a junction of alike segments.
    for (const Gw& w : wires)
        if (&w != &source && ((w.x1 == 0 && w.z1 == feedZ) || (w.x2 == 0 && w.z2 == feedZ) ||
                              (w.x1 == 0 && w.z1 == source.z2)))
            QVERIFY2(std::abs(w.segment() - source.length()) < 1e-9, qPrintable(QString::number(w.segment())));
    // Every wire's ends meet another wire's, except the two far ends (one with a rod: the ground);
    // where two meet, neither segment is more than twice the other.
    const double longest = std::min(1.0, 299.792458 / (mhz * 1.01) / 20);
    int freeEnds = 0;
    double conductor = 0;
    for (const Gw& w : wires) {
        conductor += w.length();
        QVERIFY2(w.segment() <= longest * (1 + 1e-9) && w.segment() >= 4 * w.radius * (1 - 1e-9),
                 qPrintable(QString::number(w.segment())));
        for (bool first : {true, false}) {
            const double x = first ? w.x1 : w.x2, z = first ? w.z1 : w.z2;
            int met = 0;
            for (const Gw& v : wires) {
                if (&v == &w)
                    continue;
                for (bool vFirst : {true, false})
                    if (std::abs((vFirst ? v.x1 : v.x2) - x) < 1e-9 && std::abs((vFirst ? v.z1 : v.z2) - z) < 1e-9) {
                        ++met;
                        const double ratio = v.segment() / w.segment();
                        QVERIFY2(
                            ratio <= 2 + 1e-9 && ratio >= 0.5 - 1e-9,
                            qPrintable(QStringLiteral("segments %1 and %2 meet").arg(w.segment()).arg(v.segment())));
                    }
            }
            freeEnds += met == 0;
        }
    }
    QCOMPARE(freeEnds, 2);  // the wire's and the counterpoise's far ends, or the wire's and the rod's
    // The wire (from the transformer to its end) and the counterpoise, all of them.
    QVERIFY(std::abs(conductor - (20.5 + counterpoise)) < 1e-6);
    // Ground, copper, and the pattern for the efficiency.
    QVERIFY2(text.find(groundCards.toStdString()) != std::string::npos, text.c_str());
    QVERIFY(text.find("RP 0 ") != std::string::npos);
    QCOMPARE(text.substr(text.size() - 3), std::string("EN\n"));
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

void TestAntenna::takeoffReadBack()
{
    // Recorded from nec2c 1.3: a horizontal dipole half a wavelength over perfect ground at 14.2 MHz,
    // its far field every degree of elevation, along the wire and across it. The textbook's answer:
    // the ground's reflection puts the strongest radiation at asin(1/4 x wavelength/height) = 30
    // degrees, about 6 dB over a dipole's 2.15 dBi.
    const std::string out = fixture("nec2c-dipole-takeoff.out").toStdString();
    const NecResult read = readNecOutput(out, {14.2}, false, true);
    QVERIFY2(read.problem.empty(), read.problem.c_str());
    QCOMPARE(read.elevationGain.size(), std::size_t(TakeoffElevations));
    QCOMPARE(read.elevationGain[0], -999.99);  // nothing along the ground
    QVERIFY(read.elevationGain[90] < -20);     // and none overhead: the reflection cancels it there
    const std::optional<Takeoff> t = takeoffOf(read.elevationGain);
    QVERIFY(t);
    QCOMPARE(t->elevationDeg, 30);
    QCOMPARE(t->gainDbi, 8.39);
    QVERIFY(!takeoffOf(std::vector<double>(TakeoffElevations, -999.99)));
    // Not asked for: none kept. Cut off inside the pattern: no answer at all.
    QVERIFY(readNecOutput(out, {14.2}).elevationGain.empty());
    const NecResult cut = readNecOutput(out.substr(0, out.find("   45.00      0.00")), {14.2}, false, true);
    QVERIFY(cut.impedances.empty() && cut.elevationGain.empty());
    QVERIFY2(QString::fromStdString(cut.problem).contains("no whole take-off pattern"), cut.problem.c_str());
    // The cache keeps it, exactly, and a row without it is no answer to a job that asks for it.
    NecAnswer a;
    a.impedances = read.impedances;
    a.elevationGain = read.elevationGain;
    NecJob job{"deck", {14.2}, false, true};
    const std::optional<NecAnswer> back = readAnswerRow(answerRow(a), job);
    QVERIFY(back);
    QCOMPARE(back->elevationGain, a.elevationGain);
    NecAnswer without = a;
    without.elevationGain.clear();
    QVERIFY(!readAnswerRow(answerRow(without), job));
    job.takeoff = false;
    QVERIFY(!readAnswerRow(answerRow(a), job));
    QVERIFY(readAnswerRow(answerRow(without), job));
}

void TestAntenna::sweepInEveryTouchstoneForm()
{
    // Three impedances at the radio's side of a transformer, written as each analyser may save them:
    // every frequency unit, RI, MA and DB, S against 50 or 75 ohm, Z and Y normalised to R. Each
    // reads as the same reflection coefficient against 50 ohm, at exactly the same frequencies.
    const std::complex<double> z[] = {{51, 2}, {12.5, -40}, {600, 900}};
    const double mhz[] = {3.5, 7.1, 14.25};
    const auto gammaAgainst = [](std::complex<double> v, double r) { return (v - r) / (v + r); };
    struct Unit {
        const char* name;
        double perMHz;
    };
    const Unit units[] = {{"Hz", 1e6}, {"kHz", 1e3}, {"MHz", 1}, {"GHz", 1e-3}};
    int files = 0;
    for (const Unit& unit : units)
        for (const char* parameter : {"S", "Z", "Y"})
            for (const char* format : {"RI", "MA", "DB"})
                for (double r : {50.0, 75.0}) {
                    std::ostringstream text;
                    text.precision(12);
                    text << "! an analyser's sweep\r\n# " << unit.name << ' ' << parameter << ' ' << format << " R "
                         << r << "\r\n";
                    for (int i = 0; i < 3; ++i) {
                        const std::complex<double> v = parameter[0] == 'S'   ? gammaAgainst(z[i], r)
                                                       : parameter[0] == 'Z' ? z[i] / r
                                                                             : r / z[i];
                        text << std::fixed << mhz[i] * unit.perMHz << std::defaultfloat << "  ";
                        if (std::string(format) == "RI")
                            text << v.real() << ' ' << v.imag();
                        else
                            text << (std::string(format) == "MA" ? std::abs(v) : 20 * std::log10(std::abs(v))) << ' '
                                 << std::arg(v) * 180 / M_PI;
                        text << "  ! a point\r\n";
                    }
                    const SweepRead read = readTouchstone(text.str());
                    const QByteArray what = QByteArray(unit.name) + ' ' + parameter + ' ' + format + " R " +
                                            QByteArray::number(r) + ": " + read.problem.c_str();
                    QVERIFY2(read.sweep && read.sweep->mhz.size() == 3, what.constData());
                    for (int i = 0; i < 3; ++i) {
                        QVERIFY2(read.sweep->mhz[std::size_t(i)] == mhz[i], what.constData());
                        QVERIFY2(std::abs(read.sweep->gamma[std::size_t(i)] - gammaAgainst(z[i], 50)) < 1e-9,
                                 what.constData());
                    }
                    ++files;
                }
    QCOMPARE(files, 72);
    // A matched 50 ohm is SWR 1; 600 + j900 through nothing, the SWR its reflection gives.
    const Sweep s = *readTouchstone("# MHz Z RI R 50\n3.5 1 0\n7 12 18\n").sweep;
    QCOMPARE(swrOfGamma(s.gamma[0]), 1.0);
    const double g = std::abs(gammaAgainst({600, 900}, 50));
    QVERIFY(std::abs(swrOfGamma(s.gamma[1]) - (1 + g) / (1 - g)) < 1e-9);
    // Touchstone's defaults, GHz S MA R 50, for what the option line leaves out; no option line at all.
    QCOMPARE(readTouchstone("0.007 0.5 0\n").sweep->mhz[0], 7.0);
    QCOMPARE(readTouchstone("# mhz ri\n7 0.5 0\n").sweep->gamma[0], std::complex<double>(0.5, 0));
    // Touchstone 2's keywords around a 1-port's data.
    const SweepRead v2 = readTouchstone("[Version] 2.0\n# MHz S RI R 50\n[Number of Ports] 1\n[Network Data]\n"
                                        "7 0.1 0.2\n[End]\n");
    QVERIFY2(v2.sweep && v2.sweep->mhz.size() == 1, v2.problem.c_str());
}

void TestAntenna::sweepsRefusedWithTheirFault_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("fault");
    QTest::newRow("empty") << QByteArray() << "no measurements in it: an empty file";
    QTest::newRow("comments only") << QByteArray("! nothing\n# MHz S RI R 50\n") << "no measurements in it";
    QTest::newRow("not Touchstone") << QByteArray("freq,swr\n7.0,1.5\n") << "line 1: not a Touchstone sweep";
    QTest::newRow("a CSV line") << QByteArray("# MHz S RI R 50\n7.0,0.1,0.2\n") << "line 2: not a Touchstone sweep";
    QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0", 10) << "binary";
    QTest::newRow("not increasing") << QByteArray("# MHz S RI R 50\n7.0 0 0\n7.1 0 0\n7.05 0 0\n")
                                    << "line 4: frequencies must increase (7.050000 MHz after 7.100000 MHz)";
    QTest::newRow("the same twice") << QByteArray("# MHz S RI R 50\n7.0 0 0\n7.0 0 0\n") << "line 3: frequencies must";
    QTest::newRow("2-port") << QByteArray("# MHz S RI R 50\n7.0 0.1 0 0.9 0 0.9 0 0.1 0\n") << "line 2: 9 numbers";
    QTest::newRow("Touchstone 2, 2 ports")
        << QByteArray("[Version] 2.0\n# MHz S RI R 50\n[Number of Ports] 2\n") << "line 3: a file of 2 ports";
    QTest::newRow("H parameters") << QByteArray("# MHz H RI R 50\n7 0 0\n") << "only a 2-port file has";
    QTest::newRow("NaN") << QByteArray("# MHz S RI R 50\n7.0 nan 0\n") << "line 2: \"nan\" is not a number";
    QTest::newRow("infinity") << QByteArray("# MHz S RI R 50\n7.0 0 1e999\n") << "line 2: \"1e999\" is not a number";
    QTest::newRow("a number short") << QByteArray("# MHz S RI R 50\n7.0 0.5\n") << "line 2: 2 numbers where";
    QTest::newRow("frequency 0") << QByteArray("# MHz S RI R 50\n0 0.5 0\n") << "line 2: a frequency of 0 or less";
    QTest::newRow("unknown option") << QByteArray("# MHz S XY R 50\n") << "line 1: the option line has \"XY\"";
    QTest::newRow("R of 0") << QByteArray("# MHz S RI R 0\n7 0 0\n") << "line 1: the option line's R needs";
    QTest::newRow("no impedance") << QByteArray("# MHz Z RI R 50\n7 -1 0\n") << "line 2: a parameter that gives no";
}

void TestAntenna::sweepsRefusedWithTheirFault()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, fault);
    const SweepRead read = readTouchstone(text.toStdString());
    QVERIFY(!read.sweep);
    QVERIFY2(QString::fromStdString(read.problem).startsWith(fault) ||
                 QString::fromStdString(read.problem).contains(fault),
             read.problem.c_str());
    QVERIFY(read.problem.find('\n') == std::string::npos);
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
    // and the figure printed beside a verdict never reads as the other one
    const struct {
        double swr;
        const char* text;
    } printed[] = {{2.94, "2.9"}, {2.96, "2.96"}, {2.9996, "2.9996"}, {3.0, "3.0"}, {9.96, "10.0"},
                   {10.04, "10.04"}, {10.06, "10.1"}, {999.4, "999.4"}, {1500, ">999"}};
    for (const auto& p : printed)
        QCOMPARE(swrText(p.swr), std::string(p.text));
    const BandWorst w = worstOf({{7.0, 450, 0}, {7.1, 4500, 0}, {7.2, 50, 5000}}, 9);
    QCOMPARE(w.absZ, std::hypot(50.0, 5000.0));
    QVERIFY(std::abs(w.swr - swrThrough({7.2, 50, 5000}, 9)) < 1e-12);
    QVERIFY(w.swr > 10);
}

void TestAntenna::scanKeepsLengthsAndBandsApart()
{
    // All decks of all lengths go to one run, length by length, a deck per band; each answer must land
    // in its own [length][band] cell (the efficiency's run at the centre not counted as a sample), and
    // the lengths come from the start, not by adding steps.
    const std::vector<double> lengths = scanLengths(20, 20.3, 0.1);
    QCOMPARE(lengths.size(), std::size_t(4));
    QCOMPARE(lengths.back(), 20 + 3 * 0.1);
    const std::vector<BandLimits> bands{band("40m", "7", "7.2"), band("20m", "14", "14.35")};
    std::vector<NecJob> asked;
    int runs = 0;
    const NecRun run = [&](const std::vector<NecJob>& jobs) {
        asked = jobs;
        ++runs;
        std::vector<NecAnswer> answers;
        for (std::size_t i = 0; i < jobs.size(); ++i) {
            NecAnswer a;
            for (double f : jobs[i].frequencies)
                a.impedances.push_back({f, 450.0 * double(i + 1), 0});  // job i: R = 450 (i + 1)
            a.impedances.back().resistance = 1e6;                      // the centre's run: not a sample
            a.efficiency = 0.01 * double(i);
            answers.push_back(a);
        }
        return answers;
    };
    const LengthsResult s = modelLengths(WireModel{}, bands, lengths, 9, run);
    QVERIFY2(s.problem.empty(), s.problem.c_str());
    QCOMPARE(runs, 1);
    QCOMPARE(asked.size(), lengths.size() * bands.size());
    QVERIFY(asked[0].deck.find("wire 20 m,") != std::string::npos && asked[0].frequencies.front() == 7.0);
    QVERIFY(asked[1].frequencies.front() == 14.0);
    QVERIFY(asked[7].deck.find("wire 20.3 m") != std::string::npos);
    for (std::size_t li = 0; li < lengths.size(); ++li)
        for (std::size_t b = 0; b < bands.size(); ++b) {
            const BandResult& r = s.bands[li][b];
            const std::size_t job = li * bands.size() + b;
            QCOMPARE(r.worst.absZ, 450.0 * double(job + 1));
            QCOMPARE(r.samples.size(), asked[job].frequencies.size() - 1);
            QCOMPARE(*r.efficiency, 0.01 * double(job));
        }
}

void TestAntenna::scanStopsAtTheFirstProblem()
{
    const std::vector<BandLimits> bands{band("40m", "7", "7.2")};
    int runs = 0;
    bool outsideToo = false;
    const NecRun failing = [&](const std::vector<NecJob>& jobs) {
        ++runs;
        std::vector<NecAnswer> answers(jobs.size());
        for (std::size_t i = 0; i < jobs.size(); ++i)
            for (double f : jobs[i].frequencies)
                answers[i].impedances.push_back({f, 50, 0});
        answers[1].impedances.clear();
        answers[1].problem = outsideToo ? "outside what NEC-2 can model here: a negative feed resistance"
                                        : "nec2c ran out of time";
        answers[1].outside = outsideToo;
        return answers;
    };
    // A failed run fails the whole scan.
    const LengthsResult s = modelLengths(WireModel{}, bands, scanLengths(20, 21, 0.5), 9, failing);
    QCOMPARE(s.problem, std::string("nec2c ran out of time"));
    QVERIFY(!s.refused);
    QVERIFY(s.bands.empty());
    // An answer NEC-2 cannot give leaves that band of that length without numbers, and only it.
    outsideToo = true;
    const LengthsResult partly = modelLengths(WireModel{}, bands, scanLengths(20, 21, 0.5), 9, failing);
    QVERIFY2(partly.problem.empty(), partly.problem.c_str());
    QVERIFY(partly.bands[0][0].modelled() && !partly.bands[1][0].modelled() && partly.bands[2][0].modelled());
    QVERIFY(partly.bands[1][0].samples.empty());
    // A length the deck writer refuses (shorter than the down-lead) stops it before any run.
    runs = 0;
    const LengthsResult refused = modelLengths(WireModel{}, bands, scanLengths(0.5, 21, 0.5), 9, failing);
    QVERIFY(refused.refused);
    QCOMPARE(runs, 0);
    QVERIFY2(refused.problem.find("down-lead") != std::string::npos, refused.problem.c_str());
}

// The words under the strip come from the column's code and the model's numbers: each verdict
// named as the strip colours it, a band not modelled named, a band left out marked.
void TestAntenna::stripLineSaysTheColumnsCode_data()
{
    QTest::addColumn<char>("code");
    QTest::addColumn<bool>("modelled");
    QTest::addColumn<bool>("twentyCounts");
    QTest::addColumn<QString>("line");
    QTest::newRow("easy") << 'e' << true << true << "20.50 m: easy; SWR 40 m 1.8, 20 m 2.4";
    QTest::newRow("tuner, 20 m left out")
        << 't' << true << false << "20.50 m: tuner; SWR 40 m 1.8, 20 m 2.4 (left out)";
    QTest::newRow("a band not modelled") << 'n' << false << true
                                         << "20.50 m: not modelled on 20 m; SWR 40 m 1.8, 20 m not modelled";
    QTest::newRow("not modelled yet") << ' ' << true << true << "20.50 m: not modelled yet";
    QTest::newRow("not a wire the model takes") << '-' << false << true << "20.50 m: not a wire the model takes";
}

void TestAntenna::stripLineSaysTheColumnsCode()
{
    QFETCH(char, code);
    QFETCH(bool, modelled);
    QFETCH(bool, twentyCounts);
    QFETCH(QString, line);
    const std::vector<BandLimits> bands{band("40", "7", "7.2"), band("20", "14", "14.35")};
    std::vector<BandResult> results(2);
    results[0].worst.swr = 1.8;
    results[1].worst.swr = 2.4;
    if (!modelled)
        results[1].outside = "outside what NEC-2 can model here";
    QCOMPARE(QString::fromStdString(stripLine("20.50", "m", code, bands, &results, {true, twentyCounts})), line);
}

// Suggest and the page's strip rank by the same bands: a band no length gets to SWR 10 or below is
// left out, one NEC-2 cannot model counts for nothing, and with no workable band every band counts.
void TestAntenna::rankedByTheBandsALengthCanHelp()
{
    using W = std::vector<std::vector<std::optional<double>>>;
    const std::optional<double> none;
    const struct {
        const char* what;
        W worst;
        std::vector<bool> ranked;
    } cases[] = {
        {"80 m never workable", W{{26.0, 2.5, 7.0}, {31.0, 12.0, 4.0}}, {false, true, true}},
        {"exactly 10 is workable", W{{10.0, 40.0}}, {true, false}},
        {"not modelled counts for nothing", W{{none, 3.0}, {none, 11.0}}, {false, true}},
        {"nothing workable: every band", W{{12.0, 40.0}, {none, 15.0}}, {true, true}},
        {"no length yet: every band", W{}, {true, true, true}},
    };
    for (const auto& c : cases)
        QVERIFY2(rankedBands(c.worst, c.ranked.size()) == c.ranked, c.what);
}

// The strip modelled coarse to fine, on NEC-2's answers recorded for every column, colours every
// column as the strip of every column does, and models fewer.
void TestAntenna::refinedStripEqualsEveryColumn_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("noWire");  // columns the model takes no wire of, before the recorded ones
    QTest::newRow("the window's bands, 1.2 to 100 m") << "default" << 10;
    QTest::newRow("20 to 6 m, 1.2 to 50 m") << "high" << 0;
    QTest::newRow("160 to 40 m, inverted L over poor ground, 49:1") << "low" << 0;
    QTest::newRow("40, 30, 20 m over sea, 1:1") << "sea" << 0;
    QTest::newRow("60, 17, 12 m, 5 m up over perfect ground, 4:1") << "warc" << 0;
}

void TestAntenna::refinedStripEqualsEveryColumn()
{
    QFETCH(QString, name);
    QFETCH(int, noWire);
    const RecordedStrip r = recordedStrip(name);
    const int bands = int(r.bands.size());
    QVERIFY(bands > 0 && r.lengths.size() > 100 && r.worst.size() == r.lengths.size() * r.bands.size());
    std::vector<double> every(std::size_t(noWire * bands), StripNoWire);
    every.insert(every.end(), r.worst.begin(), r.worst.end());
    const int columns = int(every.size()) / bands;
    const StripLayout layout(columns, bands, r.lengths[1] - r.lengths[0], stripFirstStep(r.bands));

    const std::string want = stripColours(every.data(), columns, r.bands).codes;
    // in passes, as the window runs it, and one answer at a time in an order of their own, as the
    // page's workers answer
    for (const bool passes : {true, false}) {
        std::vector<double> known(every.size(), StripUnknown);
        std::vector<bool> asked(std::size_t(columns), false);
        int modelled = 0, rounds = 0;
        for (std::vector<int> next = stripNext(layout, known); !next.empty(); next = stripNext(layout, known)) {
            QVERIFY2(++rounds < (passes ? 40 : 4 * columns), "the plan ends");
            if (!passes)
                next = {next[std::size_t(rounds * 7919) % next.size()]};
            for (int x : next) {
                QVERIFY(x >= 0 && x < columns);
                QVERIFY2(!asked[std::size_t(x)], qPrintable(QStringLiteral("column %1 asked twice").arg(x)));
                asked[std::size_t(x)] = true;
                ++modelled;
                const std::ptrdiff_t at = std::ptrdiff_t(x) * bands;
                std::copy_n(every.begin() + at, bands, known.begin() + at);
            }
        }
        const std::vector<double> filled = stripFilled(layout, known);
        const std::string got = stripColours(filled.data(), columns, r.bands).codes;
        QCOMPARE(int(got.size()), columns);
        int differ = 0;
        for (int x = 0; x < columns; ++x) {
            QVERIFY2(filled[std::size_t(x) * std::size_t(bands)] != StripUnknown, "every column coloured");
            differ += got[std::size_t(x)] != want[std::size_t(x)];
        }
        QVERIFY2(differ == 0, qPrintable(QStringLiteral("%1 columns differ:\n%2\n%3")
                                             .arg(differ)
                                             .arg(QString::fromStdString(got), QString::fromStdString(want))));
        // where it is not modelled itself, a column says which neighbours it took its colour from
        for (int x = 0; x < columns; ++x) {
            const StripNeighbours n = stripNeighbours(layout, known, x);
            if (asked[std::size_t(x)])
                QCOMPARE(n.left, -1);
            else
                QVERIFY(n.left >= 0 && n.left < x && x < n.right && asked[std::size_t(n.left)] &&
                        asked[std::size_t(n.right)] && n.right - n.left <= layout.stride);
        }
        qInfo("%s: %d of %d columns modelled %s (uniform every %d)", qPrintable(name), modelled, columns,
              qPrintable(passes ? QStringLiteral("in %1 passes").arg(rounds) : QStringLiteral("one at a time")),
              layout.stride);
        QVERIFY2(modelled < columns / 2, "the plan models fewer columns than the strip has");
    }
}

// Lengths the model takes no wire of are no verdict: a column between two of them takes theirs, a
// column between one of them and a modelled one is modelled.
void TestAntenna::stripPlanAroundLengthsWithoutAWire()
{
    const StripLayout layout(9, 1, 0.25, 1);  // uniform pass every 4th column
    QCOMPARE(layout.stride, 4);
    std::vector<double> known(9, StripUnknown);
    QCOMPARE(stripNext(layout, known), (std::vector<int>{0, 4, 8}));
    known[0] = known[4] = StripNoWire;
    known[8] = 2.0;
    QCOMPARE(stripNext(layout, known), (std::vector<int>{6}));
    const std::vector<BandLimits> twenty{band("20", "14", "14.35")};
    // the caption the window and the page show: an ellipsis while columns are left to model
    QCOMPARE(stripShown(layout, known, twenty).caption,
             std::string("The model along the chart: 3 of 9 columns modelled…"));
    // Before the uniform pass is done, no verdict and no band left out (40 m, hard at the columns
    // modelled so far, may match further on); lengths without a wire show as such.
    const StripLayout two(9, 2, 0.25, 1);
    const std::vector<BandLimits> fortyTwenty{band("40", "7", "7.2"), band("20", "14", "14.35")};
    std::vector<double> early(18, StripUnknown);
    early[0] = early[1] = StripNoWire;
    early[8] = 999;
    early[9] = 2.0;
    const StripShown first = stripShown(two, early, fortyTwenty);
    QCOMPARE(first.colours.codes, std::string("-        "));
    QVERIFY(first.colours.leftOut.empty());
    QCOMPARE(first.caption, std::string("The model along the chart: 2 of 9 columns modelled; verdicts once the first "
                                        "pass along the whole range is done…"));
    early[16] = 999;
    early[17] = 2.5;  // the uniform pass done: 40 m left out, the columns judged by 20 m
    const StripShown judged = stripShown(two, early, fortyTwenty);
    QCOMPARE(judged.colours.codes.substr(4), std::string("eeeee"));  // 5 to 7 between two that agree
    QVERIFY2(judged.colours.leftOut.find("40 m") != std::string::npos, judged.colours.leftOut.c_str());
    known[6] = 2.9;  // agrees with column 8 (easy both), not with the no-wire column 4
    QCOMPARE(stripNext(layout, known), (std::vector<int>{5}));
    known[5] = StripNoWire;
    QVERIFY(stripNext(layout, known).empty());
    const std::vector<double> filled = stripFilled(layout, known);
    QCOMPARE(filled, (std::vector<double>{StripNoWire, StripNoWire, StripNoWire, StripNoWire, StripNoWire,
                                          StripNoWire, 2.9, 2.9, 2.0}));
    QCOMPARE(stripNeighbours(layout, known, 7).left, 6);
    QCOMPARE(stripNeighbours(layout, known, 2).right, 4);
    QCOMPARE(stripShown(layout, known, twenty).caption,
             std::string("The model along the chart: 5 of 9 columns modelled, 1 coloured as the modelled columns on "
                         "either side agree."));
    // a verdict that differs is modelled, however close the SWRs (2.9 easy, 3.1 tuner)
    known.assign(9, StripUnknown);
    known[0] = 2.9;
    known[4] = 3.1;
    known[8] = 3.1;
    QCOMPARE(stripNext(layout, known), (std::vector<int>{2}));
}

void TestAntenna::machineTextWhateverTheLocale()
{
    // Every QApplication sets the C library's locale from the environment; on a comma-decimal desktop
    // the decks, NEC-2's output, the cache's rows and a Touchstone file must read and write as in C.
    WireModel wire;
    wire.counterpoise = 2.5;
    const std::vector<BandLimits> bands{{"40 m", Extended(7), Extended(7.2)}, {"20 m", Extended(14), Extended(14.35)}};
    const auto answers = [&] {
        std::string all;
        for (const std::optional<NecJob>& job : decksOf(wire, bands, 20.5).jobs)
            all += job ? job->deck : std::string("no deck");
        const NecResult read = readNecOutput(fixture("nec2c-dipole.out").toStdString(), {290, 295, 300});
        NecAnswer a;
        a.impedances = read.impedances;
        NecJob job;
        job.frequencies = {290, 295, 300};
        const std::optional<NecAnswer> back = readAnswerRow(answerRow(a), job);
        all += back ? answerRow(*back) : std::string("row refused");
        const SweepRead sweep = readTouchstone("# MHz S RI R 50\n7.05 0.25 -0.125\n7.1 0.5e-1 3.5E-1\n");
        all += sweep.sweep ? machineText(sweep.sweep->mhz[1], 6) + " " + machineText(sweep.sweep->gamma[1].imag(), 6)
                           : sweep.problem;
        return all;
    };
    const std::string inC = answers();
    QVERIFY(inC.find("20.5") != std::string::npos);
    QVERIFY(inC.find("row refused") == std::string::npos);
    QVERIFY(inC.find("no deck") == std::string::npos);
    QVERIFY(inC.find("z 290 73.78400") != std::string::npos);
    QVERIFY(inC.find("7.1 0.35") != std::string::npos);
    int tried = 0;
    for (const char* locale : {"de_DE.UTF-8", "tr_TR.UTF-8", "fr_FR.UTF-8"}) {
        if (!std::setlocale(LC_ALL, locale))
            continue;
        char probe[16];
        std::snprintf(probe, sizeof probe, "%.1f", 20.5);
        const QString written = QString::fromLatin1(probe);
        const std::string there = answers();
        std::setlocale(LC_ALL, "C");
        QCOMPARE(written, QStringLiteral("20,5"));  // the C library now writes what the program must not
        QCOMPARE(QString::fromStdString(there), QString::fromStdString(inC));
        ++tried;
    }
    QVERIFY2(tried > 0, "no comma-decimal locale here: ./dev test generates de_DE.UTF-8 and tr_TR.UTF-8");
}

void TestAntenna::machineNumbersRead_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("whole");  // the whole text is the number
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("used");  // 0: no number at all
    QTest::newRow("plain") << "20.5" << true << 20.5 << 4;
    QTest::newRow("sign and exponent") << "+1.0000E+00" << true << 1.0 << 11;
    QTest::newRow("NEC-2's negative") << "-2.0808E+03" << true << -2080.8 << 11;
    QTest::newRow("point first") << ".5" << true << 0.5 << 2;
    QTest::newRow("spaces before, text after") << "  7.1500E+00 MHZ" << false << 7.15 << 12;
    QTest::newRow("an exponent without digits is text") << "3e" << false << 3.0 << 1;
    QTest::newRow("a decimal comma is no machine's") << "20,5" << false << 20.0 << 2;
    QTest::newRow("nan") << "nan" << false << 0.0 << 0;
    QTest::newRow("inf") << "inf" << false << 0.0 << 0;
    QTest::newRow("hexadecimal") << "0x10" << false << 0.0 << 1;
    QTest::newRow("beyond double") << "1e400" << false << 0.0 << 0;
    QTest::newRow("empty") << "" << false << 0.0 << 0;
}

void TestAntenna::machineNumbersRead()
{
    QFETCH(QString, text);
    QFETCH(bool, whole);
    QFETCH(double, value);
    QFETCH(int, used);
    const std::string t = text.toStdString();
    std::size_t took = 0;
    const std::optional<double> v = readMachineNumber(t, &took);
    QCOMPARE(v.has_value(), used > 0);
    if (v) {
        QCOMPARE(*v, value);
        QCOMPARE(int(took), used);
    }
    QCOMPARE(machineNumber(t).has_value(), whole);
    // Written and read back, a double is itself.
    for (double x : {0.1, 20.5, -2080.8, 1e-300, 6.02214076e23, 1.0 / 3})
        QCOMPARE(machineNumber(machineText(x)), std::optional<double>(x));
}

void TestAntenna::suggestHeadSaysTheRowsOrder()
{
    // The rows come with fewer bands NEC-2 cannot model first, and a ground rod's after every
    // counterpoise's; the head says so where it happens, so that "best first" is true of the rows.
    SuggestRequest q;
    q.bands = {{"40", Extended(7), Extended(7.2)}};
    SuggestResult r;
    r.ranked = {true};
    Suggestion one;
    one.counterpoise = 4;
    r.suggestions = {one, one};
    const std::string plain = suggestHead(q, r, "your bands", false);
    QVERIFY2(plain.find("; best first by the worst SWR over the bands (40 m) within 0.15 m either way") !=
                     std::string::npos &&
                 plain.back() == 'y',
             plain.c_str());
    r.suggestions[1].notModelled = 1;
    QVERIFY(
        suggestHead(q, r, "your bands", false).find("best first by the bands NEC-2 models, then by the worst SWR") !=
        std::string::npos);
    r.suggestions[1].notModelled = 0;
    r.suggestions[1].counterpoise = 0;
    QVERIFY(suggestHead(q, r, "your bands", false).find(", a ground rod's lengths after every counterpoise's") !=
            std::string::npos);
}

// Through a feed line each row adds what the radio sees, as the textbook has it (|gamma| lowered by
// twice the matched loss), and a row whose easy SWR at the radio is only the line's loss says so;
// a lossless line hides nothing.
void TestAntenna::suggestThroughAFeedLine()
{
    const double resistance = 450 * 5;  // SWR 5 through the 9:1 at every length: a tuner's wire
    const NecRun run = [&](const std::vector<NecJob>& jobs) {
        std::vector<NecAnswer> answers(jobs.size());
        for (std::size_t i = 0; i < jobs.size(); ++i)
            for (double f : jobs[i].frequencies)
                answers[i].impedances.push_back({f, resistance, 0});
        return answers;
    };
    SuggestRequest q;
    q.bands = {band("40m", "7", "7.2")};
    q.fromMetres = 15;
    q.toMetres = 17;
    FeedLine lossy;
    lossy.lengthMetres = 50;
    lossy.lossDbPer100m = 6;  // 3 dB matched at 10 MHz, 3 dB * sqrt(f / 10) at f
    lossy.velocityFactor = 0.66;
    q.feedLine = lossy;
    const SuggestResult r = suggest(q, run);
    QVERIFY2(r.problem.empty(), r.problem.c_str());
    QVERIFY(!r.suggestions.empty());
    const Suggestion& s = r.suggestions.front();
    QVERIFY(s.atRadio);
    // The radio's worst is at the band's foot, where the line hides least: 3 dB sqrt(7 / 10) matched.
    const double matchedDb = 3 * std::sqrt(7.0 / 10);
    const double gammaRadio = (4.0 / 6) * std::pow(10, -2 * matchedDb / 20);
    QCOMPARE(s.atRadio->mhz, 7.0);
    QVERIFY(std::abs(s.atRadio->swr - (1 + gammaRadio) / (1 - gammaRadio)) < 1e-9);
    QVERIFY(s.atRadio->lossDb > matchedDb);  // the standing wave adds to the matched loss
    QVERIFY(lossFlatters(s));
    const std::vector<std::string> columns = suggestColumns(q, false), cells = suggestCells(s, false);
    QCOMPARE(columns.size(), cells.size());
    QCOMPARE(columns[5], std::string("SWR at radio"));
    QCOMPARE(columns[6], std::string("line loss (dB)"));
    QCOMPARE(cells[5], swrText(s.atRadio->swr));
    QCOMPARE(cells[4], swrText(5));  // still ranked by the wire's own SWR
    const std::string head = suggestHead(q, r, "your bands", false);
    QVERIFY2(head.find("the wire's own at the transformer") != std::string::npos &&
                 head.find("through 50 m of line losing 6 dB per 100 m") != std::string::npos,
             head.c_str());
    const std::vector<std::string> notes = suggestNotes(q, r, "m");
    QVERIFY(std::any_of(notes.begin(), notes.end(), [](const std::string& n) {
        return n.find("at the radio only because the line loses") != std::string::npos &&
               n.find("the wire itself shows SWR 5.0 (tuner)") != std::string::npos;
    }));
    // A lossless line leaves the radio the wire's SWR: nothing is flattered.
    FeedLine lossless = lossy;
    lossless.lossDbPer100m = 0;
    q.feedLine = lossless;
    const SuggestResult clean = suggest(q, run);
    QVERIFY(std::abs(clean.suggestions.front().atRadio->swr - 5) < 1e-9);
    QVERIFY(!lossFlatters(clean.suggestions.front()));
    QVERIFY(suggestNotes(q, clean, "m").empty() ||
            suggestNotes(q, clean, "m").front().find("only because") == std::string::npos);
}

// The line as a textbook works it out, apart from the program's formulas: voltage and current at its
// input from those at the load through cosh and sinh of (alpha + j beta) l, the power in against the
// power delivered. The reflection the radio sees and the loss must agree to the last digits, and the
// handbooks' case holds: 1 dB of matched loss into an SWR of 3 loses about 1.5 dB.
void TestAntenna::feedLineAsThePowerFlows()
{
    using C = std::complex<double>;
    const FeedLine lines[] = {{10, 4.6, 0.66, {}}, {30.48, 1.1, 0.85, {}}, {40, 13.1, 0.78, {}}};
    const C loads[] = {{50, 0}, {12.5, -30}, {450, 700}, {3, 1}, {150, 0}};
    for (const FeedLine& line : lines)
        for (double mhz : {1.9, 7.1, 14.2, 28.5, 50.1})
            for (const C zLoad : loads) {
                const C g(line.alpha(mhz), line.beta(mhz));
                const C ch = std::cosh(g * line.lengthMetres), sh = std::sinh(g * line.lengthMetres);
                const C vLoad = 1, iLoad = vLoad / zLoad;
                const C vIn = vLoad * ch + iLoad * 50.0 * sh, iIn = iLoad * ch + vLoad / 50.0 * sh;
                const C zIn = vIn / iIn;
                const C gammaLoad = (zLoad - 50.0) / (zLoad + 50.0), gammaIn = (zIn - 50.0) / (zIn + 50.0);
                QVERIFY(std::abs(gammaAtRadio(gammaLoad, line, mhz) - gammaIn) < 1e-12);
                QVERIFY(std::abs(gammaAtLoad(gammaIn, line, mhz) - gammaLoad) < 1e-12);
                const double powerIn = (vIn * std::conj(iIn)).real(), powerOut = (vLoad * std::conj(iLoad)).real();
                const double lossDb = 10 * std::log10(powerIn / powerOut);
                QVERIFY2(std::abs(lineLossDb(std::abs(gammaLoad), line, mhz) - lossDb) < 1e-9,
                         qPrintable(QStringLiteral("%1 dB against %2 dB")
                                        .arg(lineLossDb(std::abs(gammaLoad), line, mhz))
                                        .arg(lossDb)));
            }
    // matched loss 1 dB at 10 MHz (100 m of a line losing 1 dB per 100 m), SWR 3 (|gamma| 0.5)
    const FeedLine oneDb{100, 1, 0.66, {}};
    QCOMPARE(std::round(oneDb.matchedLossDb(10) * 1e9) / 1e9, 1.0);
    QVERIFY(std::abs(lineLossDb(0.5, oneDb, 10) - 1.504) < 0.001);
    // the loss grows with the square root of the frequency
    QVERIFY(std::abs(oneDb.matchedLossDb(40) - 2.0) < 1e-12);
}

void TestAntenna::namedLinesAreTheirSource()
{
    // Every line known by name is one row of the ARRL Antenna Book's table of transmission lines:
    // its matched loss at 10 MHz (dB per 100 ft) and velocity factor as printed there, and the
    // table's 100 MHz figure, which copper loss's square root of f meets within a fifth, and its
    // 1 MHz figure, printed to 0.1 dB, within that 0.1 dB.
    struct Row {
        const char* typed;
        const char* shown;
        double at1, at10, at100, vf;
    };
    const Row table[] = {
        {"RG58", "RG-58/U", 0.3, 1.1, 3.8, 0.66},   // Belden 8240, solid centre
        {"RG58A", "RG-58A/U", 0.4, 1.5, 5.4, 0.66},  // Belden 8259, stranded centre
        {"RG8X", "RG-8X", 0.3, 0.9, 3.1, 0.82},      // Belden 9258
        {"RG213", "RG-213/U", 0.2, 0.6, 1.9, 0.66},  // Belden 8267
        {"LMR400", "LMR-400", 0.1, 0.4, 1.3, 0.85},  // Times Microwave
    };
    std::vector<std::string> names;
    for (const Row& r : table) {
        names.emplace_back(r.typed);
        const FeedLineRead read = readFeedLine(std::string(r.typed) + ":100ft", false);
        QVERIFY2(read.line, read.problem.c_str());
        const FeedLine& line = *read.line;
        QCOMPARE(line.name, std::string(r.shown));
        QCOMPARE(line.velocityFactor, r.vf);
        QVERIFY2(std::abs(line.matchedLossDb(10) - r.at10) < 1e-9, r.typed);
        QVERIFY2(std::abs(line.matchedLossDb(100) / r.at100 - 1) < 0.2, r.typed);
        QVERIFY2(std::abs(line.matchedLossDb(1) - r.at1) < 0.1, r.typed);
    }
    QCOMPARE(feedLineNames(), names);  // and no line that is not in the table
}

void TestAntenna::suggestedThroughA49SaysItsHalfWave()
{
    // Through a 49:1 the rule wants a half-wave: a row off every one says how far the nearest lies
    // (the rule's half-wave on 40 m, 150 / 7.2 to 150 / 7 MHz: 20.83 to 21.43 m), and that the model
    // rates it so; a row on one says nothing.
    const std::vector<BandLimits> bands{band("40", "7", "7.2"), band("20", "14", "14.35")};
    SuggestRequest q;
    q.bands = bands;
    q.transformer = 49;
    SuggestResult r;
    for (const double l : {19.81, 21.0})
        r.suggestions.push_back(Suggestion{l, l, l, 4, 3, 3, {}, 0, std::nullopt});
    const auto notesOf = [&] {
        std::vector<std::string> said;
        for (const std::string& n : suggestNotes(q, r, "m"))
            if (n.find("half-wave") != std::string::npos)
                said.push_back(n);
        return said;
    };
    std::vector<std::string> said = notesOf();
    QCOMPARE(said.size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(said[0]),
             QStringLiteral("19.81 m lies 1.02 m from the nearest half-wave (40 m band, 1 half-wave, 20.83 to "
                            "21.43 m); the model rates it best through the 49:1 all the same"));
    std::swap(r.suggestions[0], r.suggestions[1]);
    said = notesOf();
    QVERIFY2(said.size() == 1 && said[0].find("ranks it number 2") != std::string::npos, said[0].c_str());
    q.transformer = 9;  // through a 9:1 red is what to avoid: nothing to say
    QVERIFY(notesOf().empty());
}

void TestAntenna::lineReadFromASweep_data()
{
    QTest::addColumn<double>("delay");  // the line's length over its velocity factor, m
    QTest::addColumn<double>("loss");   // its round trip's matched loss at 10 MHz, nepers
    QTest::addColumn<QString>("bands");
    QTest::newRow("none") << 0.0 << 0.0 << "40,20";
    QTest::newRow("a jumper") << 1.5 << 0.01 << "40,20";
    QTest::newRow("10 m of thin coax") << 15.15 << 0.106 << "40,20,15";
    QTest::newRow("30 m of RG-213") << 45.45 << 0.136 << "80,40,20";
    QTest::newRow("100 m, lossy, one band") << 151.5 << 1.2 << "20";
    QTest::newRow("the longest looked for") << 200.0 << 0.3 << "40,10";
}

void TestAntenna::lineReadFromASweep()
{
    // What a wire reflects at a band's points (anything a wire may: magnitude and phase turning
    // with f), carried here through a line by its own turn and loss: read back from the two.
    QFETCH(double, delay);
    QFETCH(double, loss);
    QFETCH(QString, bands);
    const std::map<QString, std::pair<double, double>> edges{
        {"80", {3.5, 3.8}}, {"40", {7.0, 7.2}}, {"20", {14.0, 14.35}}, {"15", {21.0, 21.45}}, {"10", {28.0, 29.7}}};
    LinePoints p;
    for (const QString& b : bands.split(QLatin1Char(','))) {
        const auto [lo, hi] = edges.at(b);
        for (int i = 0; i < 6; ++i) {
            const double mhz = lo + (hi - lo) * i / 5;
            const std::complex<double> wire = std::polar(0.5 + 0.4 * std::sin(mhz), 3.0 * mhz);
            const double turn = 4 * 3.14159265358979323846 * mhz * delay / 299.792458;
            p.mhz.push_back(mhz);
            p.model.push_back(wire);
            p.measured.push_back(wire * std::exp(std::complex<double>(-loss * std::sqrt(mhz / 10), -turn)));
        }
    }
    const LineReading r = readLine(p);
    QVERIFY2(std::abs(r.delayMetres - delay) < 0.02 && std::abs(r.lossNepers - loss) < 0.002,
             qPrintable(QStringLiteral("%1 m, %2 Np").arg(r.delayMetres).arg(r.lossNepers)));
    QVERIFY(r.cost < 1e-6);
    QVERIFY(lineCost(p, delay, loss) < 1e-20);
    QVERIFY(lineCost(p, delay + 1, loss) > 100 * r.cost + 1e-3);  // a metre off shows
    // a line given 3 % long is found within the 5 % it is held to, its loss read
    if (delay > 0) {
        const LineReading near = lineNear(p, delay * 1.03, 0.05);
        QVERIFY2(std::abs(near.delayMetres - delay) < 0.02 && std::abs(near.lossNepers - loss) < 0.002,
                 qPrintable(QStringLiteral("%1 m, %2 Np").arg(near.delayMetres).arg(near.lossNepers)));
    }
    // the figures as a ham reads them: metres of coax at a velocity factor, dB one way
    QCOMPARE(r.lengthAt(0.66), r.delayMetres * 0.66);
    QVERIFY(std::abs(r.lossDbAt10MHz() - r.lossNepers / 2 * 20 / std::log(10.0)) < 1e-12);
}

void TestAntenna::feedLineAsTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("feet");
    QTest::addColumn<double>("metres");  // NaN: refused
    QTest::addColumn<double>("loss");
    QTest::addColumn<double>("vf");
    QTest::addColumn<QString>("problem");
    const double no = std::nan("");
    QTest::newRow("metres") << "10m,4.6dB,0.66" << false << 10.0 << 4.6 << 0.66 << "";
    QTest::newRow("feet given") << "33ft,4.6,0.66" << false << 33 * 0.3048 << 4.6 << 0.66 << "";
    QTest::newRow("bare in feet") << "10,1.1 dB,0.85" << true << 3.048 << 1.1 << 0.85 << "";
    QTest::newRow("decimal comma") << "12,5 m,4.6,0.66" << false << no << 0.0 << 0.0 << "10m;4,6dB;0,66";
    QTest::newRow("decimal commas, semicolons") << "12,5 m; 4,6 dB; 0,66" << false << 12.5 << 4.6 << 0.66 << "";
    QTest::newRow("points, semicolons, in feet") << "40;1.1dB;0.82" << true << 40 * 0.3048 << 1.1 << 0.82 << "";
    QTest::newRow("semicolons, two figures") << "12,5;4,6" << false << no << 0.0 << 0.0 << "is not a feed line";
    QTest::newRow("semicolons, a loss of two commas")
        << "10;4,6,1;0,66" << false << no << 0.0 << 0.0 << "the line's loss";
    QTest::newRow("named") << "RG58:12m" << false << 12.0 << 1.1 / 0.3048 << 0.66 << "";
    QTest::newRow("named, stranded") << "RG-58A/U:12m" << false << 12.0 << 1.5 / 0.3048 << 0.66 << "";
    QTest::newRow("named, bare in feet") << "rg-8x:40" << true << 40 * 0.3048 << 0.9 / 0.3048 << 0.82 << "";
    QTest::newRow("named, decimal comma") << "LMR-400:12,5 m" << false << 12.5 << 0.4 / 0.3048 << 0.85 << "";
    QTest::newRow("named without length") << "RG213" << false << no << 0.0 << 0.0 << "RG213:12m";
    QTest::newRow("unknown name") << "ladder450:10m" << false << no << 0.0 << 0.0 << "not a line this program knows";
    QTest::newRow("named, no length") << "RG58:" << false << no << 0.0 << 0.0 << "the line's length";
    QTest::newRow("two figures") << "10m,4.6dB" << false << no << 0.0 << 0.0 << "is not a feed line";
    QTest::newRow("no length") << "0,4.6,0.66" << false << no << 0.0 << 0.0 << "the line's length";
    QTest::newRow("loss") << "10m,lots,0.66" << false << no << 0.0 << 0.0 << "the line's loss";
    QTest::newRow("velocity factor") << "10m,4.6,1.5" << false << no << 0.0 << 0.0 << "velocity factor";
}

void TestAntenna::feedLineAsTyped()
{
    QFETCH(QString, typed);
    QFETCH(bool, feet);
    QFETCH(double, metres);
    QFETCH(double, loss);
    QFETCH(double, vf);
    QFETCH(QString, problem);
    const FeedLineRead read = readFeedLine(typed.toStdString(), feet);
    if (std::isnan(metres)) {
        QVERIFY(!read.line);
        QVERIFY2(QString::fromStdString(read.problem).contains(problem), read.problem.c_str());
        return;
    }
    QVERIFY2(read.line, read.problem.c_str());
    QVERIFY(std::abs(read.line->lengthMetres - metres) < 1e-12);
    QVERIFY(std::abs(read.line->lossDbPer100m - loss) < 1e-12);
    QCOMPARE(read.line->velocityFactor, vf);
}

// The picture's curve at the radio: a lossless line never changes the SWR, whatever its length; a
// lossy one lowers it as the return loss grows by twice the line's matched loss (the textbook rule).
void TestAntenna::pictureThroughTheLine()
{
    const double vf = 0.66, length = 12.3;
    BandResult r;
    r.samples = {{14.0, 300, 400}, {14.1, 30, 400}, {14.35, 20, -60}};
    const std::vector<BandLimits> bands{band("20m", "14", "14.35")};
    const auto picture = [&](double lossDb) {
        const FeedLine line{length, lossDb, vf, {}};
        return swrPictureOf(WireModel(), 20, bands, {r}, 9, false, "a plan", nullptr, &line).bands.front();
    };
    const SwrBand lossless = picture(0), lossy = picture(4.6);
    QCOMPARE(lossless.atRadio.size(), r.samples.size());
    for (std::size_t i = 0; i < r.samples.size(); ++i) {
        const double mhz = r.samples[i].frequencyMHz, atTransformer = lossless.points[i].second;
        QCOMPARE(lossless.atRadio[i].first, mhz);
        QVERIFY(std::abs(lossless.atRadio[i].second - atTransformer) < 1e-9);
        const double gammaLoad = (atTransformer - 1) / (atTransformer + 1);
        const double matchedDb = 4.6 * length / 100 * std::sqrt(mhz / 10);
        const double gammaRadio = gammaLoad * std::pow(10, -2 * matchedDb / 20);
        QVERIFY(std::abs(lossy.atRadio[i].second - (1 + gammaRadio) / (1 - gammaRadio)) < 1e-9);
    }
    QVERIFY(swrPictureOf(WireModel(), 20, bands, {r}, 9, false, "a plan").bands.front().atRadio.empty());
}

// Suggest's account over a run's rounds as a run tells them (the page's counter once restarted at
// each: 40 of 40, then 1 of 24): one count of lengths that never starts over, the fine search "of
// about" its foreseen lengths, and the words of each stage.
void TestAntenna::suggestProgressOnlyForward()
{
    SuggestRequest q;
    q.fromMetres = 15;
    q.toMetres = 25;
    SuggestTally t;
    SuggestProgress p = suggestProgress(q, false, t, 0);
    QCOMPARE(p.text, std::string("NEC-2 is trying lengths from 15 to 25 m, coarse then fine…"));
    t.stageBegins("coarse", 21);
    t.runsDone(20, 42);  // a deck per band, two bands
    p = suggestProgress(q, false, t, 2);
    QCOMPARE(p.text, std::string("NEC-2 is modelling the coarse search from 15 to 25 m: 10 of 21 lengths, then "
                                 "the fine search around the best…"));  // under 3 s: no pace yet
    p = suggestProgress(q, false, t, 10);
    QCOMPARE(p.text, std::string("NEC-2 is modelling the coarse search from 15 to 25 m: 10 of 21 lengths, then "
                                 "the fine search around the best… (about 10 s left for the coarse search)"));
    QCOMPARE(p.total, std::size_t(42));  // the fine search counted as long as the coarse one until foreseen
    t.runsDone(10, 42);                  // a count that goes back is not heard
    QCOMPARE(t.coarseDone, std::size_t(10));
    t.planned(40);
    t.stageBegins("fine", 24);  // the coarse search's last runs came with its end
    QCOMPARE(t.coarseDone, std::size_t(21));
    t.runsDone(48, 48);
    t.stageBegins("fine", 12);
    t.runsDone(12, 24);
    p = suggestProgress(q, false, t, 45);
    QCOMPARE(t.fineDone, std::size_t(30));
    QCOMPARE(p.done, std::size_t(51));
    QCOMPARE(p.total, std::size_t(21 + 36));  // the rounds asked for more than three quarters of the plan
    QCOMPARE(p.text, std::string("NEC-2 is modelling the fine search from 15 to 25 m: 30 of about 36 lengths… (about "
                                 "5 s left)"));
    QCOMPARE(p.counts, std::string("30 of about 36 lengths; 51 of about 57 in all, about 5 s left"));  // a bar's
    QVERIFY(p.share > 0.85 && p.share < 1);
    QCOMPARE(timeLeftText(60), std::string("about 60 s left"));
    QCOMPARE(timeLeftText(2), std::string("about 5 s left"));
    QCOMPARE(timeLeftText(300), std::string("about 5 min left"));
}

// A deck is machine text, the answer cache's key: the same bytes whatever language the words are in,
// for every kind of ground, a ground rod's approximation among them.
void TestAntenna::decksAreMachineTextInEveryLanguage()
{
    std::vector<DeckRequest> asked;
    for (const char* ground : {"average", "free", "perfect", "sea"}) {
        DeckRequest r;
        r.model.length = 20.5;
        r.model.ground = *groundNamed(ground);
        r.frequencies = {7.0, 7.1, 7.2};
        r.efficiencyAt = 7.1;
        asked.push_back(r);
        r.model.counterpoise = 0;  // a ground rod
        r.model.feed = WireModel::AtGround;
        asked.push_back(r);
    }
    std::vector<std::string> english;
    for (const DeckRequest& r : asked) {
        const DeckResult d = writeDeck(r);
        if (!d.deck)  // a ground rod in free space: refused, in any language
            QVERIFY(!d.problem.empty());
        english.push_back(d.deck ? d.deck->text : d.problem);
    }
    for (const std::string& code : languages()) {
        const InLanguage in(code);
        for (std::size_t i = 0; i < asked.size(); ++i)
            if (const DeckResult d = writeDeck(asked[i]); d.deck)
                QCOMPARE(d.deck->text, english[i]);
    }
}

QTEST_APPLESS_MAIN(TestAntenna)
#include "tst_antenna.moc"
