// The main window: its controls and their settings, keyboard order, wiring, and the chart it draws.
#include "fonts.h"
#include "groupboxframe.h"
#include "u_frmMain.h"
#include "language.h"
#include "words.h"

// Lets a BandPlan travel in a QVariant, which is how QTest stores the column that regionPlans_data
// adds and QFETCH reads back. It has to stand at global scope, ahead of that use.
Q_DECLARE_METATYPE(BandPlan)

#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QMenu>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QToolTip>
#include <QGroupBox>
#include <QPushButton>
#include "numlabel.h"
#include "smallfs.h"
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <clocale>
#include <cmath>
#include <set>
#include <vector>

namespace {

// Runs `handle` on the modal widget of type T as soon as one is up: the tests answer the window's
// dialogs the way a user would, from inside their event loops.
template <typename T, typename Handler>
void whenModal(Handler handle)
{
    // No parent and no owner: the timer outlives this call and frees itself once it has found its
    // widget. Arm it before the call that opens the dialog, since that call blocks until the
    // dialog is closed.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, handle] {
        // The cast is null both when nothing is modal and when the modal widget is of another
        // type; either way the timer looks again 10 ms later.
        if (auto* modal = qobject_cast<T*>(QApplication::activeModalWidget())) {
            // Stopped before the handler runs, so that an event loop inside the handler can't fire
            // it a second time. deleteLater rather than delete, because this code is running from
            // the timer's own signal and still uses the captured handler.
            timer->stop();
            timer->deleteLater();
            handle(modal);
        }
    });
    timer->start();
}

const QColor Red(255, 0, 0);
const QColor White(255, 255, 255);
// The chart row whose pixels are sampled; it lies inside the plotting area, whose rows run from 5
// to 46.
const int MidRow = 25;

// The chart columns that strokes land on, straight from the sweep.
std::set<int> strokeColumns(const std::vector<const BandRow*>& bands)
{
    // A sink for BeregnLengder that records pixel columns instead of drawing. Metres become pixels
    // as 5 + x * 895 / 100, rounded to the nearest: 10.61 m gives 99.96, so column 100. Strokes
    // that share a column collapse into one entry of the set.
    struct Columns {
        std::set<int> columns;
        void MoveTo(double, double) {}
        void DrawTo(double x, double) { columns.insert(int(std::floor(5 + x * 895 / 100 + 0.5))); }
    } sink;
    for (const BandRow* row : bands)
        BeregnLengder(row->startf, row->stopf, sink);
    return sink.columns;
}

// Pairs check box i with row i of BandTable, an order that bandBoxesFollowTheTable checks. The
// pointers refer into the table itself, nothing is copied.
std::vector<const BandRow*> bandsTickedIn(const TfrmMain& w)
{
    std::vector<const BandRow*> rows;
    for (std::size_t i = 0; i < BandTable.size(); ++i)
        if (w.bandCheckBox(i)->isChecked())
            rows.push_back(&BandTable[i]);
    return rows;
}

// Counts DrawTo calls, one for a stroke. The chart's display list holds two items for a stroke, so
// callers compare its size with twice this number.
std::size_t strokeCount(const std::vector<const BandRow*>& bands)
{
    struct Counter {
        std::size_t n = 0;
        void MoveTo(double, double) {}
        void DrawTo(double, double) { ++n; }
    } sink;
    for (const BandRow* row : bands)
        BeregnLengder(row->startf, row->stopf, sink);
    return sink.n;
}

// Reduces the display list to plain coordinate pairs, so that two states of a chart can be
// compared with ==, order included. Colours are left out.
std::vector<std::pair<double, double>> itemsOf(const TXYChart& chart)
{
    std::vector<std::pair<double, double>> items;
    for (const TDisplayItem& item : chart.displayList())
        items.emplace_back(item.x, item.y);
    return items;
}

// Every column of the plotting area is red exactly where a stroke of a ticked band lies.
void verifyChartShows(TfrmMain& w)
{
    // The expectation is worked out afresh from the boxes as they are ticked now, so this can be
    // called after any click.
    const std::set<int> columns = strokeColumns(bandsTickedIn(w));
    const QImage image = w.rc->grab().toImage();
    // The border columns 5 and 900 are left out; 6 to 899 lie strictly between them. A failing
    // QVERIFY2 returns from this helper alone: the test is marked as failed, but its caller
    // carries on.
    for (int x = 6; x < 900; ++x) {
        const QColor expected = columns.count(x) ? Red : White;
        QVERIFY2(image.pixelColor(x, MidRow) == expected, qPrintable(QStringLiteral("column %1").arg(x)));
    }
}

}  // namespace

// QTest runs the private slots in the order they are declared. A slot ending in _data isn't a
// test: it fills the table of rows for the slot of the same name, which then runs once for each
// row. initTestCase runs before all others, and if it fails the tests are not run.
class TestFrmMain : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void window();
    void controls_data();
    void controls();
    void bandBoxesFollowTheTable();
    void captionsFitTheirBoxes();
    void chartSettings();
    void firstShowDrawsTheInitialBands();
    void clickingABandRedraws();
    void spaceBarTogglesTheFocusedBand();
    void tickThenUntickRestoresTheChart();
    void noBandTickedGivesAnEmptyChart();
    void keyboardOrder();
    void resizingMovesNothing();
    void readoutSettings();
    void readoutFollowsThePointer_data();
    void readoutFollowsThePointer();
    void readoutKeepsItsValueWhenThePointerLeaves();
    void placement_data();
    void placement();
    void groupBoxFrameClearsTheCheckBoxes_data();
    void groupBoxFrameClearsTheCheckBoxes();
    void sameUnderEveryLocale_data();
    void sameUnderEveryLocale();
    void tooltipExplainsTheLengthUnderThePointer();
    void regionPlans_data();
    void regionPlans();
    void saveChartAs();
    void saveChartOnAFullDisk();
    void chartContextMenu_data();
    void chartContextMenu();
    void exitEndsTheEventLoop_data();
    void exitEndsTheEventLoop();
};

