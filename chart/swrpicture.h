// The model's SWR across each band as a picture, what an analyser shows: a panel per band, SWR on
// a logarithmic scale from 1 to 100 against the frequency from band edge to band edge, over the
// verdicts' zones (easy below 3, tuner up to 10, hard above); beside it, where the power goes at the
// band's centre: the gain by elevation, a quarter circle from the horizon to the zenith. Laid out
// once as drawing primitives; the command line writes them as SVG or paints them to PNG.
#pragma once

#include "drawing.h"
#include "measured.h"

#include <string>
#include <utility>
#include <vector>

struct SwrBand {
    std::string label;                             // "40 m"
    double lowMHz = 0, highMHz = 0;                // the band's edges
    std::vector<std::pair<double, double>> points;  // (MHz, SWR), ascending; none where not modelled
    std::string caption;                           // "worst SWR 9.1 at 7.200 MHz: tuner", or why none
    // The power gain (dBi) by degree of elevation from 0 to 90, the strongest over the azimuths; empty
    // for none (free space, not modelled). Drawn 30 dB deep from the strongest.
    std::vector<double> elevationGain;
    int takeoffDeg = -1;         // the strongest's elevation, marked by a ray; -1 for none
    std::string patternCaption;  // "take-off 28 deg, 7.3 dBi"
    std::vector<std::pair<double, double>> measured;  // an analyser's (MHz, SWR) inside the band, drawn over
};

struct SwrPicture {
    std::string title;   // the wire as it hangs
    std::string legend;  // what the curves are: the transformer, the band plan, NEC-2
    std::vector<SwrBand> bands;
};

// The panels' geometry, for the layout and the tests: with a title of one line, a panel's plotting
// area is PlotLeft to PlotLeft + PlotWidth across and PanelTop(i) + 20 down, PlotHeight high.
inline constexpr double SwrPlotLeft = 60, SwrPlotWidth = 660, SwrPlotHeight = 110, SwrPanelHeight = 168,
                        SwrTitleHeight = 22;
// The pattern's quarter circle: centred at PatternLeft across, at the plotting area's bottom, its
// radius the plotting area's height; elevation e at r is (left + r cos e, bottom - r sin e).
inline constexpr double SwrPatternLeft = 770, SwrPatternDepthDb = 30;
inline double swrPanelTop(std::size_t i) { return SwrTitleHeight + double(i) * SwrPanelHeight; }

Drawing swrDrawing(const SwrPicture& picture);

// The picture of one wire's model, every word from the model's own: the wire as it hangs (title),
// each band's samples, caption and pattern, the legend with the plan; with a sweep, its points over
// each band.
SwrPicture swrPictureOf(const WireModel& wire, double lengthMetres, const std::vector<BandLimits>& bands,
                        const std::vector<BandResult>& results, double transformer, bool feet, const std::string& plan,
                        const Sweep* measured = nullptr);
