// The band plans and the shared explanation of a length: what the window's tooltip, its "Copy free
// lengths" and the command line all say.
#include "bandplans.h"
#include "reports.h"
#include "typed.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

#include <clocale>
#include <cmath>
#include <optional>

namespace {

// The plans as the IARU publishes them, in MHz: what the kHz text must be read as.
struct PlanRow {
    const char* name;
    const char* low;
    const char* high;
};
using PlanRows = std::vector<PlanRow>;

const PlanRows Region1{{"160", "1.81", "2"},      {"80", "3.5", "3.8"},      {"60", "5.3515", "5.3665"},
                       {"40", "7", "7.2"},        {"30", "10.1", "10.15"},   {"20", "14", "14.35"},
                       {"17", "18.068", "18.168"}, {"15", "21", "21.45"},    {"12", "24.89", "24.99"},
                       {"10", "28", "29.7"},      {"6", "50", "52"}};

PlanRows withEdges(PlanRows rows, const char* band, const char* low, const char* high)
{
    for (PlanRow& r : rows)
        if (qstrcmp(r.name, band) == 0) {
            r.low = low;
            r.high = high;
        }
    return rows;
}

std::vector<BandLimits> bandsOf(BandPlan plan, std::initializer_list<const char*> names)
{
    std::vector<BandLimits> bands;
    for (const PlanBand& row : bandPlan(plan))
        for (const char* name : names)
            if (row.name == name)
                bands.push_back({row.name, row.startf, row.stopf});
    return bands;
}

struct Ends {
    double first = 0, last = 0;
    bool any = false;
    void MoveTo(double, double) {}
    void DrawTo(double x, double)
    {
        if (!any)
            first = x;
        last = x;
        any = true;
    }
};

}  // namespace

Q_DECLARE_METATYPE(BandPlan)

class TestExplain : public QObject {
    Q_OBJECT

private slots:
    void tableIsTheWindowsTable();
    void regionPlans_data();
    void regionPlans();
    void planFromLanguages_data();
    void planFromLanguages();
    void kilohertzText_data();
    void kilohertzText();
    void everyBandInEveryPlan_data();
    void everyBandInEveryPlan();
    void texts_data();
    void texts();
    void severalCausesOneLineEach();
    void explainReportInTheUnitAsked_data();
    void explainReportInTheUnitAsked();
    void touchingStretchesLeaveNoGap();
    void gapsReportSaysWhatWasCounted();
    void gapsTableAsTheCommandLinePrintsIt();
    void fixedTextIsExactAndLocaleFree();
    void higherHalfWavesAreNotFree_data();
    void higherHalfWavesAreNotFree();
    void everyMultipleAgreesWithTheFormula();
    void gapsNoteTheHigherHalfWaves();
    void frequencyAgreesWithTheLengthShown();
    void typedLengths_data();
    void typedLengths();
};

void TestExplain::tableIsTheWindowsTable()
{
    const std::vector<PlanBand>& table = bandPlan(BandPlan::Table);
    QCOMPARE(table.size(), BandTable.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        QCOMPARE(QString::fromStdString(table[i].caption()), QString::fromLatin1(BandTable[i].caption));
        QVERIFY(table[i].startf == BandTable[i].startf && table[i].stopf == BandTable[i].stopf);
        QCOMPARE(table[i].tickedAtStart, BandTable[i].tickedAtStart);
    }
}

void TestExplain::regionPlans_data()
{
    QTest::addColumn<BandPlan>("plan");
    QTest::addColumn<PlanRows>("rows");
    // Region 1 ends 6 m at 52 MHz since WRC-19; 7.2-7.3 MHz is broadcasting outside Region 2.
    const PlanRows region2 =
        withEdges(withEdges(withEdges(withEdges(Region1, "160", "1.8", "2"), "80", "3.5", "4"), "40", "7", "7.3"), "6",
                  "50", "54");
    const PlanRows region3 = withEdges(withEdges(region2, "80", "3.5", "3.9"), "40", "7", "7.2");
    QTest::newRow("region 1") << BandPlan::Region1 << Region1;
    QTest::newRow("region 2") << BandPlan::Region2 << region2;
    QTest::newRow("region 3") << BandPlan::Region3 << region3;
}