void TestFrmMain::initTestCase()
{
    // The caption widths and the font checks below hold for this font alone; with a substitute
    // they would fail for reasons that have nothing to do with the window.
    QVERIFY2(ensureTahoma(), "Tahoma is not available: install fonts-wine");
}

void TestFrmMain::window()
{
    TfrmMain w;
    QCOMPARE(w.objectName(), QStringLiteral("TfrmMain"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Long wire lengths to avoid"));
    QCOMPARE(w.size(), QSize(921, 258));
    QCOMPARE(w.font().family(), QStringLiteral("Tahoma"));
    QCOMPARE(w.font().pixelSize(), 11);
    // font() returns the family asked for, QFontInfo the one the system really matched. Without
    // this line a silent substitution would pass.
    QCOMPARE(QFontInfo(w.font()).family(), QStringLiteral("Tahoma"));
    QVERIFY(!w.font().bold() && !w.font().italic() && !w.font().underline());
    // Where the placement puts it; the offscreen screen (800 x 800) is narrower than the window, so
    // its left edge is at the screen's, not off it.
    const QRect screen = w.screen()->availableGeometry();
    // Compared with the function itself rather than with fixed numbers, so that the test holds on
    // any screen size; placement() has its own test with worked positions.
    QCOMPARE(w.pos(), TfrmMain::placement(screen, w.size()));
    QVERIFY(w.x() >= screen.left() && w.y() >= screen.top());
    // An ordinary sizeable window.
    QVERIFY(w.minimumSize() != w.maximumSize());
    QVERIFY(w.windowFlags().testFlag(Qt::Window));
}

// Geometries are relative to the parent, so the check boxes' positions count from the corner of
// GroupBox1, not of the window. The caption column is compared for buttons and group boxes; for
// other controls it is left empty and not looked at.
void TestFrmMain::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parentName");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");

    QTest::newRow("rc") << "rc" << "TfrmMain" << QRect(8, 8, 905, 81) << "";
    QTest::newRow("GroupBox1") << "GroupBox1" << "TfrmMain" << QRect(8, 95, 305, 154) << "Bands";
    QTest::newRow("btnExit") << "btnExit" << "TfrmMain" << QRect(838, 221, 75, 25) << "Exit";
    QTest::newRow("nlLengde") << "nlLengde" << "TfrmMain" << QRect(319, 110, 202, 23) << "";
    // Two columns, at 11 and 160, with rows 23 px apart. At 137 x 17 a box in the left column ends
    // before 148, which leaves 12 px to the right column and 6 px between rows.
    const struct { const char* name; int left, top; } boxes[] = {
        {"cb160", 11, 15}, {"cb80", 11, 38}, {"cb60", 11, 61}, {"cb40", 11, 84}, {"cb30", 11, 107},
        {"cb20", 11, 130}, {"cb17", 160, 15}, {"cb15", 160, 38}, {"cb12", 160, 61}, {"cb10", 160, 84},
        {"cb6", 160, 107}};
    for (const auto& b : boxes) {
        // Looked up by the check box's name, so that a caption is written down once, in BandTable.
        // A name without a row leaves this empty, and the comparison then fails for a box that has
        // text.
        QString caption;
        for (const BandRow& row : BandTable)
            if (qstrcmp(row.checkBox, b.name) == 0)
                caption = QString::fromLatin1(row.caption);
        QTest::newRow(b.name) << b.name << "GroupBox1" << QRect(b.left, b.top, 137, 17) << caption;
    }
}

void TestFrmMain::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, parentName);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);

    TfrmMain w;
    // findChild searches the whole tree below the window, so it also finds the boxes inside
    // GroupBox1; the next check but one pins down the direct parent.
    const QWidget* control = w.findChild<QWidget*>(name);
    QVERIFY(control);
    QCOMPARE(control->parentWidget()->objectName(), parentName);
    QCOMPARE(control->geometry(), geometry);
    // QAbstractButton covers both the push button and the check boxes.
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        QCOMPARE(button->text(), caption);
    if (const auto* group = qobject_cast<const QGroupBox*>(control))
        QCOMPARE(group->title(), caption);
    QCOMPARE(control->font().family(), QStringLiteral("Tahoma"));
}

void TestFrmMain::bandBoxesFollowTheTable()
{
    TfrmMain w;
    for (std::size_t i = 0; i < BandTable.size(); ++i) {
        const QCheckBox* box = w.bandCheckBox(i);
        QCOMPARE(box->objectName(), QString::fromLatin1(BandTable[i].checkBox));
        QCOMPARE(box->text(), QString::fromLatin1(BandTable[i].caption));
        // The state straight after construction, before the window has been shown or anything
        // clicked.
        QCOMPARE(box->isChecked(), BandTable[i].tickedAtStart);
    }
}

