// TXYChart as a widget: display list, drawing attributes, rendering and clipping, the pointer event.
#include "lengths.h"
#include "xychart.h"
#include "paintcounter.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTest>

namespace {

const QColor Red(255, 0, 0);
const QColor White(255, 255, 255);
const QColor Black(0, 0, 0);
const int MidRow = 25;  // a row inside the plotting area, clear of the outline

// The chart as the long-wire window sets it up.
void configure(TXYChart& chart)
{
    chart.resize(905, 81);
    chart.setMarginLeft(5);
    chart.setMarginRight(5);
    chart.setMarginTop(5);
    chart.setMarginBottom(35);
    chart.setScale1XMin(0);
    chart.setScale1XMax(100);
    chart.setScale1YMin(0);
    chart.setScale1YMax(1);
    chart.setScale1XCaption(QStringLiteral("Lengths to avoid (in meters)"));
}

void stroke(TXYChart& chart, double x)
{
    chart.MoveTo(x, 0);
    chart.DrawTo(x, 1);
}

QImage render(const TXYChart& chart, double dpr, TRenderMode mode)
{
    QImage image(QSize(int(905 * dpr), int(81 * dpr)), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    renderDisplayList(p, chart.displayList(), chart.geometryMap(), dpr, chart.palette(), mode);
    return image;
}

}  // namespace

class TestXYChart : public QObject {
    Q_OBJECT

private slots:
    void itemsTakeTheDrawingAttributesOfTheirTime();
    void clearEmptiesTheList();
    void appendingNeverRedraws();
    void emptyChartShowsFrameAndScale();
    void strokesAreClippedToThePlottingArea();
    void repaintDrawsTheListAgain();
    void linesIntoViewFromSpansBeyondIt();
    void fastRenderingMatchesOneLinePerItem_data();
    void fastRenderingMatchesOneLinePerItem();
    void fastRenderingMatchesAtTheEdges_data();
    void fastRenderingMatchesAtTheEdges();
    void pointerEvent_data();
    void pointerEvent();
    void noEventWhenThePointerLeaves();
};

void TestXYChart::itemsTakeTheDrawingAttributesOfTheirTime()
{
    TXYChart chart;
    QCOMPARE(chart.DataColor(), clBlack);
    chart.MoveTo(1, 0);
    chart.DrawTo(1, 1);
    chart.setDataColor(255);
    chart.MoveTo(2, 0);
    chart.DrawTo(3, 0.5);

    const TDisplayList& list = chart.displayList();
    QCOMPARE(list.size(), std::size_t(4));
    const TItemKind kinds[] = {TItemKind::Move, TItemKind::Line, TItemKind::Move, TItemKind::Line};
    const TColor colors[] = {clBlack, clBlack, 255, 255};
    const double xs[] = {1, 1, 2, 3}, ys[] = {0, 1, 0, 0.5};
    for (std::size_t i = 0; i < 4; ++i) {
        const TDisplayItem& item = list.at(i);
        QCOMPARE(item.kind(), kinds[i]);
        QCOMPARE(item.color, colors[i]);
        QCOMPARE(item.x, xs[i]);
        QCOMPARE(item.y, ys[i]);
        QCOMPARE(item.layer(), 1);
        QCOMPARE(item.lineWidth(), 1);
        QCOMPARE(Qt::PenStyle(item.penStyle()), Qt::SolidLine);
    }
}

void TestXYChart::clearEmptiesTheList()
{
    TXYChart chart;
    configure(chart);
    chart.setDataColor(255);
    stroke(chart, 50);
    chart.ShowGraf();
    QCOMPARE(chart.grab().toImage().pixelColor(453, MidRow), Red);

    chart.ClearGraf();
    QVERIFY(chart.displayList().empty());
    stroke(chart, 60);
    chart.ShowGraf();
    QCOMPARE(chart.displayList().size(), std::size_t(2));
    const QImage image = chart.grab().toImage();
    QCOMPARE(image.pixelColor(453, MidRow), White);  // nothing of the earlier stroke is left
    QCOMPARE(image.pixelColor(542, MidRow), Red);
}

void TestXYChart::appendingNeverRedraws()
{
    TXYChart chart;
    configure(chart);
    PaintCounter counter;
    chart.installEventFilter(&counter);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    QTRY_VERIFY(counter.paints > 0);
    QTest::qWait(50);
    counter.paints = 0;

    chart.setDataColor(255);
    for (int i = 0; i < 10000; ++i)
        stroke(chart, i * 0.01);
    QTest::qWait(50);
    QCOMPARE(counter.paints, 0);

    chart.ShowGraf();
    QTRY_COMPARE(counter.paints, 1);
}

void TestXYChart::emptyChartShowsFrameAndScale()
{
    TXYChart chart;
    configure(chart);
    chart.ShowGraf();
    const QImage image = chart.grab().toImage();
    const QColor face = chart.palette().color(QPalette::Window);

    // White inside, black on each border, the control's face outside.
    for (int x = 6; x < 900; ++x)
        for (int y : {6, MidRow, 45})
            QCOMPARE(image.pixelColor(x, y), White);
    for (const QPoint p : {QPoint(5, MidRow), QPoint(900, MidRow), QPoint(450, 5), QPoint(450, 46)})
        QCOMPARE(image.pixelColor(p), Black);
    for (const QPoint p : {QPoint(4, MidRow), QPoint(901, MidRow), QPoint(450, 4), QPoint(0, 0), QPoint(904, 80)})
        QCOMPARE(image.pixelColor(p), face);

    // Ticks hang below the axis: long ones at the labelled values, short ones in between.
    const auto tickLength = [&image](int column) {
        int n = 0;
        while (image.pixelColor(column, 47 + n) == Black)
            ++n;
        return n;
    };
    const int label = tickLength(5 + 20 * 895 / 100);  // 20 m
    const int shortTick = tickLength(qRound(5 + 25 * 8.95));  // 25 m
    QVERIFY(label > shortTick);
    QVERIFY(shortTick > 0);
    QCOMPARE(tickLength(qRound(5 + 22 * 8.95)), 0);  // no tick at 22 m

    // The labels and the caption put dark text below the ticks.
    const auto darkPixels = [&image, face](QRect r) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += image.pixelColor(x, y) != face;
        return n;
    };
    QVERIFY(darkPixels(QRect(170, 52, 30, 14)) > 0);   // "20"
    QCOMPARE(darkPixels(QRect(250, 52, 30, 14)), 0);   // nothing under 30 m
    QVERIFY(darkPixels(QRect(380, 68, 150, 13)) > 0);  // the caption, centred, 22 px below the axis
    QCOMPARE(darkPixels(QRect(20, 68, 150, 13)), 0);
}

