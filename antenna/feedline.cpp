#include "words.h"
#include "feedline.h"

#include "machinetext.h"
#include "reports.h"
#include "stretches.h"
#include "typed.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

namespace {

constexpr double Pi = 3.14159265358979323846;
const double NepersPerDb = std::log(10.0) / 20;

// The whole text as a number (blanks around it allowed), or none.
std::optional<double> wholeNumber(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return machineNumber(text);
}

// The lines known by name, as they are typed ("RG58", ...), and as they are shown ("RG-58/U").
struct NamedLine {
    const char* typed;
    const char* shown;
    double lossDbPer100ft;  // matched, at 10 MHz, as the makers' tables give it
    double velocityFactor;
};

// Each line one cable, its matched loss at 10 MHz and its velocity factor as the ARRL Antenna
// Book's table of transmission lines gives them (docs/model.md names each row): Belden 8240
// (RG-58/U, solid centre), Belden 8259 (RG-58A/U, stranded centre), Belden 9258 (RG-8X), Belden
// 8267 (RG-213/U), Times Microwave LMR-400.
const std::vector<NamedLine> Named = {
    {"RG58", "RG-58/U", 1.1, 0.66},  {"RG58A", "RG-58A/U", 1.5, 0.66}, {"RG8X", "RG-8X", 0.9, 0.82},
    {"RG213", "RG-213/U", 0.6, 0.66}, {"LMR400", "LMR-400", 0.4, 0.85},
};

// "rg-58", "RG58/U", "lmr 400" as "RG58", "LMR400": what a ham may type for a name.
std::string nameKey(std::string_view text)
{
    std::string key;
    for (const char c : text)
        if (c != '-' && c != ' ' && c != '_')
            key += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    if (key.size() > 2 && key.compare(key.size() - 2, 2, "/U") == 0)
        key.resize(key.size() - 2);
    return key;
}

// The line known by the name as typed, or none.
const NamedLine* lineNamed(std::string_view typed)
{
    const std::string key = nameKey(typed);
    const auto named = std::find_if(Named.begin(), Named.end(), [&](const NamedLine& n) { return key == n.typed; });
    return named == Named.end() ? nullptr : &*named;
}

std::string knownNames()
{
    std::string names;
    for (const NamedLine& n : Named)
        names += (names.empty() ? "" : ", ") + std::string(n.typed);
    return names;
}

}  // namespace

std::vector<std::string> feedLineNames()
{
    std::vector<std::string> names;
    names.reserve(Named.size());
    for (const NamedLine& n : Named)
        names.emplace_back(n.typed);
    return names;
}

double FeedLine::alpha(double mhz) const
{
    return lossDbPer100m / 100 * std::sqrt(std::max(mhz, 0.0) / 10) * NepersPerDb;
}

double FeedLine::beta(double mhz) const { return 2 * Pi * mhz / (velocityFactor * SpeedOfLight); }

double FeedLine::matchedLossDb(double mhz) const { return alpha(mhz) * lengthMetres / NepersPerDb; }

