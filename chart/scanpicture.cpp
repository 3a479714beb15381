#include "scanpicture.h"

#include "chartpicture.h"
#include "fixedtext.h"

#include <algorithm>
#include <cmath>

namespace {

// A line per band in colours apart from each other and from the pale red.
constexpr const char* BandColours[] = {"#0046c8", "#008c3c", "#963caa", "#c87800", "#0096a0", "#5a5a5a"};
constexpr const char* PaleRed = "#ffb4b4";

}  // namespace

Drawing scanDrawing(const ScanPicture& s)
{
    const ChartFrame frame;  // the width, font size and ink of every chart the program draws
    Drawing d;
    d.width = frame.width;
    // under the legend, the wire as it hangs, in lines that fit (about 0.56 em a character)
    const std::vector<std::string> wire =
        s.subtitle.empty() ? std::vector<std::string>() : wrappedText(s.subtitle, 130);
    d.height = 350 + 14 * int(wire.size());
    d.fontPixels = frame.fontPixels;
    d.title = "|Z| of the wire against its length";
    d.description = s.subtitle;
    const std::string ink = ChartPictureColours.ink;
    // The plotting area: its left and top borders, its width and height.
    const double left = 60, top = 32, width = frame.width - 85, height = 250;
    const double bottom = top + height - 1;
    const double from = s.lengths.front(), to = s.lengths.back();
    const auto xOf = [&](double metres) { return left + (metres - from) / (to - from) * width; };
    const auto yOf = [&](double z) { return bottom - (std::log10(std::clamp(z, 10.0, 10000.0)) - 1) / 3 * height; };
    // Text placed by its middle, as a line of text sits in a box: the baseline a third of the size
    // below the middle.
    const double toBaseline = std::round(d.fontPixels * 0.35);

    d.fillRect(0, 0, d.width, d.height, "#ffffff");
    d.text(left, 18, DrawItem::Start, d.title, ink);
    for (const auto& [lo, hi] : s.red) {
        const double a = std::max(lo, from), b = std::min(hi, to);
        if (a <= b)
            d.fillRect(xOf(a), top, std::max(1.0, xOf(b) - xOf(a)), height, PaleRed);
    }
    // on the pixels' middles, so that a 1 px line covers one pixel column, crisp in every renderer
    d.strokeRect(left + 0.5, top + 0.5, width - 1, height - 1, ink);
    for (double z : {10.0, 100.0, 1000.0, 10000.0}) {
        d.line(left - MajorTickPixels, yOf(z), left, yOf(z), ink);
        d.text(left - 6, yOf(z) + toBaseline, DrawItem::End,
               z >= 1000 ? fixedText(z / 1000, 0) + "k" : fixedText(z, 0), ink);
    }
    const TScaleTicks ticks =
        computeScaleTicks(from / s.metresPerUnit, to / s.metresPerUnit, 5, false, AutomaticDecimals);
    for (double v : ticks.major) {
        const double x = xOf(v * s.metresPerUnit);
        d.line(x, bottom, x, bottom + MajorTickPixels, ink);
        d.text(x, bottom + MajorTickPixels + LabelGapPixels + 7 + toBaseline, DrawItem::Middle,
               tickLabel(v, ticks.decimals), ink);
    }
    d.text(left + width / 2, bottom + 22 + 8 + toBaseline, DrawItem::Middle,
           "wire length (" + s.unit + "); |Z| in ohm from NEC-2; pale red: the rule's lengths to avoid", ink);
    for (std::size_t b = 0; b < s.absZ.size(); ++b) {
        const std::string colour = BandColours[b % 6];
        // A line through the lengths NEC-2 could model, broken where it could not.
        std::vector<std::pair<double, double>> line;
        for (std::size_t i = 0; i <= s.lengths.size(); ++i) {
            if (i < s.lengths.size() && !std::isnan(s.absZ[b][i])) {
                line.emplace_back(xOf(s.lengths[i]), yOf(s.absZ[b][i]));
                continue;
            }
            d.polyline(std::move(line), colour, 1.5);
            line.clear();
        }
        // the legend under the scale, where no curve runs: a short line in the band's colour, its name
        const double x = left + 90 * double(b), y = bottom + 48;
        d.line(x, y, x + 24, y, colour, 2);
        d.text(x + 30, y + toBaseline, DrawItem::Start, s.bandLabels[b], colour);
    }
    for (std::size_t l = 0; l < wire.size(); ++l)
        d.text(left, 350 + 14 * double(l), DrawItem::Start, wire[l], ink);
    return d;
}
