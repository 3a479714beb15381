#include "deck.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace {

constexpr double SpeedOfLight = 299.792458;  // metres times MHz
// Segments at most a twentieth of the shortest wavelength, and at least four wire radii long: the
// rules of the thin-wire kernel; a source segment at the transformer no longer than 0.25 m, and no
// segment longer than 1 m, so that neighbours differ in length by at most four times and the feed
// impedance converges.
constexpr double PerWavelength = 20;
constexpr double LongestSegment = 1;
constexpr double RadiiPerSegment = 4;
constexpr double SourceSegment = 0.25;

std::string number(double v)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.6g", v);  // the C locale: nothing here calls setlocale
    return buffer;
}

struct Point {
    double x, y, z;
};

struct Wire {
    Point a, b;
    int segments;
};

double lengthOf(const Wire& w)
{
    return std::hypot(w.b.x - w.a.x, w.b.y - w.a.y, w.b.z - w.a.z);
}

}  // namespace

std::optional<Ground> groundNamed(const std::string& name)
{
    static const struct {
        const char* name;
        Ground ground;
    } named[] = {
        {"free", {Ground::FreeSpace, 1, 0}}, {"perfect", {Ground::Perfect, 1, 0}}, {"poor", {Ground::Real, 5, 0.001}},
        {"average", {Ground::Real, 13, 0.005}}, {"good", {Ground::Real, 20, 0.03}}, {"sea", {Ground::Real, 80, 5}},
    };
    for (const auto& n : named)
        if (name == n.name)
            return n.ground;
    // EPS,SIGMA
    const std::size_t comma = name.find(',');
    if (comma == std::string::npos)
        return std::nullopt;
    char* end = nullptr;
    const std::string eps = name.substr(0, comma), sigma = name.substr(comma + 1);
    const double e = std::strtod(eps.c_str(), &end);
    if (eps.empty() || *end)
        return std::nullopt;
    const double s = std::strtod(sigma.c_str(), &end);
    if (sigma.empty() || *end || !(e >= 1 && e <= 100) || !(s >= 0 && s <= 10))
        return std::nullopt;
    return Ground{Ground::Real, e, s};
}

std::string groundText(const Ground& g)
{
    switch (g.kind) {
    case Ground::FreeSpace:
        return "free space";
    case Ground::Perfect:
        return "perfect ground";
    case Ground::Real:
        break;
    }
    return "real ground, permittivity " + number(g.permittivity) + ", conductivity " + number(g.conductivity) + " S/m";
}

double WireModel::feedHeight() const
{
    if (feed == End)
        return height - downLead;
    return counterpoise > 0 ? 0.2 : 0.0;
}

