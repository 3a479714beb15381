// The wire as hams hang it, written as a NEC-2 deck, and NEC-2's answer read back: standard C++
// only, no process and no file. longwire-cli runs nec2c between the two.
#pragma once

#include "words.h"

#include <complex>
#include <optional>
#include <string>
#include <vector>

// The ground under the wire: none (free space), perfect, or real ground by its relative
// permittivity and conductivity (S/m).
struct Ground {
    enum Kind { FreeSpace, Perfect, Real } kind = Real;
    double permittivity = 13;
    double conductivity = 0.005;
};

// Named grounds: "free", "perfect", "poor" (5, 0.001 S/m), "average" (13, 0.005), "good"
// (20, 0.03), "sea" (80, 5), or "EPS,SIGMA"; nullopt for anything else.
std::optional<Ground> groundNamed(const std::string& name);
// The grounds by name, the model's own first: "average", "poor", "good", "sea", "perfect", "free";
// with words, as a list of choices shows them ("sea water", "free space").
std::vector<std::string> groundNames(bool words = false);
std::string groundText(const Ground& g);

// An end-fed wire. All lengths in metres.
struct WireModel {
    double length = 20;         // the wire cut, from the transformer's terminal to its far end
    double height = 10;         // of the horizontal part
    enum Feed { End, AtGround } feed = End;
    double downLead = 1;        // End: the transformer hangs this far below the wire's height
    // length; 0: none, the transformer's other side goes to a ground rod. 4 m is a half-wave at
    // 37.5 MHz, between the bands: a counterpoise on a band's half-wave feeds its current into the
    // coax instead (5 m, the old default, is one on 10 m).
    double counterpoise = 4;
    std::optional<double> counterpoiseHeight;  // default: the transformer's height
    double wireDiameter = 0.002;
    Ground ground;

    // Where the transformer is: End, height - downLead; AtGround, 0 with a ground rod, else 0.2.
    double feedHeight() const;
};

// One deck's frequencies, MHz, in the order NEC-2 is asked for them.
struct DeckRequest {
    WireModel model;
    std::vector<double> frequencies;  // ascending; the segmentation follows the highest
    // Where to ask NEC-2 for the power radiated into the sky as well (a far-field pattern averaged
    // over the upper hemisphere): its impedance then follows the others in the answer.
    std::optional<double> efficiencyAt;
    // With efficiencyAt, over ground: the far field there as well, every degree of elevation from the
    // horizon up, for the take-off angle and its gain.
    bool takeoff = false;
    // Every segment times this: 0.5 halves them all, to show that an answer has converged.
    double segmentScale = 1;
};

// How the ground is modelled.
enum class GroundModel {
    None,                  // free space
    Perfect,               // a perfectly conducting plane
    ReflectionCoefficient,  // real ground, for wires well above it (NEC-2's GN 0)
    SommerfeldNorton,       // real ground, exact near it (GN 2)
};
const char* groundModelText(GroundModel g);

// The rod's loss when a ground rod in real ground is modelled as a perfect ground under the feed.
inline constexpr double GroundRodLossOhms = 30;

struct Deck {
    std::string text;   // the cards
    int segments = 0;   // in all
    GroundModel ground = GroundModel::None;
    // Empty, or why the answer is only approximate (a ground rod in real ground).
    std::string approximation;
};

// How every answer NEC-2 cannot give begins.
inline constexpr const char* OutsideNec2 = N_("outside what NEC-2 can model here");

// The deck, or the rule of NEC-2 (or of the geometry) that the request breaks, in one sentence
// that says what to change; or, for a request that is sound but that NEC-2 cannot answer truly,
// why not (outside, beginning with OutsideNec2).
struct DeckResult {
    std::optional<Deck> deck;
    std::string problem;
    std::string outside;
};
DeckResult writeDeck(const DeckRequest& request);

// The far-field pattern the efficiency is averaged over: steps in degrees, fine enough for the
// narrow lobes of a wire many wavelengths long; over the azimuths from 0 to 180 degrees only.
struct PatternGrid {
    double elevationStep;
    double azimuthStep;
};
PatternGrid patternGrid(double wireMetres, double frequencyMHz);

// The elevations of the take-off pattern: every degree from the horizon (0) to the zenith (90).
inline constexpr int TakeoffElevations = 91;

// The wire must be longer than this (metres): its down-lead or riser and 0.1 m beyond.
double shortestWireBelow(const WireModel& model);

// The most segments a deck may have: memory grows with their square and time with their cube.
inline constexpr int MaxSegments = 1500;

// The speed of light, in metres times MHz: a wavelength is SpeedOfLight / f.
inline constexpr double SpeedOfLight = 299.792458;

// The feed-point impedance at one frequency.
struct FeedImpedance {
    double frequencyMHz;
    double resistance;  // ohms
    double reactance;   // ohms
};

// NEC-2's output read back: one impedance per frequency asked for, in that order; or why the text
// cannot be trusted (an error NEC-2 reported, a frequency missing, a number that does not parse, a
// negative resistance, which no passive antenna has).
struct NecResult {
    std::vector<FeedImpedance> impedances;
    // With a pattern asked for: the share of the input power radiated into the sky, 0 to 1.
    std::optional<double> efficiency;
    // With the take-off pattern asked for: the power gain (dBi) of the strongest direction at each
    // degree of elevation, 0 to 90, over the azimuths asked.
    std::vector<double> elevationGain;
    std::string problem;  // empty when the impedances are all there
    bool outside = false;  // the problem is NEC-2's limit (an unphysical answer), not a failed run
};
// frequencies: every frequency asked for, in order, the efficiency's last when one was asked for.
NecResult readNecOutput(const std::string& output, const std::vector<double>& frequencies, bool efficiencyAsked = false,
                        bool takeoffAsked = false);

// Where the strongest radiation goes: its elevation (degrees above the horizon) and power gain (dBi),
// from an elevation pattern as NecResult holds it; nullopt for an empty or a dead pattern.
struct Takeoff {
    int elevationDeg;
    double gainDbi;
};
std::optional<Takeoff> takeoffOf(const std::vector<double>& elevationGain);

// What a 50-ohm radio sees through a transformer of the given impedance ratio (9 for 9:1): the
// reflection, and the SWR.
std::complex<double> gammaThrough(const FeedImpedance& z, double ratio);
double swrThrough(const FeedImpedance& z, double ratio);