void TestXYChart::strokesAreClippedToThePlottingArea()
{
    TXYChart chart;
    configure(chart);
    chart.setDataColor(255);
    for (double x : {-5.0, 120.0, 1e9, -1e300, qInf(), qQNaN()})
        stroke(chart, x);
    chart.ShowGraf();
    const QImage outside = chart.grab().toImage();
    for (int y = 0; y < outside.height(); ++y)
        for (int x = 0; x < outside.width(); ++x)
            QVERIFY2(outside.pixelColor(x, y) != Red, qPrintable(QStringLiteral("red at %1, %2").arg(x).arg(y)));

    // A stroke spans the plotting area top to bottom, not beyond: the margins stay clear.
    stroke(chart, 50);
    chart.ShowGraf();
    const QImage inside = chart.grab().toImage();
    for (int y = 6; y <= 45; ++y)
        QCOMPARE(inside.pixelColor(453, y), Red);
    for (int y : {0, 4, 47, 60, 80})
        QVERIFY(inside.pixelColor(453, y) != Red);
    QCOMPARE(inside.pixelColor(452, MidRow), White);
    QCOMPARE(inside.pixelColor(454, MidRow), White);
}

void TestXYChart::repaintDrawsTheListAgain()
{
    TXYChart chart;
    configure(chart);
    chart.setDataColor(255);
    stroke(chart, 50);
    chart.ShowGraf();
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    chart.hide();  // covered, minimised ...
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    chart.repaint();
    QCOMPARE(chart.grab().toImage().pixelColor(453, MidRow), Red);
}

void TestXYChart::linesIntoViewFromSpansBeyondIt()
{
    // Blocks of two items, so that a block can lie wholly beyond the plotting area while the line
    // it starts with comes from a point in view at the end of the block before.
    TXYChart chart;
    configure(chart);
    chart.setAllocSize(2);
    chart.setDataColor(255);
    chart.MoveTo(150, 0.9);
    chart.MoveTo(50, 0.5);
    chart.DrawTo(150, 0.5);      // a block beyond the right side, whose first line starts at 50 m
    chart.DrawTo(160, 0.5);
    chart.MoveTo(-20, 0.2);      // a block beyond the left side: nothing
    chart.DrawTo(-10, 0.2);
    chart.MoveTo(qQNaN(), 0.8);  // from a point that is not finite: nothing
    chart.DrawTo(200, 0.8);
    chart.DrawTo(10, 0.8);       // from 200 m into view
    chart.ShowGraf();
    const QImage fast = chart.grab().toImage();
    const int row = qRound(46 - 0.5 * 41), row2 = qRound(46 - 0.8 * 41);
    QCOMPARE(fast.pixelColor(453, row), Red);
    QCOMPARE(fast.pixelColor(899, row), Red);
    QCOMPARE(fast.pixelColor(450, row), White);
    QCOMPARE(fast.pixelColor(100, qRound(46 - 0.2 * 41)), White);
    QCOMPARE(fast.pixelColor(95, row2), Red);
    QCOMPARE(fast.pixelColor(80, row2), White);
    QCOMPARE(render(chart, 1, TRenderMode::Deduplicated), render(chart, 1, TRenderMode::EveryItem));
}

