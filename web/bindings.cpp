// The page's computing, in the project's C++: the sweep, the chart's mapping and ticks, the gaps
// and the explanation. JavaScript calls these functions with plain values and strings and gets
// plain values, text, or JSON back; it draws, and does no length arithmetic of its own.
#include "bandplans.h"
#include "chartscale.h"
#include "columns.h"
#include "explain.h"
#include "lengths.h"

#include <emscripten/emscripten.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

// The window's chart: margins left, right, top 5 and bottom 35 CSS pixels around the plotting
// area, 0 to 100 m across it.
constexpr int MarginLeft = 5, MarginRight = 5, MarginTop = 5, MarginBottom = 35;
constexpr double MinX = 0, MaxX = 100;
constexpr double MetresPerFoot = 0.3048;

std::string result;  // what the last call that returns text returned

const char* give(std::string text)
{
    result = std::move(text);
    return result.c_str();
}

BandPlan planOf(int region)
{
    return region == 1 ? BandPlan::Region1 : region == 2 ? BandPlan::Region2 : region == 3 ? BandPlan::Region3 : BandPlan::Table;
}

// The bands of a plan ticked in a bit mask (bit i: row i, 160 m first).
std::vector<BandLimits> tickedBands(int region, unsigned mask)
{
    std::vector<BandLimits> bands;
    const std::vector<PlanBand>& plan = bandPlan(planOf(region));
    for (std::size_t i = 0; i < plan.size(); ++i)
        if (mask & (1u << i))
            bands.push_back({plan[i].name, plan[i].startf, plan[i].stopf});
    return bands;
}

// The velocity factor as typed, if it is a plain decimal the program takes.
std::optional<Extended> velocityFactorOf(const char* text)
{
    const std::optional<Extended> vf = parseDecimal(text);
    if (!vf || !velocityFactorAccepted(*vf))
        return std::nullopt;
    return vf;
}

TLinearMap xMap(int cssWidth)
{
    return TLinearMap(MinX, MaxX, MarginLeft, cssWidth - MarginRight);
}

std::string quoted(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out + "\"";
}

std::vector<std::uint8_t> columnBytes;

// The multiples counted: 1 to 15 as the window draws, or (all != 0) every one up to the chart's end.
int multiplesOf(const std::vector<BandLimits>& bands, const Extended& vf, int all)
{
    return all ? multiplesUpTo(bands, vf, MaxX) : HalfWaveMultiples;
}

}  // namespace

