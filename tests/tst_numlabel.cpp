// TNumLabel: the value format, the overflow indicator, and repainting only on a change.
#include "numlabel.h"
#include "paintcounter.h"

#include <QTest>

#include <clocale>

namespace {

// The readout as the window sets it up.
void configure(TNumLabel& label)
{
    label.resize(202, 23);
    label.setLeftText(QStringLiteral("Length at cursor"));
    label.setLeftSpace(100);
    label.setBoxWidth(80);
    label.setRightText(QStringLiteral("m"));
    label.setPrecision(2);
    // The size is set in pixels, not points, so text widths do not change with the screen's
    // resolution. The fit checks against the 80 px box rely on that.
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(11);
    label.setFont(f);
}

}  // namespace

class TestNumLabel : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs slots by name: a slot ending in _data fills the table and the slot without
    // that ending runs once per row. Renaming one of a pair breaks the link.
    void format_data();
    void format();
    void formatIgnoresTheUsersLocale();
    void overflowShowsTheIndicator_data();
    void overflowShowsTheIndicator();
    void emptyShowsNothing();
    void repaintsOnlyOnAChange();
    void takesNoFocusAndNoInput();
    void paintsBoxCaptionAndUnit();
};

// Each row streams its values in the column order declared here. The display type travels as an
// int, because a value streamed into a row must have exactly its column's type; format() casts it
// back to the enum.
void TestNumLabel::format_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("precision");
    QTest::addColumn<bool>("decimalComma");
    QTest::addColumn<bool>("plus");
    QTest::addColumn<QString>("text");
    const int fixed = TNumLabel::dtFixedPoint;
    QTest::newRow("zero") << 0.0 << fixed << 2 << false << false << "0.00";
    QTest::newRow("one decimal given") << 42.5 << fixed << 2 << false << false << "42.50";
    // 9500 / 895 is 10.6145, which two decimals show as 10.61.
    QTest::newRow("rounded") << 95.0 * 100 / 895 << fixed << 2 << false << false << "10.61";
    QTest::newRow("hundred") << 100.0 << fixed << 2 << false << false << "100.00";
    QTest::newRow("negative") << -3.14159 << fixed << 2 << false << false << "-3.14";
    // Rounding -0.001 to two decimals leaves zero, and a plain conversion would keep the sign as
    // "-0.00". The sign has to be judged on the rounded text, not on the value.
    QTest::newRow("tiny negative, no minus zero") << -0.001 << fixed << 2 << false << false << "0.00";
    QTest::newRow("plus sign on positives") << 42.5 << fixed << 2 << false << true << "+42.50";
    QTest::newRow("no plus sign on zero") << 0.0 << fixed << 2 << false << true << "0.00";
    QTest::newRow("no plus sign on negatives") << -1.0 << fixed << 2 << false << true << "-1.00";
    QTest::newRow("decimal comma") << 10.614 << fixed << 2 << true << false << "10,61";
    QTest::newRow("no decimals") << 10.614 << fixed << 0 << false << false << "11";
    QTest::newRow("exponential") << 1234.5 << int(TNumLabel::dtExponential) << 2 << false << false << "1.23e+03";
    // Same text as the exponential row, but from a different precision: here it counts significant
    // digits (3), there it counts decimals (2).
    QTest::newRow("general") << 1234.5 << int(TNumLabel::dtGeneral) << 3 << false << false << "1.23e+03";
}

void TestNumLabel::format()
{
    QFETCH(double, value);
    QFETCH(int, type);
    QFETCH(int, precision);
    QFETCH(bool, decimalComma);
    QFETCH(bool, plus);
    QFETCH(QString, text);
    QCOMPARE(TNumLabel::formatValue(value, TNumLabel::TDisplayType(type), precision, decimalComma, plus), text);
}

void TestNumLabel::formatIgnoresTheUsersLocale()
{
    // Both Qt's default locale and the C library's, as a Norwegian or German desktop sets them.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
    // setlocale returns null for a locale that is not installed, so the second name is tried only
    // when the first is missing.
    const bool cLocale = std::setlocale(LC_ALL, "de_DE.UTF-8") || std::setlocale(LC_ALL, "nb_NO.UTF-8");
    TNumLabel label;
    configure(label);
    label.setLabValue(95.0 * 100 / 895);
    // The text is taken while the foreign locales are in force and compared only after they are
    // put back. A failing QCOMPARE returns from the slot at once, and would otherwise leave the
    // locales switched for the tests that follow.
    const QString shown = label.displayText();
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(before);
    QCOMPARE(shown, QStringLiteral("10.61"));
    if (!cLocale)
        qInfo("no comma-decimal C locale installed here; Qt's default locale was switched");
}

void TestNumLabel::overflowShowsTheIndicator_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("fits");
    QTest::newRow("a length") << 99.99 << true;
    QTest::newRow("a long number") << 123456.78 << true;
    // With two decimals this is 17 characters, against 9 for 123456.78 in the row above.
    QTest::newRow("too wide for the box") << 12345678901234.5 << false;
    QTest::newRow("huge") << 1e300 << false;
}