void TestXYChart::fastRenderingMatchesOneLinePerItem_data()
{
    QTest::addColumn<bool>("allBands");
    QTest::addColumn<double>("dpr");
    for (double dpr : {1.0, 1.25, 2.0}) {
        QTest::addRow("initial ticks, ratio %g", dpr) << false << dpr;
        QTest::addRow("all bands, ratio %g", dpr) << true << dpr;
    }
}

void TestXYChart::fastRenderingMatchesOneLinePerItem()
{
    QFETCH(bool, allBands);
    QFETCH(double, dpr);
    TXYChart chart;
    configure(chart);
    for (const BandRow& row : BandTable) {
        // Colours change between bands here, so that forgetting drawn lines on a pen change counts.
        chart.setDataColor(row.tickedAtStart ? 255 : 0xFF0000);
        if (allBands || row.tickedAtStart)
            BeregnLengder(row.startf, row.stopf, chart);
    }
    const QImage fast = render(chart, dpr, TRenderMode::Deduplicated);
    const QImage reference = render(chart, dpr, TRenderMode::EveryItem);
    QVERIFY(fast != render(TXYChart(), dpr, TRenderMode::EveryItem));  // something was drawn
    QCOMPARE(fast, reference);
}

void TestXYChart::fastRenderingMatchesAtTheEdges_data()
{
    QTest::addColumn<int>("penStyle");
    QTest::addColumn<int>("lineWidth");
    QTest::addColumn<bool>("translucent");
    QTest::addColumn<double>("dpr");
    for (double dpr : {1.0, 1.25, 2.0}) {
        QTest::addRow("solid, ratio %g", dpr) << int(Qt::SolidLine) << 1 << false << dpr;
        QTest::addRow("dashed, ratio %g", dpr) << int(Qt::DashLine) << 1 << false << dpr;
        QTest::addRow("two wide, ratio %g", dpr) << int(Qt::SolidLine) << 2 << false << dpr;
        QTest::addRow("translucent, ratio %g", dpr) << int(Qt::SolidLine) << 1 << true << dpr;
    }
}

void TestXYChart::fastRenderingMatchesAtTheEdges()
{
    // Vertical lines on and across every border, upwards and downwards, one pixel long and no
    // length at all, overlapping, repeated, side by side with equal and with other ends, and a
    // slanted one among them.
    QFETCH(int, penStyle);
    QFETCH(int, lineWidth);
    QFETCH(bool, translucent);
    QFETCH(double, dpr);
    TXYChart chart;
    configure(chart);
    if (translucent) {
        QPalette pal = chart.palette();
        pal.setColor(QPalette::WindowText, QColor(0, 0, 255, 128));
        chart.setPalette(pal);
    }
    chart.setDataColor(translucent ? clWindowText : 255);
    chart.setDataPenStyle(Qt::PenStyle(penStyle));
    chart.setDataLineWidth(lineWidth);
    const auto line = [&chart](double x1, double y1, double x2, double y2) {
        chart.MoveTo(x1, y1);
        chart.DrawTo(x2, y2);
    };
    for (double x : {0.0, 100.0, -0.05, -0.2, 100.05, 100.2, 20.0, 20.1, 20.2, 20.3, 20.3, 20.3})
        line(x, 0, x, 1);
    line(20.4, 0.1, 20.4, 1);
    line(50, 0.5, 50, 2);     // out through the top
    line(60, 0.5, 60, -1);    // out through the bottom
    line(65, 3, 65, -2);      // through both
    line(70, 1, 70, 0);       // downwards
    line(30, 0.5, 30, 0.52);  // about a pixel
    line(40, 0.5, 40, 0.5);   // no length
    line(80, 0, 80, 0.6);     // overlapping in one column
    line(80, 0.4, 80, 1);
    line(10, 0, 12, 1);       // slanted

    // Runs of strokes, which the fast rendering takes whole while every stroke is within a device
    // pixel of the one before, with the same pen and the same two y values.
    const auto run = [&](double from, double to, double step, double y1, double y2) {
        for (double x = from; step > 0 ? x <= to : x >= to; x += step)
            line(x, y1, x, y2);
    };
    run(-1, 101, 0.05, 0, 0.1);      // through both side borders, half a pixel apart at ratio 2
    run(85, 88, 0.11, 0.2, 1);       // just within a pixel at ratio 1, beyond it at 2
    run(88.5, 92, 0.12, 0.2, 1);     // just beyond a pixel: gaps
    run(33, 31, -0.03, 1, 0.2);      // downwards, and from the right
    run(44, 45, 0.05, 0.3, 0.3);     // no length
    run(46, 47, 0.05, 0.5, 3);       // out through the top
    for (double x : {35.0, 35.05, 35.02, 35.08, 35.01, 36.5, 36.45})
        line(x, 0.2, x, 1);          // back and forth, then a jump
    for (double x : {55.0, 55.05, qQNaN(), 55.1, 55.15, qInf(), 55.2})
        line(x, 0.2, x, 1);          // interrupted by points that are not finite
    run(57, 58, 0.05, 0.2, 1);
    run(58.05, 59, 0.05, 0.2, 0.9);  // the same x steps with another top
    run(59.05, 60, 0.05, 0.3, 0.9);  // and another bottom
    chart.setDataColor(translucent ? clBtnFace : 0x00FF00);
    run(60.05, 61, 0.05, 0.3, 0.9);  // another pen
    chart.setDataColor(translucent ? clWindowText : 255);
    run(61.05, 62, 0.05, 0.3, 0.9);
    line(62.05, 0.3, 66, 0.9);       // a slanted line among strokes
    run(62.15, 63, 0.05, 0.3, 0.9);
    const QImage fast = render(chart, dpr, TRenderMode::Deduplicated);
    QVERIFY(fast != render(TXYChart(), dpr, TRenderMode::EveryItem));
    QCOMPARE(fast, render(chart, dpr, TRenderMode::EveryItem));
}

