// The chart's pure parts: tick choice, label text, the world <-> pixel map and the display list.
#include "chartpicture.h"
#include "chartscale.h"
#include "displaylist.h"
#include "numbertext.h"

#include <QTest>

#include <vector>

using Values = std::vector<double>;
// Qt Test can hold only declared meta types in a data table, so the vector needs this before
// addColumn<Values>() and QFETCH can use it.
Q_DECLARE_METATYPE(Values)

class TestChartScale : public QObject {
    Q_OBJECT

private slots:
    void ticks_data();
    void ticks();
    void emptyRangeHasNoTicks();
    void labels_data();
    void labels();
    void chartMapping();
    void displayListKeepsOrderAcrossBlocks();
    void displayListNeverMovesItsItems();
    void clearKeepsStorageForTheNextFill();
    void spanBoundsFindExtremesAnywhere();
};

// Each row gives a range and a least tick count, then the expected result. In these rows the step
// is the largest 1, 2 or 5 x 10^n not above (max - min) / minTicks: 100 / 3 = 33.3 gives 20, and
// 44 / 3 = 14.7 gives 10.
void TestChartScale::ticks_data()
{
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<int>("minTicks");
    QTest::addColumn<double>("step");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<Values>("major");
    QTest::addColumn<Values>("minor");

    // A step of 20 is split in four, so minor ticks lie 5 apart. Those that would fall on a major
    // tick (20, 40 ...) are left out of the minor list.
    QTest::newRow("the length axis") << 0.0 << 100.0 << 3 << 20.0 << 0 << Values{0, 20, 40, 60, 80, 100}
                                     << Values{5, 10, 15, 25, 30, 35, 45, 50, 55, 65, 70, 75, 85, 90, 95};
    QTest::newRow("5 x 10^n, split in five") << 0.0 << 10.0 << 2 << 5.0 << 0 << Values{0, 5, 10}
                                             << Values{1, 2, 3, 4, 6, 7, 8, 9};
    QTest::newRow("1 x 10^n") << 0.0 << 3.0 << 3 << 1.0 << 0 << Values{0, 1, 2, 3}
                              << Values{0.2, 0.4, 0.6, 0.8, 1.2, 1.4, 1.6, 1.8, 2.2, 2.4, 2.6, 2.8};
    QTest::newRow("fractions need decimals") << 0.0 << 1.0 << 3 << 0.2 << 1
                                             << Values{0, 0.2, 0.4, 0.6, 0.8, 1.0}
                                             << Values{0.05, 0.1, 0.15, 0.25, 0.3, 0.35, 0.45, 0.5, 0.55,
                                                       0.65, 0.7, 0.75, 0.85, 0.9, 0.95};
    // Major ticks start at the first multiple of 10 inside the range, not at 13. The minor ticks
    // also fill the stretches outside the outermost major ticks: 14 to 18 and 52 to 56.
    QTest::newRow("range off zero, ticks on multiples") << 13.0 << 57.0 << 3 << 10.0 << 0
                                                        << Values{20, 30, 40, 50}
                                                        << Values{14, 16, 18, 22, 24, 26, 28, 32, 34, 36, 38,
                                                                  42, 44, 46, 48, 52, 54, 56};
    QTest::newRow("across zero") << -1.0 << 1.0 << 3 << 0.5 << 1 << Values{-1, -0.5, 0, 0.5, 1}
                                 << Values{-0.9, -0.8, -0.7, -0.6, -0.4, -0.3, -0.2, -0.1,
                                           0.1, 0.2, 0.3, 0.4, 0.6, 0.7, 0.8, 0.9};
}

void TestChartScale::ticks()
{
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(int, minTicks);
    QFETCH(double, step);
    QFETCH(int, decimals);
    QFETCH(Values, major);
    QFETCH(Values, minor);

    const TScaleTicks t = computeScaleTicks(min, max, minTicks, true, AutomaticDecimals);
    QCOMPARE(t.step, step);
    QCOMPARE(t.decimals, decimals);
    // The sizes must match before the loop, which indexes t.major by the expected count. A failing
    // QCOMPARE leaves the function, so the loop never reads past the end.
    QCOMPARE(t.major.size(), major.size());
    // An absolute tolerance is used because 3 x 0.2 is not exactly 0.6 in binary, and because a
    // relative comparison is no use around the tick at 0.
    for (std::size_t i = 0; i < major.size(); ++i)
        QVERIFY2(qAbs(t.major[i] - major[i]) < 1e-12, qPrintable(QString::number(t.major[i])));
    QCOMPARE(t.minor.size(), minor.size());
    for (std::size_t i = 0; i < minor.size(); ++i)
        QVERIFY2(qAbs(t.minor[i] - minor[i]) < 1e-12, qPrintable(QString::number(t.minor[i])));

    // Without minor ticks the list is empty, and a number of decimals given by the caller wins
    // over the automatic choice.
    QVERIFY(computeScaleTicks(min, max, minTicks, false, AutomaticDecimals).minor.empty());
    QCOMPARE(computeScaleTicks(min, max, minTicks, false, 3).decimals, 3);
}

