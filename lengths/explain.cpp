#include "explain.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

// Columns of text, each right-aligned to its widest cell, two spaces apart.
std::string columns(const std::vector<std::vector<std::string>>& rows)
{
    std::vector<std::size_t> widths;
    for (const auto& row : rows) {
        widths.resize(std::max(widths.size(), row.size()));
        for (std::size_t i = 0; i < row.size(); ++i)
            widths[i] = std::max(widths[i], row[i].size());
    }
    std::string out;
    for (const auto& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i)
                out += "  ";
            out.append(widths[i] - row[i].size(), ' ');
            out += row[i];
        }
        out += '\n';
    }
    return out;
}

}  // namespace

inline namespace LONGWIRE_EXTENDED_NS {

std::vector<RedInterval> redIntervals(const std::vector<BandLimits>& bands, Extended velocityFactor, int multiples)
{
    std::vector<RedInterval> red;
    red.reserve(bands.size() * std::size_t(std::max(multiples, 0)));
    for (std::size_t b = 0; b < bands.size(); ++b) {
        for (int k = 1; k <= multiples; ++k) {
            // Exactly k half-waves at some f in [startf, stopf]: the length c/f for c = 150 VF k.
            const Extended c = HalfWaveConstant * velocityFactor * k;
            red.push_back(RedInterval{toDouble(Extended(c / bands[b].stopf)), toDouble(Extended(c / bands[b].startf)), b, k});
        }
    }
    return red;
}

Explanation explainLength(double metres, const std::vector<BandLimits>& bands, Extended velocityFactor, int multiples)
{
    Explanation e;
    e.length = metres;
    for (const RedInterval& r : redIntervals(bands, velocityFactor, multiples)) {
        if (r.lo <= metres && metres <= r.hi) {
            const Extended f = HalfWaveConstant * velocityFactor * r.multiple / Extended(metres);
            e.causes.push_back({r, toDouble(f)});
        } else if (r.hi < metres && (!e.below || r.hi > e.below->hi)) {
            e.below = r;
        } else if (r.lo > metres && (!e.above || r.lo < e.above->lo)) {
            e.above = r;
        }
    }
    e.gap = {e.below ? e.below->hi : 0.0, e.above ? e.above->lo : HUGE_VAL};
    return e;
}

}  // namespace LONGWIRE_EXTENDED_NS

std::vector<Gap> gapsOf(const std::vector<RedInterval>& red, double maxLength)
{
    std::vector<RedInterval> sorted = red;
    std::sort(sorted.begin(), sorted.end(), [](const RedInterval& a, const RedInterval& b) { return a.lo < b.lo; });
    std::vector<Gap> gaps;
    double free = 0;  // everything below it is red or the start of the range
    for (const RedInterval& r : sorted) {
        if (free >= maxLength)
            break;
        if (r.lo > free)
            gaps.push_back(Gap{free, std::min(r.lo, maxLength)});
        free = std::max(free, r.hi);
    }
    if (free < maxLength)
        gaps.push_back(Gap{free, maxLength});
    return gaps;
}

std::string fixedText(double v, int decimals)
{
    char buffer[400];
#if defined(__cpp_lib_to_chars) || (defined(__GLIBCXX__) && __GNUC__ >= 11)
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, decimals);
    std::string text = error == std::errc() ? std::string(buffer, end) : std::string("nan");
#else
    // Where the library has no floating-point to_chars (WebAssembly), printf's C locale is the only
    // one: nothing there ever calls setlocale.
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
    std::string text = buffer;
#endif
    if (text.size() > 1 && text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos)
        text.erase(0, 1);  // no minus zero
    return text;
}

std::string bandLabel(const BandLimits& band)
{
    return band.name + (band.name.find('-') != std::string::npos ? " MHz" : " m");
}

std::string gapsTable(const std::vector<Gap>& gaps, const std::string& unitName, double unitMetres)
{
    std::vector<std::vector<std::string>> rows{
        {"start (" + unitName + ")", "end (" + unitName + ")", "width (" + unitName + ")"}};
    for (const Gap& g : gaps)
        rows.push_back({fixedText(g.lo / unitMetres, 3), fixedText(g.hi / unitMetres, 3),
                        fixedText((g.hi - g.lo) / unitMetres, 3)});
    return columns(rows);
}

std::string explanationText(const Explanation& e, const std::vector<BandLimits>& bands)
{
    const std::string length = fixedText(e.length, 2) + " m";
    std::string text;
    for (const Cause& c : e.causes) {
        if (!text.empty())
            text += '\n';
        const int k = c.stretch.multiple;
        text += length + ": avoid (" + bandLabel(bands[c.stretch.band]) + " band, " + std::to_string(k)
                + (k == 1 ? " half-wave" : " half-waves") + " at " + fixedText(c.frequencyMHz, 3) + " MHz)";
    }
    if (!e.free())
        return text;
    if (!e.above)
        return length + ": free (gap from " + fixedText(e.gap.lo, 2) + " m, nothing red above it)";
    return length + ": free (gap " + fixedText(e.gap.lo, 2) + " to " + fixedText(e.gap.hi, 2) + " m, "
           + fixedText(e.gap.hi - e.gap.lo, 2) + " m wide)";
}

std::string shortText(double v)
{
    std::string text = fixedText(v, 3);
    while (text.find('.') != std::string::npos && (text.back() == '0' || text.back() == '.'))
        text.pop_back();
    return text;
}

std::string halfWavesCounted(int multiples)
{
    return "half-waves 1 to " + std::to_string(multiples) + " counted";
}

std::string gapsReport(const std::vector<Gap>& gaps, const GapsQuery& q)
{
    const std::string upTo = "up to " + shortText(q.maxLength) + " " + q.unitName;
    if (gaps.empty()) {
        const std::string wide = q.minWidth > 0 ? " of " + shortText(q.minWidth) + " " + q.unitName + " or more" : "";
        return "no free gap" + wide + " " + upTo + " (" + halfWavesCounted(q.multiples) + ")\n";
    }
    return "free gaps " + upTo + ", " + halfWavesCounted(q.multiples) + ":\n" + gapsTable(gaps, q.unitName, q.unitMetres);
}