void TestExplain::regionPlans()
{
    QFETCH(BandPlan, plan);
    QFETCH(PlanRows, rows);
    const std::vector<PlanBand>& bands = bandPlan(plan);
    QCOMPARE(bands.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        QCOMPARE(QString::fromStdString(bands[i].name), QString::fromLatin1(rows[i].name));
        // the edges are the extended values nearest the decimal edges, as the table's are
        QVERIFY2(bands[i].startf == decimalConstant(rows[i].low), rows[i].name);
        QVERIFY2(bands[i].stopf == decimalConstant(rows[i].high), rows[i].name);
        QCOMPARE(bands[i].tickedAtStart, BandTable[i].tickedAtStart);
    }
    QVERIFY(regionPlan("2") == BandPlan::Region2);
    QVERIFY(!regionPlan("4") && !regionPlan("") && !regionPlan("02"));
}

void TestExplain::planFromLanguages_data()
{
    QTest::addColumn<QStringList>("languages");
    QTest::addColumn<BandPlan>("plan");
    QTest::addColumn<bool>("feet");
    QTest::addColumn<QString>("words");
    const BandPlan r2 = BandPlan::Region2, r3 = BandPlan::Region3, table = BandPlan::Table;
    QTest::newRow("en-US")
        << QStringList{"en-US", "en"} << r2 << true
        << "IARU Region 2 and feet, from your browser's language (en-US); change them beside the bands";
    QTest::newRow("en-CA") << QStringList{"en-CA"} << r2 << false << "";
    QTest::newRow("pt-BR") << QStringList{"pt-BR", "pt"} << r2 << false << "";
    QTest::newRow("Latin American Spanish") << QStringList{"es-419"} << r2 << false << "";
    QTest::newRow("ja-JP") << QStringList{"ja-JP"} << r3 << false << "";
    QTest::newRow("Japanese alone") << QStringList{"ja"} << r3 << false << "";
    QTest::newRow("Chinese, script and country") << QStringList{"zh-Hant-TW"} << r3 << false << "";
    QTest::newRow("en-AU") << QStringList{"en-AU"} << r3 << false << "";
    QTest::newRow("en-IN") << QStringList{"en_IN"} << r3 << false << "";
    QTest::newRow("de-DE") << QStringList{"de-DE", "en-US"} << table << false
                           << "the window's table (IARU Region 1), from your browser's language (de-DE); change it "
                              "beside the bands";
    QTest::newRow("pt-PT") << QStringList{"pt-PT"} << table << false << "";
    QTest::newRow("English alone") << QStringList{"en"} << table << false << "";
    QTest::newRow("the first real tag counts") << QStringList{"*", "es-MX"} << r2 << false << "";
    QTest::newRow("none") << QStringList{} << table << false
                          << "the window's table (IARU Region 1), from your browser's language; change it beside the "
                             "bands";
}

void TestExplain::planFromLanguages()
{
    QFETCH(QStringList, languages);
    QFETCH(BandPlan, plan);
    QFETCH(bool, feet);
    QFETCH(QString, words);
    std::vector<std::string> tags;
    for (const QString& t : languages)
        tags.push_back(t.toStdString());
    const PlanGuess g = planOfLanguages(tags);
    QVERIFY(g.plan == plan);
    QCOMPARE(g.feet, feet);
    if (!words.isEmpty())
        QCOMPARE(QString::fromStdString(planGuessText(g)), words);
}

void TestExplain::kilohertzText_data()
{
    QTest::addColumn<QString>("mhz");
    QTest::addColumn<QString>("khz");
    QTest::newRow("1.81") << "1.81" << "1810";
    QTest::newRow("2.0") << "2.0" << "2000";
    QTest::newRow("18.068") << "18.068" << "18068";
    QTest::newRow("5.3515") << "5.3515" << "5351.5";
    QTest::newRow("0.1375") << "0.1375" << "137.5";
    QTest::newRow("50") << "50" << "50000";
}

void TestExplain::kilohertzText()
{
    QFETCH(QString, mhz);
    QFETCH(QString, khz);
    QCOMPARE(QString::fromStdString(megahertzToKilohertzText(mhz.toStdString())), khz);
}

void TestExplain::everyBandInEveryPlan_data()
{
    QTest::addColumn<BandPlan>("plan");
    QTest::newRow("table") << BandPlan::Table;
    QTest::newRow("region 1") << BandPlan::Region1;
    QTest::newRow("region 2") << BandPlan::Region2;
    QTest::newRow("region 3") << BandPlan::Region3;
}

