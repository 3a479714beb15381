// The lengths to cut, best first: a coarse search over the garden's lengths, then a fine one around
// the best, each length judged by the worst SWR over the ticked bands and, so that a wire cut a
// little long or short still works, by the worst within a tolerance around it. Standard C++; NEC-2
// runs through the caller's function, as for a scan.
#pragma once

#include "feedline.h"
#include "model.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

struct SuggestRequest {
    WireModel wire;  // its length is what is searched for
    std::vector<BandLimits> bands;
    double transformer = 9;
    double fromMetres = 5, toMetres = 50;
    std::vector<double> counterpoises{WireModel().counterpoise};  // metres, each tried
    int top = 5;
    // Between the radio and the transformer: each answer also gives what the radio sees through it.
    // The rows stay ranked by the wire's own SWR, at the transformer, which the line's loss cannot
    // flatter.
    std::optional<FeedLine> feedLine;
    double coarseStep = 0.5, fineStep = 0.05;
    double tolerance = 0.15;    // a wire is cut this much long or short
    double withinShare = 0.10;  // the window reported: lengths whose SWR stays within this of the answer's
    // Told before each stage runs its lengths: "coarse" or "fine", and how many lengths it models.
    std::function<void(const char* stage, std::size_t lengths)> onStage;
    // Told once the coarse search is done: how many lengths the fine search should model, as the
    // coarse search foresees it (its rounds may model more or fewer).
    std::function<void(std::size_t lengths)> onPlan;
};

struct Suggestion {
    double length = 0;        // metres
    double from = 0, to = 0;  // the window around it within withinShare of its SWR
    double counterpoise = 0;
    double worstSwr = 0;            // over the bands, at the length
    double toleratedSwr = 0;        // over the bands and the tolerance around it: what it is ranked by
    std::vector<BandResult> bands;  // at the length
    int notModelled = 0;            // bands NEC-2 cannot model at this length
    // With a feed line: the worst SWR the radio sees over the modelled bands at the length, where it
    // is, and the line's whole loss there.
    std::optional<AtRadio> atRadio;
};

// With a feed line, where the radio's SWR earns a better verdict than the wire's own only because
// the line turns the reflected power into heat: the line hides a wire that is harder to match.
bool lossFlatters(const Suggestion& s);

// A band no length of the range makes workable (SWR above TunerSwr at its worst, at every length).
struct Unworkable {
    std::size_t band;
    double bestSwr;               // the lowest worst SWR any length gave it
    bool shorterThanQuarterWave;  // every length of the range is shorter than a quarter-wave there
};

struct SuggestResult {
    std::vector<Suggestion> suggestions;  // best first
    std::vector<Unworkable> unworkable;
    // The bands the ranking went by: those some length of the coarse search made workable, or all of
    // them when none was.
    std::vector<bool> ranked;
    std::size_t lengthsModelled = 0;
    std::string problem;  // a rule broken (refused) or a run that failed; then nothing else
    bool refused = false;
};

SuggestResult suggest(const SuggestRequest& request, const NecRun& run);

// Where a search over a range beginning at fromMetres (the chart's may begin at 0) begins: at the
// shortest wire the model takes for this wire as it hangs, on a whole centimetre.
double searchFrom(const WireModel& wire, double fromMetres);

// The bands a ranking goes by: a band no length makes workable (its worst SWR above TunerSwr at
// every length) would decide every comparison while no length helps it, so only those some length
// makes workable count, or all of them when none is. worst[length][band]: the band's worst SWR,
// none where NEC-2 cannot model it.
std::vector<bool> rankedBands(const std::vector<std::vector<std::optional<double>>>& worst, std::size_t bands);

// What a search answers for, in one line: "lengths to cut from 15 to 25 m for a wire 10 m up, fed at
// its end ...; the window's table (IARU Region 1); best first by the worst SWR over the bands (40 m,
// 20 m) within 0.15 m either way", every length in the unit.
std::string suggestHead(const SuggestRequest& request, const SuggestResult& result, const std::string& plan, bool feet);

// The columns of the table of answers: "length (m)", "from", "to", "counterpoise", "SWR within 0.15 m",
// with a feed line "SWR at radio" and "line loss (dB)", then a band's label each.
std::vector<std::string> suggestColumns(const SuggestRequest& request, bool feet);

// One answer's cells under those columns: lengths with two decimals in the unit, the SWRs (with a
// feed line, the radio's and the line's loss in dB), and per band "3.7 tuner" or "not modelled".
std::vector<std::string> suggestCells(const Suggestion& s, bool feet);

// What the table's from, to and band cells mean, in one line: "from, to: the lengths around it
// whose SWR stays within 10 %; per band the worst SWR and the verdict (easy below 3, tuner up to 10,
// hard above)".
std::string suggestFootnote(const SuggestRequest& request);

// The lines under the table, in the unit: for each counterpoise of the answers that lies on a
// half-wave of a ticked band, that it does and that the band's answers are with it; for a ground
// rod's answers (counterpoise 0) over real ground, what the rod is modelled as; with a feed line, each
// answer whose low SWR at the radio comes from the line's loss.
std::vector<std::string> suggestNotes(const SuggestRequest& request, const SuggestResult& result,
                                      const std::string& unit);

// A band no length matches, in one line with the range in the unit: "80 m: nothing from 6.1 to
// 27.4 m gets below SWR 26: ...", and what may help.
std::string unworkableText(const SuggestRequest& request, const Unworkable& band, double metresPerUnit,
                           const std::string& unit);

// The model strip's colours, ranked as suggest ranks: worst holds, for each of columns columns,
// each band's worst SWR (0 where NEC-2 cannot model the band there, -1 in the first band for a
// column not modelled yet). codes: a character per column, ' ' not yet, 'e' easy, 't' tuner, 'h'
// hard, 'n' a band that counts is not modelled there; ranked: the bands that count; leftOut: the
// bands left out, in words ("" when none).
struct StripColours {
    std::string codes;
    std::vector<bool> ranked;
    std::string leftOut;
};
StripColours stripColours(const double* worst, int columns, const std::vector<BandLimits>& bands);