void TestFrmMain::captionsFitTheirBoxes()
{
    TfrmMain w;
    // Shown first, so that the size hints are those of the style and font the window really uses.
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    for (std::size_t i = 0; i < BandTable.size(); ++i) {
        const QCheckBox* box = w.bandCheckBox(i);
        QVERIFY2(box->sizeHint().width() <= box->width(),
                 qPrintable(QStringLiteral("%1 needs %2 px").arg(box->text()).arg(box->sizeHint().width())));
    }
    // The button is allowed to be up to 5 px lower than its hint: at 25 px high, a hint of 30
    // still passes.
    QVERIFY(w.btnExit->sizeHint().height() <= w.btnExit->height() + 5);
}

void TestFrmMain::chartSettings()
{
    TfrmMain w;
    const TXYChart& rc = *w.rc;
    // The QRect is just a holder for four numbers here: left, top, right and bottom margin,
    // compared in one go. It isn't an area of the chart.
    QCOMPARE(QRect(rc.MarginLeft(), rc.MarginTop(), rc.MarginRight(), rc.MarginBottom()), QRect(5, 5, 5, 35));
    // Both corner points are inclusive. They follow from the chart's 905 x 81 and its margins: 905
    // - 5 = 900 and 81 - 35 = 46. The 895 px from 5 to 900 stand for 100 m, the scale that the
    // pixel sums in this file use.
    QCOMPARE(rc.geometryMap().plot, QRect(QPoint(5, 5), QPoint(900, 46)));
    QCOMPARE(rc.Scale1XMin(), 0.0);
    QCOMPARE(rc.Scale1XMax(), 100.0);
    QCOMPARE(rc.Scale1YMin(), 0.0);
    QCOMPARE(rc.Scale1YMax(), 1.0);
    QCOMPARE(rc.Scale1XCaption(), QStringLiteral("Lengths to avoid (in meters)"));
    QCOMPARE(rc.Scale1XCaptionPosY(), 22);
    QCOMPARE(rc.Scale1XColor(), clBlack);
    QCOMPARE(rc.Scale1XFontColor(), clWindowText);
    QCOMPARE(rc.Color(), clBtnFace);
    QCOMPARE(rc.ChartColor(), clWhite);
    QCOMPARE(rc.AllocSize(), 1000);
    QVERIFY(!(rc.focusPolicy() & Qt::TabFocus));  // not a tab stop; a click gives it focus for the menu key
    const TScaleTicks ticks = rc.xTicks();
    QCOMPARE(ticks.major, (std::vector<double>{0, 20, 40, 60, 80, 100}));
    // Five intervals between the major ticks with three minor ones in each make 15.
    QCOMPARE(ticks.minor.size(), std::size_t(15));
    QCOMPARE(ticks.decimals, 0);
}

void TestFrmMain::firstShowDrawsTheInitialBands()
{
    TfrmMain w;
    // The initial ticks are set while the form is built; they raise no recalculation.
    QVERIFY(w.rc->displayList().empty());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Two display items for a stroke, one to move and one to draw.
    QCOMPARE(w.rc->displayList().size(), std::size_t(2 * 56389));
    for (const TDisplayItem& item : w.rc->displayList())
        QCOMPARE(item.color, TColor(255));
    // 80 m comes first in table order: the first stroke is its first multiple's long end.
    QCOMPARE(w.rc->displayList().at(0).x, double(150.0L / 3.5L));
    verifyChartShows(w);

    const QImage image = w.rc->grab().toImage();
    // Column to metres: (362 - 5) * 100 / 895 = 39.89.
    QCOMPARE(image.pixelColor(362, MidRow), Red);   // 39.9 m: 80 m's first multiple, and no other band
    QCOMPARE(image.pixelColor(36, MidRow), White);  // 3.5 m: nothing of the ticked bands
}

void TestFrmMain::clickingABandRedraws()
{
    TfrmMain w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.rc->grab().toImage().pixelColor(31, MidRow), White);  // 2.95 m

    // The point is at the left end of the box, at the tick mark. Without it QTest would click the
    // middle of the 137 px wide widget.
    QTest::mouseClick(w.cb6, Qt::LeftButton, {}, QPoint(7, 8));
    QVERIFY(w.cb6->isChecked());
    // Taken after the click, so it includes the band just ticked.
    const std::size_t expected = strokeCount(bandsTickedIn(w));
    QCOMPARE(w.rc->displayList().size(), 2 * expected);
    QCOMPARE(w.rc->grab().toImage().pixelColor(31, MidRow), Red);  // 6 m's first multiple
    verifyChartShows(w);

    QTest::mouseClick(w.cb80, Qt::LeftButton, {}, QPoint(7, 8));
    QVERIFY(!w.cb80->isChecked());
    // Column 362 belongs to 80 m alone among the bands ticked here, so it must turn white once
    // that band goes, while 6 m stays drawn.
    QCOMPARE(w.rc->grab().toImage().pixelColor(362, MidRow), White);
    verifyChartShows(w);
}

void TestFrmMain::spaceBarTogglesTheFocusedBand()
{
    TfrmMain w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Taken after the first show, which has already drawn the initial bands; before it the list is
    // empty and the comparison below would prove nothing.
    const std::size_t before = w.rc->displayList().size();
    w.cb60->setFocus();
    QTest::keyClick(w.cb60, Qt::Key_Space);
    QVERIFY(w.cb60->isChecked());
    QVERIFY(w.rc->displayList().size() > before);
    verifyChartShows(w);
}