void TestNumLabel::overflowShowsTheIndicator()
{
    QFETCH(double, value);
    QFETCH(bool, fits);
    TNumLabel label;
    configure(label);
    label.setLabValue(value);
    const QString formatted = TNumLabel::formatValue(value, TNumLabel::dtFixedPoint, 2, false, false);
    // Checks the row before the widget: the "fits" column must agree with the font really in use,
    // given 74 px of room (the 80 px box less 6). If a substitute font is wider or narrower, the
    // failure shows here and not as a wrong indicator.
    QCOMPARE(label.fontMetrics().horizontalAdvance(formatted) <= 80 - 6, fits);
    QCOMPARE(label.displayText(), fits ? formatted : QStringLiteral("*********"));
}

// Empty hides the text but keeps the value: 5 comes back as "5.00" without being set again.
void TestNumLabel::emptyShowsNothing()
{
    TNumLabel label;
    configure(label);
    label.setLabValue(5);
    label.setEmpty(true);
    QVERIFY(label.displayText().isEmpty());
    label.setEmpty(false);
    QCOMPARE(label.displayText(), QStringLiteral("5.00"));
}

void TestNumLabel::repaintsOnlyOnAChange()
{
    TNumLabel label;
    configure(label);
    QCOMPARE(label.LabValue(), 0.0);
    label.show();
    QVERIFY(QTest::qWaitForWindowExposed(&label));
    // Lets paints left over from showing the window finish before the counter is attached, or they
    // would be counted as repaints.
    QTest::qWait(20);
    PaintCounter counter;
    label.installEventFilter(&counter);

    label.setLabValue(0.0);  // the value it holds
    // A repaint that was only queued would run here. Without this turn of the event loop the zero
    // count below would prove nothing.
    QCoreApplication::processEvents();
    QCOMPARE(counter.paints, 0);

    label.setLabValue(10.61);  // painted at once, not at the next turn of the event loop
    QCOMPARE(counter.paints, 1);
    QCOMPARE(label.LabValue(), 10.61);
    label.setLabValue(10.61);
    QCoreApplication::processEvents();
    QCOMPARE(counter.paints, 1);
    label.setLabValue(0.0);
    // No events are processed before this check, so going back to 0 must also paint inside the
    // setter.
    QCOMPARE(counter.paints, 2);
}

void TestNumLabel::takesNoFocusAndNoInput()
{
    TNumLabel label;
    QCOMPARE(label.focusPolicy(), Qt::NoFocus);
    // With this attribute mouse events pass the label by and go to the widget beneath it.
    QVERIFY(label.testAttribute(Qt::WA_TransparentForMouseEvents));
}

void TestNumLabel::paintsBoxCaptionAndUnit()
{
    TNumLabel label;
    configure(label);
    QPalette pal = label.palette();
    // A fixed face colour makes the corner pixel checked at the end independent of the desktop's
    // theme.
    pal.setColor(QPalette::Window, QColor(0xEF, 0xEF, 0xEF));
    label.setPalette(pal);
    // grab() renders the label without showing it, so this test needs no exposed window.
    const QImage zero = label.grab().toImage();
    label.setLabValue(10.61);
    const QImage value = label.grab().toImage();

    // Counts the dark pixels in a rectangle. The face (lightness 239) and the grey frame line
    // (128) stay above the limit of 100, but the black frame line does not, so the box must be
    // shrunk before it is searched for digits. The bounds are inclusive because QRect's right()
    // and bottom() are the last pixels inside.
    const auto inkIn = [](const QImage& image, QRect r) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += image.pixelColor(x, y).lightness() < 100;
        return n;
    };
    QVERIFY(inkIn(zero, label.leftTextRect()) > 0);           // "Length at cursor"
    QVERIFY(inkIn(zero, label.rightTextRect()) > 0);          // "m"
    QVERIFY(inkIn(zero, label.boxRect().adjusted(3, 3, -3, -3)) > 0);  // "0.00"
    QVERIFY(zero != value);
    // Lowered frame: dark on the top and left edges, white on the bottom and right.
    const QRect box = label.boxRect();
    // The samples lie 10 px along each edge, away from the corners where light and dark lines
    // meet.
    QCOMPARE(zero.pixelColor(box.left() + 10, box.top()), QColor(128, 128, 128));
    QCOMPARE(zero.pixelColor(box.left() + 10, box.top() + 1), QColor(Qt::black));
    QCOMPARE(zero.pixelColor(box.left() + 10, box.bottom()), QColor(Qt::white));
    QCOMPARE(zero.pixelColor(box.right(), box.top() + 10), QColor(Qt::white));
    // Outside the box the control's face.
    QCOMPARE(zero.pixelColor(0, 0), QColor(0xEF, 0xEF, 0xEF));
}

QTEST_MAIN(TestNumLabel)
#include "tst_numlabel.moc"
