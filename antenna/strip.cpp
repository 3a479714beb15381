#include "strip.h"
#include "words.h"

#include "model.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

namespace {

// The share of the highest band's half-wave the uniform pass steps by: the SWR along the wire
// repeats every half-wave, and its changes of verdict come a few to the half-wave.
constexpr double HalfWaveShare = 6;

double at(const std::vector<double>& v, const StripLayout& l, int column, int band)
{
    return v[std::size_t(column) * std::size_t(l.bands) + std::size_t(band)];
}

bool isKnown(const std::vector<double>& v, const StripLayout& l, int column)
{
    return l.bands > 0 && at(v, l, column, 0) != StripUnknown;
}

bool agree(const std::vector<double>& v, const StripLayout& l, int a, int b)
{
    for (int band = 0; band < l.bands; ++band) {
        const double x = at(v, l, a, band), y = at(v, l, b, band);
        if (x > 0 && y > 0) {
            if (std::strcmp(verdictOf(x), verdictOf(y)) != 0)
                return false;
        } else if (x != y) {  // unmodelled on one only, or no wire on one only
            return false;
        }
    }
    return true;
}

// The modelled columns in order.
std::vector<int> knownColumns(const StripLayout& l, const std::vector<double>& known)
{
    std::vector<int> columns;
    for (int x = 0; x < l.columns; ++x)
        if (isKnown(known, l, x))
            columns.push_back(x);
    return columns;
}

bool sized(const StripLayout& l, const std::vector<double>& known)
{
    return l.columns > 0 && l.bands > 0 && known.size() == std::size_t(l.columns) * std::size_t(l.bands);
}

// Whether two modelled neighbours' columns between them take their values.
bool fills(const StripLayout& l, const std::vector<double>& known, int a, int b)
{
    return b - a > 1 && b - a <= l.stride && agree(known, l, a, b);
}

}  // namespace

double stripFirstStep(const std::vector<BandLimits>& bands)
{
    double step = 1;
    for (const BandLimits& b : bands)
        step = std::min(step, 150 / toDouble(b.stopf) / HalfWaveShare);
    return step;
}

StripLayout::StripLayout(int columns_, int bands_, double metresPerColumn, double firstStep)
    : columns(std::max(columns_, 0)), bands(std::max(bands_, 0))
{
    if (metresPerColumn > 0 && firstStep > 0 && std::isfinite(firstStep / metresPerColumn))
        stride = std::max(1, int(std::min(firstStep / metresPerColumn, 1e6)));
}

std::vector<int> stripNext(const StripLayout& l, const std::vector<double>& known)
{
    std::vector<int> next;
    if (!sized(l, known))
        return next;
    for (int x = 0; x < l.columns; x += l.stride)
        if (!isKnown(known, l, x))
            next.push_back(x);
    if (!isKnown(known, l, l.columns - 1) && (next.empty() || next.back() != l.columns - 1))
        next.push_back(l.columns - 1);
    const std::vector<int> columns = knownColumns(l, known);
    for (std::size_t i = 1; i < columns.size(); ++i) {
        const int a = columns[i - 1], b = columns[i];
        if (b - a > 1 && !agree(known, l, a, b))
            next.push_back(a + (b - a) / 2);
    }
    return next;
}

std::vector<double> stripFilled(const StripLayout& l, const std::vector<double>& known)
{
    std::vector<double> filled = known;
    if (!sized(l, known))
        return filled;
    const std::vector<int> columns = knownColumns(l, known);
    for (std::size_t i = 1; i < columns.size(); ++i) {
        const int a = columns[i - 1], b = columns[i];
        if (!fills(l, known, a, b))
            continue;
        for (int x = a + 1; x < b; ++x)
            for (int band = 0; band < l.bands; ++band)
                filled[std::size_t(x) * std::size_t(l.bands) + std::size_t(band)] =
                    std::max(at(known, l, a, band), at(known, l, b, band));
    }
    return filled;
}

StripShown stripShown(const StripLayout& l, const std::vector<double>& known, const std::vector<BandLimits>& bands)
{
    StripShown out;
    if (!sized(l, known) || bands.size() != std::size_t(l.bands)) {
        out.colours.codes.assign(std::size_t(l.columns), ' ');
        return out;
    }
    // No verdict before every band has answered along the whole range: a band left out after a few
    // columns may be the best of all further on.
    bool uniformDone = isKnown(known, l, l.columns - 1);
    for (int x = 0; x < l.columns && uniformDone; x += l.stride)
        uniformDone = isKnown(known, l, x);
    const std::vector<double> filled = stripFilled(l, known);
    if (uniformDone) {
        out.colours = stripColours(filled.data(), l.columns, bands);
    } else {
        out.colours.codes.assign(std::size_t(l.columns), ' ');
        out.colours.ranked.assign(bands.size(), true);
    }
    for (int x = 0; x < l.columns; ++x) {
        const double first = at(known, l, x, 0), shown = at(filled, l, x, 0);
        if (shown == StripNoWire)
            out.colours.codes[std::size_t(x)] = '-';
        out.modelled += first != StripUnknown;
        out.taken += first == StripUnknown && shown != StripUnknown && shown != StripNoWire;
    }
    const std::string& left = out.colours.leftOut;
    std::string leftOut = left;
    if (!leftOut.empty())  // a sentence of its own (a byte of ASCII, or as it stands)
        leftOut[0] = char(std::toupper(static_cast<unsigned char>(leftOut[0])));
    out.caption = say("The model along the chart: {1} of {2} columns modelled",
                      {std::to_string(out.modelled), std::to_string(l.columns)}) +
                  (out.taken && uniformDone
                       ? say(", {1} coloured as the modelled columns on either side agree", {std::to_string(out.taken)})
                       : std::string()) +
                  (uniformDone ? std::string() : tr("; verdicts once the first pass along the whole range is done")) +
                  (stripNext(l, known).empty() ? tr(".") : "…") +
                  (left.empty() ? std::string() : " " + leftOut + tr("."));
    return out;
}

StripNeighbours stripNeighbours(const StripLayout& l, const std::vector<double>& known, int column)
{
    if (!sized(l, known) || column < 0 || column >= l.columns || isKnown(known, l, column))
        return {};
    int a = column - 1, b = column + 1;
    while (a >= 0 && !isKnown(known, l, a))
        --a;
    while (b < l.columns && !isKnown(known, l, b))
        ++b;
    if (a < 0 || b >= l.columns || !fills(l, known, a, b))
        return {};
    return {a, b};
}

std::string stripTakenLine(const std::string& length, const std::string& unit, char code, const std::string& left,
                           const std::string& right)
{
    const char* words = code == 'e'   ? verdictWord(1)
                        : code == 't' ? verdictWord(EasySwr)
                        : code == 'h' ? verdictWord(TunerSwr * 2)
                                      : tr("not modelled on a band that counts");
    return say("{1} {2}: {3}, as the lengths modelled on either side of it, {4} and {5} {2}, whose verdicts agree on "
               "every band",
               {length, unit, words, left, right});
}