void TestFrmMain::tickThenUntickRestoresTheChart()
{
    TfrmMain w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Both the coordinates and the picture are kept. The coordinates would show strokes piling up
    // on top of each other, which the picture can't.
    const auto before = itemsOf(*w.rc);
    const QImage pictureBefore = w.rc->grab().toImage();
    for (QCheckBox* box : {w.cb160, w.cb30, w.cb20}) {
        // Two clicks leave the box as it was, so each turn of the loop starts from the same state
        // and can be compared with the same copy.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(7, 8));
        QVERIFY(itemsOf(*w.rc) != before);
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(7, 8));
        QVERIFY(itemsOf(*w.rc) == before);  // rebuilt from nothing, not accumulated
        QCOMPARE(w.rc->grab().toImage(), pictureBefore);
    }
}

void TestFrmMain::noBandTickedGivesAnEmptyChart()
{
    TfrmMain w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Clicks just the ticked boxes, since a click on any other would tick it. The chart is redrawn
    // on the way, and the last click must leave nothing behind.
    for (std::size_t i = 0; i < BandTable.size(); ++i)
        if (w.bandCheckBox(i)->isChecked())
            QTest::mouseClick(w.bandCheckBox(i), Qt::LeftButton, {}, QPoint(7, 8));
    QVERIFY(w.rc->displayList().empty());
    const QImage image = w.rc->grab().toImage();
    for (int x = 6; x < 900; ++x)
        QCOMPARE(image.pixelColor(x, MidRow), White);
}

