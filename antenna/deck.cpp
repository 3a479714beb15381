#include "words.h"
#include "deck.h"

#include "fixedtext.h"
#include "machinetext.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <sstream>

namespace {

// The rules the writer keeps, and checks in every deck it writes:
// - segments at most a twentieth of the shortest wavelength, and at most 1 m;
// - at least four wire radii long (the thin-wire kernel);
// - the source on a short segment at the junction of the counterpoise (or ground) and the down-lead
//   or riser, segments as short for half a metre around it, then growing away from it, each at most
//   twice its neighbour, so that the feed impedance converges as the segments shrink;
// - real ground as Sommerfeld-Norton wherever the lowest wire is under 0.2 wavelengths above it.
constexpr double PerWavelength = 20;
constexpr double LongestSegment = 1;
constexpr double RadiiPerSegment = 4;
constexpr double SourceSegment = 0.05;
constexpr double NeighbourRatio = 2;
// Segments as short as the source's for this far on every wire that meets it: NEC-2 answers well at
// a junction only when the segments there are alike, and the feed impedance depends most on them.
constexpr double FeedRegion = 0.5;
constexpr double SommerfeldBelowWavelengths = 0.2;
constexpr double CopperConductivity = 5.8e7;  // S/m
// nec2c's Sommerfeld-Norton ground answers nonsense (negative or wildly jumping resistances) where
// wires low over the ground (under a quarter-wave) reach more than about a wavelength across, where
// its near-ground tables give way to far approximations: measured with nec2c 1.3 for end-fed wires
// 10 m up on 160 and 80 m (good to 0.97 wavelengths across, wrong from 1.03) and for the same wire
// scaled to 15 m with the ground scaled alike (the same numbers).
// Higher wires fare better: against the reflection-coefficient ground over sea water (where that is
// nearly exact), wires 0.27 to 0.28 wavelengths up agree within 1.5 % to 1.40 wavelengths across and
// radiate 103-123 % of their input from 1.64; 0.37-0.38 up agree to 1.8; 0.59 up to 4.4. A reach of
// five times the height holds in all of these.
constexpr double SommerfeldSpanWavelengths = 0.95;
constexpr double SommerfeldLowWavelengths = 0.25;
constexpr double SommerfeldSpanPerHeight = 5;

std::string number(double v) { return machineText(v, 6); }

struct Point {
    double x, y, z;
};

struct Wire {
    Point a, b;
    int segments;
};

double lengthOf(const Wire& w) { return std::hypot(w.b.x - w.a.x, w.b.y - w.a.y, w.b.z - w.a.z); }

// Empty, or why nec2c's Sommerfeld-Norton ground cannot answer for these wires: for every height,
// the wires up to it must not reach further across than that height allows.
std::string sommerfeldBeyondItsReach(const std::vector<Wire>& wires, double fMin, double fMax)
{
    for (double f : {fMin, fMax}) {
        const double wavelength = SpeedOfLight / f;
        for (const Wire& top : wires) {
            const double z = std::max(top.a.z, top.b.z) / wavelength;
            const double limit = z < SommerfeldLowWavelengths ? SommerfeldSpanWavelengths : SommerfeldSpanPerHeight * z;
            double west = 0, east = 0;  // the horizontal reach of the wires no higher than this one
            for (const Wire& w : wires)
                if (std::max(w.a.z, w.b.z) / wavelength <= z) {
                    west = std::min({west, w.a.x, w.b.x});
                    east = std::max({east, w.a.x, w.b.x});
                }
            const double span = (east - west) / wavelength;
            if (span <= limit)
                continue;
            // in wavelengths, which every unit shares, and with the limit it passed
            const std::string reach = say("{1} wavelengths across at {2} MHz, past the {3} where NEC-2's exact ground "
                                          "fails",
                                          {fixedText(span, 2), fixedText(f, 3), fixedText(limit, 2)});
            if (z < SommerfeldLowWavelengths)
                return say("the wires near the ground reach {1}; hang the wire higher, or model it over perfect ground",
                           {reach});
            return say("the wires up to {1} wavelengths high reach {2} at that height; hang the wire higher, or model "
                       "it over perfect ground",
                       {fixedText(z, 2), reach});
        }
    }
    return {};
}

}  // namespace