extern "C" {

// The plan's bands as JSON: [{"name":"160","caption":"160m: 1810-2000kHz","ticked":false}, ...].
EMSCRIPTEN_KEEPALIVE const char* lw_plan(int region)
{
    std::string json = "[";
    for (const PlanBand& row : bandPlan(planOf(region))) {
        if (json.size() > 1)
            json += ",";
        json += "{\"name\":" + quoted(row.name) + ",\"caption\":" + quoted(row.caption()) +
                ",\"ticked\":" + (row.tickedAtStart ? "true" : "false") + "}";
    }
    return give(json + "]");
}

// 1 when the text is a velocity factor the page accepts, else 0.
EMSCRIPTEN_KEEPALIVE int lw_velocity_factor_ok(const char* text)
{
    return velocityFactorOf(text) ? 1 : 0;
}

// The red device columns of a chart cssWidth CSS pixels wide at the device pixel ratio: a pointer
// to deviceWidth bytes, 1 where red, by the rule every picture of the program shares (columns.h).
EMSCRIPTEN_KEEPALIVE const std::uint8_t* lw_columns(int region, unsigned mask, const char* vfText, int cssWidth,
                                                    double dpr, int deviceWidth, int all)
{
    columnBytes.assign(std::size_t(std::max(deviceWidth, 0)), 0);
    const std::optional<Extended> vf = velocityFactorOf(vfText);
    if (!vf)
        return columnBytes.data();
    const int left = int(std::floor(MarginLeft * dpr));
    const int right = std::min(deviceWidth - 1, int(std::ceil((cssWidth - MarginRight + 1) * dpr)) - 1);
    const TLinearMap map = xMap(cssWidth);
    const std::vector<BandLimits> bands = tickedBands(region, mask);
    const std::vector<std::uint8_t> red =
        redColumns(bands, *vf, multiplesOf(bands, *vf, all), ColumnLayout<TLinearMap>{map, dpr, left, right});
    std::copy(red.begin(), red.begin() + std::min(red.size(), columnBytes.size()), columnBytes.begin());
    return columnBytes.data();
}

// The length under a pointer at CSS pixel (x, y) of the chart, as the readout shows it ("10.61"),
// or "0.00" off the plotting area, borders included in it.
EMSCRIPTEN_KEEPALIVE const char* lw_readout(int x, int y, int cssWidth, int cssHeight)
{
    const bool inChart = x >= MarginLeft && x <= cssWidth - MarginRight && y >= MarginTop && y <= cssHeight - MarginBottom;
    return give(fixedText(inChart ? xMap(cssWidth).invTransform(x) : 0.0, 2));
}

// Why the length under the pointer is red, or the gap it lies in: one line per cause. Empty off
// the plotting area.
EMSCRIPTEN_KEEPALIVE const char* lw_explain(int x, int cssWidth, int region, unsigned mask, const char* vfText, int all)
{
    const std::optional<Extended> vf = velocityFactorOf(vfText);
    if (!vf || x < MarginLeft || x > cssWidth - MarginRight)
        return give("");
    const std::vector<BandLimits> bands = tickedBands(region, mask);
    const double metres = xMap(cssWidth).invTransform(x);
    return give(explanationText(explainLength(metres, bands, *vf, multiplesOf(bands, *vf, all)), bands));
}

// The free gaps up to 100 m at least minWidth (in the unit) wide, as JSON: what was counted, and
// rows of text, start, end, width and the note of higher multiples that land inside the gap:
// {"counted":"half-waves 1 to 15 counted","rows":[["0.000","5.051","5.051",""], ...]}, in metres or
// (feet != 0) feet.
EMSCRIPTEN_KEEPALIVE const char* lw_gaps(int region, unsigned mask, const char* vfText, int feet, const char* minWidthText,
                                         int all)
{
    const std::optional<Extended> vf = velocityFactorOf(vfText);
    const std::optional<Extended> minWidth = parseDecimal(minWidthText);
    if (!vf || !minWidth)
        return give("{\"counted\":\"\",\"rows\":[]}");
    const double unit = feet ? MetresPerFoot : 1.0;
    const std::vector<BandLimits> bands = tickedBands(region, mask);
    const int multiples = multiplesOf(bands, *vf, all);
    std::vector<Gap> gaps;
    for (const Gap& g : gapsOf(redIntervals(bands, *vf, multiples), MaxX))
        if ((g.hi - g.lo) / unit >= toDouble(*minWidth))
            gaps.push_back(g);
    noteHigher(gaps, bands, *vf, multiples);
    std::string json = "{\"counted\":" + quoted(halfWavesCounted(multiples, all != 0, "100 m")) + ",\"rows\":[";
    for (std::size_t i = 0; i < gaps.size(); ++i) {
        const Gap& g = gaps[i];
        json += std::string(i ? "," : "") + "[" + quoted(fixedText(g.lo / unit, 3)) + "," + quoted(fixedText(g.hi / unit, 3)) +
                "," + quoted(fixedText((g.hi - g.lo) / unit, 3)) + "," + quoted(g.higher) + "]";
    }
    return give(json + "]}");
}

// 1 when the text is a minimum width the page accepts: a plain decimal from 0 to 100 (in the unit).
EMSCRIPTEN_KEEPALIVE int lw_min_width_ok(const char* text)
{
    const std::optional<Extended> v = parseDecimal(text);
    return v && *v >= 0 && *v <= 1000 ? 1 : 0;
}

// The x scale of a chart cssWidth CSS pixels wide, as JSON: labelled ticks with their CSS pixel
// positions and labels, and the short ticks' positions.
EMSCRIPTEN_KEEPALIVE const char* lw_ticks(int cssWidth)
{
    const TScaleTicks ticks = computeScaleTicks(MinX, MaxX, 3, true, AutomaticDecimals);
    const TLinearMap map = xMap(cssWidth);
    std::string json = "{\"major\":[";
    for (std::size_t i = 0; i < ticks.major.size(); ++i)
        json += (i ? "," : "") + std::string("[") + fixedText(std::floor(map.transform(ticks.major[i]) + 0.5), 0) + "," +
                quoted(fixedText(ticks.major[i], ticks.decimals)) + "]";
    json += "],\"minor\":[";
    for (std::size_t i = 0; i < ticks.minor.size(); ++i)
        json += (i ? "," : "") + fixedText(std::floor(map.transform(ticks.minor[i]) + 0.5), 0);
    return give(json + "]}");
}

}  // extern "C"
