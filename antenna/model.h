// What the model says of a wire: the decks of one length (a deck per band, sampled across it),
// NEC-2's answers judged by the SWR a 50-ohm radio sees through the transformer, and a scan over
// lengths. Standard C++ on numbers/ and lengths/: running nec2c is the caller's, given as a
// function, so that the command line (processes) and the page (workers) share every decision.
#pragma once

#include "deck.h"
#include "stretches.h"

#include <functional>
#include <string>
#include <vector>

// One deck to run, and the frequencies (MHz, in order) it asks for.
struct NecJob {
    std::string deck;
    std::vector<double> frequencies;
};

// NEC-2's answer to one job: an impedance per frequency asked for, or one line saying what failed.
struct NecAnswer {
    std::vector<FeedImpedance> impedances;
    std::string problem;
    bool cached = false;
};

// Runs the jobs and gives every answer, in order.
using NecRun = std::function<std::vector<NecAnswer>(const std::vector<NecJob>&)>;

// The SWR bounds of the verdicts: "easy" below EasySwr, "tuner" up to TunerSwr, "hard" above.
inline constexpr double EasySwr = 3, TunerSwr = 10;
const char* verdictOf(double worstSwr);

// The frequencies a band is judged at, MHz, ascending.
std::vector<double> bandFrequencies(const BandLimits& band);

double magnitude(const FeedImpedance& z);

// Over one band's frequencies: the greatest |Z|, and the worst SWR through the transformer, which
// gives the band's verdict.
struct BandWorst {
    double absZ = 0, swr = 0;
};
BandWorst worstOf(const std::vector<FeedImpedance>& band, double transformer);

// The decks of one wire length, one per band, each segmented for its band; or the rule the wire
// breaks (problem), in one sentence that says what to change.
struct LengthDecks {
    std::vector<NecJob> jobs;
    std::vector<int> segments;
    std::string problem;
};
LengthDecks decksOf(const WireModel& wire, const std::vector<BandLimits>& bands, double length);

// The lengths of a scan from `from` to `to` (metres) in steps of `step`, both ends included where
// the steps land on them.
std::vector<double> scanLengths(double from, double to, double step);

// A scan: per length and band the band's worst; or the first problem met (a deck refused, a run
// that failed), and then no rows.
struct Scan {
    std::vector<double> lengths;              // metres
    std::vector<std::vector<BandWorst>> worst;  // [length][band]
    std::string problem;
    bool refused = false;  // the problem is the request's (a rule broken), not NEC-2's
};
Scan scan(const WireModel& wire, const std::vector<BandLimits>& bands, const std::vector<double>& lengths,
          double transformer, const NecRun& run);
