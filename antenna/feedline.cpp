#include "feedline.h"

#include "machinetext.h"
#include "reports.h"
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

}  // namespace

double FeedLine::alpha(double mhz) const
{
    return lossDbPer100m / 100 * std::sqrt(std::max(mhz, 0.0) / 10) * NepersPerDb;
}

double FeedLine::beta(double mhz) const { return 2 * Pi * mhz / (velocityFactor * SpeedOfLight); }

double FeedLine::matchedLossDb(double mhz) const { return alpha(mhz) * lengthMetres / NepersPerDb; }

FeedLineRead readFeedLine(const std::string& text, bool feet)
{
    const char* const form = "LENGTH,LOSS,VF: the line's length, its matched loss in dB per 100 m at 10 MHz and "
                             "its velocity factor, e.g. 10m,4.6dB,0.66";
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t comma; (comma = text.find(',', from)) != std::string::npos; from = comma + 1)
        parts.push_back(text.substr(from, comma - from));
    parts.push_back(text.substr(from));
    if (parts.size() != 3)
        return {std::nullopt, "\"" + text + "\" is not a feed line; expected " + form};
    LengthField field;
    field.feet = feet;
    field.loMetres = 0;
    field.hiMetres = 1000;
    field.aboveLo = true;
    field.zeroIs = "no line";
    const TypedLength length = readTypedLength(parts[0], field);
    if (!length.metres)
        return {std::nullopt, "the line's length: " + (length.problem.empty() ? "none given" : length.problem)};
    std::string loss = parts[1];
    for (const char* unit : {"dB", "db", "DB"})
        if (loss.size() > 2 && loss.compare(loss.size() - 2, 2, unit) == 0)
            loss.resize(loss.size() - 2);
    const std::optional<double> db = wholeNumber(loss);
    if (!db || !(*db >= 0 && *db <= 100))
        return {std::nullopt, "the line's loss: \"" + parts[1] + "\" is not a loss from 0 to 100 dB per 100 m"};
    const std::optional<double> vf = wholeNumber(parts[2]);
    if (!vf || !(*vf >= 0.1 && *vf <= 1))
        return {std::nullopt, "the line's velocity factor: \"" + parts[2] + "\" is not from 0.1 to 1"};
    return {FeedLine{*length.metres, *db, *vf}, {}};
}

std::string feedLineText(const FeedLine& line, bool feet)
{
    const double u = feet ? 0.3048 : 1;
    return shortText(line.lengthMetres / u) + (feet ? " ft" : " m") + " of line losing " +
           shortText(line.lossDbPer100m) + " dB per 100 m at 10 MHz, velocity factor " + shortText(line.velocityFactor);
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

AtRadio worstAtRadio(const std::vector<FeedImpedance>& samples, double transformer, const FeedLine& line)
{
    AtRadio worst;
    for (const FeedImpedance& z : samples) {
        const std::complex<double> load = std::complex<double>(z.resistance, z.reactance) / transformer;
        const std::complex<double> gammaLoad = (load - 50.0) / (load + 50.0);
        const double radio = swrOfGamma(gammaAtRadio(gammaLoad, line, z.frequencyMHz));
        if (radio >= worst.swr)
            worst = {radio, z.frequencyMHz, lineLossDb(std::abs(gammaLoad), line, z.frequencyMHz)};
    }
    return worst;
}