void TestExplain::everyBandInEveryPlan()
{
    // Each band alone, first and fifteenth multiple. Its red stretch runs exactly from 150 k / f_high
    // to 150 k / f_low; the chart's strokes lie inside it, the first on its long end, the last less
    // than a step above its short end. The stretch's ends and middle are red with the frequency that
    // makes them k half-waves; a hair below the short end of the first multiple is free, in a gap
    // that ends exactly there.
    QFETCH(BandPlan, plan);
    for (const PlanBand& row : bandPlan(plan)) {
        const std::vector<BandLimits> bands{{row.name, row.startf, row.stopf}};
        const std::vector<RedInterval> red = redIntervals(bands, 1, 15);
        for (int k : {1, 15}) {
            const RedInterval& stretch = red[std::size_t(k - 1)];
            const QByteArray where = QByteArray::fromStdString(row.name) + " m, multiple " + QByteArray::number(k);
            QCOMPARE(stretch.multiple, k);
            QCOMPARE(stretch.lo, toDouble(Extended(Extended(150 * k) / row.stopf)));
            QCOMPARE(stretch.hi, toDouble(Extended(Extended(150 * k) / row.startf)));
            Ends ends;
            SweepMultiple(Extended(HalfWaveConstant * k), row.startf, row.stopf, ends);
            QCOMPARE(ends.first, stretch.hi);
            // (a step of 0.01, give or take the roundings of up to thousands of steps)
            QVERIFY2(ends.last >= stretch.lo && ends.last < stretch.lo + 0.01 + 1e-6, where);

            // the cause of multiple k (a wide band's higher multiples may overlap, adding more)
            const auto causeOf = [k](const Explanation& e) -> std::optional<Cause> {
                for (const Cause& c : e.causes)
                    if (c.stretch.multiple == k)
                        return c;
                return std::nullopt;
            };
            for (double length : {stretch.lo, (stretch.lo + stretch.hi) / 2, stretch.hi}) {
                const std::optional<Cause> c = causeOf(explainLength(length, bands, 1, 15));
                QVERIFY2(c, where);
                // exactly k half-waves at that frequency: f = 150 k / length, inside the band
                QVERIFY2(std::abs(c->frequencyMHz * length - 150.0 * k) < 1e-9 * k, where);
                QVERIFY(c->frequencyMHz >= toDouble(row.startf) - 1e-12);
                QVERIFY(c->frequencyMHz <= toDouble(row.stopf) + 1e-12);
            }
            if (k > 1)
                continue;  // higher multiples of a wide band overlap the one below
            const double below = std::nextafter(stretch.lo, 0.0);
            const Explanation free = explainLength(below, bands, 1, 15);
            QVERIFY2(free.free(), where);
            QCOMPARE(free.gap.hi, stretch.lo);
            QVERIFY(free.above && free.above->multiple == k);
            QCOMPARE(free.gap.lo, 0.0);
        }
    }
}

void TestExplain::texts_data()
{
    QTest::addColumn<BandPlan>("plan");
    QTest::addColumn<double>("length");
    QTest::addColumn<QString>("text");
    QTest::newRow("red") << BandPlan::Table << 39.90 << "39.90 m: avoid (80 m band, 1 half-wave at 3.759 MHz)";
    // up to 150 / 3.8 = 39.4737 m, where the 80 m band's first multiple begins
    QTest::newRow("free") << BandPlan::Table << 38.50 << "38.50 m: free (gap 37.50 to 39.47 m, 1.97 m wide)";
    // 80 m reaches 4 MHz in region 2, so its first multiple reaches down to 37.5 m there.
    QTest::newRow("region 2 red") << BandPlan::Region2 << 38.50
                                  << "38.50 m: avoid (80 m band, 1 half-wave at 3.896 MHz)";
    QTest::newRow("two half-waves") << BandPlan::Table << 81.0
                                    << "81.00 m: avoid (80 m band, 2 half-waves at 3.704 MHz)";
    QTest::newRow("from zero") << BandPlan::Table << 2.0 << "2.00 m: free (gap 0.00 to 5.05 m, 5.05 m wide)";
}

void TestExplain::texts()
{
    QFETCH(BandPlan, plan);
    QFETCH(double, length);
    QFETCH(QString, text);
    const std::vector<BandLimits> bands = bandsOf(plan, {"80", "40", "20", "15", "10"});
    QCOMPARE(QString::fromStdString(explanationText(explainLength(length, bands, 1, 15), bands)), text);
}

