#include "swrpicture.h"
#include "words.h"

#include "chartpicture.h"
#include "fixedtext.h"
#include "palette.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* Ink = "#000000";
constexpr const char* Curve = ModelColours.curve;
// The verdicts' zones, pale enough for the curve to stand out; told apart with any colour vision.
constexpr const char* EasyZone = "#d8eaf6";
constexpr const char* TunerZone = "#fbf5c8";
constexpr const char* HardZone = "#f8dcc8";
constexpr const char* Grid = "#a0a0a0";
constexpr const char* Ray = "#c00000";
constexpr const char* Measured = ModelColours.measured;
constexpr const char* AtRadio = ModelColours.atRadio;
constexpr double Pi = 3.14159265358979323846;

// Characters of text that fit across the picture beside the scale: Tahoma and DejaVu Sans
// average about 0.56 em.
constexpr std::size_t LineCharacters = 130;
constexpr double LineHeight = SwrLineHeight;

// The gain by elevation as a quarter circle beside a panel whose plotting area ends at bottom: rings
// every 10 dB down from the strongest, rays every 30 degrees, the take-off marked.
void drawPattern(Drawing& d, const SwrBand& band, double x0, double bottom, double toBaseline)
{
    const double radius = SwrPlotHeight;
    const auto at = [&](double elevationDeg, double r) {
        const double e = elevationDeg * Pi / 180;
        return std::make_pair(x0 + r * std::cos(e), bottom - r * std::sin(e));
    };
    for (int ring = 0; ring < 3; ++ring) {
        std::vector<std::pair<double, double>> arc;
        for (int e = 0; e <= 90; e += 3)
            arc.push_back(at(e, radius * (1 - ring * 10 / SwrPatternDepthDb)));
        d.polyline(std::move(arc), Grid, 1);
    }
    for (int e : {0, 30, 60, 90}) {
        d.line(x0, bottom, at(e, radius).first, at(e, radius).second, Grid);
        const auto [x, y] = at(e, radius + 10);
        d.text(x, y + toBaseline, e == 90 ? DrawItem::Middle : DrawItem::Start, std::to_string(e), Ink);
    }
    if (band.elevationGain.empty())
        return;
    const double strongest = *std::max_element(band.elevationGain.begin(), band.elevationGain.end());
    std::vector<std::pair<double, double>> pattern;
    for (std::size_t e = 0; e < band.elevationGain.size(); ++e) {
        const double down = std::clamp(strongest - band.elevationGain[e], 0.0, SwrPatternDepthDb);
        pattern.push_back(at(double(e), radius * (1 - down / SwrPatternDepthDb)));
    }
    d.polyline(std::move(pattern), Curve, 1.5);
    if (band.takeoffDeg >= 0) {
        const auto [x, y] = at(band.takeoffDeg, radius);
        d.line(x0, bottom, x, y, Ray);
    }
    d.text(x0 + radius / 2, bottom + MajorTickPixels + LabelGapPixels + 7 + toBaseline, DrawItem::Middle,
           band.patternCaption, Ink);
}

}  // namespace

