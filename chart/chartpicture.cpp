#include "chartpicture.h"

#include "drawing.h"
#include "fixedtext.h"

#include <algorithm>
#include <cmath>

namespace {

std::string number(int v) { return std::to_string(v); }

constexpr const char* Face = ChartPictureColours.face;
constexpr const char* Plot = ChartPictureColours.plot;
constexpr const char* Red = ChartPictureColours.red;
constexpr const char* Ink = ChartPictureColours.ink;

}  // namespace

std::string tickLabel(double value, int decimals)
{
    return fixedText(value, std::max(decimals, 0));
}

std::string chartSvg(const ChartFrame& f, const std::vector<std::pair<int, int>>& redRuns, const std::string& title,
                     const std::string& legend)
{
    const int left = f.plotLeft(), right = f.plotRight(), top = f.plotTop(), bottom = f.plotBottom();
    // A legend is a line of its own under the chart, so that a saved picture says what it shows.
    const int legendHeight = legend.empty() ? 0 : f.fontPixels + 6;
    const std::string w = number(f.width), h = number(f.height + legendHeight);
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + w + "\" height=\"" + h +
                      "\" viewBox=\"0 0 " + w + " " + h + "\">\n";
    svg += "<title>" + xmlEscaped(title) + "</title>\n";
    if (!legend.empty())
        svg += "<desc>" + xmlEscaped(legend) + "</desc>\n";
    svg += "<g shape-rendering=\"crispEdges\">\n";
    svg += "<rect width=\"" + w + "\" height=\"" + h + "\" fill=\"" + Face + "\"/>\n";
    svg += "<rect x=\"" + number(left) + "\" y=\"" + number(top) + "\" width=\"" + number(right - left + 1) +
           "\" height=\"" + number(bottom - top + 1) + "\" fill=\"" + Plot + "\"/>\n";
    // The red, clipped to the plotting area as the chart clips it; the outline is drawn over it.
    svg += "<g fill=\"" + std::string(Red) + "\">\n";
    for (auto [first, last] : redRuns) {
        first = std::max(first, left);
        last = std::min(last, right);
        if (first > last)
            continue;
        svg += "<rect x=\"" + number(first) + "\" y=\"" + number(top) + "\" width=\"" + number(last - first + 1) +
               "\" height=\"" + number(bottom - top + 1) + "\"/>\n";
    }
    svg += "</g>\n";
    // The outline on the border pixels themselves.
    svg += "<rect x=\"" + number(left) + ".5\" y=\"" + number(top) + ".5\" width=\"" + number(right - left) +
           "\" height=\"" + number(bottom - top) + "\" fill=\"none\" stroke=\"" + Ink + "\"/>\n";

    const TScaleTicks ticks = f.ticks();
    const TLinearMap map = f.xMap();
    const auto columnOf = [&map](double v) { return int(std::floor(map.transform(v) + 0.5)); };
    svg += "<g fill=\"" + std::string(Ink) + "\">\n";
    for (double v : ticks.minor)
        svg += "<rect x=\"" + number(columnOf(v)) + "\" y=\"" + number(bottom + 1) + "\" width=\"1\" height=\"" +
               number(MinorTickPixels) + "\"/>\n";
    for (double v : ticks.major)
        svg += "<rect x=\"" + number(columnOf(v)) + "\" y=\"" + number(bottom + 1) + "\" width=\"1\" height=\"" +
               number(MajorTickPixels) + "\"/>\n";
    svg += "</g>\n</g>\n";

    // Text: the labels centred on their ticks but kept inside the picture, as the chart keeps them,
    // and the caption centred under the plotting area. Baselines one font height below each top.
    const std::string font = "font-family=\"Tahoma, 'DejaVu Sans', sans-serif\" font-size=\"" + number(f.fontPixels) +
                             "px\" fill=\"" + Ink + "\"";
    svg += "<g " + font + ">\n";
    const int labelBaseline = f.labelTop() + f.fontPixels;
    for (double v : ticks.major) {
        const std::string text = tickLabel(v, ticks.decimals);
        const double halfWidth = 0.28 * f.fontPixels * double(text.size());  // Tahoma's digits: about 0.56 em
        const int x = columnOf(v);
        std::string anchor = "middle";
        std::string at = number(x);
        if (x + halfWidth > f.width) {
            anchor = "end";
            at = w;
        } else if (x - halfWidth < 0) {
            anchor = "start";
            at = "0";
        }
        svg.append("<text x=\"").append(at).append("\" y=\"").append(number(labelBaseline));
        svg.append("\" text-anchor=\"").append(anchor).append("\">").append(xmlEscaped(text)).append("</text>\n");
    }
    if (!f.caption.empty()) {
        const int centre = left + (right - left + 1) / 2;
        svg += "<text x=\"" + number(centre) + "\" y=\"" + number(f.captionTop() + f.fontPixels) +
               "\" text-anchor=\"middle\">" + xmlEscaped(f.caption) + "</text>\n";
    }
    if (!legend.empty())
        svg += "<text x=\"" + number(left) + "\" y=\"" + number(f.height + f.fontPixels + 2) + "\">" +
               xmlEscaped(legend) + "</text>\n";
    svg += "</g>\n</svg>\n";
    return svg;
}
