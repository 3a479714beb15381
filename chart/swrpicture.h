// The model's SWR across each band as a picture, what an analyser shows: a panel per band, SWR on
// a logarithmic scale from 1 to 100 against the frequency from band edge to band edge, over the
// verdicts' zones (easy below 3, tuner up to 10, hard above); beside it, where the power goes at the
// band's centre: the gain by elevation, a quarter circle from the horizon to the zenith. Laid out
// once as drawing primitives from the model's report (plain points and its words); the command line
// writes them as SVG or paints them to PNG, the window and the page replay them.
#pragma once

#include "drawing.h"
#include "swrdata.h"

#include <cstddef>

// The panels' geometry, for the layout and the tests: at every chart's width, with a title of one
// line and no legend, a panel's plotting area is PlotLeft to PlotLeft + PlotWidth across and
// PanelTop(i) + 20 down, PlotHeight high; each line of legend under the title moves them down by
// SwrLineHeight. Narrower (down to SwrNarrowBelow) the plot is narrower by as much.
inline constexpr double SwrPlotLeft = 60, SwrPlotWidth = 660, SwrPlotHeight = 110, SwrPanelHeight = 168,
                        SwrTitleHeight = 22;
// The pattern's quarter circle: centred at PatternLeft across, at the plotting area's bottom, its
// radius the plotting area's height; elevation e at r is (left + r cos e, bottom - r sin e).
inline constexpr double SwrPatternLeft = 770, SwrPatternDepthDb = 30, SwrLineHeight = 14;
inline double swrPanelTop(std::size_t i) { return SwrTitleHeight + double(i) * SwrPanelHeight; }

// A picture narrower than SwrBesideFrom puts each band's pattern under its plot, both as wide as it;
// from there to every chart's width the pattern stays beside a narrower plot. The page lays its
// picture out for its own width below SwrNarrowBelow (a phone), the window for its pane's.
inline constexpr int SwrBesideFrom = 480, SwrNarrowBelow = 600;

// width: the picture's width in its pixels; 0 for every chart's (the main window's 905).
Drawing swrDrawing(const SwrPicture& picture, int width = 0);