void TestXYChart::pointerEvent_data()
{
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<bool>("inChart");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::newRow("left border") << QPoint(5, 20) << true << 0.0 << 26.0 / 41;
    QTest::newRow("right border") << QPoint(900, 20) << true << 100.0 << 26.0 / 41;
    QTest::newRow("top left corner") << QPoint(5, 5) << true << 0.0 << 1.0;
    QTest::newRow("bottom right corner") << QPoint(900, 46) << true << 100.0 << 0.0;
    QTest::newRow("column 100") << QPoint(100, 30) << true << 95.0 * 100 / 895 << 16.0 / 41;
    QTest::newRow("left margin") << QPoint(4, 20) << false << -100.0 / 895 << 26.0 / 41;
    QTest::newRow("right margin") << QPoint(901, 20) << false << 896.0 * 100 / 895 << 26.0 / 41;
    QTest::newRow("top margin") << QPoint(100, 4) << false << 95.0 * 100 / 895 << 42.0 / 41;
    QTest::newRow("over the scale") << QPoint(100, 47) << false << 95.0 * 100 / 895 << -1.0 / 41;
    QTest::newRow("control corner") << QPoint(0, 80) << false << -500.0 / 895 << -34.0 / 41;
}

void TestXYChart::pointerEvent()
{
    QFETCH(QPoint, pos);
    QFETCH(bool, inChart);
    QFETCH(double, x);
    QFETCH(double, y);

    TXYChart chart;
    configure(chart);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    QSignalSpy spy(&chart, &TXYChart::OnMouseMoveInChart);
    QTest::mouseMove(&chart, pos);
    QTRY_COMPARE(spy.count(), 1);
    const QList<QVariant> args = spy.takeFirst();
    QCOMPARE(args.at(0).value<QObject*>(), &chart);
    QCOMPARE(args.at(1).toBool(), inChart);
    QCOMPARE(args.at(3).toDouble(), x);
    QCOMPARE(args.at(4).toDouble(), y);

    // Buttons and modifier keys come along in Shift.
    QMouseEvent drag(QEvent::MouseMove, QPointF(pos), chart.mapToGlobal(QPointF(pos)), Qt::NoButton,
                     Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(&chart, &drag);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.takeFirst().at(2).value<TShiftState>(), TShiftFlag::ssShift | TShiftFlag::ssLeft);
}

void TestXYChart::noEventWhenThePointerLeaves()
{
    TXYChart chart;
    configure(chart);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    QSignalSpy spy(&chart, &TXYChart::OnMouseMoveInChart);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&chart, &leave);
    // A move reported outside the control, as during a drag that left it, is not over the chart.
    QMouseEvent outside(QEvent::MouseMove, QPointF(950, 20), chart.mapToGlobal(QPointF(950, 20)), Qt::NoButton,
                        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&chart, &outside);
    QCOMPARE(spy.count(), 0);
}

QTEST_MAIN(TestXYChart)
#include "tst_xychart.moc"