namespace {

// The first is the model's own ground (WireModel's).
const struct {
    const char* name;
    const char* words;  // as a list of choices shows it
    Ground ground;
} NamedGrounds[] = {
    {"average", N_("average"), {Ground::Real, 13, 0.005}}, {"poor", N_("poor"), {Ground::Real, 5, 0.001}},
    {"good", N_("good"), {Ground::Real, 20, 0.03}},        {"sea", N_("sea water"), {Ground::Real, 80, 5}},
    {"perfect", N_("perfect"), {Ground::Perfect, 1, 0}},   {"free", N_("free space"), {Ground::FreeSpace, 1, 0}},
};

}  // namespace

std::vector<std::string> groundNames(bool words)
{
    std::vector<std::string> names;
    names.reserve(std::size(NamedGrounds));
    for (const auto& n : NamedGrounds)
        names.emplace_back(words ? n.words : n.name);
    return names;
}

std::optional<Ground> groundNamed(const std::string& name)
{
    for (const auto& n : NamedGrounds)
        if (name == n.name)
            return n.ground;
    // EPS,SIGMA
    const std::size_t comma = name.find(',');
    if (comma == std::string::npos)
        return std::nullopt;
    const std::optional<double> e = machineNumber(name.substr(0, comma));
    const std::optional<double> s = machineNumber(name.substr(comma + 1));
    if (!e || !s || !(*e >= 1 && *e <= 100) || !(*s >= 0 && *s <= 10))
        return std::nullopt;
    return Ground{Ground::Real, *e, *s};
}

std::string groundText(const Ground& g)
{
    switch (g.kind) {
    case Ground::FreeSpace: return tr("free space");
    case Ground::Perfect: return tr("perfect ground");
    case Ground::Real: break;
    }
    return say("real ground, permittivity {1}, conductivity {2} S/m", {number(g.permittivity), number(g.conductivity)});
}

double WireModel::feedHeight() const
{
    if (feed == End)
        return height - downLead;
    return counterpoise > 0 ? 0.2 : 0.0;
}

PatternGrid patternGrid(double wireMetres, double frequencyMHz)
{
    // A wire n wavelengths long has lobes about 1/n radian wide, and its pattern turns fastest round
    // the azimuth. Measured against a 0.5 x 1 degree grid on wires of 1 to 18 wavelengths (20 to
    // 100 m from 40 m to 6 m, poor ground to sea): these steps agree within 0.05 points, where 5 x 15 degrees was off
    // by up to 6 (35 m at 50.5 MHz: 63.7 % against 68.0 %).
    const double wavelengths = wireMetres * frequencyMHz / SpeedOfLight;
    PatternGrid g;
    g.elevationStep = wavelengths > 4 ? 2.5 : 5;
    g.azimuthStep = 1;
    for (double step : {15.0, 10.0, 7.5, 6.0, 5.0, 4.0, 3.0, 2.5, 2.0, 1.5})
        if (step * wavelengths <= 40) {
            g.azimuthStep = step;
            break;
        }
    return g;
}

double shortestWireBelow(const WireModel& m) { return m.height - m.feedHeight() + 0.1; }

