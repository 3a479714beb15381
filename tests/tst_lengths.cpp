// The band table and the sweep: which strokes exist and where, to the last rounding.
#include "lengths.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Records the strokes of a sweep, checking that each is a move at y 0 then a line to y 1 at the
// same x.
struct StrokeRecorder {
    std::vector<double> strokes;
    bool wellFormed = true;
    bool expectDraw = false;
    double pendingX = 0;

    void MoveTo(double x, double y)
    {
        wellFormed = wellFormed && !expectDraw && y == 0.0;
        pendingX = x;
        expectDraw = true;
    }
    void DrawTo(double x, double y)
    {
        wellFormed = wellFormed && expectDraw && y == 1.0 && x == pendingX;
        expectDraw = false;
        strokes.push_back(x);
    }
};

// Splits the strokes of one band into its multiples: a new multiple starts where the length jumps
// up instead of stepping down.
std::vector<std::vector<double>> multiplesOf(const std::vector<double>& strokes)
{
    std::vector<std::vector<double>> runs;
    for (std::size_t i = 0; i < strokes.size(); ++i) {
        if (i == 0 || strokes[i] > strokes[i - 1])
            runs.emplace_back();
        runs.back().push_back(strokes[i]);
    }
    return runs;
}

const BandRow& band(const char* checkBox)
{
    for (const BandRow& row : BandTable)
        if (qstrcmp(row.checkBox, checkBox) == 0)
            return row;
    qFatal("no band %s", checkBox);
}

StrokeRecorder sweep(const BandRow& row)
{
    StrokeRecorder r;
    BeregnLengder(row.startf, row.stopf, r);
    return r;
}

}  // namespace

class TestLengths : public QObject {
    Q_OBJECT

private slots:
    void bandTable();
    void firstMultiple_data();
    void firstMultiple();
    void roundingDecidesTheLastStroke();
    void fifteenMultiplesAndNoMore_data();
    void fifteenMultiplesAndNoMore();
    void everyStrokeLiesInsideItsInterval();
    void strokeTotals();
};

void TestLengths::bandTable()
{
    const char* const names[] = {"cb160", "cb80", "cb60", "cb40", "cb30", "cb20",
                                 "cb17", "cb15", "cb12", "cb10", "cb6"};
    QCOMPARE(BandTable.size(), std::size(names));
    for (std::size_t i = 0; i < BandTable.size(); ++i) {
        const BandRow& row = BandTable[i];
        QCOMPARE(row.checkBox, names[i]);
        QVERIFY(row.startf < row.stopf);
        // The caption states the band in kHz: it must agree with the limits in MHz.
        const QString expected = QStringLiteral("%1m: %2-%3kHz")
                                     .arg(QString::fromLatin1(row.checkBox + 2))
                                     .arg(qRound64(toDouble(row.startf) * 1000))
                                     .arg(qRound64(toDouble(row.stopf) * 1000));
        QCOMPARE(QString::fromLatin1(row.caption), expected);
        // The limits are the extended values nearest the decimal text, not doubles widened: the
        // compiler's rounding of the literal (on the FPU) and the program's reading of the text agree.
        QVERIFY(*parseDecimal(row.startText) == row.startf);
        QVERIFY(*parseDecimal(row.stopText) == row.stopf);
    }
    std::vector<std::string> ticked;
    for (const BandRow& row : BandTable)
        if (row.tickedAtStart)
            ticked.emplace_back(row.checkBox);
    QCOMPARE(ticked, (std::vector<std::string>{"cb80", "cb40", "cb20", "cb15", "cb10"}));
}

void TestLengths::firstMultiple_data()
{
    QTest::addColumn<QString>("checkBox");
    QTest::addColumn<int>("strokes");
    QTest::addColumn<double>("first");
    QTest::addColumn<double>("last");
    QTest::newRow("160 m") << "cb160" << 788 << 82.873 << 75.003;
    QTest::newRow("80 m") << "cb80" << 339 << 42.857 << 39.477;
    QTest::newRow("60 m") << "cb60" << 80 << 28.517 << 27.727;
    QTest::newRow("40 m") << "cb40" << 60 << 21.429 << 20.839;
    QTest::newRow("30 m") << "cb30" << 8 << 14.851 << 14.781;
    QTest::newRow("20 m") << "cb20" << 27 << 10.714 << 10.454;
    QTest::newRow("17 m") << "cb17" << 5 << 8.302 << 8.262;
    QTest::newRow("15 m") << "cb15" << 15 << 7.143 << 7.003;
    QTest::newRow("12 m") << "cb12" << 3 << 6.027 << 6.007;
    QTest::newRow("10 m") << "cb10" << 31 << 5.357 << 5.057;
    QTest::newRow("6 m") << "cb6" << 12 << 3.000 << 2.890;
}