void TestExplain::severalCausesOneLineEach()
{
    // 80 m: 160 m once (at 1.875 MHz) and 80 m twice (at 3.75 MHz), in the bands' order.
    const std::vector<BandLimits> bands = bandsOf(BandPlan::Table, {"160", "80"});
    const Explanation e = explainLength(80.0, bands, 1, 15);
    QCOMPARE(QString::fromStdString(explanationText(e, bands)),
             QStringLiteral("80.00 m: avoid (160 m band, 1 half-wave at 1.875 MHz)\n"
                            "80.00 m: avoid (80 m band, 2 half-waves at 3.750 MHz)"));
    // Beyond every counted stretch: free only up to the next half-wave past them, said plainly.
    const std::vector<BandLimits> six = bandsOf(BandPlan::Table, {"6"});
    QCOMPARE(QString::fromStdString(explanationText(explainLength(45.5, six, 1, 15), six)),
             QStringLiteral("45.50 m: free (gap 45.00 to 46.15 m, 1.15 m wide, up to 16 half-waves on 6 m)"));
    const std::vector<BandLimits> low = {{"0.0001-0.0002", decimalConstant("0.0001"), decimalConstant("0.0002")}};
    QCOMPARE(QString::fromStdString(explanationText(explainLength(50, low, 1, 15), low)),
             QStringLiteral("50.00 m: free (gap 0.00 to 750000.00 m, 750000.00 m wide)"));
    // Through a 49:1 the half-waves are the design: the same facts, no length to avoid, none free.
    QCOMPARE(QString::fromStdString(explanationText(e, bands, "m", true)),
             QStringLiteral("80.00 m: on a half-wave (160 m band, 1 half-wave at 1.875 MHz)\n"
                            "80.00 m: on a half-wave (80 m band, 2 half-waves at 3.750 MHz)"));
    QCOMPARE(
        QString::fromStdString(explanationText(explainLength(45.5, six, 1, 15), six, "m", true)),
        QStringLiteral("45.50 m: off every half-wave, where a 49:1 wants one (gap 45.00 to 46.15 m, 1.15 m wide, up to "
                       "16 half-waves on 6 m)"));
}

void TestExplain::explainReportInTheUnitAsked_data()
{
    // The edges are textbook figures: 10 m's seventh half-wave ends at 7 x 150 / 28 = 37.5 m,
    // 80 m's first begins at 150 / 3.8 = 39.474 m; in feet 123.031 and 129.507.
    QTest::addColumn<double>("asked");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("text");
    QTest::newRow("a gap, metres")
        << 38.5 << "m"
        << "38.500 m is free (half-waves 1 to 15 counted): it lies in the gap from 37.500 to 39.474 m\n"
           "  nearest red below: 37.500 m, band 10 m, multiple 7\n"
           "  nearest red above: 39.474 m, band 80 m, multiple 1\n";
    QTest::newRow("the same gap, feet")
        << 126.3 << "ft"
        << "126.300 ft is free (half-waves 1 to 15 counted): it lies in the gap from 123.031 to 129.507 ft\n"
           "  nearest red below: 123.031 ft, band 10 m, multiple 7\n"
           "  nearest red above: 129.507 ft, band 80 m, multiple 1\n";
    QTest::newRow("red") << 39.9 << "m"
                         << "39.900 m is to be avoided (half-waves 1 to 15 counted): it lies in\n"
                            "table: 80 m 1\n";
    QTest::newRow("only more half-waves") << 88.0 << "m"
                                          << "88.000 m is clear of half-waves 1 to 15, but not free: more "
                                             "half-waves land on it\n"
                                             "table: 10 m 17\n"
                                             "Count them too: --multiples all\n";
}

void TestExplain::explainReportInTheUnitAsked()
{
    QFETCH(double, asked);
    QFETCH(QString, unit);
    QFETCH(QString, text);
    const std::vector<BandLimits> bands = bandsOf(BandPlan::Table, {"80", "40", "20", "15", "10"});
    const double metres = unit == QLatin1String("ft") ? asked * 0.3048 : asked;
    const ExplainReport r = explainReport(explainLength(metres, bands, 1, 15), asked, bands,
                                          "half-waves 1 to 15 counted", unit.toStdString());
    std::string said = r.lead + "\n";
    for (const RedInterval& s : r.table)
        said += "table: " + bandLabel(bands[s.band]) + " " + std::to_string(s.multiple) + "\n";
    for (const std::string& line : r.lines)
        said += line + "\n";
    QCOMPARE(QString::fromStdString(said), text);
}