FeedLineRead readFeedLine(const std::string& text, bool feet)
{
    const std::string form = say("NAME:LENGTH ({1}, e.g. RG58:12m) or LENGTH,LOSS,VF: the line's length, its matched "
                                 "loss in dB per 100 m at 10 MHz and its velocity factor, e.g. 10m,4.6dB,0.66 (or "
                                 "10m;4,6dB;0,66)",
                                 {knownNames()});
    LengthField field;
    field.feet = feet;
    field.loMetres = 0;
    field.hiMetres = 1000;
    field.aboveLo = true;
    field.zeroIs = N_("no line");
    if (const std::size_t colon = text.find(':'); colon != std::string::npos) {
        const NamedLine* named = lineNamed(std::string_view(text).substr(0, colon));
        if (!named)
            return {std::nullopt, say("\"{1}\" is not a line this program knows; expected {2}",
                                      {asIs(text.substr(0, colon)), asIs(form)})};
        const TypedLength length = readTypedLength(text.substr(colon + 1), field);
        if (!length.metres)
            return {std::nullopt,
                    say("the line's length: {1}", {asIs(length.problem.empty() ? tr("none given") : length.problem)})};
        FeedLine line{*length.metres, named->lossDbPer100ft / MetresPerFoot, named->velocityFactor, named->shown};
        return {line, {}};
    }
    if (const NamedLine* named = text.find(',') == std::string::npos ? lineNamed(text) : nullptr)
        return {std::nullopt, say("give the line's length after its name, e.g. {1}:12m", {named->typed})};
    // Figures apart by semicolons may each carry a decimal comma, as a German keyboard writes them:
    // "12,5m;4,6dB;0,66".
    const bool semicolons = text.find(';') != std::string::npos;
    const char separator = semicolons ? ';' : ',';
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(separator, from)) != std::string::npos; from = at + 1)
        parts.push_back(text.substr(from, at - from));
    parts.push_back(text.substr(from));
    const auto figure = [semicolons](std::string typed) {
        if (semicolons && std::count(typed.begin(), typed.end(), ',') == 1)
            typed[typed.find(',')] = '.';
        return wholeNumber(typed);
    };
    if (parts.size() != 3)
        return {std::nullopt, say("\"{1}\" is not a feed line; expected {2}", {asIs(text), asIs(form)})};
    const TypedLength length = readTypedLength(parts[0], field);
    if (!length.metres)
        return {std::nullopt,
                say("the line's length: {1}", {asIs(length.problem.empty() ? tr("none given") : length.problem)})};
    std::string loss = parts[1];
    for (const char* unit : {"dB", "db", "DB"})
        if (loss.size() > 2 && loss.compare(loss.size() - 2, 2, unit) == 0)
            loss.resize(loss.size() - 2);
    const std::optional<double> db = figure(loss);
    if (!db || !(*db >= 0 && *db <= 100))
        return {std::nullopt,
                say("the line's loss: \"{1}\" is not a loss from 0 to 100 dB per 100 m", {asIs(parts[1])})};
    const std::optional<double> vf = figure(parts[2]);
    if (!vf || !(*vf >= 0.1 && *vf <= 1))
        return {std::nullopt, say("the line's velocity factor: \"{1}\" is not from {2} to 1", {asIs(parts[2]), "0.1"})};
    return {FeedLine{*length.metres, *db, *vf, {}}, {}};
}

std::string feedLineText(const FeedLine& line, bool feet)
{
    const double u = metresPerUnitOf(feet);
    const std::string figures = say("{1} dB per 100 m at 10 MHz, velocity factor {2}",
                                    {shortText(line.lossDbPer100m), shortText(line.velocityFactor)});
    const std::string length = shortText(line.lengthMetres / u), unit = feet ? "ft" : "m";
    if (!line.name.empty())
        return say("{1} {2} of {3} ({4})", {length, unit, line.name, figures});
    return say("{1} {2} of line losing {3}", {length, unit, figures});
}

std::string feedLineTyped(const FeedLine& line, bool feet)
{
    const std::string length = shortText(line.lengthMetres / metresPerUnitOf(feet));
    for (const NamedLine& n : Named)
        if (line.name == n.shown)
            return std::string(n.typed) + ":" + length;
    return length + "," + shortText(line.lossDbPer100m) + "," + shortText(line.velocityFactor);
}

std::complex<double> gammaAtRadio(std::complex<double> gammaLoad, const FeedLine& line, double mhz)
{
    const std::complex<double> gamma(line.alpha(mhz), line.beta(mhz));
    return gammaLoad * std::exp(-2.0 * gamma * line.lengthMetres);
}

std::complex<double> gammaAtLoad(std::complex<double> gammaRadio, const FeedLine& line, double mhz)
{
    const std::complex<double> gamma(line.alpha(mhz), line.beta(mhz));
    return gammaRadio * std::exp(2.0 * gamma * line.lengthMetres);
}

double lineLossDb(double gammaLoad, const FeedLine& line, double mhz)
{
    const double a = std::exp(2 * line.alpha(mhz) * line.lengthMetres), g2 = gammaLoad * gammaLoad;
    if (g2 >= 1)
        return HUGE_VAL;  // all of it comes back: none reaches the load
    return 10 * std::log10((a * a - g2) / (a * (1 - g2)));
}

Sweep sweepAtLoad(const Sweep& atRadio, const FeedLine& line)
{
    Sweep out = atRadio;
    for (std::size_t i = 0; i < out.gamma.size(); ++i)
        out.gamma[i] = gammaAtLoad(atRadio.gamma[i], line, atRadio.mhz[i]);
    return out;
}

double swrAtRadio(const FeedImpedance& z, double transformer, const FeedLine& line)
{
    return swrOfGamma(gammaAtRadio(gammaThrough(z, transformer), line, z.frequencyMHz));
}

AtRadio worstAtRadio(const std::vector<FeedImpedance>& samples, double transformer, const FeedLine& line)
{
    AtRadio worst;
    for (const FeedImpedance& z : samples) {
        const std::complex<double> load = gammaThrough(z, transformer);
        const double radio = swrOfGamma(gammaAtRadio(load, line, z.frequencyMHz));
        if (radio >= worst.swr)
            worst = {radio, z.frequencyMHz, lineLossDb(std::abs(load), line, z.frequencyMHz)};
    }
    return worst;
}