void TestChartScale::emptyRangeHasNoTicks()
{
    // Zero width, reversed ends, an infinite end and a NaN end. The first pair spells out its type
    // so that the bare braces after it can take the same one.
    for (const auto& [min, max] : {std::pair{5.0, 5.0}, {10.0, 0.0}, {0.0, qInf()}, {qQNaN(), 1.0}}) {
        const TScaleTicks t = computeScaleTicks(min, max, 3, true, AutomaticDecimals);
        QVERIFY(t.major.empty());
        QVERIFY(t.minor.empty());
    }
}

void TestChartScale::labels_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << 40.0 << 0 << "40";
    QTest::newRow("fraction") << 0.2 << 1 << "0.2";
    QTest::newRow("negative") << -0.5 << 1 << "-0.5";
    // Rounded to one decimal this is a negative zero, which plain number formatting would print as
    // "-0.0". The label must drop the sign.
    QTest::newRow("no minus zero") << -1e-13 << 1 << "0.0";
    QTest::newRow("no minus zero, whole") << -0.2 << 0 << "0";
}

void TestChartScale::labels()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(QString, text);
    // A default-constructed QLocale holds the current default, which is put back below because
    // setDefault() acts on the whole process.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));  // a comma-decimal locale
    QCOMPARE(QString::fromStdString(tickLabel(value, decimals)), text);
    QLocale::setDefault(before);
}

void TestChartScale::chartMapping()
{
    // The length chart: 0 ... 100 m onto pixel columns 5 ... 900, y 0 ... 1 onto rows 46 ... 5.
    const TLinearMap x(0, 100, 5, 900);
    // The pixel ends are given in reverse because rows count downwards: y = 0 sits on the lower
    // row 46 and y = 1 on row 5.
    const TLinearMap y(0, 1, 46, 5);
    QCOMPARE(x.invTransform(5), 0.0);
    QCOMPARE(x.invTransform(900), 100.0);
    // Column 100 is 95 columns right of the start, and 895 columns cover 100 m, which makes about
    // 10.61 m.
    QCOMPARE(x.invTransform(100), 95.0 * 100 / 895);
    QCOMPARE(x.transform(0), 5.0);
    QCOMPARE(x.transform(100), 900.0);
    QCOMPARE(x.transform(50), 452.5);
    QCOMPARE(y.transform(0), 46.0);
    QCOMPARE(y.transform(1), 5.0);
    QCOMPARE(y.invTransform(46), 0.0);
    QCOMPARE(y.invTransform(5), 1.0);
    // The map is not clamped: a pixel left of column 5 gives a length below 0.
    QVERIFY(x.invTransform(0) < 0);
}

void TestChartScale::displayListKeepsOrderAcrossBlocks()
{
    TDisplayList list(3);
    QVERIFY(list.begin() == list.end());
    // The counts rise, so the block count expected below holds whether or not clear() keeps the
    // blocks of the round before.
    for (int n : {1, 3, 4, 7}) {  // inside the first block, a full block, one past, mid-block
        list.clear();
        for (int i = 0; i < n; ++i)
            list.append(TDisplayItem::make(double(i), -double(i), TColor(i),
                                           i % 2 ? TItemKind::Line : TItemKind::Move, 1, 1, 1));
        QCOMPARE(list.size(), std::size_t(n));
        int i = 0;
        for (const TDisplayItem& item : list) {
            QCOMPARE(item.x, double(i));
            QCOMPARE(item.y, -double(i));
            QCOMPARE(item.kind(), i % 2 ? TItemKind::Line : TItemKind::Move);
            QCOMPARE(list.at(std::size_t(i)).color, TColor(i));
            ++i;
        }
        QCOMPARE(i, n);
        // Blocks of three, rounded up: 3 items need (3 + 2) / 3 = 1 block, 4 need 2 and 7 need 3.
        QCOMPARE(list.blockCount(), std::size_t((n + 2) / 3));
    }
}

