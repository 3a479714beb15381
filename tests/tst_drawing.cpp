// A picture laid out once as drawing primitives and replayed: the SVG writer and the painter must
// draw the same picture, and the scan's layout must put lengths and |Z| where its axes say.
#include "chartexport.h"
#include "model.h"
#include "words.h"
#include "chartpicture.h"
#include "drawing.h"
#include "drawingpainter.h"
#include "palette.h"
#include "scanpicture.h"
#include "strippicture.h"
#include "swrpicture.h"
#include "xychart.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTest>

#include <clocale>
#include <cmath>

namespace {

QImage painted(const Drawing& d)
{
    QImage image(d.width, d.height, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);  // as the command line paints its PNG
    paintDrawing(p, d);
    return image;
}

QImage fromSvg(const Drawing& d)
{
    QImage image(d.width, d.height, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QSvgRenderer renderer(QByteArray::fromStdString(drawingSvg(d)));
    if (!renderer.isValid() || renderer.defaultSize() != QSize(d.width, d.height))
        return {};
    QPainter p(&image);
    renderer.render(&p);
    return image;
}

bool near(QRgb a, QColor b)
{
    return std::abs(qRed(a) - b.red()) < 40 && std::abs(qGreen(a) - b.green()) < 40 &&
           std::abs(qBlue(a) - b.blue()) < 40;
}

// Whether a pixel of the colour lies within 2 pixels of (x, y).
bool inkNear(const QImage& image, int x, int y, QColor colour)
{
    for (int dx = -2; dx <= 2; ++dx)
        for (int dy = -2; dy <= 2; ++dy)
            if (near(image.pixel(x + dx, y + dy), colour))
                return true;
    return false;
}

}  // namespace

class TestDrawing : public QObject {
    Q_OBJECT

private slots:
    void scanReplayedAlike();
    void chartScaleLaidOutOnce();
    void swrCurvesWhereTheScaleSays();
    void swrPictureOnAPhone();
    void swrWordsFitInEveryLanguage();
    void stripRunsInThePalette();
};

void TestDrawing::scanReplayedAlike()
{
    ScanPicture s;
    s.lengths = {10, 12.5, 15, 17.5, 20};
    s.absZ = {{100, 300, 1000, 3000, 5000}, {50, NAN, 2000, 200, 20}};  // the second broken at 12.5 m
    s.bandLabels = {"40 m", "20 m"};
    s.red = {{14, 15}};
    const Drawing d = scanDrawing(s);
    const QImage a = painted(d), b = fromSvg(d);
    QVERIFY(!b.isNull());
    // The SVG's numbers are the same on a comma-decimal desktop, whose C library writes "20,5".
    const std::string inC = drawingSvg(d);
    QVERIFY(inC.find(".5") != std::string::npos);
    for (const char* locale : {"de_DE.UTF-8", "tr_TR.UTF-8"}) {
        if (!std::setlocale(LC_ALL, locale))
            continue;
        const std::string there = drawingSvg(d);
        std::setlocale(LC_ALL, "C");
        QCOMPARE(QString::fromStdString(there), QString::fromStdString(inC));
    }
    // The plotting area: 60 px from the left, 820 wide; 10 ohm at its bottom (y 281), 10 kohm at its top.
    const auto xOf = [](double metres) { return int(std::lround(60 + (metres - 10) / 10 * 820)); };
    const auto yOf = [](double z) { return int(std::lround(281 - (std::log10(z) - 1) / 3 * 250)); };
    const QColor white(Qt::white), paleRed(255, 180, 180), blue(0, 70, 200), green(0, 140, 60), ink(Qt::black);
    for (const QImage* image : {&a, &b}) {
        const char* which = image == &a ? "painter" : "SVG";
        QVERIFY2(near(image->pixel(xOf(14.5), 240), paleRed), which);  // the rule's stretch
        QVERIFY2(near(image->pixel(xOf(11), 240), white), which);
        QVERIFY2(near(image->pixel(60, 150), ink), which);  // the frame's left border
        QVERIFY2(inkNear(*image, xOf(15), yOf(1000), blue), which);
        QVERIFY2(inkNear(*image, xOf(17.5), yOf(3000), blue), which);
        QVERIFY2(inkNear(*image, xOf(15), yOf(2000), green), which);
        QVERIFY2(inkNear(*image, xOf(20), yOf(20), green), which);
        // broken where NEC-2 could not model it: no green between 10 and 15 m
        for (int y = 33; y < 280; ++y)
            QVERIFY2(!near(image->pixel(xOf(12.5), y), green),
                     qPrintable(QStringLiteral("%1: green at y %2").arg(which).arg(y)));
        QVERIFY2(!near(image->pixel(0, 0), QColor(Qt::magenta)), which);  // the background covers it all
    }
    // The legend names each band under the scale, where no curve runs.
    for (const std::string& label : s.bandLabels) {
        const auto named = std::find_if(d.items.begin(), d.items.end(),
                                        [&](const DrawItem& i) { return i.kind == DrawItem::Text && i.text == label; });
        QVERIFY(named != d.items.end());
        QVERIFY(named->points[0].second > yOf(10) + 20);
    }
    // Everything else alike too: text drawn by two renderers may differ at its edges only.
    int differ = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            differ += !near(a.pixel(x, y), b.pixel(x, y));
    QVERIFY2(differ < a.width() * a.height() / 200, qPrintable(QString::number(differ)));
    qInfo("%d of %d pixels differ between the painter and the SVG", differ, a.width() * a.height());
}

void TestDrawing::chartScaleLaidOutOnce()
{
    // The layout, with a renderer whose every character is 7 px wide.
    ChartFrame f;
    const TextMetrics sevenPx{[](const std::string& t) { return 7.0 * double(t.size()); }, 9};
    const Drawing d = chartDrawing(f, {{100, 102}}, sevenPx, "chart");
    std::vector<std::tuple<double, int, std::string>> texts;  // x, anchor, text
    std::vector<double> tickColumns;
    for (const DrawItem& i : d.items) {
        if (i.kind == DrawItem::Text)
            texts.emplace_back(i.points[0].first, int(i.anchor), i.text);
        else if (i.kind == DrawItem::FillRect && i.points[0].second == f.plotBottom() + 1)
            tickColumns.push_back(i.points[0].first);
    }
    // 0 to 100 m on columns 5 to 900: labelled every 20 m, short ticks every 5 m between them.
    QCOMPARE(int(tickColumns.size()), 21);
    QVERIFY(std::find(tickColumns.begin(), tickColumns.end(), 184.0) != tickColumns.end());  // 20 m
    QVERIFY(std::find(tickColumns.begin(), tickColumns.end(), 50.0) != tickColumns.end());   // 5 m: 49.75
    // "0" fits centred on its tick; "100" would pass the right edge and ends there instead.
    QCOMPARE(texts.front(), std::make_tuple(5.0, int(DrawItem::Middle), std::string("0")));
    QCOMPARE(texts[5], std::make_tuple(905.0, int(DrawItem::End), std::string("100")));
    QCOMPARE(texts[6], std::make_tuple(453.0, int(DrawItem::Middle), f.caption));

    // The window's chart lays out its scale the same way: its ticks stand on the SVG's columns.
    TXYChart chart;
    chart.resize(f.width, f.height);
    chart.setScale1XCaption(QString::fromStdString(f.caption));
    QCOMPARE(chartFrameOf(chart).plotRight(), f.plotRight());
    const QImage window = chart.grab().toImage();
    Drawing svg = chartDrawing(chartFrameOf(chart), {}, estimatedTextMetrics(f.fontPixels), "chart");
    const QImage vector = fromSvg(svg);
    QVERIFY(!vector.isNull());
    for (int y = f.plotBottom() + 1; y <= f.plotBottom() + MajorTickPixels; ++y)
        for (int x = 0; x < f.width; ++x)
            QVERIFY2(near(window.pixel(x, y), Qt::black) == near(vector.pixel(x, y), Qt::black),
                     qPrintable(QStringLiteral("tick row %1, column %2").arg(y).arg(x)));
}

void TestDrawing::swrCurvesWhereTheScaleSays()
{
    // 40 m, 7.0 to 7.2 MHz: SWR 3 at the lower edge, 10 at the middle, 200 (off the scale) at the top
    // edge; 20 m with one sample only.
    SwrPicture s;
    s.title = "a wire";
    s.legend = "SWR";
    // 40 m radiates strongest at 30 degrees, 10 dB less at 60 and nothing along the ground; 20 m has
    // no pattern.
    std::vector<double> gain(91);
    for (int e = 0; e <= 90; ++e)
        gain[std::size_t(e)] = e == 0 ? -999.99 : 8 - 10 * std::pow((e - 30) / 30.0, 2);
    // An analyser measured SWR 2 across 20 m.
    // Through a feed line the radio sees SWR 2 across 40 m.
    s.bands = {{"40 m",
                7.0,
                7.2,
                {{7.0, 3}, {7.1, 10}, {7.2, 200}},
                "worst SWR 200",
                gain,
                30,
                "take-off 30 deg",
                {},
                {{7.0, 2}, {7.2, 2}}},
               {"20 m", 14.0, 14.35, {{14.2, 1.5}}, "worst SWR 1.5", {}, -1, "", {{14.0, 2}, {14.35, 2}}, {}}};
    // At every chart's width, and at a window's narrower pane, where the plot gives up the difference
    // and the pattern moves in by as much. The one line of legend stands under the title.
    for (const int width : {0, 700}) {
    const double narrower = width ? ChartFrame().width - width : 0;
    const Drawing d = swrDrawing(s, width);
    const QImage a = painted(d), b = fromSvg(d);
    QVERIFY(!b.isNull());
    const double top = swrPanelTop(0) + SwrLineHeight + 20, bottom = top + SwrPlotHeight;
    const auto yOf = [&](double swr) { return int(std::lround(bottom - std::log10(swr) / 2 * SwrPlotHeight)); };
    const auto xOf = [&](double share) {
        return int(std::lround(SwrPlotLeft + share * (SwrPlotWidth - narrower)));
    };
    const QColor curve(0, 70, 200), tuner(251, 245, 200), easy(216, 234, 246);
    for (const QImage* image : {&a, &b}) {
        const std::string tag = std::string(image == &a ? "painter" : "SVG") + " at " + std::to_string(d.width);
        const char* which = tag.c_str();
        QVERIFY2(inkNear(*image, xOf(0) + 2, yOf(3), curve), which);
        QVERIFY2(inkNear(*image, xOf(0.5), yOf(10), curve), which);
        // 200 is drawn at the scale's top, 100: unclamped the line would leave the panel before 90 %
        QVERIFY2(inkNear(*image, xOf(0.9), int(std::lround(top + 0.2 * (yOf(10) - top))), curve), which);
        QVERIFY2(near(image->pixel(xOf(0.5), yOf(5)), tuner), which);       // the zones
        QVERIFY2(near(image->pixel(xOf(0.1), yOf(1.5)), easy), which);
        const double top20 = swrPanelTop(1) + SwrLineHeight + 20;
        QVERIFY2(inkNear(*image, xOf(0.2 / 0.35), int(std::lround(top20 + SwrPlotHeight -
                                                                    std::log10(1.5) / 2 * SwrPlotHeight)),
                         curve),
                 which);  // a single sample is a dot
        // The pattern: the strongest at the rim on the take-off's ray, 10 dB down a third of the way
        // in at 60 degrees, the ray red; none beside 20 m.
        const auto polar = [&](double panelBottom, double e, double r) {
            return QPoint(int(std::lround(SwrPatternLeft - narrower + r * std::cos(e * M_PI / 180))),
                          int(std::lround(panelBottom - r * std::sin(e * M_PI / 180))));
        };
        const QPoint peak = polar(bottom, 30, SwrPlotHeight), down10 = polar(bottom, 60, SwrPlotHeight * 2 / 3);
        QVERIFY2(inkNear(*image, peak.x(), peak.y(), curve), which);
        QVERIFY2(inkNear(*image, down10.x(), down10.y(), curve), which);
        const QPoint ray = polar(bottom, 30, SwrPlotHeight / 2);
        QVERIFY2(inkNear(*image, ray.x(), ray.y(), QColor(192, 0, 0)), which);
        const int swr2 = int(std::lround(top20 + SwrPlotHeight - std::log10(2) / 2 * SwrPlotHeight));
        QVERIFY2(inkNear(*image, xOf(0.3), swr2, QColor(224, 112, 0)), which);
        QVERIFY2(!inkNear(*image, xOf(0.3), yOf(2), QColor(224, 112, 0)), which);  // none measured on 40 m
        const QColor atRadio(0, 158, 115);
        QVERIFY2(inkNear(*image, xOf(0.3), yOf(2), atRadio), which);
        QVERIFY2(!inkNear(*image, xOf(0.3), swr2, atRadio), which);  // no line's curve on 20 m
        const QPoint none = polar(top20 + SwrPlotHeight, 45, SwrPlotHeight * 0.8);
        QVERIFY2(!inkNear(*image, none.x(), none.y(), curve), which);
        // the legend under the title, above the first panel
        QVERIFY2(inkNear(*image, int(SwrPlotLeft) + 4, int(SwrTitleHeight + SwrLineHeight) - 8, QColor(Qt::black)),
                 which);
    }
    }
}

// The strip under the chart, as the window and the page replay it: a run of one code is one
// rectangle, a column not modelled yet an empty track, a length without a wire nothing at all, and
// nothing outside the plotting area.
void TestDrawing::stripRunsInThePalette()
{
    //                      0123456789
    const std::string codes = "ee  eettn-h";
    const Drawing d = stripDrawing(codes, 12, 1, 10);
    QCOMPARE(d.width, 12);
    QCOMPARE(d.height, StripHeight);
    struct Run {
        double x, y, w, h;
        std::string colour;
    };
    const std::vector<Run> want{{1, 0, 1, 18, ModelColours.easy},       {2, 8, 2, 2, ModelColours.notYet},
                                {4, 0, 2, 18, ModelColours.easy},       {6, 0, 2, 18, ModelColours.tuner},
                                {8, 0, 1, 18, ModelColours.unmodelled}, {10, 0, 1, 18, ModelColours.hard}};
    QCOMPARE(d.items.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        const DrawItem& item = d.items[i];
        QCOMPARE(item.kind, DrawItem::FillRect);
        QCOMPARE(item.colour, want[i].colour);
        QCOMPARE(item.points.front(), std::make_pair(want[i].x, want[i].y));
        QCOMPARE(item.points.back(), std::make_pair(want[i].x + want[i].w, want[i].y + want[i].h));
    }
}

// On a phone's width the pattern goes under its plot: nothing leaves the picture or overlaps, and the
// text keeps its size (the picture is drawn at the width it is shown at).
void TestDrawing::swrPictureOnAPhone()
{
    SwrPicture s;
    s.title = "27.000 m wire, 10 m up, fed at its end through a 9:1 transformer 9 m up on a 1 m down-lead, a 4 m "
              "counterpoise 9 m up, 2 mm copper wire, real ground, permittivity 13, conductivity 0.005 S/m";
    for (int i = 0; i < 6; ++i)
        s.legend += "SWR for a 50 ohm radio through the 9:1 transformer, from band edge to band edge; ";
    std::vector<double> gain(91, 5.0);
    s.bands = {{"40 m",
                7.0,
                7.2,
                {{7.0, 3}, {7.2, 8}},
                "worst SWR 8.0 at 7.200 MHz: tuner",
                gain,
                30,
                "take-off 30 deg, 5.0 dBi",
                {},
                {}},
               {"20 m",
                14.0,
                14.35,
                {{14.0, 2}, {14.35, 4}},
                "worst SWR 4.0 at 14.350 MHz: tuner",
                gain,
                40,
                "take-off 40 deg, 5.0 dBi",
                {},
                {}}};
    const Drawing wide = swrDrawing(s), phone = swrDrawing(s, 359);
    QCOMPARE(wide.width, 905);
    QCOMPARE(phone.width, 359);
    QCOMPARE(phone.fontPixels, wide.fontPixels);
    const TextMetrics metrics = estimatedTextMetrics(phone.fontPixels);
    std::vector<std::pair<double, double>> plots, patterns;  // each band's plot's and pattern's top and bottom
    for (const DrawItem& i : phone.items) {
        if (i.kind == DrawItem::Text) {
            const double w = metrics.width(i.text);
            const double from = i.anchor == DrawItem::Start    ? i.points[0].first
                                : i.anchor == DrawItem::Middle ? i.points[0].first - w / 2
                                                               : i.points[0].first - w;
            QVERIFY2(from >= 0 && from + w <= phone.width + 1, i.text.c_str());
            QVERIFY2(i.points[0].second <= phone.height, i.text.c_str());
            continue;
        }
        for (const auto& [x, y] : i.points)
            QVERIFY2(x >= 0 && x <= phone.width && y >= 0 && y <= phone.height, i.colour.c_str());
        if (i.kind == DrawItem::StrokeRect)
            plots.emplace_back(i.points[0].second, i.points[1].second);
        if (i.kind == DrawItem::Polyline && i.colour == ModelColours.curve && i.points.size() == gain.size())
            patterns.emplace_back(
                std::min_element(i.points.begin(), i.points.end(), [](auto a, auto b) { return a.second < b.second; })
                    ->second,
                i.points.front().second);
    }
    QCOMPARE(plots.size(), std::size_t(2));
    QCOMPARE(patterns.size(), std::size_t(2));
    for (std::size_t b = 0; b < 2; ++b) {
        QVERIFY2(patterns[b].first > plots[b].second + 30, "the pattern under its plot and the plot's scale");
        if (b + 1 < 2)
            QVERIFY2(plots[b + 1].first > patterns[b].second + 20, "the next band under the pattern and its caption");
    }
}

// In every language the SWR picture's words stand clear of each other and inside the picture, at
// the chart's width, in the window's narrower pane and on a phone: a band's caption does not run
// into its pattern's scale, the take-off under the pattern does not leave the picture.
void TestDrawing::swrWordsFitInEveryLanguage()
{
    BandResult worst;  // the longest figures a band shows: SWR past the scale, an edge in MHz, 90 degrees
    worst.worst.swr = 286.2;
    worst.worstAt.frequencyMHz = 50.0;
    worst.takeoff = Takeoff{88, -13.9};
    worst.efficiency = 0.43;
    BandResult tuner = worst;
    tuner.worst.swr = 9.96;
    std::vector<double> gain(91, 5.0);
    for (const std::string& code : languages()) {
        setLanguage(code);
        SwrPicture s;
        // the picture's own head: the wire as it hangs, through a line, with a sweep, in the language
        WireModel wire;
        s.title = wireDescription(wire, 20.5, 9, true);
        s.legend = swrLegend(9, true, true);
        for (const BandResult* r : {&worst, &tuner})
            s.bands.push_back({"6 m", 50.0, 54.0, {{50.0, 3}, {54.0, 8}}, swrCaption(*r), gain, 88, takeoffText(*r), {},
                               {}});
        for (const int width : {0, 700, 480, 359}) {
            const Drawing d = swrDrawing(s, width);
            QFont font(QString::fromStdString(d.fontFamily.substr(0, d.fontFamily.find(','))));
            font.setPixelSize(d.fontPixels);
            const QFontMetricsF m(font);
            std::vector<QRectF> boxes;
            std::vector<QByteArray> texts;
            for (const DrawItem& i : d.items) {
                if (i.kind != DrawItem::Text)
                    continue;
                const QString text = QString::fromStdString(i.text);
                const double w = m.horizontalAdvance(text);
                const double from = i.anchor == DrawItem::Start    ? i.points[0].first
                                    : i.anchor == DrawItem::Middle ? i.points[0].first - w / 2
                                                                   : i.points[0].first - w;
                // from the capitals' top to the descenders' foot: where ink may be
                const QRectF box(from, i.points[0].second - m.capHeight(), w, m.capHeight() + m.descent());
                const QByteArray what = QByteArray::fromStdString(code) + " at " + QByteArray::number(d.width) + ": " +
                                        text.toUtf8();
                QVERIFY2(from >= 0 && from + w <= d.width + 0.5, what);
                for (std::size_t k = 0; k < boxes.size(); ++k)
                    QVERIFY2(!boxes[k].intersects(box), what + " over " + texts[k]);
                boxes.push_back(box);
                texts.push_back(text.toUtf8());
            }
        }
    }
    setLanguage("en");
}

QTEST_MAIN(TestDrawing)
#include "tst_drawing.moc"
