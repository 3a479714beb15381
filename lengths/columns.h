// The red pixel columns of a chart: which columns of a picture hold a length to avoid. One rule
// for every picture the program makes (the command line's PNG and SVG, the window's saved SVG and
// the web page), so that they agree column for column with each other and with the window.
// Standard C++ only.
#pragma once

#include "stretches.h"
#include "lengths.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

// A column, as a chart maps a stroke: the world value's pixel position rounded half up.
inline int columnOfPixel(double pixel)
{
    return int(std::floor(pixel + 0.5));
}

// How the lengths are laid across the columns: `map.transform(x)` gives the logical pixel of a
// world value x, in the chart's unit (metresPerUnit metres to the unit), and there are dpr device
// columns to a logical pixel. Columns left ... right (device pixels, both included) are the
// plotting area's.
template <typename Map>
struct ColumnLayout {
    const Map& map;
    double dpr;
    int left, right;
    double metresPerUnit = 1;

    double pixelOfMetres(double metres) const { return map.transform(metres / metresPerUnit) * dpr; }
    double metresOfPixel(double pixel) const { return map.invTransform(pixel / dpr) * metresPerUnit; }
    // Whether one column is narrower than the strokes' spacing, so strokes alone would leave white
    // columns inside a red stretch. A little margin: at exactly 0.01 m a column every stroke lands
    // in the next column or the same.
    bool zoomed() const { return std::abs(metresOfPixel(1) - metresOfPixel(0)) < 0.0101; }
};

// The red columns, a byte per device column from 0 to right (1 where red). Every stroke of the
// ticked bands' walks (exactly as the window's) marks the column it maps to. Where the chart is
// zoomed in so far that strokes 0.01 m apart would skip columns, each exact red stretch is marked
// from end to end instead: at any zoom a white column is a free length. At the window's own scale
// the strokes alone cover every column between their ends, and the picture is the window's.
template <typename Map>
std::vector<std::uint8_t> redColumns(const std::vector<BandLimits>& bands, Extended velocityFactor, int multiples,
                                     const ColumnLayout<Map>& layout)
{
    std::vector<std::uint8_t> red(std::size_t(std::max(layout.right + 1, 0)), 0);
    if (layout.right < layout.left)
        return red;
    if (layout.zoomed()) {
        for (const RedInterval& r : redIntervals(bands, velocityFactor, multiples)) {
            // kept near the area, so that a stretch far off it cannot overflow an int
            const auto near = [&](double metres) {
                return columnOfPixel(std::clamp(layout.pixelOfMetres(metres), layout.left - 2.0, layout.right + 2.0));
            };
            const int a = near(r.lo), b = near(r.hi);
            for (int c = std::max(std::min(a, b), layout.left); c <= std::min(std::max(a, b), layout.right); ++c)
                red[std::size_t(c)] = 1;
        }
        return red;
    }
    struct Marker {
        const ColumnLayout<Map>& layout;
        std::vector<std::uint8_t>& red;
        void MoveTo(double, double) {}
        void DrawTo(double x, double)
        {
            const double p = layout.pixelOfMetres(x);
            if (!(p > layout.left - 1 && p < layout.right + 1))
                return;
            const int column = columnOfPixel(p);
            if (column >= layout.left && column <= layout.right)
                red[std::size_t(column)] = 1;
        }
    } marker{layout, red};
    // Only the strokes that can reach a column are drawn; the walk is followed exactly all the same.
    const double a = layout.metresOfPixel(layout.left - 1), b = layout.metresOfPixel(layout.right + 1);
    const StrokeWindow window{std::min(a, b), std::max(a, b)};
    for (const BandLimits& band : bands)
        for (int k = 1; k <= multiples; ++k)
            sweepMultipleStepped(Extended(HalfWaveConstant * velocityFactor * k), band.startf, band.stopf, LengthStep,
                                 marker, window);
    return red;
}

// Runs of consecutive red columns, as [first, last] pairs.
inline std::vector<std::pair<int, int>> redRuns(const std::vector<std::uint8_t>& red)
{
    std::vector<std::pair<int, int>> runs;
    for (std::size_t i = 0; i < red.size(); ++i) {
        if (!red[i])
            continue;
        std::size_t j = i;
        while (j + 1 < red.size() && red[j + 1])
            ++j;
        runs.emplace_back(int(i), int(j));
        i = j;
    }
    return runs;
}
