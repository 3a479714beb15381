/*
 * Lays out a chart frame and its red columns as a list of drawing items, which chartSvg then has
 * drawingSvg write as text. Later items cover earlier ones, so chartDrawing goes from back to
 * front: face, plotting area, red runs, outline, scale, legend. Text is placed through the
 * TextMetrics handed in, so the same layout serves a real font or an estimated one.
 */
#include "chartpicture.h"

#include "drawing.h"
#include "fixedtext.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* Face = ChartPictureColours.face;
constexpr const char* Plot = ChartPictureColours.plot;
constexpr const char* Red = ChartPictureColours.red;
constexpr const char* Ink = ChartPictureColours.ink;

}  // namespace

std::string tickLabel(double value, int decimals)
{
    return fixedText(value, std::max(decimals, 0));
}

TextMetrics estimatedTextMetrics(int fontPixels)
{
    return {[fontPixels](const std::string& text) { return 0.56 * fontPixels * double(text.size()); },
            double(fontPixels)};
}

void drawScale(Drawing& d, const ChartFrame& f, const TextMetrics& m, const std::string& tickColour,
               const std::string& textColour)
{
    const TScaleTicks ticks = f.ticks();
    const TLinearMap map = f.xMap();
    // Ticks are one pixel wide, so each is rounded to a whole column: in the default frame 25 maps
    // to 5 + 25 * 8.95 = 228.75 and stands in column 229.
    const auto columnOf = [&map](double v) { return std::floor(map.transform(v) + 0.5); };
    const double bottom = f.plotBottom();
    for (double v : ticks.minor)
        d.fillRect(columnOf(v), bottom + 1, 1, MinorTickPixels, tickColour);
    for (double v : ticks.major)
        d.fillRect(columnOf(v), bottom + 1, 1, MajorTickPixels, tickColour);
    const double labelBaseline = f.labelTop() + m.ascent;
    for (double v : ticks.major) {
        const std::string text = tickLabel(v, ticks.decimals);
        const double half = m.width(text) / 2, x = columnOf(v);
        // A label that would stick out is anchored to the picture's edge instead. In the default
        // frame with estimated metrics "100" is 18.48 wide and centred on column 900; 900 + 9.24
        // passes 905, so it ends at 905.
        if (x - half < 0)
            d.text(0, labelBaseline, DrawItem::Start, text, textColour);
        else if (x + half > f.width)
            d.text(f.width, labelBaseline, DrawItem::End, text, textColour);
        else
            d.text(x, labelBaseline, DrawItem::Middle, text, textColour);
    }
    if (!f.caption.empty())
        d.text(f.plotLeft() + (f.plotRight() - f.plotLeft() + 1) / 2.0, f.captionTop() + m.ascent, DrawItem::Middle,
               f.caption, textColour);
}

Drawing chartDrawing(const ChartFrame& f, const std::vector<std::pair<int, int>>& redRuns, const TextMetrics& m,
                     const std::string& title, const std::string& legend)
{
    const int left = f.plotLeft(), right = f.plotRight(), top = f.plotTop(), bottom = f.plotBottom();
    Drawing d;
    d.width = f.width;
    // A legend is a line of its own under the chart, so that a saved picture says what it shows.
    d.height = f.height + (legend.empty() ? 0 : f.fontPixels + 6);
    d.fontPixels = f.fontPixels;
    d.fontFamily = "Tahoma, 'DejaVu Sans', sans-serif";
    d.title = title;
    d.description = legend;
    d.fillRect(0, 0, d.width, d.height, Face);
    d.fillRect(left, top, right - left + 1, bottom - top + 1, Plot);
    for (auto [first, last] : redRuns) {
        // Without this clipping a run could paint over the margins. A run wholly outside ends up
        // with first > last and is dropped.
        first = std::max(first, left);
        last = std::min(last, right);
        if (first <= last)
            d.fillRect(first, top, last - first + 1, bottom - top + 1, Red);
    }
    // The stroke is one pixel wide and centred on its path, so the half pixel puts it exactly on
    // the border pixels; hence right - left here, without the + 1 of the fills.
    d.strokeRect(left + 0.5, top + 0.5, right - left, bottom - top, Ink);
    drawScale(d, f, m, Ink, Ink);
    if (!legend.empty())
        d.text(left, f.height + m.ascent + 2, DrawItem::Start, legend, Ink);
    return d;
}

std::string chartSvg(const ChartFrame& f, const std::vector<std::pair<int, int>>& redRuns, const std::string& title,
                     const std::string& legend)
{
    return drawingSvg(chartDrawing(f, redRuns, estimatedTextMetrics(f.fontPixels), title, legend));
}