DeckResult writeDeck(const DeckRequest& r)
{
    const WireModel& m = r.model;
    const auto refuse = [](std::string why) { return DeckResult{std::nullopt, std::move(why)}; };
    if (r.frequencies.empty())
        return refuse("no frequency asked for");
    const double fMax = *std::max_element(r.frequencies.begin(), r.frequencies.end());
    const double fMin = *std::min_element(r.frequencies.begin(), r.frequencies.end());
    if (!(fMin > 0))
        return refuse("a frequency of 0 or less: NEC-2 answers nonsense there");
    const double radius = m.wireDiameter / 2;
    if (!(m.wireDiameter >= 0.0001 && m.wireDiameter <= 0.05))
        return refuse("the wire's diameter must lie from 0.1 mm to 50 mm");
    const bool overGround = m.ground.kind != Ground::FreeSpace;
    const double feedZ = m.feedHeight();
    const double vertical = m.height - feedZ;  // the down-lead or the riser
    if (!(m.height > 0) || (overGround && m.height < 0.5))
        return refuse("the wire must hang at least 0.5 m up");
    if (m.feed == WireModel::End && !(m.downLead >= 0.1 && m.downLead < m.height))
        return refuse("the down-lead must be at least 0.1 m and shorter than the wire's height");
    if (!(m.length > vertical + 0.1))
        return refuse("the wire must be longer than its " +
                      std::string(m.feed == WireModel::End ? "down-lead" : "riser") + " (" + number(vertical) +
                      " m) by at least 0.1 m");
    if (m.counterpoise <= 0 && !(m.feed == WireModel::AtGround && overGround))
        return refuse(
            "a wire fed without a counterpoise needs a ground rod: feed it at the ground (--feed ground) over ground");
    const double cpZ = m.counterpoiseHeight ? *m.counterpoiseHeight : feedZ;
    const double link = std::abs(cpZ - feedZ);
    if (m.counterpoise > 0) {
        if (overGround && cpZ < 0.05)
            return refuse("the counterpoise must lie at least 0.05 m above the ground");
        if (!(m.counterpoise > link + 0.1))
            return refuse("the counterpoise must be longer than the drop from the transformer to its height (" +
                          number(link) + " m) by at least 0.1 m");
    }

    // The wires: counterpoise (with its drop, if any), the source segment, the rest of the vertical
    // part, and the horizontal top, each cut into segments of at most a twentieth of a wavelength.
    const double longest = std::min(SpeedOfLight / fMax / PerWavelength, LongestSegment);
    const double sourceLength = std::min({SourceSegment, longest, vertical / 2});
    if (sourceLength < RadiiPerSegment * radius)
        return refuse("the wire is too thick for its segments: NEC-2 needs segments at least 4 wire radii long; "
                      "use a thinner wire");
    std::vector<Wire> wires;
    const auto add = [&](Point a, Point b) {
        Wire w{a, b, 0};
        w.segments = std::max(1, int(std::ceil(lengthOf(w) / longest)));
        wires.push_back(w);
    };
    int sourceTag = 0;
    if (m.counterpoise > 0) {
        const double flat = m.counterpoise - link;
        if (link > 0)
            add({-flat, 0, cpZ}, {0, 0, cpZ});
        else
            add({-flat, 0, feedZ}, {0, 0, feedZ});
        if (link > 0)
            add({0, 0, cpZ}, {0, 0, feedZ});
    }
    sourceTag = int(wires.size()) + 1;
    wires.push_back(Wire{{0, 0, feedZ}, {0, 0, feedZ + sourceLength}, 1});
    add({0, 0, feedZ + sourceLength}, {0, 0, m.height});
    add({0, 0, m.height}, {m.length - vertical, 0, m.height});
    int segments = 0;
    for (const Wire& w : wires) {
        segments += w.segments;
        if (lengthOf(w) / w.segments < RadiiPerSegment * radius)
            return refuse("the wire is too thick for its segments: NEC-2 needs segments at least 4 wire radii long; "
                          "use a thinner wire");
    }
    if (segments > MaxSegments)
        return refuse("the model needs " + std::to_string(segments) + " segments, more than " +
                      std::to_string(MaxSegments) + ": a shorter wire, or a lower band");

    std::ostringstream deck;
    // Comment cards are short: nec2c refuses a long one.
    deck << "CM longwire: end-fed wire " << number(m.length) << " m, " << number(m.height) << " m up\n";
    deck << "CM "
         << (m.feed == WireModel::End ? "fed at its end " + number(feedZ) + " m up" : std::string("fed at the ground"))
         << ", counterpoise " << number(m.counterpoise) << " m\n";
    deck << "CM " << (m.ground.kind == Ground::Real ? "ground " + number(m.ground.permittivity) + ", " +
                                                          number(m.ground.conductivity) + " S/m"
                                                    : groundText(m.ground))
         << "\n";
    deck << "CE\n";
    for (std::size_t i = 0; i < wires.size(); ++i) {
        const Wire& w = wires[i];
        deck << "GW " << i + 1 << ' ' << w.segments << ' ' << number(w.a.x) << ' ' << number(w.a.y) << ' '
             << number(w.a.z) << ' ' << number(w.b.x) << ' ' << number(w.b.y) << ' ' << number(w.b.z) << ' '
             << number(radius) << "\n";
    }
    // A wire touching the ground (a riser on a ground rod) is joined to it; the reflection-coefficient
    // ground is good for wires well above it, the Sommerfeld-Norton one for the rest.
    const bool touches = overGround && feedZ == 0;
    deck << "GE " << (touches ? 1 : 0) << "\n";
    if (m.ground.kind == Ground::Perfect) {
        deck << "GN 1\n";
    } else if (m.ground.kind == Ground::Real) {
        const bool low = touches || std::min(feedZ, m.counterpoise > 0 ? cpZ : feedZ) < 1;
        deck << "GN " << (low ? 2 : 0) << " 0 0 0 " << number(m.ground.permittivity) << ' '
             << number(m.ground.conductivity) << "\n";
    }
    deck << "EX 0 " << sourceTag << " 1 0 1 0\n";
    for (double f : r.frequencies)
        deck << "FR 0 1 0 0 " << number(f) << " 0\nXQ\n";
    deck << "EN\n";
    return DeckResult{Deck{deck.str(), segments}, std::string()};
}

NecResult readNecOutput(const std::string& output, const std::vector<double>& frequencies)
{
    NecResult result;
    std::istringstream in(output);
    std::string line;
    std::optional<double> frequency;
    bool inputTable = false;
    int tableLine = 0;
    while (std::getline(in, line)) {
        const std::size_t at = line.find("FREQUENCY :");
        if (at != std::string::npos) {
            frequency = std::strtod(line.c_str() + at + 11, nullptr);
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
        std::istringstream fields(line);
        double v[11];
        int n = 0;
        std::string token;
        while (n < 11 && fields >> token) {
            char* end = nullptr;
            v[n] = std::strtod(token.c_str(), &end);
            if (*end || !std::isfinite(v[n]))
                break;
            ++n;
        }
        if (n != 11 || !frequency) {
            result.problem = "nec2c's output has an impedance line that does not read as numbers: " + line;
            return result;
        }
        result.impedances.push_back({*frequency, v[6], v[7]});
    }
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
    for (std::size_t i = 0; i < frequencies.size(); ++i) {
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

double swrThrough(const FeedImpedance& z, double ratio)
{
    const std::complex<double> radio = std::complex<double>(z.resistance, z.reactance) / ratio;
    const double gamma = std::abs((radio - 50.0) / (radio + 50.0));
    return gamma >= 1 ? HUGE_VAL : (1 + gamma) / (1 - gamma);
}