void TestFrmMain::keyboardOrder()
{
    TfrmMain w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Keyboard focus belongs to the active window; without this focusWidget() could be null, and
    // the key clicks below would have no target.
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTRY_COMPARE(QApplication::focusWidget(), w.btnExit);

    // Focus starts on Exit, so twelve Tabs go through the eleven boxes and back to it. In the
    // right-hand column this order is not the one on screen: from top to bottom the boxes are 17,
    // 15, 12, 10, 6, but Tab visits 12, 15, 17, 6, 10.
    const QStringList expected = {"cb160", "cb80", "cb60", "cb40", "cb30", "cb20",
                                  "cb12", "cb15", "cb17", "cb6", "cb10", "btnExit"};
    QStringList visited;
    for (int i = 0; i < expected.size(); ++i) {
        // The key goes to whichever widget has the focus at that moment, so each step starts where
        // the last one ended.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, expected);
    QVERIFY(!(w.rc->focusPolicy() & Qt::TabFocus));
}

void TestFrmMain::resizingMovesNothing()
{
    TfrmMain w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // findChildren goes down through all levels, so this also covers the check boxes inside the
    // group box. Geometries are relative to the parent, so moving the window itself doesn't count
    // as a change.
    std::vector<std::pair<QWidget*, QRect>> before;
    for (QWidget* child : w.findChildren<QWidget*>())
        before.emplace_back(child, child->geometry());
    // Larger than designed, smaller than designed, then back to the original size, all compared
    // with the same first geometries.
    for (const QSize size : {QSize(1400, 700), QSize(400, 150), QSize(921, 258)}) {
        w.resize(size);
        QTest::qWait(10);
        for (const auto& [child, geometry] : before)
            QCOMPARE(child->geometry(), geometry);
    }
    w.showMaximized();
    QTest::qWait(10);
    for (const auto& [child, geometry] : before)
        QCOMPARE(child->geometry(), geometry);
}

void TestFrmMain::readoutSettings()
{
    TfrmMain w;
    const TNumLabel& nl = *w.nlLengde;
    QCOMPARE(nl.LeftText(), QStringLiteral("Length at cursor"));
    QCOMPARE(nl.LeftSpace(), 100);
    // The mask drops the vertical alignment bits, which this test leaves open.
    QCOMPARE(nl.LeftTextAlignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    QCOMPARE(nl.BoxWidth(), 80);
    QCOMPARE(nl.FrameStyle(), TNumLabel::fsLowered);
    QCOMPARE(nl.ValueAlignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QCOMPARE(nl.RightText(), QStringLiteral("m"));
    QCOMPARE(nl.RightTextAlignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    QCOMPARE(nl.DisplayType(), TNumLabel::dtFixedPoint);
    QCOMPARE(nl.Precision(), 2);
    QVERIFY(!nl.DecimalComma());
    QVERIFY(!nl.ForcePlusSign());
    QCOMPARE(nl.OverflowIndicator(), QStringLiteral("*********"));
    QVERIFY(!nl.Empty());
    QVERIFY(!nl.Transparent());
    QCOMPARE(nl.BoxColor(), clBtnFace);
    QCOMPARE(nl.BoxTextColor(), clBlack);
    QCOMPARE(nl.Color(), clBtnFace);
    QCOMPARE(nl.TextColor(), clBlack);
    QCOMPARE(nl.font(), w.font());
    QCOMPARE(nl.focusPolicy(), Qt::NoFocus);
    QCOMPARE(nl.LabValue(), 0.0);
    // A value of 0 is shown as a number with two decimals, not as an empty box.
    QCOMPARE(nl.displayText(), QStringLiteral("0.00"));
}

// The reading is (x - 5) * 100 / 895: column 100 gives 10.61 and column 450 gives 49.72. The
// borders belong to the plotting area, so columns 5 and 900 and rows 5 and 46 still read a length,
// while one pixel further out reads 0.00.
void TestFrmMain::readoutFollowsThePointer_data()
{
    QTest::addColumn<QPoint>("pos");  // in the chart
    QTest::addColumn<QString>("shown");
    QTest::newRow("left border") << QPoint(5, 20) << "0.00";
    QTest::newRow("right border") << QPoint(900, 20) << "100.00";
    QTest::newRow("column 100") << QPoint(100, 30) << "10.61";
    QTest::newRow("top border") << QPoint(450, 5) << "49.72";
    QTest::newRow("bottom border") << QPoint(450, 46) << "49.72";
    QTest::newRow("over the scale") << QPoint(100, 47) << "0.00";
    QTest::newRow("over the caption") << QPoint(450, 75) << "0.00";
    QTest::newRow("left margin") << QPoint(4, 20) << "0.00";
    QTest::newRow("right margin") << QPoint(901, 20) << "0.00";
    QTest::newRow("top margin") << QPoint(100, 4) << "0.00";
}

void TestFrmMain::readoutFollowsThePointer()
{
    QFETCH(QPoint, pos);
    QFETCH(QString, shown);
    TfrmMain w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::mouseMove(w.rc, QPoint(300, 20));  // start from a length, so that 0.00 is a change
    // Polled until it holds, since the move reaches the chart through the event loop. (300 - 5) *
    // 100 / 895 = 32.96.
    QTRY_COMPARE(w.nlLengde->displayText(), QStringLiteral("32.96"));
    QTest::mouseMove(w.rc, pos);
    QTRY_COMPARE(w.nlLengde->displayText(), shown);
}

void TestFrmMain::readoutKeepsItsValueWhenThePointerLeaves()
{
    TfrmMain w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::mouseMove(w.rc, QPoint(100, 30));
    QTRY_COMPARE(w.nlLengde->displayText(), QStringLiteral("10.61"));
    QTest::mouseMove(&w, QPoint(600, 200));  // off the chart, onto the window
    // A fixed wait, because nothing is supposed to change: QTRY_COMPARE would succeed at once on
    // the old value and miss a late reset.
    QTest::qWait(20);
    QCOMPARE(w.nlLengde->displayText(), QStringLiteral("10.61"));
    // A recalculation leaves the readout alone.
    QTest::mouseClick(w.cb6, Qt::LeftButton, {}, QPoint(7, 8));
    QCOMPARE(w.nlLengde->displayText(), QStringLiteral("10.61"));

    // Leaving from the margin keeps the 0 that the margin set.
    QTest::mouseMove(w.rc, QPoint(2, 20));
    QTRY_COMPARE(w.nlLengde->displayText(), QStringLiteral("0.00"));
    QTest::mouseMove(&w, QPoint(600, 200));
    QTest::qWait(20);
    QCOMPARE(w.nlLengde->displayText(), QStringLiteral("0.00"));
}

void TestFrmMain::sameUnderEveryLocale_data()
{
    QTest::addColumn<QString>("locale");
    for (const char* name : {"en_US", "de_DE", "nb_NO", "fr_FR"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestFrmMain::sameUnderEveryLocale()
{
    QFETCH(QString, locale);
    // The picture and the reading under the C locale, then under the user's locale as a desktop
    // sets it: both the C library's and Qt's.
    const auto lookAndRead = [] {
        // A new window for each look, so that whatever reads the locale while the window is built
        // or drawn meets the one now in force.
        TfrmMain w;
        w.show();
        // QVERIFY returns without a value when it fails, which this lambda can't do as it returns
        // a pair. The small lambda around it gives it a void function to leave; the failure is
        // still recorded.
        [&w] { QVERIFY(QTest::qWaitForWindowExposed(&w)); }();
        // Two moves, so that the second is a real change of position and the reading comes from
        // it.
        QTest::mouseMove(w.rc, QPoint(300, 30));
        QTest::mouseMove(w.rc, QPoint(100, 30));
        QCoreApplication::processEvents();
        return std::pair{w.nlLengde->displayText(), w.rc->grab().toImage()};
    };
    const auto [cText, cChart] = lookAndRead();
    const QByteArray name = (locale + QStringLiteral(".UTF-8")).toLatin1();
    // setlocale returns null and changes nothing if the locale is missing, so leaving the test
    // here needs no restoring.
    QVERIFY2(std::setlocale(LC_ALL, name.constData()), "the locale is not installed: ./dev test generates it");
    QLocale::setDefault(QLocale(locale));
    const auto [text, chart] = lookAndRead();
    // Restored before the comparisons, because a failing QCOMPARE leaves the function at once and
    // the tests after it would then run under this locale.
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(QLocale::c());
    QCOMPARE(cText, QStringLiteral("10.61"));
    // A reading that followed the locale would show here as 10,61 for German.
    QCOMPARE(text, cText);
    QCOMPARE(chart, cChart);  // tick labels and caption included
}

void TestFrmMain::exitEndsTheEventLoop_data()
{
    QTest::addColumn<int>("how");
    QTest::newRow("click Exit") << 0;
    QTest::newRow("Enter at start-up") << 1;
    QTest::newRow("Space at start-up") << 2;
    QTest::newRow("close box") << 3;
}

void TestFrmMain::exitEndsTheEventLoop()
{
    QFETCH(int, how);
    TfrmMain w;
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Exit must have the focus before the key rows run, since they send the key to the focused
    // widget.
    QTRY_COMPARE(QApplication::focusWidget(), w.btnExit);

    // Queued with no delay, so it runs once exec() below is under way. Done directly, the request
    // to end would come before there is a loop to end.
    QTimer::singleShot(0, &w, [&w, how] {
        switch (how) {
        case 0: QTest::mouseClick(w.btnExit, Qt::LeftButton); break;
        case 1: QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); break;
        case 2: QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space); break;
        default: w.close(); break;
        }
    });
    QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(99); });  // only if nothing ended it
    // 0 is an ordinary end, 99 means that the 5-second timer had to stop the loop.
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(!w.isVisible());
}

void TestFrmMain::placement_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QPoint>("expected");
    // Half the space left over on each side, with a half pixel dropped: (2560 - 921) / 2 = 819.5
    // gives 819, and (1440 - 258) / 2 = 591.
    QTest::newRow("centred on a large screen") << QRect(0, 0, 2560, 1440) << QSize(921, 258) << QPoint(819, 591);
    // The screen's own origin is added: 32 + (1048 - 258) / 2 = 427.
    QTest::newRow("a panel at the top") << QRect(0, 32, 1920, 1048) << QSize(921, 258) << QPoint(499, 427);
    QTest::newRow("second screen at its left edge")
        << QRect(1920, 0, 1280, 1024) << QSize(921, 258) << QPoint(2099, 383);
    // 1600 x 1000 at scale factor 2: the window is wider than the 800 logical pixels
    QTest::newRow("wider than the screen") << QRect(0, 0, 800, 500) << QSize(921, 258) << QPoint(0, 121);
    // Centring would give -140 and -5; both are held at the screen's left and top edge, so that
    // the title bar's start stays reachable.
    QTest::newRow("larger than the screen") << QRect(0, 24, 640, 200) << QSize(921, 258) << QPoint(0, 24);
    QTest::newRow("larger, on a screen left of the first")
        << QRect(-640, 0, 640, 480) << QSize(921, 516) << QPoint(-640, 0);
}

void TestFrmMain::placement()
{
    QFETCH(QRect, available);
    QFETCH(QSize, window);
    QFETCH(QPoint, expected);
    // A static function of two rectangles' worth of numbers, so screens that the test machine
    // doesn't have can be tried without a window.
    QCOMPARE(TfrmMain::placement(available, window), expected);
}

void TestFrmMain::groupBoxFrameClearsTheCheckBoxes_data()
{
    QTest::addColumn<qreal>("ratio");
    // Fractional ratios are included because there the edges of a frame don't fall on whole device
    // pixels.
    for (qreal r : {1.0, 1.25, 1.5, 2.0})
        QTest::addRow("ratio %g", r) << r;
}

void TestFrmMain::groupBoxFrameClearsTheCheckBoxes()
{
    QFETCH(qreal, ratio);
    TfrmMain w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // An empty string means that nothing was found; otherwise the text itself becomes the failure
    // message.
    const QString problems = groupboxframe::problems(w.GroupBox1, ratio);
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

void TestFrmMain::tooltipExplainsTheLengthUnderThePointer()
{
    TfrmMain w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The inverse of the sum in strokeColumns, from a chart column back to metres.
    const auto lengthAt = [](int px) { return (px - 5) * 100.0 / 895; };
    // After the desktop's delay Qt sends the chart a tooltip event: column 362 is 39.89 m, in the
    // 80 m band's first multiple.
    const QPoint red(362, MidRow);
    // Sent by hand, so the test doesn't depend on the desktop's tooltip delay. The event carries
    // the position twice, in the chart and on the screen.
    QHelpEvent help(QEvent::ToolTip, red, w.rc->mapToGlobal(red));
    QApplication::sendEvent(w.rc, &help);
    QTRY_VERIFY(QToolTip::isVisible());
    const QString hint = QLatin1Char('\n') + TfrmMain::ModelHint;
    // Compared with explanationOf first and then with the words written out, so that a wrong
    // explanation can't pass by agreeing with itself.
    QCOMPARE(QToolTip::text(), w.explanationOf(lengthAt(362)) + hint);
    // 150 / 39.89 = 3.7604: the frequency is that of the length as shown.
    QCOMPARE(QToolTip::text(), QStringLiteral("39.89 m: avoid (80 m band, 1 half-wave at 3.760 MHz)") + hint);
    QVERIFY(QToolTip::text().contains(QLatin1String("Ctrl+M")));
    // It follows the pointer: 37.99 m lies in the gap between 10 m's seventh and 80 m's first.
    QTest::mouseMove(w.rc, QPoint(345, MidRow));
    QTRY_COMPARE(QToolTip::text(), w.explanationOf(lengthAt(345)) + hint);
    // The edges of the gap are 7 * 150 / 28 = 37.50 and 150 / 3.8 = 39.47.
    QCOMPARE(QToolTip::text(), QStringLiteral("37.99 m: free (gap 37.50 to 39.47 m, 1.97 m wide)") + hint);
    // Column 793 is 88.04 m: white on the chart, which draws 15 half-waves, but 10 m seventeen times.
    QTest::mouseMove(w.rc, QPoint(793, MidRow));
    // 17 half-waves on 10 m run from 17 * 150 / 29.7 = 85.86 to 17 * 150 / 28 = 91.07. The
    // fifteenth, the last one drawn, ends at 80.36 m, which is why this column stays white.
    QTRY_COMPARE(QToolTip::text(),
                 QStringLiteral("88.04 m: clear of the 15 half-waves drawn, but 17 half-waves on 10 m "
                                "(85.86\u201391.07 m)") +
                     hint);
    QCOMPARE(w.rc->grab().toImage().pixelColor(793, MidRow), White);
    // ... and goes when the pointer leaves the plotting area, here over the scale.
    QTest::mouseMove(w.rc, QPoint(345, 60));
    QTRY_VERIFY(!QToolTip::isVisible());
    // No tooltip in the margins either.
    const QPoint margin(2, MidRow);
    QHelpEvent inMargin(QEvent::ToolTip, margin, w.rc->mapToGlobal(margin));
    QApplication::sendEvent(w.rc, &inMargin);
    // Waits a little before looking, as the absence of a tooltip can't be polled for.
    QTest::qWait(50);
    QVERIFY(!QToolTip::isVisible());
}

void TestFrmMain::regionPlans_data()
{
    QTest::addColumn<BandPlan>("plan");
    QTest::newRow("table") << BandPlan::Table;
    QTest::newRow("region 1") << BandPlan::Region1;
    QTest::newRow("region 2") << BandPlan::Region2;
    QTest::newRow("region 3") << BandPlan::Region3;
}

void TestFrmMain::regionPlans()
{
    QFETCH(BandPlan, plan);
    TfrmMain w;
    // Set before the first show, so the first drawing already uses this plan.
    w.setBandPlan(plan);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const std::vector<PlanBand>& rows = bandPlan(plan);
    // Row i of the plan belongs to check box i, as with BandTable.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const QCheckBox* box = w.bandCheckBox(i);
        // every caption fits, and says the plan's edges exactly
        QVERIFY2(box->sizeHint().width() <= box->width(),
                 qPrintable(QStringLiteral("%1 needs %2 px").arg(box->text()).arg(box->sizeHint().width())));
        QCOMPARE(box->text(), QString::fromStdString(rows[i].caption()));
        // and it stays inside the frame, clear of its neighbours
        QVERIFY(box->geometry().right() < box->parentWidget()->width() - 2);
        for (std::size_t j = 0; j < rows.size(); ++j)
            QVERIFY(j == i || !box->geometry().intersects(w.bandCheckBox(j)->geometry()));
    }
    if (plan == BandPlan::Table) {
        for (std::size_t i = 0; i < rows.size(); ++i)
            QCOMPARE(w.bandCheckBox(i)->text(), QString::fromLatin1(BandTable[i].caption));
    }
    // The chart follows the plan: 38.77 m (column 352) is red only where 80 m reaches 3.9 MHz or more.
    const bool wide80 = plan == BandPlan::Region2 || plan == BandPlan::Region3;
    QCOMPARE(w.rc->grab().toImage().pixelColor(352, MidRow), wide80 ? Red : White);
}

void TestFrmMain::saveChartAs()
{
    TfrmMain w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("chart.png"));
    // Through the file dialog, as a user saves it.
    whenModal<QFileDialog>([png](QFileDialog* dialog) {
        // typed into the name field, as a user types it: selectFile leaves the field alone while it
        // has the focus, which it has or not as the window system's events fall
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (name)
            name->setText(png);
        else
            dialog->selectFile(png);
        // accept is protected in QFileDialog, so it is named through QDialog; being virtual, it
        // still runs the file dialog's own version, which checks the name and closes the dialog.
        QMetaObject::invokeMethod(dialog, &QDialog::accept);  // the Save button
    });
    // Blocks until the handler above has closed the dialog, so the file can be looked for straight
    // afterwards.
    w.actSaveChartAs->trigger();
    QVERIFY(QFileInfo::exists(png));
    const QImage saved(png);
    // Brought to the format the PNG was loaded in, as images are compared format and all.
    const QImage shown = w.rc->grab().toImage().convertToFormat(saved.format());
    // the chart as shown, and under it a line saying what it shows, as high as the SVG's
    QCOMPARE(saved.size(), QSize(shown.width(), shown.height() + 11 + 6));
    QCOMPARE(saved.copy(0, 0, shown.width(), shown.height()), shown);
    // More than one colour in the 17 rows below the chart shows that something is written there;
    // the wording itself isn't checked.
    QVERIFY(saved.copy(0, shown.height(), shown.width(), 17).convertToFormat(QImage::Format_Indexed8).colorCount() > 1);

    // A name without suffix gets the chosen type's.
    w.saveChartAs(dir.filePath(QStringLiteral("vector")), true);
    QFile svg(dir.filePath(QStringLiteral("vector.svg")));
    QVERIFY(svg.open(QIODevice::ReadOnly));
    const QByteArray vector = svg.readAll();
    // Real vector drawing, not a picture of the chart wrapped in an SVG.
    QVERIFY(vector.contains("<svg") && !vector.contains("<image"));
    QCOMPARE(vector, QByteArray::fromStdString(w.chartSvgText()));

    // A target that cannot be written: the reason in a message box, and no file at all.
    QFile notADirectory(dir.filePath(QStringLiteral("plain-file")));
    QVERIFY(notADirectory.open(QIODevice::WriteOnly));
    notADirectory.close();
    const QString unwritable = dir.filePath(QStringLiteral("plain-file/chart.png"));
    QString message;
    whenModal<QMessageBox>([&message](QMessageBox* box) {
        message = box->text();
        box->accept();
    });
    w.saveChartAs(unwritable);
    // The first letter of the system's message is left out, so that its case doesn't matter.
    QVERIFY2(message.contains(unwritable) && message.contains(QStringLiteral("ot a directory")), qPrintable(message));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot),
             (QStringList{QStringLiteral("chart.png"), QStringLiteral("plain-file"), QStringLiteral("vector.svg")}));
}

