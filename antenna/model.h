// What the model says of a wire: the decks of one length (a deck per band, sampled across it),
// NEC-2's answers judged by the SWR a 50-ohm radio sees through the transformer, and a scan over
// lengths. Standard C++ on numbers/ and lengths/: running nec2c is the caller's, given as a
// function, so that the command line (processes) and the page (workers) share every decision.
#pragma once

#include "deck.h"
#include "feedline.h"
#include "stretches.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The wires the model takes (NEC-2's segments grow with the length), in metres.
inline constexpr double MinModelMetres = 0.5, MaxModelMetres = 200;

// One deck to run, and the frequencies (MHz, in order) it asks for; with efficiency, the last of
// them is where the deck asks for the power radiated into the sky too.
struct NecJob {
    std::string deck;
    std::vector<double> frequencies;
    bool efficiency = false;
    bool takeoff = false;    // and the take-off pattern there
    std::size_t length = 0;  // which of the lengths asked it belongs to, for a runner's progress
};

// NEC-2's answer to one job: an impedance per frequency asked for (and the efficiency, if asked),
// or one line saying what failed.
struct NecAnswer {
    std::vector<FeedImpedance> impedances;
    std::optional<double> efficiency;
    std::vector<double> elevationGain;  // dBi by degree of elevation, with the take-off pattern
    std::string problem;
    bool outside = false;  // NEC-2 answered, but nothing it can model (see NecResult)
    bool cached = false;
};

// An answer as a cache keeps it, and read back: the impedances, efficiency and NEC-2's limit, with
// every number exact. The reader refuses a row that is not a whole answer to that job (a frequency
// missing or another, a number that does not read, a negative resistance): nullopt.
std::string answerRow(const NecAnswer& answer);
std::optional<NecAnswer> readAnswerRow(const std::string& row, const NecJob& job);

// Runs the jobs and gives every answer, in order.
using NecRun = std::function<std::vector<NecAnswer>(const std::vector<NecJob>&)>;

// The SWR bounds of the verdicts: "easy" below EasySwr, "tuner" up to TunerSwr, "hard" above.
inline constexpr double EasySwr = 3, TunerSwr = 10;
const char* verdictOf(double worstSwr);
// The verdict in the language chosen, for people (verdictOf is the key machine text writes).
const char* verdictWord(double worstSwr);

// The frequencies a band is judged at, MHz, ascending, from edge to edge: the more half-waves the
// wire and counterpoise hold (structureMetres long), the faster the impedance turns with frequency,
// so the denser they lie.
std::vector<double> bandFrequencies(const BandLimits& band, double structureMetres);

double magnitude(const FeedImpedance& z);

// Over one band's frequencies: the greatest |Z|, and the worst SWR through the transformer, which
// gives the band's verdict.
struct BandWorst {
    double absZ = 0, swr = 0;
};
BandWorst worstOf(const std::vector<FeedImpedance>& band, double transformer);

// The decks of one wire length, one per band, each segmented for its band and asking for the
// efficiency at the band's centre; or the rule the wire breaks (problem), in one sentence that says
// what to change. A band NEC-2 cannot model at this length has no job but its reason in outside.
// segmentScale below 1 makes every segment shorter (the convergence check); takeoff asks for the
// take-off pattern at the centre too, over ground (a larger answer: for one length, not a scan).
struct LengthDecks {
    std::vector<std::optional<NecJob>> jobs;  // per band
    std::vector<Deck> decks;                  // per band: segments, ground model, approximation
    std::vector<std::string> outside;         // per band
    std::string problem;
};
LengthDecks decksOf(const WireModel& wire, const std::vector<BandLimits>& bands, double length, double segmentScale = 1,
                    bool takeoff = false);

// One band of one length as the model answers it.
struct BandResult {
    std::vector<FeedImpedance> samples;  // edge to edge
    std::optional<double> efficiency;    // at the centre
    std::vector<double> elevationGain;   // at the centre, when asked: dBi by degree of elevation
    std::optional<Takeoff> takeoff;      // from it
    Deck deck;
    // Non-empty: NEC-2 cannot model this band here, and why; there are no numbers then.
    std::string outside;
    BandWorst worst;
    FeedImpedance worstAt{0, 0, 0};  // the sample with the worst SWR
    bool modelled() const { return outside.empty(); }
};

// Every length's bands, or the first problem met: a request the deck writer refuses (refused, the
// user's to change) or a run that failed (nec2c missing, crashed, out of time).
struct LengthsResult {
    std::vector<std::vector<BandResult>> bands;  // [length][band]
    std::string problem;
    bool refused = false;
};
// All their decks are run in one call of run, so that they run in parallel.
LengthsResult modelLengths(const WireModel& wire, const std::vector<BandLimits>& bands,
                           const std::vector<double>& lengths, double transformer, const NecRun& run,
                           double segmentScale = 1, bool takeoff = false);

// A length of the model's texts in the unit (up to three decimals); in feet, a round figure in
// metres that is none in feet (the defaults, given in metres) is given in both: "32.808 ft (10 m)".
std::string lengthWords(double metres, bool feet);

// The wire as it hangs, in words, every length in the unit: "20.500 m wire, 10 m up, fed at its end
// through a 9:1 transformer 9 m up on a 1 m down-lead, a 4 m counterpoise 9 m up, 2 mm copper wire,
// real ground, permittivity 13, conductivity 0.005 S/m".
std::string wireDescription(const WireModel& wire, double lengthMetres, double transformer, bool feet);
// The same without the length: "10 m up, fed at its end ...". With counterpoises, the counterpoise is
// said to be one of them: "a counterpoise of 2.5, 5 or 10 m 9 m up".
std::string hangingDescription(const WireModel& wire, double transformer, bool feet,
                               const std::vector<double>& counterpoises = {});