namespace {

// The wire as it will be segmented: every straight piece, the source's wire, the heights that
// matter, the segments in all. Lengths in metres.
struct Geometry {
    std::vector<Wire> wires;
    int sourceTag = 0;
    int segments = 0;
    double fMin = 0, fMax = 0;
    double feedZ = 0, cpZ = 0;
    double link = 0;       // from the transformer down to the counterpoise's height
    bool touches = false;  // the riser stands on the ground: a ground rod
};

// Adds a straight wire from a to b whose segments are `first` long for `even` metres from a (at most
// half the wire), then grow away from it, each at most twice its neighbour and at most `longest`:
// single-segment wires of growing length, then the rest in equal segments. Returns the length of
// the last segment, at b.
double addTapered(std::vector<Wire>& wires, Point a, Point b, double first, double even, double longest)
{
    const double total = std::hypot(b.x - a.x, b.y - a.y, b.z - a.z);
    first = std::min(first, longest);
    const int evenCount = std::min(int(std::floor(std::min(even, total / 2) / first + 1e-9)), 100000);
    std::vector<double> lengths;
    double sum = first * evenCount, next = evenCount > 0 ? NeighbourRatio * first : first;
    while (sum + next <= total / 2 && next <= longest) {
        lengths.push_back(next);
        sum += next;
        next *= NeighbourRatio;
    }
    const double rest = total - sum;
    const double cap = std::min(longest, next);
    const int n = std::max(1, int(std::ceil(rest / cap - 1e-9)));
    double at = 0;
    const auto point = [&](double d) {
        const double t = d / total;
        return Point{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    };
    if (evenCount > 0) {
        wires.push_back(Wire{point(0), point(first * evenCount), evenCount});
        at = first * evenCount;
    }
    for (double l : lengths) {
        wires.push_back(Wire{point(at), point(at + l), 1});
        at += l;
    }
    wires.push_back(Wire{point(at), b, n});
    return rest / n;
}

// The rule a request breaks, in one sentence that says what to change; empty when it breaks none.
std::string requestProblem(const DeckRequest& r)
{
    const WireModel& m = r.model;
    if (r.frequencies.empty())
        return tr("no frequency asked for");
    if (!(*std::min_element(r.frequencies.begin(), r.frequencies.end()) > 0))
        return tr("a frequency of 0 or less: NEC-2 answers nonsense there");
    if (!(m.wireDiameter >= 0.0001 && m.wireDiameter <= 0.05))
        return say("the wire's diameter must lie from {1} mm to 50 mm", {"0.1"});
    const bool overGround = m.ground.kind != Ground::FreeSpace;
    const double feedZ = m.feedHeight();
    const bool downLead = m.feed == WireModel::End;
    if (!(m.height > 0) || (overGround && m.height < 0.5))
        return say("the wire must hang at least {1} m up", {"0.5"});
    if (m.feed == WireModel::End && !(m.downLead >= 0.1 && m.downLead < m.height))
        return say("the down-lead must be at least {1} m and shorter than the wire's height", {"0.1"});
    if (!(m.length > shortestWireBelow(m)))
        return downLead ? say("the wire must be longer than its down-lead ({1} m) by at least {2} m",
                              {number(m.height - feedZ), "0.1"})
                        : say("the wire must be longer than its riser ({1} m) by at least {2} m",
                              {number(m.height - feedZ), "0.1"});
    if (m.counterpoise <= 0 && !(m.feed == WireModel::AtGround && overGround))
        return tr("a wire fed without a counterpoise needs a ground rod: feed it at the ground (--feed ground) over "
                  "ground");
    const double cpZ = m.counterpoiseHeight ? *m.counterpoiseHeight : feedZ;
    const double link = std::abs(cpZ - feedZ);
    if (m.counterpoise > 0) {
        if (overGround && cpZ < 0.05)
            return say("the counterpoise must lie at least {1} m above the ground", {"0.05"});
        // Its lead would run up along the down-lead or riser: two wires in one place, which NEC-2
        // answers with nonsense.
        if (cpZ > feedZ + 1e-9)
            return downLead ? tr("the counterpoise cannot hang above the transformer: its lead would lie along the "
                                 "down-lead, which NEC-2 cannot model; hang it at the transformer's height or lower")
                            : tr("the counterpoise cannot hang above the transformer: its lead would lie along the "
                                 "riser, which NEC-2 cannot model; hang it at the transformer's height or lower");
        if (!(m.counterpoise > link + 0.1))
            return say("the counterpoise must be longer than the drop from the transformer to its height ({1} m) by at "
                       "least {2} m",
                       {number(link), "0.1"});
    }
    if (!(r.segmentScale > 0 && r.segmentScale <= 1))
        return tr("the segments can only be made shorter");
    return {};
}

// The wires of a sound request cut into segments by the writer's rules, or the rule the result
// would break (a wire too thick for its segments, too many segments).
std::string segment(const DeckRequest& r, Geometry& g)
{
    const WireModel& m = r.model;
    g.fMax = *std::max_element(r.frequencies.begin(), r.frequencies.end());
    g.fMin = *std::min_element(r.frequencies.begin(), r.frequencies.end());
    const double feedZ = g.feedZ = m.feedHeight();
    const double cpZ = g.cpZ = m.counterpoiseHeight ? *m.counterpoiseHeight : feedZ;
    const double link = g.link = std::abs(cpZ - feedZ);
    const double vertical = m.height - feedZ;  // the down-lead or the riser
    g.touches = m.ground.kind != Ground::FreeSpace && feedZ == 0;
    const double radius = m.wireDiameter / 2;
    const double longest = std::min(SpeedOfLight / g.fMax / PerWavelength, LongestSegment) * r.segmentScale;
    const double shortest = RadiiPerSegment * radius;
    const char* const tooThick = tr(
        "the wire is too thick for its segments: NEC-2 needs segments at least 4 wire radii long; use a thinner wire");
    const double sourceLength = std::min({std::max(SourceSegment * r.segmentScale, shortest), longest, vertical / 2});
    if (sourceLength < shortest)
        return tooThick;
    std::vector<Wire>& wires = g.wires;
    // The counterpoise runs from the junction, first down to its height if lower, then out, away
    // from the wire; its segments grow away from the source segment as the down-lead's do.
    if (m.counterpoise > 0) {
        if (link > 0) {
            const double last = addTapered(wires, {0, 0, feedZ}, {0, 0, cpZ}, sourceLength, FeedRegion, longest);
            const bool near = link < FeedRegion;
            addTapered(wires, {0, 0, cpZ}, {-(m.counterpoise - link), 0, cpZ}, near ? last : NeighbourRatio * last,
                       near ? FeedRegion - link : 0, longest);
        } else {
            addTapered(wires, {0, 0, cpZ}, {-m.counterpoise, 0, cpZ}, sourceLength, FeedRegion, longest);
        }
    }
    g.sourceTag = int(wires.size()) + 1;
    wires.push_back(Wire{{0, 0, feedZ}, {0, 0, feedZ + sourceLength}, 1});
    const double leadEnd =
        addTapered(wires, {0, 0, feedZ + sourceLength}, {0, 0, m.height}, sourceLength, FeedRegion, longest);
    addTapered(wires, {0, 0, m.height}, {m.length - vertical, 0, m.height}, NeighbourRatio * leadEnd, 0, longest);

    for (const Wire& w : wires) {
        g.segments += w.segments;
        const double each = lengthOf(w) / w.segments;
        if (each < shortest * (1 - 1e-9))
            return tooThick;
        if (each > longest * (1 + 1e-9))
            return "a segment longer than a twentieth of a wavelength";  // never: the writer's own rule
    }
    if (g.segments > MaxSegments)
        return say("the model needs {1} segments, more than {2}: a shorter wire, or a lower band",
                   {std::to_string(g.segments), std::to_string(MaxSegments)});
    return {};
}

// How the ground is modelled. A rod in real ground does not converge in NEC-2 (the wire touching
// lossy ground), so it stands on a perfect ground with the rod's loss in series at the feed.
GroundModel groundModelOf(const WireModel& m, const Geometry& g)
{
    if (m.ground.kind == Ground::FreeSpace)
        return GroundModel::None;
    if (m.ground.kind == Ground::Perfect || g.touches)
        return GroundModel::Perfect;
    const double lowest = m.counterpoise > 0 ? std::min(g.feedZ, g.cpZ) : g.feedZ;
    return lowest < SommerfeldBelowWavelengths * SpeedOfLight / g.fMin ? GroundModel::SommerfeldNorton
                                                                       : GroundModel::ReflectionCoefficient;
}

// The cards of a deck, from its comment to EN.
std::string cardsOf(const DeckRequest& r, const Geometry& g, const Deck& result)
{
    const WireModel& m = r.model;
    const double radius = m.wireDiameter / 2;
    const std::vector<Wire>& wires = g.wires;
    const int sourceTag = g.sourceTag;
    std::ostringstream deck;
    // Comment cards are short: nec2c refuses a long one.
    deck << "CM longwire: end-fed wire " << number(m.length) << " m, " << number(m.height) << " m up\n";
    deck << "CM "
         << (m.feed == WireModel::End ? "fed at its end " + number(g.feedZ) + " m up"
                                      : std::string("fed at the ground"))
         << ", counterpoise " << number(m.counterpoise) << " m\n";
    deck << "CM "
         << (m.ground.kind == Ground::Real
                 ? "ground " + number(m.ground.permittivity) + ", " + number(m.ground.conductivity) + " S/m"
                 : std::string(m.ground.kind == Ground::FreeSpace ? "free space" : "perfect ground"))  // machine text
         << "\n";
    deck << "CE\n";
    for (std::size_t i = 0; i < wires.size(); ++i) {
        const Wire& w = wires[i];
        deck << "GW " << i + 1 << ' ' << w.segments << ' ' << number(w.a.x) << ' ' << number(w.a.y) << ' '
             << number(w.a.z) << ' ' << number(w.b.x) << ' ' << number(w.b.y) << ' ' << number(w.b.z) << ' '
             << number(radius) << "\n";
    }
    // A wire touching the ground (a riser on a ground rod) is joined to it.
    deck << "GE " << (g.touches ? 1 : 0) << "\n";
    // Copper wire: its loss is part of the answer.
    deck << "LD 5 0 0 0 " << number(CopperConductivity) << "\n";
    if (!result.approximation.empty())
        deck << "LD 0 " << sourceTag << " 1 1 " << number(GroundRodLossOhms) << " 0 0\n";
    switch (result.ground) {
    case GroundModel::None: break;
    case GroundModel::Perfect: deck << "GN 1\n"; break;
    case GroundModel::ReflectionCoefficient:
    case GroundModel::SommerfeldNorton:
        deck << "GN " << (result.ground == GroundModel::SommerfeldNorton ? 2 : 0) << " 0 0 0 "
             << number(m.ground.permittivity) << ' ' << number(m.ground.conductivity) << "\n";
        break;
    }
    deck << "EX 0 " << sourceTag << " 1 0 1 0\n";
    for (double f : r.frequencies)
        deck << "FR 0 1 0 0 " << number(f) << " 0\nXQ\n";
    if (r.efficiencyAt) {
        // NEC-2 balances its power (the pattern's integral against the source's V I) only where the
        // source has straight neighbours: beside the right angle where a counterpoise leaves the feed,
        // the pattern holds 3-4 % less than the source gives, more as the segments shrink. The
        // efficiency's run drives the wire one segment up the lead, where the two agree within 0.5 %.
        if (m.counterpoise > 0 && g.link == 0)
            deck << "EX 0 " << sourceTag + 1 << " 1 0 1 0\n";
        const PatternGrid grid = patternGrid(m.length + m.counterpoise, *r.efficiencyAt);
        const bool hemisphere = result.ground != GroundModel::None;
        deck << "FR 0 1 0 0 " << number(*r.efficiencyAt) << " 0\n";
        deck << "RP 0 " << int(std::lround((hemisphere ? 90 : 180) / grid.elevationStep)) + 1 << ' '
             << int(std::lround(180 / grid.azimuthStep)) + 1 << " 0002 0 0 " << number(grid.elevationStep) << ' '
             << number(grid.azimuthStep) << "\n";
        if (r.takeoff && hemisphere) {
            // Power gain (ground and copper losses in it) every degree up from the horizon, over
            // azimuths twice as dense as the average's, so that a long wire's narrow lobes are
            // met within a fraction of their width.
            const double azimuth = std::min(5.0, grid.azimuthStep / 2);
            deck << "RP 0 " << TakeoffElevations << ' ' << int(std::lround(180 / azimuth)) + 1 << " 1000 0 0 1 "
                 << number(azimuth) << "\n";
        }
    }
    deck << "EN\n";
    return deck.str();
}

}  // namespace

DeckResult writeDeck(const DeckRequest& r)
{
    const auto refuse = [](std::string why) { return DeckResult{std::nullopt, std::move(why), std::string()}; };
    if (std::string why = requestProblem(r); !why.empty())
        return refuse(std::move(why));
    Geometry g;
    if (std::string why = segment(r, g); !why.empty())
        return refuse(std::move(why));
    Deck result;
    result.ground = groundModelOf(r.model, g);
    if (result.ground == GroundModel::SommerfeldNorton) {
        const std::string why = sommerfeldBeyondItsReach(g.wires, g.fMin, g.fMax);
        if (!why.empty()) {
            DeckResult outside;
            outside.outside = OutsideNec2 + (": " + why);
            return outside;
        }
    }
    if (g.touches && r.model.ground.kind == Ground::Real)
        result.approximation = say("approximate: NEC-2 cannot model a ground rod in real ground; modelled as a "
                                   "perfect ground under the wire with {1} ohm of rod loss at the feed",
                                   {number(GroundRodLossOhms)});
    result.text = cardsOf(r, g, result);
    result.segments = g.segments;
    return DeckResult{result, std::string(), std::string()};
}

const char* groundModelText(GroundModel g)
{
    switch (g) {
    case GroundModel::None: return N_("free space");
    case GroundModel::Perfect: return N_("perfect ground");
    case GroundModel::ReflectionCoefficient: return N_("reflection-coefficient ground");
    case GroundModel::SommerfeldNorton: return N_("Sommerfeld-Norton ground");
    }
    return "";
}

namespace {

// How many of a line's first `most` fields read as finite numbers, into v, up to the first that does
// not.
int leadingNumbers(const std::string& line, double* v, int most)
{
    std::istringstream fields(line);
    int n = 0;
    std::string token;
    while (n < most && fields >> token) {
        const std::optional<double> number = machineNumber(token);
        if (!number)
            break;
        v[n++] = *number;
    }
    return n;
}

// The impedances and the average gain as nec2c printed them, in order, unchecked; or the line that
// does not read.
NecResult readTables(const std::string& output)
{
    NecResult result;
    std::istringstream in(output);
    std::string line;
    std::optional<double> frequency;
    bool inputTable = false, patternRows = false;
    int tableLine = 0;
    while (std::getline(in, line)) {
        // A pattern's rows: THETA PHI gain gain TOTAL (dB) ..., under the units' heading line.
        if (line.find("DEGREES   DEGREES") != std::string::npos) {
            patternRows = true;
            continue;
        }
        if (patternRows) {
            double v[5];
            if (leadingNumbers(line, v, 5) == 5) {
                const double elevation = 90 - v[0];
                const long e = std::lround(elevation);
                if (std::abs(elevation - double(e)) < 1e-6 && e >= 0 && e < TakeoffElevations) {
                    if (result.elevationGain.empty())
                        result.elevationGain.assign(TakeoffElevations, NAN);
                    double& g = result.elevationGain[std::size_t(e)];
                    g = std::isnan(g) ? v[4] : std::max(g, v[4]);
                }
                continue;
            }
            patternRows = false;
        }
        const std::size_t at = line.find("FREQUENCY :");
        if (at != std::string::npos) {
            frequency = readMachineNumber(std::string_view(line).substr(at + 11)).value_or(0.0);
            continue;
        }
        // "AVERAGE POWER GAIN:  1.9976E+00 - SOLID ANGLE USED IN AVERAGING: (+1.0000)*PI STERADIANS": the
        // gain averaged over that solid angle, so the power radiated through it is gain x angle / 4 pi.
        const std::size_t gainAt = line.find("AVERAGE POWER GAIN:");
        const std::size_t angleAt = line.find("AVERAGING: (");
        if (gainAt != std::string::npos && angleAt != std::string::npos) {
            const double gain = readMachineNumber(std::string_view(line).substr(gainAt + 19)).value_or(NAN);
            const double angle = readMachineNumber(std::string_view(line).substr(angleAt + 12)).value_or(NAN);
            // The pattern covers half the azimuths; the other half mirrors it (every wire lies in one
            // vertical plane), so the power through the whole sphere's part is twice this.
            if (std::isfinite(gain) && angle > 0 && angle <= 2)
                result.efficiency = gain * angle / 2;
            continue;
        }
        if (line.find("ANTENNA INPUT PARAMETERS") != std::string::npos) {
            inputTable = true;
            tableLine = 0;
            continue;
        }
        if (!inputTable)
            continue;
        if (++tableLine <= 2)
            continue;  // the two heading lines
        inputTable = false;
        // TAG SEG V(re im) I(re im) Z(re im) Y(re im) POWER
        double v[11];
        if (leadingNumbers(line, v, 11) != 11 || !frequency) {
            result.problem = "nec2c's output has an impedance line that does not read as numbers: " + line;
            result.impedances.clear();
            result.efficiency.reset();
            result.elevationGain.clear();
            return result;
        }
        result.impedances.push_back({*frequency, v[6], v[7]});
    }
    return result;
}

}  // namespace

namespace {

NecResult readChecked(const std::string& output, const std::vector<double>& frequencies, bool efficiencyAsked,
                      bool takeoffAsked)
{
    NecResult result = readTables(output);
    if (!result.problem.empty())
        return result;
    // nec2c says what went wrong in its output, after the cards.
    for (const char* error : {"ERROR", "NO SEGMENT HAS", "GEOMETRY DATA", "SEGMENT DATA"}) {
        const std::size_t at = output.find(error);
        if (at != std::string::npos && result.impedances.size() < frequencies.size()) {
            const std::size_t start = output.rfind('\n', at);
            const std::size_t end = output.find('\n', at);
            std::string message = output.substr(start == std::string::npos ? 0 : start + 1, end - (start + 1));
            message.erase(0, message.find_first_not_of(' '));
            result.problem = "nec2c reported: " + message;
            result.impedances.clear();
            return result;
        }
    }
    if (result.impedances.size() != frequencies.size()) {
        result.problem = "nec2c's output holds " + std::to_string(result.impedances.size()) + " of the " +
                         std::to_string(frequencies.size()) + " frequencies asked for: it ended early or was cut off";
        result.impedances.clear();
        return result;
    }
    if (!takeoffAsked)
        result.elevationGain.clear();
    else if (result.elevationGain.empty() || std::any_of(result.elevationGain.begin(), result.elevationGain.end(),
                                                         [](double g) { return std::isnan(g); })) {
        result.problem = "nec2c's output holds no whole take-off pattern: it ended early or was cut off";
        result.impedances.clear();
        result.elevationGain.clear();
        return result;
    }
    if (efficiencyAsked && !result.efficiency) {
        result.problem = "nec2c's output holds no average power gain: it ended early or was cut off";
        result.impedances.clear();
        return result;
    }
    // More power out than in, or less than none: the same failure as a negative resistance.
    if (result.efficiency && !(*result.efficiency >= 0 && *result.efficiency <= 1.05)) {
        result.outside = true;
        result.problem =
            OutsideNec2 + std::string(": it radiates ") + number(*result.efficiency * 100) +
            " % of the power put in, more than it takes: its ground or its segments are past their accuracy here";
        result.impedances.clear();
        result.efficiency.reset();
        result.elevationGain.clear();
        return result;
    }
    for (std::size_t i = 0; i < frequencies.size(); ++i) {
        // No passive antenna has one: NEC-2 is outside what it can model (segments too short for
        // the wavelength, wires too close to each other or to the ground).
        if (result.impedances[i].resistance < 0) {
            result.outside = true;
            result.problem = OutsideNec2 + std::string(": a negative feed resistance (") +
                             number(result.impedances[i].resistance) + " ohm at " + number(frequencies[i]) +
                             " MHz); likely the wire is too long for the segments' accuracy on this band, or wires lie "
                             "too close to each other or to the ground";
            result.impedances.clear();
            result.efficiency.reset();
            result.elevationGain.clear();
            return result;
        }
        if (std::abs(result.impedances[i].frequencyMHz - frequencies[i]) > 1e-4 * frequencies[i]) {
            result.problem = "nec2c answered for " + number(result.impedances[i].frequencyMHz) + " MHz where " +
                             number(frequencies[i]) + " MHz was asked for";
            result.impedances.clear();
            return result;
        }
        result.impedances[i].frequencyMHz = frequencies[i];
    }
    return result;
}

}  // namespace

NecResult readNecOutput(const std::string& output, const std::vector<double>& frequencies, bool efficiencyAsked,
                        bool takeoffAsked)
{
    NecResult result = readChecked(output, frequencies, efficiencyAsked, takeoffAsked);
    if (!result.problem.empty()) {  // a problem, and no number beside it
        result.impedances.clear();
        result.efficiency.reset();
        result.elevationGain.clear();
    }
    return result;
}

std::optional<Takeoff> takeoffOf(const std::vector<double>& elevationGain)
{
    std::optional<Takeoff> best;
    for (std::size_t e = 0; e < elevationGain.size(); ++e)
        if (elevationGain[e] > -999 && (!best || elevationGain[e] > best->gainDbi))
            best = Takeoff{int(e), elevationGain[e]};
    return best;
}

std::complex<double> gammaThrough(const FeedImpedance& z, double ratio)
{
    const std::complex<double> radio = std::complex<double>(z.resistance, z.reactance) / ratio;
    return (radio - 50.0) / (radio + 50.0);
}

double swrThrough(const FeedImpedance& z, double ratio)
{
    const double gamma = std::abs(gammaThrough(z, ratio));
    return gamma >= 1 ? HUGE_VAL : (1 + gamma) / (1 - gamma);
}