void TestExplain::touchingStretchesLeaveNoGap()
{
    // 20 m seven times ends at 1050 / 14 = 75 m exactly, where 160 m once begins (150 / 2): one red
    // stretch, no gap between. The chart's strokes stop short of 75 m on both sides, so gaps read
    // off them would invent one (75.000 to 75.003 m).
    const std::vector<BandLimits> bands = bandsOf(BandPlan::Table, {"160", "20"});
    for (const Gap& g : gapsOf(redIntervals(bands, 1, 15), 100))
        QVERIFY2(!(g.lo >= 74.9 && g.hi <= 75.1), qPrintable(QStringLiteral("gap %1 to %2").arg(g.lo).arg(g.hi)));
    QVERIFY(!explainLength(75.0015, bands, 1, 15).free());
    QVERIFY(!explainLength(75.0, bands, 1, 15).free());
    // All eleven bands: every gap is wider than a millimetre.
    const std::vector<BandLimits> all =
        bandsOf(BandPlan::Table, {"160", "80", "60", "40", "30", "20", "17", "15", "12", "10", "6"});
    const std::vector<Gap> gaps = gapsOf(redIntervals(all, 1, 15), 100);
    for (std::size_t i = 0; i < gaps.size(); ++i) {
        QVERIFY(gaps[i].hi - gaps[i].lo > 0.001);
        if (i)
            QVERIFY(gaps[i].lo > gaps[i - 1].hi);
    }
}

void TestExplain::gapsReportSaysWhatWasCounted()
{
    QCOMPARE(QString::fromStdString(gapsReport({{0, 5.0505}}, {"m", 1.0, 100, 0, 15})),
             QStringLiteral("free gaps up to 100 m, half-waves 1 to 15 counted:\n"
                            "start (m)  end (m)  width (m)\n"
                            "    0.000    5.051      5.051\n"));
    QCOMPARE(QString::fromStdString(gapsReport({}, {"m", 1.0, 100, 50, 15})),
             QStringLiteral("no free gap of 50 m or more up to 100 m (half-waves 1 to 15 counted)\n"));
    QCOMPARE(QString::fromStdString(gapsReport({}, {"ft", 0.3048, 328.084, 0, 20})),
             QStringLiteral("no free gap up to 328.084 ft (half-waves 1 to 20 counted)\n"));
}

void TestExplain::gapsTableAsTheCommandLinePrintsIt()
{
    const std::vector<Gap> gaps{{0, 5.0567}, {7.1428, 10.4539}};
    QCOMPARE(QString::fromStdString(gapsTable(gaps, "m", 1.0)),
             QStringLiteral("start (m)  end (m)  width (m)\n"
                            "    0.000    5.057      5.057\n"
                            "    7.143   10.454      3.311\n"));
    QCOMPARE(QString::fromStdString(gapsTable({{0, 3.048}}, "ft", 0.3048)),
             QStringLiteral("start (ft)  end (ft)  width (ft)\n"
                            "     0.000    10.000      10.000\n"));
}

void TestExplain::fixedTextIsExactAndLocaleFree()
{
    const char* const locales[] = {"de_DE.UTF-8", "fr_FR.UTF-8", "C"};
    for (const char* locale : locales) {
        std::setlocale(LC_ALL, locale);  // a comma locale where installed; the text must not follow it
        QCOMPARE(QString::fromStdString(fixedText(10.605, 2)), QString::number(10.605, 'f', 2));
        QCOMPARE(QString::fromStdString(fixedText(-0.0001, 2)), QStringLiteral("0.00"));
        // an exact tie goes to the even neighbour, as printf does
        QCOMPARE(QString::fromStdString(fixedText(1234.5, 0)), QStringLiteral("1234"));
        QCOMPARE(QString::fromStdString(fixedText(0.0625, 3)), QStringLiteral("0.062"));
    }
    std::setlocale(LC_ALL, "C");
    // Rounded from the exact binary value, as Qt does, on many values.
    for (int i = 0; i < 20000; ++i) {
        const double v = i * 0.0005 + i * 1e-9;
        QCOMPARE(QString::fromStdString(fixedText(v, 3)), QString::number(v, 'f', 3));
    }
}

