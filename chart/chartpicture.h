// The chart as a picture, apart from any widget: its frame (size, margins, range, scale and
// caption, as the window's chart is set up) and its red columns, written as SVG. The command line,
// the window and the web page write the same bytes for the same chart. Standard C++ only.
#pragma once

#include "chartscale.h"

#include <string>
#include <utility>
#include <vector>

// The x scale's caption in metres or in feet.
inline std::string lengthsCaption(bool feet)
{
    return feet ? "Lengths to avoid (in feet)" : "Lengths to avoid (in meters)";
}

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
    // World x to logical pixels: xMin on the left border, xMax on the right one.
    TLinearMap xMap() const { return TLinearMap(xMin, xMax, plotLeft(), plotRight()); }
    TScaleTicks ticks() const { return computeScaleTicks(xMin, xMax, minTicks, shortTicks, decimals); }
};

// The chart as SVG, in vectors only: background, the plotting area, a rectangle for each run of red
// columns ([first, last] logical columns), the outline, the ticks, their labels and the caption.
// The title names the picture; a legend, when given, says what it shows (bands, velocity factor,
// half-waves counted, unit) in a line under the chart, and is its description as well.
std::string chartSvg(const ChartFrame& frame, const std::vector<std::pair<int, int>>& redRuns,
                     const std::string& title, const std::string& legend = std::string());

// A tick label as the chart shows it: fixed point, a "." whatever the locale, never "-0".
std::string tickLabel(double value, int decimals);