void TestChartScale::displayListNeverMovesItsItems()
{
    TDisplayList list(1000);
    list.append(TDisplayItem::make(1, 2, 255, TItemKind::Move, 1, 1, 1));
    // The address is kept across the appends that follow. Storage that grew by copying into a
    // larger array would leave this pointer dangling.
    const TDisplayItem* first = &list.at(0);
    for (int i = 0; i < 327000; ++i)
        list.append(TDisplayItem::make(double(i), 0, 255, TItemKind::Line, 1, 1, 1));
    QCOMPARE(&list.at(0), first);
    QCOMPARE(list.at(0).x, 1.0);
    // One item plus 327000 more fill 327 blocks of 1000 and start one more.
    QCOMPARE(list.blockCount(), std::size_t(328));
}

void TestChartScale::clearKeepsStorageForTheNextFill()
{
    TDisplayList list(100);
    for (int i = 0; i < 1000; ++i)
        list.append(TDisplayItem::make(double(i), 0, 0, TItemKind::Move, 1, 1, 1));
    const std::size_t capacity = list.capacity();
    // Ten blocks of 100 hold the 1000 items exactly, so each refill of the same size must manage
    // without a new block.
    QCOMPARE(capacity, std::size_t(1000));
    for (int round = 0; round < 50; ++round) {
        list.clear();
        QVERIFY(list.empty());
        QVERIFY(list.begin() == list.end());
        for (int i = 0; i < 1000; ++i)
            list.append(TDisplayItem::make(double(round), 0, 0, TItemKind::Move, 1, 1, 1));
    }
    QCOMPARE(list.capacity(), capacity);
    QCOMPARE(list.at(999).x, 49.0);
    // Unlike clear(), release() gives the storage back, and the list must still accept items
    // afterwards.
    list.release();
    QCOMPARE(list.capacity(), std::size_t(0));
    list.append(TDisplayItem::make(7, 0, 0, TItemKind::Move, 1, 1, 1));
    QCOMPARE(list.at(0).x, 7.0);
}

void TestChartScale::spanBoundsFindExtremesAnywhere()
{
    // Every length around the unrolled width, with the least x, the greatest x and the widest pen
    // on each position in turn: an extreme missed in some lane or in the tail would let a renderer
    // skip a stretch that reaches into its picture.
    for (int n = 1; n <= 11; ++n) {
        for (int at = 0; at < n; ++at) {
            std::vector<TDisplayItem> items(std::size_t(n), TDisplayItem::make(50, 0, 0, TItemKind::Line, 1, 1, 1));
            // The other items stay between 50 and 52, so -7 and 99 are the only candidates for the
            // extremes.
            for (int i = 0; i < n; ++i)
                items[std::size_t(i)].x = 50 + i % 3;
            items[std::size_t(at)].x = -7;
            // With a single item there is no second place for 99, so its -7 is both the least and
            // the greatest x.
            if (n > 1)
                items[std::size_t((at + 1) % n)].x = 99;
            // Only the packed attributes are taken from the new item. Its last argument is the pen
            // width that widest must report, and the x set above stays.
            items[std::size_t(at)].attributes = TDisplayItem::make(0, 0, 0, TItemKind::Line, 1, 1, 9).attributes;
            const TSpanBounds b = TSpanBounds::of(items.data(), items.data() + n);
            QCOMPARE(b.minX, -7.0);
            QCOMPARE(b.maxX, n == 1 ? -7.0 : 99.0);
            QCOMPARE(b.widest, 9);
        }
    }

    // A NaN leaves the extent alone, unless it comes first: then nothing can be concluded.
    std::vector<TDisplayItem> items;
    for (double x : {3.0, qQNaN(), -1.0, 4.0, qQNaN(), 2.0})
        items.push_back(TDisplayItem::make(x, 0, 0, TItemKind::Line, 1, 1, 1));
    TSpanBounds b = TSpanBounds::of(items.data(), items.data() + items.size());
    QCOMPARE(b.minX, -1.0);
    QCOMPARE(b.maxX, 4.0);
    // The same list as before, except that its first x is now NaN, which is the case where both
    // ends must come out as NaN.
    items[0].x = qQNaN();
    b = TSpanBounds::of(items.data(), items.data() + items.size());
    QVERIFY(qIsNaN(b.minX) && qIsNaN(b.maxX));
}

// The parts tested here need no application object, so this main creates none.
QTEST_APPLESS_MAIN(TestChartScale)
#include "tst_chartscale.moc"