void TestFrmMain::saveChartOnAFullDisk()
{
    // On a real full file system, PNG and SVG alike: the system's reason in a message box, the old
    // file byte for byte, no temporary file left.
    SmallFileSystem disk(16);
    // Skipped with the reason, not failed, where the small file system can't be mounted.
    if (!disk.mounted())
        QSKIP(qPrintable(disk.why()));
    TfrmMain w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QByteArray before = "the chart that was there before\n";
    const QStringList names{QStringLiteral("chart.png"), QStringLiteral("chart.svg")};
    // The old files are written while there is still room. Each QFile closes at the end of its
    // turn, which flushes the text before the disk is filled.
    for (const QString& name : names) {
        QFile old(disk.filePath(name));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(before);
    }
    QVERIFY(disk.leaveFree(0));
    for (const QString& name : names) {
        QString message;
        whenModal<QMessageBox>([&message](QMessageBox* box) {
            message = box->text();
            box->accept();
        });
        w.saveChartAs(disk.filePath(name));
        QVERIFY2(message.contains(QStringLiteral("No space left on device")), qPrintable(message));
        QFile old(disk.filePath(name));
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), before);
    }
    // Hidden files are listed too, so a leftover temporary with a leading dot would show up.
    // Besides the two charts just the file that takes up the space may remain.
    QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), names + QStringList{QStringLiteral("filler")});
}