void TestExplain::higherHalfWavesAreNotFree_data()
{
    QTest::addColumn<QStringList>("bandNames");
    QTest::addColumn<double>("length");
    QTest::addColumn<QString>("verdict");  // red, higher or free
    QTest::addColumn<QString>("text");
    const QStringList initial{"80", "40", "20", "15", "10"};
    // The widest-looking gap of the window's chart is 17 half-waves on 10 m almost wholly.
    QTest::newRow("88 m, initial bands")
        << initial << 88.04 << "higher"
        << "88.04 m: clear of the 15 half-waves drawn, but 17 half-waves on 10 m (85.86\u201391.07 m)";
    QTest::newRow("47 m on 6 m")
        << QStringList{"6"} << 47.0 << "higher"
        << "47.00 m: clear of the 15 half-waves drawn, but 16 half-waves on 6 m (46.15\u201348.00 m)";
    QTest::newRow("clear of everything") << initial << 38.5 << "free"
                                         << "38.50 m: free (gap 37.50 to 39.47 m, 1.97 m wide)";
    // 15 m thirteen times (counted) and 10 m seventeen times (not) both hold 91 m: the counted one speaks.
    QTest::newRow("counted and higher") << initial << 91.0 << "red"
                                        << "91.00 m: avoid (15 m band, 13 half-waves at 21.429 MHz)";
    // Two higher stretches of 10 m overlap at 91 m: both named, no more.
    QTest::newRow("two higher")
        << QStringList{"10"} << 91.0 << "higher"
        << "91.00 m: clear of the 15 half-waves drawn, but 17 half-waves on 10 m (85.86\u201391.07 m), "
           "18 on 10 m (90.91\u201396.43 m)";
}

void TestExplain::higherHalfWavesAreNotFree()
{
    QFETCH(QStringList, bandNames);
    QFETCH(double, length);
    QFETCH(QString, verdict);
    QFETCH(QString, text);
    std::vector<BandLimits> bands;
    for (const PlanBand& row : bandPlan(BandPlan::Table))
        if (bandNames.contains(QString::fromStdString(row.name)))
            bands.push_back({row.name, row.startf, row.stopf});
    const Explanation e = explainLength(length, bands, 1, 15);
    QCOMPARE(QString::fromStdString(explanationText(e, bands)), text);
    QCOMPARE(e.free(), verdict == QLatin1String("free"));
    QCOMPARE(e.clearOfCounted(), verdict != QLatin1String("red"));
    if (length == 91.0 && verdict == QLatin1String("red"))
        QVERIFY(!e.higher.empty());  // counted and higher at once: both known
}

void TestExplain::everyMultipleAgreesWithTheFormula()
{
    // Counting every multiple (what --multiples all does), the stretches that hold a length are
    // exactly the k with 150 VF k / f_high <= L <= 150 VF k / f_low, found here by brute force over k
    // in long double; and counting 15, the same set splits into the causes (k <= 15) and the
    // higher ones (k > 15).
    QRandomGenerator random(20261215);
    for (int round = 0; round < 400; ++round) {
        const double lowMHz = 1.8 + random.bounded(50.0);
        const double highMHz = lowMHz * (1.0005 + random.bounded(0.08));
        const double vf = 0.6 + random.bounded(0.4);
        const std::vector<BandLimits> bands{{"own", Extended(lowMHz), Extended(highMHz)}};
        const double length = random.bounded(300.0);
        const int all = multiplesUpTo(bands, Extended(vf), 300);
        std::vector<int> expected;
        for (int k = 1; k <= all + 5; ++k) {
            const long double lo = 150.0L * vf * k / highMHz, hi = 150.0L * vf * k / lowMHz;
            if (lo <= length && length <= hi)
                expected.push_back(k);
        }
        QVERIFY(expected.empty() || expected.back() <= all);  // "all" counts far enough
        const auto multiplesOf = [](const std::vector<Cause>& causes, const std::vector<RedInterval>& higher) {
            std::vector<int> k;
            k.reserve(causes.size() + higher.size());
            for (const Cause& c : causes)
                k.push_back(c.stretch.multiple);
            for (const RedInterval& r : higher)
                k.push_back(r.multiple);
            return k;
        };
        const Explanation counted = explainLength(length, bands, Extended(vf), 15);
        const Explanation every = explainLength(length, bands, Extended(vf), all);
        const QByteArray where = QByteArray::number(lowMHz, 'g', 17) + "-" + QByteArray::number(highMHz, 'g', 17) +
                                 " MHz, VF " + QByteArray::number(vf, 'g', 17) + ", " +
                                 QByteArray::number(length, 'g', 17) + " m";
        QVERIFY2(multiplesOf(counted.causes, counted.higher) == expected, where);
        QVERIFY2(multiplesOf(every.causes, every.higher) == expected, where);
        QVERIFY2(every.higher.empty(), where);
        for (const Cause& c : counted.causes)
            QVERIFY(c.stretch.multiple <= 15);
        for (const RedInterval& r : counted.higher)
            QVERIFY(r.multiple > 15);
    }
}

