// The model along the chart, without modelling every column: a uniform pass close enough to catch
// every change of verdict, then lengths only between neighbours that differ, halving the gap down
// to one column; the columns between two neighbours that agree take their values. Two neighbours
// agree when every band has the same verdict on both (or NEC-2 models it on neither). Decided here
// once for the window and the page, which only run the decks and draw.
// Standard C++ on lengths/ (the bands).
#pragma once

#include "stretches.h"
#include "suggest.h"

#include <string>
#include <vector>

// A strip's values, columns x bands, a column's bands in a row: each band's worst SWR, 0 where
// NEC-2 cannot model the band there, StripUnknown for a column not modelled yet and StripNoWire
// (every band of the column) for a length the model takes no wire of.
inline constexpr double StripUnknown = -1, StripNoWire = -2;

// The uniform pass's spacing in metres: 1 m, or finer where the highest band's half-wave (at its
// top frequency, in the model's bare wire) is short, a sixth of it.
double stripFirstStep(const std::vector<BandLimits>& bands);

// How a strip's columns are laid: `columns` columns, column x's length first + x * spacing metres
// (spacing > 0), modelled `bands` bands at a time, the uniform pass every `stride` columns.
struct StripLayout {
    int columns = 0;
    int bands = 0;
    int stride = 1;
    StripLayout() = default;
    StripLayout(int columns, int bands, double metresPerColumn, double firstStep);
};

// The columns to model next, given those modelled so far (`known`): those of the uniform pass (the
// first column, every stride-th and the last) not modelled yet, first, then the middle column
// between each two modelled neighbours that do not agree. Empty once the strip is complete. A
// caller may run them in passes, or ask again after each answer and run what it is not running.
std::vector<int> stripNext(const StripLayout& layout, const std::vector<double>& known);

// The strip as it is drawn: `known`, with the columns between two modelled neighbours that agree,
// and are no further apart than the uniform pass, given the worse of the two per band.
std::vector<double> stripFilled(const StripLayout& layout, const std::vector<double>& known);

// The strip as the window and the page show it: colours as stripColours gives them for the filled
// strip once the uniform pass is done (none before: no band is judged, nor left out, on a part of
// the range), with '-' where the model takes no wire; how many columns were modelled (or found to take no
// wire) and how many took their neighbours' colour; the caption under the strip saying so, ending in
// an ellipsis while columns are left to model.
struct StripShown {
    StripColours colours;
    int modelled = 0, taken = 0;
    std::string caption;
};
StripShown stripShown(const StripLayout& layout, const std::vector<double>& known,
                      const std::vector<BandLimits>& bands);

// The modelled neighbours a filled column took its values from (-1, -1 for any other column).
struct StripNeighbours {
    int left = -1, right = -1;
};
StripNeighbours stripNeighbours(const StripLayout& layout, const std::vector<double>& known, int column);

// The words under the strip for a column that took its neighbours' colour (code as the strip shows
// it: 'e', 't', 'h' or 'n'), lengths as the page and the window show them, in the unit.
std::string stripTakenLine(const std::string& length, const std::string& unit, char code, const std::string& left,
                           const std::string& right);
