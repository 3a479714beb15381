// The chart as a picture, apart from any widget: its frame (size, margins, range, scale and
// caption, as the window's chart is set up) and its red columns, written as SVG. The command line,
// the window and the web page write the same bytes for the same chart. Standard C++ only.
#pragma once

#include "chartscale.h"
#include "drawing.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

// The x scale's caption in metres or in feet; through a 49:1 red marks the half-waves the wire is
// meant to be, not lengths to avoid.
inline std::string lengthsCaption(bool feet, bool through49 = false)
{
    if (through49)
        return feet ? "Half-wave lengths, what a 49:1 wants (in feet)"
                    : "Half-wave lengths, what a 49:1 wants (in meters)";
    return feet ? "Lengths to avoid (in feet)" : "Lengths to avoid (in meters)";
}

// How the chart is drawn wherever it is drawn (the window, the PNG and SVG, the page, the scan's
// plot): tick lengths below the plotting area's bottom border and the gap from a major tick to its
// label, in logical pixels; and the fixed colours of a saved or page chart, which look the same
// whatever the desktop's theme.
inline constexpr int MajorTickPixels = 4, MinorTickPixels = 2, LabelGapPixels = 1;
struct ChartColours {
    const char* face;  // around the plotting area
    const char* plot;  // the plotting area
    const char* red;   // lengths to avoid
    const char* ink;   // outline, ticks, text
};
inline constexpr ChartColours ChartPictureColours{"#f0f0f0", "#ffffff", "#ff0000", "#000000"};

struct ChartFrame {
    int width = 905, height = 81;  // logical pixels
    int marginLeft = 5, marginRight = 5, marginTop = 5, marginBottom = 35;
    double xMin = 0, xMax = 100;  // the x scale, in the chart's unit
    int minTicks = 3;
    bool shortTicks = true;
    int decimals = AutomaticDecimals;
    std::string caption = lengthsCaption(false);
    int captionPosY = 22;  // the caption's top, below the plotting area's bottom border
    int fontPixels = 11;

    // The plotting area's borders, both included, as the chart's.
    int plotLeft() const { return marginLeft; }
    int plotRight() const { return width - marginRight; }
    int plotTop() const { return marginTop; }
    int plotBottom() const { return height - marginBottom; }
    // The top of the tick labels, and of the caption.
    int labelTop() const { return plotBottom() + MajorTickPixels + LabelGapPixels; }
    int captionTop() const { return plotBottom() + captionPosY; }
    // World x to logical pixels: xMin on the left border, xMax on the right one.
    TLinearMap xMap() const { return TLinearMap(xMin, xMax, plotLeft(), plotRight()); }
    TScaleTicks ticks() const { return computeScaleTicks(xMin, xMax, minTicks, shortTicks, decimals); }
};

// What a renderer says of its font, so that text is laid out once for every renderer: a text's
// advance and the baseline's depth below a line's top, in logical pixels.
struct TextMetrics {
    std::function<double(const std::string&)> width;
    double ascent = 0;
};
// For a picture whose renderer is not at hand (SVG): Tahoma's digits are about 0.56 em wide.
TextMetrics estimatedTextMetrics(int fontPixels);

// The x scale under the plotting area, laid out once: a tick at each step's column (labelled ones
// longer), each label centred on its tick but kept inside the picture, and the caption centred
// under the plotting area.
void drawScale(Drawing& d, const ChartFrame& frame, const TextMetrics& metrics, const std::string& tickColour,
               const std::string& textColour);

// The whole chart in the saved pictures' colours: background, the plotting area, a rectangle for
// each run of red columns ([first, last] logical columns, clipped to the plotting area), the
// outline on the area's border pixels, and the scale. A legend, when given, says what it shows
// (bands, velocity factor, half-waves counted, unit) in a line under the chart, and is its
// description as well.
Drawing chartDrawing(const ChartFrame& frame, const std::vector<std::pair<int, int>>& redRuns,
                     const TextMetrics& metrics, const std::string& title, const std::string& legend = std::string());

// The chart as SVG, in vectors only.
std::string chartSvg(const ChartFrame& frame, const std::vector<std::pair<int, int>>& redRuns,
                     const std::string& title, const std::string& legend = std::string());

// A tick label as the chart shows it: fixed point, a "." whatever the locale, never "-0".
std::string tickLabel(double value, int decimals);