void TestLengths::firstMultiple()
{
    QFETCH(QString, checkBox);
    QFETCH(int, strokes);
    QFETCH(double, first);
    QFETCH(double, last);

    const StrokeRecorder r = sweep(band(checkBox.toLatin1().constData()));
    QVERIFY(r.wellFormed);
    const std::vector<double> k1 = multiplesOf(r.strokes).front();
    QCOMPARE(int(k1.size()), strokes);
    QCOMPARE(std::round(k1.front() * 1000) / 1000, first);
    QCOMPARE(std::round(k1.back() * 1000) / 1000, last);
    // Consecutive strokes are one length step apart.
    for (std::size_t i = 1; i < k1.size(); ++i)
        QVERIFY(std::abs(k1[i - 1] - k1[i] - 0.01) < 1e-9);
}

void TestLengths::roundingDecidesTheLastStroke()
{
    // 6 m, 13th multiple: 39 m down to 37.5 m. The extended 0.01 lies just below 0.01, so after 150
    // subtractions the length is still a hair above 37.5 and a 151st stroke is drawn, at 37.5 m once
    // rounded to double. Exact decimals, doubles, or lengde0 - i*0.01 all stop at 150.
    const auto runs = multiplesOf(sweep(band("cb6")).strokes);
    QCOMPARE(runs.size(), std::size_t(15));
    const std::vector<double>& k13 = runs[12];
    QCOMPARE(k13.front(), 39.0);
    QCOMPARE(int(k13.size()), 151);
    QCOMPARE(k13.back(), 37.5);

    // 160 m, first multiple: the short end is exactly 75 m and no stroke is drawn on it.
    const auto runs160 = multiplesOf(sweep(band("cb160")).strokes);
    const std::vector<double>& k1 = runs160.front();
    QVERIFY(k1.back() > 75.0);
    QVERIFY(k1.back() < 75.01);
}

void TestLengths::fifteenMultiplesAndNoMore_data()
{
    QTest::addColumn<QString>("checkBox");
    QTest::addColumn<double>("longest");
    QTest::newRow("6 m ends at 45 m") << "cb6" << 45.0;
    QTest::newRow("10 m ends at 80.36 m") << "cb10" << 2250.0 / 28;
    QTest::newRow("12 m ends at 90.40 m") << "cb12" << toDouble(Extended(Extended(2250) / decimalConstant("24.89")));
}

void TestLengths::fifteenMultiplesAndNoMore()
{
    QFETCH(QString, checkBox);
    QFETCH(double, longest);
    const StrokeRecorder r = sweep(band(checkBox.toLatin1().constData()));
    const auto runs = multiplesOf(r.strokes);
    QCOMPARE(runs.size(), std::size_t(15));
    QCOMPARE(*std::max_element(r.strokes.begin(), r.strokes.end()), longest);
    QCOMPARE(runs.back().front(), longest);
}

void TestLengths::everyStrokeLiesInsideItsInterval()
{
    for (const BandRow& row : BandTable) {
        const auto runs = multiplesOf(sweep(row).strokes);
        QCOMPARE(runs.size(), std::size_t(15));
        for (std::size_t k = 1; k <= runs.size(); ++k) {
            const Extended c = HalfWaveConstant * int(k);
            const double longEnd = toDouble(Extended(c / row.startf));
            const double shortEnd = toDouble(Extended(c / row.stopf));
            const std::vector<double>& run = runs[k - 1];
            QCOMPARE(run.front(), longEnd);
            QVERIFY2(run.back() >= shortEnd && run.back() - 0.01 < shortEnd,
                     qPrintable(QStringLiteral("%1, multiple %2").arg(row.caption).arg(k)));
        }
    }
}

void TestLengths::strokeTotals()
{
    std::size_t initial = 0, all = 0;
    for (const BandRow& row : BandTable) {
        const std::size_t n = sweep(row).strokes.size();
        all += n;
        if (row.tickedAtStart)
            initial += n;
    }
    QCOMPARE(initial, std::size_t(56389));
    QCOMPARE(all, std::size_t(163498));
}

QTEST_APPLESS_MAIN(TestLengths)
#include "tst_lengths.moc"