void TestExplain::gapsNoteTheHigherHalfWaves()
{
    const std::vector<BandLimits> initial = bandsOf(BandPlan::Table, {"80", "40", "20", "15", "10"});
    std::vector<Gap> gaps = gapsOf(redIntervals(initial, 1, 15), 100);
    noteHigher(gaps, initial, 1, 15);
    QString notes;
    for (const Gap& g : gaps)
        if (!g.higher.empty())
            notes += QStringLiteral("%1-%2: %3\n")
                         .arg(g.lo, 0, 'f', 3)
                         .arg(g.hi, 0, 'f', 3)
                         .arg(QString::fromStdString(g.higher));
    QCOMPARE(notes,
             QStringLiteral("85.714-90.909: 17 on 10 m\n92.857-94.077: 18 on 10 m\n96.429-97.902: 19 on 10 m\n"));
    // One band's run of multiples is one note; the report says what the column means.
    const std::vector<BandLimits> six = bandsOf(BandPlan::Table, {"6"});
    std::vector<Gap> sixGaps = gapsOf(redIntervals(six, 1, 15), 100);
    noteHigher(sixGaps, six, 1, 15);
    QCOMPARE(QString::fromStdString(sixGaps.back().higher), QStringLiteral("16-34 on 6 m"));
    const QString report = QString::fromStdString(gapsReport(sixGaps, {"m", 1.0, 100, 0, 15}));
    QVERIFY(report.contains(QStringLiteral("   45.000  100.000     55.000  16-34 on 6 m\n")));
    QVERIFY(report.contains(QStringLiteral("not free of: more half-waves than the 15 counted")));
    // Counting all of them, no gap has a note, and the 55 m gap is gone.
    std::vector<Gap> every = gapsOf(redIntervals(six, 1, multiplesUpTo(six, 1, 100)), 100);
    noteHigher(every, six, 1, multiplesUpTo(six, 1, 100));
    for (const Gap& g : every) {
        QVERIFY(g.higher.empty());
        QVERIFY(g.hi - g.lo < 3);
    }
    QCOMPARE(QString::fromStdString(gapsCsv(sixGaps, "half-waves 1 to 15 counted", "m", 1.0))
                 .split(QLatin1Char('\n'))
                 .at(17),
             QStringLiteral("45.000000,100.000000,55.000000,\"16-34 on 6 m\""));
}

void TestExplain::frequencyAgreesWithTheLengthShown()
{
    // Wherever a length and a frequency are shown together, dividing 150 VF k by the length as shown
    // gives the frequency shown, to its last digit: on random pointer columns of the window's chart,
    // with and without a velocity factor, and all bands ticked.
    const std::vector<BandLimits> all =
        bandsOf(BandPlan::Table, {"160", "80", "60", "40", "30", "20", "17", "15", "12", "10", "6"});
    const QRegularExpression line(
        QStringLiteral("^([0-9.]+) m: avoid \\(.* band, ([0-9]+) half-waves? at ([0-9.]+) MHz\\)$"));
    QRandomGenerator random(1215);
    int lines = 0;
    for (const char* vfText : {"1", "0.95"}) {
        const Extended vf = decimalConstant(vfText);
        for (int i = 0; i < 3000; ++i) {
            const int px = 5 + int(random.bounded(896));
            const double metres = (px - 5) * 100.0 / 895;
            const Explanation e = explainLength(metres, all, vf, 15);
            for (const QString& text : QString::fromStdString(explanationText(e, all)).split('\n')) {
                const QRegularExpressionMatch m = line.match(text);
                if (!m.hasMatch())
                    continue;
                ++lines;
                const Extended shown = decimalConstant(m.captured(1).toStdString());
                const Extended f = HalfWaveConstant * vf * m.captured(2).toInt() / shown;
                QVERIFY2(QString::fromStdString(fixedText(toDouble(f), 3)) == m.captured(3), qPrintable(text));
                // and the length shown lies in the stretch it is said to be in
                bool inside = false;
                for (const Cause& c : e.causes)
                    inside = inside || (c.stretch.multiple == m.captured(2).toInt() &&
                                        c.stretch.lo <= toDouble(shown) && toDouble(shown) <= c.stretch.hi);
                QVERIFY2(inside, qPrintable(text));
            }
        }
    }
    QVERIFY(lines > 1000);
    // The case that was wrong: 150 / 39.89 = 3.7603.
    const std::vector<BandLimits> eighty = bandsOf(BandPlan::Table, {"80"});
    QCOMPARE(QString::fromStdString(explanationText(explainLength(39.8877, eighty, 1, 15), eighty)),
             QStringLiteral("39.89 m: avoid (80 m band, 1 half-wave at 3.760 MHz)"));
    // At a stretch's short end two decimals would put the length outside it: three are shown.
    QCOMPARE(QString::fromStdString(explanationText(explainLength(39.4740, eighty, 1, 15), eighty)),
             QStringLiteral("39.474 m: avoid (80 m band, 1 half-wave at 3.800 MHz)"));
}

