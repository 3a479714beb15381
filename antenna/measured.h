// The wire as measured: which length the model needs to match an analyser's sweep, and what that
// says about the wire to cut. Standard C++ on the model's decks; running nec2c is the caller's.
#pragma once

#include "linefit.h"
#include "model.h"
#include "request.h"
#include "suggest.h"
#include "touchstone.h"

#include <optional>
#include <string>
#include <vector>

// Why a sweep cannot be of a wire through the transformer on the ticked bands, in one line, or ""
// when it can: no point inside a ticked band, |S11| above 1 beyond an analyser's noise (a passive
// wire reflects no more than it is sent), or nearly all reflected at every point in the bands (an
// open or shorted feed). Checked before anything runs.
std::string sweepRefusal(const Sweep& sweep, const std::vector<BandLimits>& bands);
inline constexpr double SweepNoise = 0.05;    // |S11| up to 1 + this is an analyser's noise
inline constexpr double AllReflected = 0.98;  // |S11| at least this at every point: no wire

// What makes a fit no advice: a short key, and its sentence.
struct FitFlag {
    std::string key;  // "atEdge", "loose"
    std::string text;
};

// The model fitted to a sweep taken at the radio's side of the transformer, or at the radio's end
// of a feed line: the length whose reflections at the sweep's points inside the ticked bands (at
// most MaxPointsPerBand of each, spread evenly) match the measured ones best, searched within
// FitReachMetres or FitReach of the length given, whichever is more (least squares on the complex
// reflection, the same decks as the model's), or why there is none. The sweep carries the line it
// was taken through in its phase and size: without a line given, its length (at
// AssumedVelocityFactor) and loss are fitted with the wire's; with one, the sweep checks it (its
// length held within LineLengthShare, its loss read, as makers' figures vary). Unflagged, the best
// length near the fitted one for the ticked bands, as Suggest ranks them: what a ham can cut it to
// (down to TrimShorter shorter) or lengthen it to (up to TrimLonger longer).
struct LengthFit {
    std::optional<double> metres;  // none with a flag: the sweep does not tell the wire's length
    double rms = 0;          // |gamma| off by this, root mean square, at the fit
    double rmsComplex = 0;   // the reflection itself off by this, root mean square, at the fit
    double rmsGiven = 0;     // |gamma| off at the length given
    double rmsFlat = 0;      // and of a flat |gamma|, the measured points' mean: what no wire needs to explain
    std::size_t points = 0;  // the measured points fitted
    bool atEdge = false;     // the best lies at the bound searched: the sweep may be of another wire
    double searchedFrom = 0, searchedTo = 0;  // metres
    // Without a line given, the line the sweep reads as taken through, where it reads one of
    // MinLineShown or more; with a line given that the sweep refuses, the line it reads instead.
    std::optional<LineReading> lineFound;
    std::vector<FitFlag> flags;         // none: the fit is advice
    std::optional<Suggestion> target;   // the best length within reach of the fitted one
    std::vector<Unworkable> unhelped;   // bands no length within reach makes workable
    std::optional<double> fittedSwr;    // the worst SWR at the fitted length, as Suggest ranks it
    bool keep = false;                  // the fitted length does within a tenth as well as the target: no cut
    double reachFrom = 0, reachTo = 0;  // the lengths searched for the target, metres
    std::string problem;
    bool refused = false;  // the sweep is no wire, or the deck writer refuses the wire (the user's to change)
};
inline constexpr double FitReach = 0.15;
inline constexpr double FitReachMetres = 2;
inline constexpr std::size_t MaxPointsPerBand = 11;
inline constexpr double TrimShorter = 0.15, TrimLonger = 0.05;
inline constexpr double LooseFit = 0.15;  // |gamma| off by more than this on average: no close match
// A fit off by more than this that explains the sweep no better than a flat |gamma| says nothing of the
// wire (a ferrite core, a dummy load behind a long line): flagged.
inline constexpr double FlatFit = 0.05;
// Coax as most hams run it (solid polyethylene): the length a line read from a sweep is given in.
inline constexpr double AssumedVelocityFactor = 0.66;
inline constexpr double MinLineShown = 1.0;  // metres at that factor: shorter is a jumper, not said
// Another valley of the search, more than ValleysApart from the best, whose root mean square is
// within UnclearShare of the best's plus UnclearFloor: the sweep cannot tell the two apart.
inline constexpr double ValleysApart = 0.5, UnclearShare = 1.25, UnclearFloor = 0.005;
// A line given whose fit (its length held, its loss free) is off by more than ContradictShare times
// the line read's, and by ContradictFloor more, is another length: the sweep was not taken through it.
inline constexpr double ContradictShare = 1.5, ContradictFloor = 0.02;
// So is one the sweep reads as another length (by more than LineLengthSlack metres and
// LineLengthShare of it), or as losing otherwise (by more than LineLossSlackDb at 10 MHz and
// LineLossShare of the loss given: a line's loss is known to a fifth or so).
inline constexpr double LineLengthSlack = 0.5, LineLengthShare = 0.05, LineLossSlackDb = 0.3, LineLossShare = 0.5;

// The fit alone (no target): the length, its rms, its flags.
LengthFit fitLength(const WireModel& wire, double lengthMetres, double transformer, const Sweep& sweep,
                    const std::vector<BandLimits>& bands, const NecRun& run, const FeedLine* line = nullptr,
                    bool feet = false);
// The sweep checked, the fit, and with no flag the best length within reach, for the request's wire,
// length, bands and transformer.
LengthFit measureWire(const WireRequest& request, const Sweep& sweep, const NecRun& run);

// The fit in words, in the unit: "your wire behaves like 13.71 m in the model (you gave 14.30 m);
// the best length near it for the ticked bands is 13.10 m (SWR 2.8 within 0.15 m: 40 m 2.4 easy,
// 20 m 2.5 easy): cut 0.61 m". A flagged fit says what to check, and gives no figure to cut or add.
std::string fitText(const LengthFit& fit, double givenMetres, const std::vector<BandLimits>& bands, bool feet);

// The fit's line under a model: "measured (sweep.s1p, 157 points from 6.800 to 14.600 MHz, 22
// fitted): your wire behaves like ...", fileName as the user named it, without its folder; with the
// feed line it was taken through, "..., 22 fitted, at the radio through 10 m of line losing ...".
std::string measuredText(const std::string& fileName, const Sweep& sweep, const LengthFit& fit, double givenMetres,
                         const std::vector<BandLimits>& bands, bool feet, const FeedLine* line = nullptr);

// The measured points inside a band's edges, as (MHz, SWR), for the SWR picture.
std::vector<std::pair<double, double>> measuredSwrIn(const Sweep& sweep, double lowMHz, double highMHz);
