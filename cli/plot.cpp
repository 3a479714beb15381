// longwire-cli plot FILE: the chart as PNG or SVG.
#include "commands.h"

#include "chartexport.h"
#include "columns.h"
#include "fonts.h"
#include "xychart.h"

#include <QFont>
#include <QImage>

#include <cmath>

namespace {

// The chart's frame as the window sets it up, over the range and in the unit asked for.
ChartFrame plotFrame(const Options& o)
{
    ChartFrame f;
    f.width = o.size.width();
    f.height = o.size.height();
    f.xMin = o.minLength;
    f.xMax = maxLengthInUnit(o);
    f.caption = lengthsCaption(o.feet);
    return f;
}

// One line saying what the picture shows.
std::string legendOf(const Options& o, double maxMetres)
{
    return chartLegend(o.bands, toDouble(o.velocityFactor), countedText(o, maxMetres).toStdString(),
                       unitName(o).toStdString(), planText(o).toStdString());
}

}  // namespace

int runPlot(const Options& asked)
{
    const bool svg = isSvgPath(asked.argument);
    if (!svg && !isPngPath(asked.argument))
        failUsage(QStringLiteral("plot: \"%1\" has no .png or .svg suffix; expected FILE ending in .png or .svg")
                      .arg(asked.argument));
    const double maxUnit = maxLengthInUnit(asked);
    const Options o = counting(asked, toMetres(asked, maxUnit));

    // The cost, known before any work: pixels, and the strokes inside the range shown.
    const double pixels = double(o.size.width()) * o.size.height() * o.scale * o.scale;
    if (pixels > MaxImagePixels)
        failUsage(QStringLiteral("plot: image too large: at most %1 pixels (--size %2x%3 at --scale %4 makes %5)")
                      .arg(MaxImagePixels, 0, 'f', 0)
                      .arg(o.size.width())
                      .arg(o.size.height())
                      .arg(o.scale)
                      .arg(pixels, 0, 'f', 0));
    double strokes = 0;
    for (const RedInterval& r : redIntervals(o.bands, o.velocityFactor, o.multiples)) {
        const double lo = std::max(r.lo, toMetres(o, o.minLength)), hi = std::min(r.hi, toMetres(o, maxUnit));
        if (lo <= hi)
            strokes += (hi - lo) / 0.01 + 1;
    }
    if (strokes > MaxPlotStrokes)
        failUsage(QStringLiteral("plot: about %1 strokes lie in the range shown; at most %2: narrow --min-length and "
                                 "--max-length, or lower --multiples")
                      .arg(strokes, 0, 'f', 0)
                      .arg(MaxPlotStrokes, 0, 'f', 0));

    const ChartFrame frame = plotFrame(o);
    const TLinearMap map = frame.xMap();
    const double metresPerUnit = metresPerUnitOf(o.feet);
    QString error;
    if (svg) {
        // Vectors, at the chart's own size: one rectangle for each run of red columns.
        const ColumnLayout<TLinearMap> layout{map, 1.0, frame.plotLeft(), frame.plotRight(), metresPerUnit};
        const std::string picture = chartSvg(frame, redRuns(redColumns(o.bands, o.velocityFactor, o.multiples, layout)),
                                             "Long wire lengths to avoid", legendOf(o, toMetres(o, maxUnit)));
        if (!writeTextFile(o.argument, picture, &error))
            throw Failure{ExitOutput, QStringLiteral("plot: cannot write \"%1\": %2").arg(o.argument, error)};
        return 0;
    }

    ensureTahoma();
    TXYChart chart;
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    chart.setFont(font);
    chart.resize(o.size);
    chart.setMarginBottom(frame.marginBottom);
    chart.setScale1XMin(frame.xMin);
    chart.setScale1XMax(frame.xMax);
    chart.setScale1XCaption(QString::fromStdString(frame.caption));
    chart.setDataColor(clRed);
    // The red device columns, by the rule every picture of the program shares: the window's strokes,
    // or at a zoom where they would leave white between them, the exact stretches solid. Each
    // becomes one stroke at its column, which the chart maps back onto that very column.
    const double dpr = chart.devicePixelRatioF();
    const int left = int(std::floor(frame.plotLeft() * dpr));
    const int right = int(std::ceil((frame.plotRight() + 1) * dpr)) - 1;
    const ColumnLayout<TLinearMap> layout{map, dpr, left, right, metresPerUnit};
    const std::vector<std::uint8_t> red = redColumns(o.bands, o.velocityFactor, o.multiples, layout);
    for (int c = left; c <= right; ++c)
        if (red[std::size_t(c)]) {
            const double x = map.invTransform(c / dpr);
            chart.MoveTo(x, 0);
            chart.DrawTo(x, 1);
        }
    chart.ShowGraf();
    if (!writePngFile(
            o.argument,
            withLegend(chart.grab().toImage(), QString::fromStdString(legendOf(o, toMetres(o, maxUnit))), font),
            &error))
        throw Failure{ExitOutput, QStringLiteral("plot: cannot write \"%1\": %2").arg(o.argument, error)};
    return 0;
}