QTEST_APPLESS_MAIN(TestExplain)
#include "tst_explain.moc"

// A length as typed: a decimal comma, a unit after the number, and a refusal that says what is wrong.
void TestExplain::typedLengths_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("feet");
    QTest::addColumn<bool>("aboveZero");
    QTest::addColumn<QString>("text");     // what the field keeps, empty when refused
    QTest::addColumn<QString>("problem");  // empty when accepted
    QTest::newRow("point") << "20.5" << false << true << "20.5" << "";
    QTest::newRow("comma") << "20,5" << false << true << "20.5" << "";
    QTest::newRow("digits kept") << " 20,50 " << false << true << "20.50" << "";
    QTest::newRow("leading point") << ",5" << false << true << "0.5" << "";
    QTest::newRow("metres typed") << "20.5 m" << false << true << "20.5" << "";
    QTest::newRow("feet in a metre field") << "67 ft" << false << true << "20.422" << "";
    QTest::newRow("feet, no space") << "67ft" << false << true << "20.422" << "";
    QTest::newRow("metres in a feet field") << "10m" << true << true << "32.808" << "";
    QTest::newRow("feet in a feet field") << "67 FT" << true << true << "67" << "";
    QTest::newRow("too long") << "99999" << false << true << "" << "99999 is beyond 1000 m";
    QTest::newRow("the end, in metres") << "1000 m" << true << true << "3280.839895" << "";
    QTest::newRow("past feet") << "4000" << true << true << "" << "4000 is beyond 3280.84 ft";
    QTest::newRow("no wire") << "0" << false << true << "" << "0 is no wire; type a length above 0";
    QTest::newRow("zero allowed") << "0,0" << false << false << "0.0" << "";
    QTest::newRow("negative") << "-5" << false << true << "" << "-5 is negative; type a length above 0 m";
    QTest::newRow("negative from 0") << "-5" << false << false << "" << "-5 is negative; type a length from 0 m up";
    QTest::newRow("unknown unit") << "20.5 yd" << false << true << ""
                                  << "\"20.5 yd\": yd is not a unit here; type m or ft, or the number alone";
    QTest::newRow("two numbers") << "1,234.5" << false << true << ""
                                 << "\"1,234.5\" is not a length; type one number, such as 20.5";
    QTest::newRow("words") << "long" << false << true << ""
                           << "\"long\" is not a length; type a number, such as 20.5";
    QTest::newRow("exponent") << "1e3" << false << true << "1000" << "";
    QTest::newRow("huge") << "1e308" << false << true << "" << "1e308 is beyond 1000 m";
    // (found by fuzzing: nine decimals wrote it as 0, which the field then refused)
    QTest::newRow("tiny") << "8e-42" << false << true << ""
                          << "8e-42 is too short to tell from 0; type a length above 0";
    QTest::newRow("not a number") << "inf" << false << true << ""
                                  << "\"inf\" is not a length; type a number, such as 20.5";
    QTest::newRow("empty") << "  " << false << true << "" << "";
}

void TestExplain::typedLengths()
{
    QFETCH(QString, typed);
    QFETCH(bool, feet);
    QFETCH(bool, aboveZero);
    QFETCH(QString, text);
    QFETCH(QString, problem);
    LengthField field;
    field.feet = feet;
    field.aboveLo = aboveZero;
    const TypedLength got = readTypedLength(typed.toStdString(), field);
    QCOMPARE(QString::fromStdString(got.text), text);
    QCOMPARE(QString::fromStdString(got.problem), problem);
    QCOMPARE(got.value.has_value(), !text.isEmpty());
    if (got.value)
        QVERIFY2(std::abs(*got.value - text.toDouble()) <= 0.0005, qPrintable(QString::number(*got.value, 'g', 17)));
}