Drawing swrDrawing(const SwrPicture& s, int width)
{
    const ChartFrame frame;  // the width and font of every chart the program draws
    Drawing d;
    d.width = width > 0 ? width : frame.width;
    // Narrower than the pattern beside the plot needs (a phone), the pattern goes under its plot and
    // both take the width, so that the text keeps its size.
    const bool narrow = d.width < SwrBesideFrom;
    // Between the two, the plot gives up what the picture lacks of every chart's width, the pattern
    // keeping its place beside it.
    const double narrower = narrow ? 0 : std::max(0.0, double(frame.width - d.width));
    const double plotLeft = narrow ? 36 : SwrPlotLeft;
    const double plotWidth = narrow ? d.width - plotLeft - 22 : SwrPlotWidth - narrower;
    const double panelHeight = narrow ? SwrPanelHeight + SwrPlotHeight + 46 : SwrPanelHeight;
    const std::size_t lineCharacters =
        narrow ? std::size_t(std::max(20.0, (d.width - plotLeft / 2 - 8) / (frame.fontPixels * 0.56)))
               : LineCharacters - std::size_t(narrower / (frame.fontPixels * 0.56));
    const std::vector<std::string> title = wrappedText(s.title, lineCharacters);
    const std::vector<std::string> legend = wrappedText(s.legend, lineCharacters);
    const double textLeft = narrow ? plotLeft / 2 : SwrPlotLeft;
    // The legend (which curve is which) under the title, where the eye meets it before the panels.
    const double titleHeight = SwrTitleHeight + LineHeight * double(title.size() - 1 + legend.size());
    d.height = int(titleHeight + double(s.bands.size()) * panelHeight + 10);
    d.fontPixels = frame.fontPixels;
    d.title = tr("SWR across each band, and where the power goes");
    d.description = s.title + "; " + s.legend;
    const double toBaseline = std::round(d.fontPixels * 0.35);  // a line's middle to its baseline
    d.fillRect(0, 0, d.width, d.height, "#ffffff");
    for (std::size_t l = 0; l < title.size(); ++l)
        d.text(textLeft, 14 + LineHeight * double(l), DrawItem::Start, title[l], Ink);
    for (std::size_t l = 0; l < legend.size(); ++l)
        d.text(textLeft, 14 + LineHeight * double(title.size() + l), DrawItem::Start, legend[l], Ink);
    for (std::size_t i = 0; i < s.bands.size(); ++i) {
        const SwrBand& band = s.bands[i];
        const double top = titleHeight + double(i) * panelHeight + 20, left = plotLeft, width = plotWidth,
                     height = SwrPlotHeight;
        const double bottom = top + height;
        const auto xOf = [&](double mhz) { return left + (mhz - band.lowMHz) / (band.highMHz - band.lowMHz) * width; };
        const auto yOf = [&](double swr) { return bottom - std::log10(std::clamp(swr, 1.0, 100.0)) / 2 * height; };
        // on a phone the caption starts at the margin, over the scale's top label: a line clear of it
        d.text(narrow ? textLeft : left, top - (narrow ? 8 : 6), DrawItem::Start, band.label + ": " + band.caption,
               Ink);
        d.fillRect(left, yOf(3), width, bottom - yOf(3), EasyZone);
        d.fillRect(left, yOf(10), width, yOf(3) - yOf(10), TunerZone);
        d.fillRect(left, top, width, yOf(10) - top, HardZone);
        for (double swr : {2.0, 5.0, 20.0, 50.0})
            d.line(left - MinorTickPixels, yOf(swr), left, yOf(swr), Ink);
        for (double swr : {1.0, 3.0, 10.0, 30.0, 100.0}) {
            d.line(left - MajorTickPixels, yOf(swr), left, yOf(swr), Ink);
            d.text(left - 6, yOf(swr) + toBaseline, DrawItem::End, fixedText(swr, 0), Ink);
        }
        // the band's edges are the plotting area's sides, labelled with their frequencies
        const TScaleTicks ticks = computeScaleTicks(band.lowMHz, band.highMHz, 4, false, AutomaticDecimals);
        std::vector<double> marks{band.lowMHz, band.highMHz};
        // labels kept apart: on a phone's width a label is nearly as wide as a tick step
        const double apart = narrow ? 60 : 40;
        for (double v : ticks.major)
            if (std::all_of(marks.begin(), marks.end(), [&](double m) { return std::abs(xOf(v) - xOf(m)) > apart; }))
                marks.push_back(v);
        const int decimals = std::max(3, ticks.decimals);
        for (double v : marks) {
            d.line(xOf(v), bottom, xOf(v), bottom + MajorTickPixels, Ink);
            d.text(xOf(v), bottom + MajorTickPixels + LabelGapPixels + 7 + toBaseline, DrawItem::Middle,
                   fixedText(v, decimals), Ink);
        }
        d.text(left + width / 2, bottom + 30 + toBaseline, DrawItem::Middle, "MHz", Ink);
        const auto curve = [&](const std::vector<std::pair<double, double>>& points, const char* colour) {
            std::vector<std::pair<double, double>> line;
            for (const auto& [mhz, swr] : points)
                if (std::isfinite(swr))
                    line.emplace_back(xOf(mhz), yOf(swr));
            if (line.size() == 1)  // one sample: a dot
                d.fillRect(line[0].first - 2, line[0].second - 2, 4, 4, colour);
            d.polyline(std::move(line), colour, 1.5);
        };
        curve(band.atRadio, AtRadio);
        curve(band.points, Curve);
        std::vector<std::pair<double, double>> measured;
        for (const auto& [mhz, swr] : band.measured)
            measured.emplace_back(xOf(mhz), yOf(std::isfinite(swr) ? swr : 100));
        if (measured.size() == 1)
            d.fillRect(measured[0].first - 2, measured[0].second - 2, 4, 4, Measured);
        d.polyline(std::move(measured), Measured, 1.5);
        d.strokeRect(left + 0.5, top + 0.5, width - 1, height - 1, Ink);
        if (narrow)
            drawPattern(d, band, left, bottom + SwrPanelHeight - 26 + 8, toBaseline);
        else
            drawPattern(d, band, SwrPatternLeft - narrower, bottom, toBaseline);
    }
    return d;
}
