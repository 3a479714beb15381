// The model's scan as a picture: |Z| (on a logarithmic scale, 10 ohm to 10 kohm) against the wire's
// length, a line per band, over the rule's red stretches of the same bands, so that the two can be
// compared. Laid out once as drawing primitives; the CLI writes them as SVG or paints them to PNG.
#pragma once

#include "drawing.h"

#include <string>
#include <utility>
#include <vector>

struct ScanPicture {
    std::vector<double> lengths;              // metres, ascending, at least two
    std::vector<std::vector<double>> absZ;    // [band][length]; NaN where NEC-2 could not model it
    std::vector<std::string> bandLabels;      // "80 m", "7.0-7.3 MHz"
    std::vector<std::pair<double, double>> red;  // the rule's stretches, metres
    double metresPerUnit = 1;                 // of the axis' unit
    std::string unit = "m";
    std::string subtitle;  // the wire as it hangs, after the picture's title
};

Drawing scanDrawing(const ScanPicture& scan);
