// The wire as measured: which length the model needs to match an analyser's sweep, and what that
// says about the wire to cut. Standard C++ on the model's decks; running nec2c is the caller's.
#pragma once

#include "model.h"
#include "touchstone.h"

#include <optional>
#include <string>
#include <vector>

// The model fitted to a sweep taken at the radio's side of the transformer: the length whose SWR
// across the sweep's frequencies matches the measured one best (least squares on |gamma|, the
// same decks as the model's, searched within FitReach of the length given), or why there is none.
struct LengthFit {
    std::optional<double> metres;
    double rms = 0;          // |gamma| off by this, root mean square, at the fit
    double rmsGiven = 0;     // and at the length given
    std::size_t points = 0;  // the measured points fitted (at most MaxFitPoints, spread evenly)
    bool atEdge = false;     // the best lies at the end of the search: the sweep may be of another wire
    std::string problem;
    bool refused = false;  // the deck writer refuses the wire (the user's to change)
};
inline constexpr double FitReach = 0.10;
inline constexpr std::size_t MaxFitPoints = 101;
LengthFit fitLength(const WireModel& wire, double lengthMetres, double transformer, const Sweep& sweep,
                    const NecRun& run);

// The fit in words, in the unit: "your wire behaves like 21.30 m in the model: 0.40 m longer than
// you gave; cut 0.40 m to reach 20.90 m", and where the fit is loose or at the search's end, so.
std::string fitText(const LengthFit& fit, double givenMetres, bool feet);

// The fit's line under a model: "measured (sweep.s1p, 157 points from 6.800 to 14.600 MHz, 101
// fitted): your wire behaves like ...", fileName as the user named it, without its folder.
std::string measuredText(const std::string& fileName, const Sweep& sweep, const LengthFit& fit, double givenMetres,
                         bool feet);

// The measured points inside a band's edges, as (MHz, SWR), for the SWR picture.
std::vector<std::pair<double, double>> measuredSwrIn(const Sweep& sweep, double lowMHz, double highMHz);