// The scan's head: the wire as it hangs, the plan, and what each band's two columns are.
std::string scanHead(const WireModel& wire, int transformer, bool feet, const std::string& plan);

// An SWR as the tables give it: one decimal, ">999" past 999; more decimals where one would put the
// figure on the other side of a verdict's bound ("2.96", not "3.0", for an easy band).
std::string swrText(double swr);

// What a band's cell says where NEC-2 cannot model the band at that length.
inline constexpr const char* NotModelled = N_("not modelled");

// The columns of a wire's model table: "band", "worst at MHz", "R (ohm)", "X (ohm)", "max |Z|
// (ohm)", "SWR", "efficiency", "take-off", "gain (dBi)", "verdict", "ground".
std::vector<std::string> modelColumns(bool feedLine = false);
// One band's cells under them: the worst SWR's frequency, R, X, the greatest |Z|, the SWR as
// swrText prints it, "89 %", the take-off angle ("12 deg") and its gain ("5.3"), the verdict and the
// ground model; "-" and NotModelled where NEC-2 cannot model the band, with no ground; "-" for a
// take-off not asked for, or in free space, where there is no horizon.
std::vector<std::string> modelCells(const BandLimits& band, const BandResult& result, const FeedLine* line = nullptr,
                                    double transformer = 9);

// A verdict within this share of its bound is said to be at the edge.
inline constexpr double VerdictEdgeShare = 0.05;
// For a worst SWR within 5 % of 3 or 10: "tuner (SWR 9.7), at the edge of hard: a few centimetres
// more or less wire can tip it". Empty otherwise.
std::string verdictEdgeText(double swr);

// Where a band radiates less than half the power: "only 38 % of the power is radiated", and when
// its SWR is easy, why. Empty otherwise.
std::string lowEfficiencyText(const BandResult& band);

// What the model says of each band on whose half-wave the counterpoise lies (or just below), a
// line each: "the 5.00 m counterpoise is within 1 % of 1 half-wave on 10 m (5.05–5.36 m): NEC-2
// rates 10 m tuner (SWR 7.5) with it"; through a 49:1 a half-wave is the design. The wire is bare
// copper, as modelled; results are the bands' answers at one length. Empty without a counterpoise.
std::string modelCounterpoiseText(const WireModel& wire, const std::vector<BandLimits>& bands,
                                  const std::vector<BandResult>& results, double transformer, const std::string& unit);

// The lines under a wire's model table, in order: each band NEC-2 cannot model and why ("160 m:
// outside what NEC-2 can model here: ..."), each band that radiates under half the power, the
// ground rod's approximation (once), that the velocity factor plays no part (bare copper), and what
// the model says of the bands on whose half-wave the counterpoise lies.
std::vector<std::string> modelNotes(const WireModel& wire, const std::vector<BandLimits>& bands,
                                    const std::vector<BandResult>& results, double transformer,
                                    bool velocityFactorGiven, const std::string& unit);

// What the model table's columns mean: "SWR for a 50 ohm radio through the 9:1 transformer, the
// worst over each band from edge to edge; verdict: ...", and through a feed line what the radio sees.
std::string modelLegend(double transformer, bool feet, const FeedLine* line = nullptr);

// A wire's model as `longwire-cli model` prints it: what was modelled and under which band plan
// (plan: "the window's table (IARU Region 1)"), what the columns mean, the table, and the notes.
std::string modelReport(const WireModel& wire, double lengthMetres, const std::vector<BandLimits>& bands,
                        const std::vector<BandResult>& results, double transformer, bool feet, const std::string& plan,
                        bool velocityFactorGiven, const FeedLine* line = nullptr);

// What the SWR picture says of a band: "worst SWR 9.1 at 7.200 MHz: tuner", or why NEC-2 has no
// numbers there; and of its curves: "SWR for a 50 ohm radio through the 9:1 transformer, NEC-2's
// samples from band edge to band edge; shaded: easy below 3, tuner up to 10, hard above; beside it
// the power gain by elevation at the band's centre ...".
std::string swrCaption(const BandResult& result);
std::string swrLegend(double transformer, bool measured = false, bool atRadio = false);
// Where a band's power goes, as the picture's pattern says it: "take-off 28 deg, 7.3 dBi"; empty
// without a take-off pattern.
std::string takeoffText(const BandResult& result);

// The model strip's words for one column, after its length in the unit ("20.50 m"): the column's
// code (' ' not modelled yet, '-' not a wire the model takes, 'e', 't', 'h' the verdict over the
// bands that count, 'n' a band that counts not modelled there) and, once modelled, each band's SWR:
// "20.50 m: easy; SWR 40 m 1.8, 20 m 2.4 (left out)". ranked: the bands that count, as the strip
// ranks them; a band left out is marked.
std::string stripLine(const std::string& length, const std::string& unit, char code,
                      const std::vector<BandLimits>& bands, const std::vector<BandResult>* results,
                      const std::vector<bool>& ranked);

// The lengths of a scan from `from` to `to` (metres) in steps of `step`, both ends included where
// the steps land on them.
std::vector<double> scanLengths(double from, double to, double step);