void TestFrmMain::chartContextMenu_data()
{
    QTest::addColumn<int>("reason");
    QTest::addColumn<QString>("lang");
    QTest::newRow("right click") << int(QContextMenuEvent::Mouse) << QString();
    QTest::newRow("menu key") << int(QContextMenuEvent::Keyboard) << QString();
    // the window keeps its own captions in every language; the chart's menu speaks the ham's
    QTest::newRow("right click, German") << int(QContextMenuEvent::Mouse) << QStringLiteral("de");
    QTest::newRow("menu key, Japanese") << int(QContextMenuEvent::Keyboard) << QStringLiteral("ja");
}

void TestFrmMain::chartContextMenu()
{
    QFETCH(int, reason);
    QFETCH(QString, lang);
    chooseLanguage(lang.isEmpty() ? QStringLiteral("en") : lang);
    // Puts English back when the function is left by any way out, including the early return of a
    // failing check; otherwise the next test would inherit the language.
    struct English {
        ~English() { chooseLanguage(QStringLiteral("en")); }
    } const restored;
    TfrmMain w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // its own captions as they stand, though the catalogues have the title in every language
    QCOMPARE(w.windowTitle(), QStringLiteral("Long wire lengths to avoid"));
    QCOMPARE(w.btnExit->text(), QStringLiteral("Exit"));
    QStringList seen;
    auto* timer = new QTimer(&w);
    timer->setInterval(10);
    connect(timer, &QTimer::timeout, [&seen, timer] {
        // A menu is a popup, not a modal widget, so whenModal wouldn't find it. The polling has to
        // start before the event that opens the menu.
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            timer->stop();
            for (const QAction* action : menu->actions())
                seen << action->text();
            // Closing the menu lets the sendEvent below return; the captions have been copied by
            // then.
            menu->close();
        }
    });
    timer->start();
    if (reason == int(QContextMenuEvent::Keyboard)) {
        QTest::mouseClick(w.rc, Qt::LeftButton, {}, QPoint(200, 25));  // a click gives the chart focus
        QCOMPARE(QApplication::focusWidget(), w.rc);
    }
    // Made by hand to set the reason, which tells the chart whether the mouse or the menu key
    // asked. The position is given both in the chart and on the screen.
    QContextMenuEvent event(QContextMenuEvent::Reason(reason), QPoint(200, 25), w.rc->mapToGlobal(QPoint(200, 25)));
    QApplication::sendEvent(w.rc, &event);
    QStringList menu;
    // The expected captions come from the catalogue in the language chosen above, in the menu's
    // order.
    for (const char* item : {"Copy free lengths", "Save chart as…", "Model a wire…"})
        menu << QString::fromUtf8(trc("menu", item));
    QCOMPARE(seen, menu);
    // A catalogue that answered in the wrong language would agree with itself above. So English is
    // compared with the words written out, and another language must at least differ from English
    // in the first item.
    if (lang.isEmpty())
        QCOMPARE(seen, (QStringList{QStringLiteral("Copy free lengths"), QStringLiteral("Save chart as…"),
                                    QStringLiteral("Model a wire…")}));
    else
        QVERIFY2(seen.first() != QLatin1String("Copy free lengths"), qPrintable(seen.first()));
}

// QTEST_MAIN sets up a QApplication before the tests run, which widgets need. The moc include
// after it supplies the code for the Q_OBJECT class declared in this source file.
QTEST_MAIN(TestFrmMain)
#include "tst_frmmain.moc"
