// What both of the page's modules share: the page's inputs, taken whole by every call (take), the
// view and the wire they set, and the JSON and text helpers. Each module is one translation unit
// (chart_module.cpp, model_module.cpp), so this is a header of inline definitions.
#pragma once

#include "words.h"
#include "bandplans.h"
#include "chartpicture.h"
#include "chartscale.h"
#include "deck.h"
#include "lengths.h"
#include "machinetext.h"
#include "reports.h"
#include "request.h"
#include "station.h"
#include "typed.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The range the page takes: 0.5 m to 1000 m across, from 0 up (or the same in feet).
inline constexpr double LongestMetres = 1000;
inline constexpr double NarrowestMetres = 0.5;

// What the page shows: the bands, how they are counted, the unit and range, and the chart's width.
struct View {
    std::vector<BandLimits> bands;
    int region = 0;
    Extended vf = 1;
    std::string vfText = "1";
    bool all = false;    // every half-wave up to the range's end, else 1 to 15 as the window
    bool feet = false;
    // Through a 49:1 the wire is meant to be a half-wave: red is the design, not lengths to avoid.
    bool through49 = false;
    double from = 0, to = 100;  // in the unit
    ChartFrame frame;
    int multiples = HalfWaveMultiples;

    double metresPerUnit() const { return metresPerUnitOf(feet); }
    std::string unit() const { return feet ? "ft" : "m"; }
    double fromMetres() const { return from * metresPerUnit(); }
    double toMetres() const { return to * metresPerUnit(); }
};

inline View view;
inline std::string result;  // what the last call that returns text returned
inline std::vector<std::uint8_t> columnBytes;

inline const char* give(std::string text)
{
    result = std::move(text);
    return result.c_str();
}

inline BandPlan planOf(int region)
{
    return region == 1   ? BandPlan::Region1
           : region == 2 ? BandPlan::Region2
           : region == 3 ? BandPlan::Region3
                         : BandPlan::Table;
}

// The bands of a plan ticked in a bit mask (bit i: row i, 160 m first).
inline std::vector<BandLimits> tickedBands(int region, unsigned mask)
{
    std::vector<BandLimits> bands;
    const std::vector<PlanBand>& plan = bandPlan(planOf(region));
    for (std::size_t i = 0; i < plan.size(); ++i)
        if (mask & (1u << i))
            bands.push_back({plan[i].name, plan[i].startf, plan[i].stopf});
    return bands;
}

// The velocity factor as typed, if it is a plain decimal the program takes.
inline std::optional<Extended> velocityFactorOf(const char* text)
{
    const std::optional<Extended> vf = parseDecimal(text);
    if (!vf || !velocityFactorAccepted(*vf))
        return std::nullopt;
    return vf;
}

// A plain decimal number, as the page's fields take them.
inline std::optional<double> numberOf(const char* text)
{
    const std::optional<Extended> v = parseDecimal(text);
    if (!v)
        return std::nullopt;
    return toDouble(*v);
}

// The length of the well-formed UTF-8 sequence at text[i], or 0 where there is none.
inline std::size_t utf8Length(const std::string& text, std::size_t i)
{
    const auto byte = [&](std::size_t k) { return k < text.size() ? static_cast<unsigned char>(text[k]) : 0u; };
    const unsigned b0 = byte(i);
    const auto cont = [&](std::size_t k) { return (byte(k) & 0xC0u) == 0x80u; };
    if (b0 < 0x80)
        return 1;
    if (b0 >= 0xC2 && b0 <= 0xDF)
        return cont(i + 1) ? 2 : 0;
    if (b0 >= 0xE0 && b0 <= 0xEF) {
        const unsigned b1 = byte(i + 1);
        const bool ok = (b0 == 0xE0 ? b1 >= 0xA0 : b0 == 0xED ? b1 < 0xA0 : true) && cont(i + 1) && cont(i + 2);
        return ok ? 3 : 0;
    }
    if (b0 >= 0xF0 && b0 <= 0xF4) {
        const unsigned b1 = byte(i + 1);
        const bool ok = (b0 == 0xF0 ? b1 >= 0x90 : b0 == 0xF4 ? b1 < 0x90 : true) && cont(i + 1) && cont(i + 2) &&
                        cont(i + 3);
        return ok ? 4 : 0;
    }
    return 0;
}

// A JSON string: every control character escaped and every byte that is no UTF-8 replaced
// (U+FFFD), so that whatever a field held parses.
inline std::string jsonText(const std::string& text)
{
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        const std::size_t n = utf8Length(text, i);
        if (n == 0) {
            out += "\\ufffd";
            ++i;
            continue;
        }
        if (n > 1) {
            out.append(text, i, n);
        } else if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", unsigned(static_cast<unsigned char>(c)));
            out += escaped;
        } else {
            out += c;
        }
        i += n;
    }
    return out + "\"";
}

// The page's length fields and link keys, and what each takes in metres: My wire (len) as
// explain takes it, the counterpoise (cp; 0 is a ground rod) and the height (h) as the model takes
// them, the range shown (from, to) and the narrowest gap listed (min).
inline std::optional<LengthField> fieldNamed(const std::string& name, bool feet)
{
    LengthField f;
    f.feet = feet;
    if (name == "len") {
        f.hiMetres = MaxLengthMetres;
        f.aboveLo = true;
    } else if (name == "cp" || name == "h") {
        const StationRow& row = *stationRowOfKey(name);  // the range the model takes
        f.loMetres = row.lo;
        f.hiMetres = row.hi;
    } else if (name == "from" || name == "to" || name == "min") {
        f.hiMetres = LongestMetres;
    } else {
        return std::nullopt;
    }
    return f;
}

// The gaps of the view's range at least minWidth (in the unit) wide, each with its note of higher
// half-waves.
inline std::vector<Gap> viewGaps(double minWidth)
{
    return freeGaps(view.bands, view.vf, view.multiples, view.fromMetres(), view.toMetres(), minWidth,
                    view.metresPerUnit());
}

inline std::string countedText()
{
    return halfWavesCounted(view.multiples, view.all, shortText(view.to) + " " + view.unit());
}

// A pointer column of the chart, as the window maps it: its length, if on the plotting area.
inline std::optional<double> metresAt(int x)
{
    if (x < view.frame.plotLeft() || x > view.frame.plotRight())
        return std::nullopt;
    return view.frame.xMap().invTransform(x) * view.metresPerUnit();
}

// ---- the model ---------------------------------------------------------------------------------
// The wire as it hangs and the transformer, as `longwire-cli model` takes them (its defaults too).
struct WireView {
    WireModel wire;
    double transformer = 9;
    std::optional<FeedLine> feedLine;  // from the radio to the transformer
};
inline WireView wireView;

// The wire's feed line, for the calls that take one as a pointer: none when the page gives none.
inline const FeedLine* pageFeedLine() { return wireView.feedLine ? &*wireView.feedLine : nullptr; }

inline std::string number(double v)
{
    if (!std::isfinite(v))
        return "null";
    return machineText(v);
}

inline double metresOfTyped(double typed) { return typed * view.metresPerUnit(); }

// The question the page's inputs ask, as the native editions' option reader makes it: the wire as
// it hangs, its length (0: none), the ticked bands and their plan, the unit, the transformer, the
// counterpoise and the garden from ... to, in metres.
inline WireRequest pageRequest(double lengthMetres, double fromMetres, double toMetres)
{
    WireRequest r;
    r.wire = wireView.wire;
    r.lengthMetres = lengthMetres;
    r.bands = view.bands;
    r.plan = planName(planOf(view.region));
    r.feet = view.feet;
    r.transformer = int(wireView.transformer);
    r.counterpoises = {wireView.wire.counterpoise};
    r.feedLine = wireView.feedLine;
    r.fromMetres = fromMetres;
    r.toMetres = toMetres;
    return r;
}

// The garden Suggest searches, in metres, from its ends as typed in the unit: an end left empty is
// the end every edition takes when none is given (longwire-cli suggest's and the model window's), so
// that one end given keeps the other's default; nullopt for anything not a number.
inline std::optional<std::pair<double, double>> gardenOf(const char* fromText, const char* toText)
{
    const WireRequest defaults;
    const std::optional<double> from = *fromText ? numberOf(fromText) : std::nullopt;
    const std::optional<double> to = *toText ? numberOf(toText) : std::nullopt;
    if ((*fromText && !from) || (*toText && !to))
        return std::nullopt;
    return std::make_pair(from ? metresOfTyped(*from) : defaults.fromMetres,
                          to ? metresOfTyped(*to) : defaults.toMetres);
}

inline std::string inUnit(double metres, int decimals) { return fixedText(metres / view.metresPerUnit(), decimals); }

// Sets what the page shows, and through which transformer (9, 49, 4 or 1) it is read; every call
// below answers for it. 0 when an input is not accepted (the view is then as it was).
// Whether from ... to (plain decimals, in feet when feet != 0) is a range the page shows: from 0 up,
// at least 0.5 m across, and up to 1000 m.
inline bool rangeOk(const char* fromText, const char* toText, int feet)
{
    const std::optional<double> from = numberOf(fromText), to = numberOf(toText);
    const double metresPerUnit = metresPerUnitOf(feet);
    return from && to && *from >= 0 && *to * metresPerUnit <= LongestMetres * (1 + 1e-12) &&
           (*to - *from) * metresPerUnit >= NarrowestMetres * (1 - 1e-12);
}

inline int setView(int region, unsigned mask, const char* vfText, int all, int feet, const char* fromText, const char* toText,
            int cssWidth, int transformer)
{
    const std::optional<Extended> vf = velocityFactorOf(vfText);
    if (!vf || !rangeOk(fromText, toText, feet) || cssWidth < 50)
        return 0;
    view.region = region;
    view.bands = tickedBands(region, mask);
    view.vf = *vf;
    view.vfText = vfText;
    view.all = all != 0;
    view.feet = feet != 0;
    view.through49 = transformer == 49;
    view.from = *numberOf(fromText);
    view.to = *numberOf(toText);
    view.multiples = view.all ? multiplesUpTo(view.bands, view.vf, view.toMetres()) : HalfWaveMultiples;
    view.frame = ChartFrame();
    view.frame.width = cssWidth;
    view.frame.xMin = view.from;
    view.frame.xMax = view.to;
    view.frame.caption = lengthsCaption(view.feet, view.through49);
    return 1;
}

// The wire as it hangs, for the model: the transformer ratio (9, 49, 4 or 1), the height and the
// counterpoise in feet or metres (empty: the model's 10 m and 4 m; a counterpoise of 0: none, a ground rod), fed
// at its end or at the ground, the ground by name ("average") or as "EPS,SIGMA", and the feed line
// as --feedline takes it (empty: none). 0 when a value is not one longwire-cli model takes; the wire
// is then as it was.
inline int setWire(int transformer, const char* heightText, int atGround, const char* groundName,
                   const char* counterpoiseText, const char* feedLineText, int feet)
{
    const double metresPerUnit = metresPerUnitOf(feet);
    // in metres, as the command line converts its options; empty: the model's default
    const auto metresOf = [metresPerUnit](const char* text, double otherwise) -> std::optional<double> {
        if (!*text)
            return otherwise;
        const std::optional<double> typed = numberOf(text);
        return typed ? std::optional<double>(*typed * metresPerUnit) : std::nullopt;
    };
    // The ranges, defaults and choices are the station table's, as the command line's reader takes them.
    const StationRow& height = *stationRow("height", CommandModel);
    const StationRow& counterpoise = *stationRow("counterpoise", CommandModel);
    const std::vector<std::string>& ratios = stationRow("transformer", CommandModel)->choices;
    const std::optional<double> h = metresOf(heightText, height.defaultValue);
    const std::optional<double> cp = metresOf(counterpoiseText, counterpoise.defaultValue);
    const std::optional<Ground> ground = groundNamed(groundName);
    const bool ratioOk = std::find(ratios.begin(), ratios.end(), std::to_string(transformer) + ":1") != ratios.end();
    if (!ratioOk || !h || !cp || !ground || !(*h >= height.lo && *h <= height.hi) ||
        !(*cp >= counterpoise.lo && *cp <= counterpoise.hi))
        return 0;
    const FeedLineRead line = *feedLineText ? readFeedLine(feedLineText, feet != 0) : FeedLineRead{};
    if (*feedLineText && !line.line)
        return 0;
    WireView w;
    w.feedLine = line.line;
    w.transformer = transformer;
    w.wire.height = *h;
    w.wire.feed = atGround ? WireModel::AtGround : WireModel::End;
    w.wire.ground = *ground;
    w.wire.counterpoise = *cp;
    wireView = w;
    return 1;
}

// Every call that answers for the page's state takes it whole, as text: the view and the wire as
// the page's state has them, "key=value" pairs joined by "&", each value URI-encoded: region, mask
// (the ticked bands, bit i for the plan's band i), vf, all (1: every half-wave), unit (m or ft),
// from, to, width (the chart's, CSS pixels), tr (9, 49, 4 or 1), h, feed (end or ground), g, cp,
// feedline.
// Nothing is kept between calls: view and wireView are the inputs of the call being answered.
inline constexpr int ViewOk = 1, WireOk = 2, Both = ViewOk | WireOk;
inline const char* const NotTaken = "{\"problem\":\"the page's inputs do not read\",\"refused\":true}";

inline std::string decoded(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto hex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
        if (text[i] == '%' && i + 2 < text.size() && hex(text[i + 1]) && hex(text[i + 2])) {
            out += char(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// A compiled catalogue the page hands over (its bytes in the module's memory), for every word from
// here on in that language.
inline void takeCatalogue(const char* code, const unsigned char* mo, int size)
{
    if (code && mo && size > 0)
        addCatalogue(code, std::vector<unsigned char>(mo, mo + size));
}

// Which parts of the inputs read (ViewOk, WireOk), each part taken as the call's when it does.
inline int take(const char* inputs)
{
    std::map<std::string, std::string> k;
    const std::string text = inputs ? inputs : "";
    for (std::size_t at = 0; at <= text.size();) {
        const std::size_t end = std::min(text.find('&', at), text.size());
        const std::string pair = text.substr(at, end - at);
        const std::size_t eq = pair.find('=');
        if (eq != std::string::npos)
            k[pair.substr(0, eq)] = decoded(pair.substr(eq + 1));
        at = end + 1;
    }
    const auto number = [&k](const char* key) -> std::optional<long> {
        const auto found = k.find(key);
        if (found == k.end() || found->second.empty() || found->second.size() > 12)
            return std::nullopt;
        char* end = nullptr;
        const long v = std::strtol(found->second.c_str(), &end, 10);
        return *end ? std::nullopt : std::optional<long>(v);
    };
    const auto textOf = [&k](const char* key) { return k.count(key) ? k[key] : std::string(); };
    // the words of every answer in the page's language (lw_language chose it), English without one
    setLanguage(languageOf(textOf("lang")));
    const bool feet = textOf("unit") == "ft";
    const std::optional<long> region = number("region"), mask = number("mask"), all = number("all"),
                              width = number("width"), tr = number("tr");
    int ok = 0;
    if (region && mask && all && width && tr && *region >= 0 && *region <= 3 && *mask >= 0 && *mask <= 0x7ff &&
        *width >= 0 && *width <= 100000 &&
        setView(int(*region), unsigned(*mask), textOf("vf").c_str(), int(*all), feet, textOf("from").c_str(),
                textOf("to").c_str(), int(*width), int(*tr)))
        ok |= ViewOk;
    if (tr && setWire(int(*tr), textOf("h").c_str(), textOf("feed") == "ground", textOf("g").c_str(),
                      textOf("cp").c_str(), textOf("feedline").c_str(), feet))
        ok |= WireOk;
    return ok;
}

// The station table's rows the page has fields for, as JSON: [{"key", "name", "kind" ("length", "choice",
// "line", "ground"), "lo", "hi" (metres), "default" (metres, or the choice as typed), "choices",
// "words"}, ...]: the page's link keys, its fields' defaults and its lists' choices.
inline std::string stationTableJson()
{
    const auto list = [](const std::vector<std::string>& items) {
        std::string json = "[";
        for (std::size_t i = 0; i < items.size(); ++i)
            json += (i ? "," : "") + jsonText(items[i]);
        return json + "]";
    };
    std::string json = "[";
    std::vector<std::string> seen;
    for (const StationRow& r : stationTable()) {
        if (r.key.empty() || std::find(seen.begin(), seen.end(), r.key) != seen.end())
            continue;
        seen.push_back(r.key);
        const char* kind = r.kind == StationRow::Length   ? "length"
                           : r.kind == StationRow::Choice ? "choice"
                           : r.kind == StationRow::Line   ? "line"
                           : r.kind == StationRow::Ground ? "ground"
                                                          : "number";
        const bool numeric = r.kind == StationRow::Length || r.kind == StationRow::Number;
        json += std::string(json.size() > 1 ? "," : "") + "{\"key\":" + jsonText(r.key) +
                ",\"name\":" + jsonText(r.name) + ",\"kind\":\"" + kind + "\",\"lo\":" + machineText(r.lo) +
                ",\"hi\":" + machineText(r.hi) +
                ",\"default\":" + (numeric ? machineText(r.defaultValue) : jsonText(r.defaultText)) +
                ",\"choices\":" + list(r.choices) + ",\"words\":" + list(r.choiceWords) + "}";
    }
    return json + "]";
}

// A drawing as JSON: its items in painting order, rectangles as {"fill"|"stroke": colour, x, y, w, h},
// texts as {"text", x, y (the baseline), anchor, colour}.
inline std::string drawingJson(const Drawing& d)
{
    const auto n = [](double v) { return fixedText(v, 2); };
    std::string json = "[";
    for (std::size_t k = 0; k < d.items.size(); ++k) {
        const DrawItem& i = d.items[k];
        json += k ? "," : "";
        const auto [x, y] = i.points[0];
        if (i.kind == DrawItem::Text) {
            const char* anchor = i.anchor == DrawItem::Start    ? "start"
                                 : i.anchor == DrawItem::Middle ? "center"
                                                                : "end";
            json += "{\"text\":" + jsonText(i.text) + ",\"x\":" + n(x) + ",\"y\":" + n(y) + ",\"anchor\":\"" + anchor +
                    "\",\"colour\":" + jsonText(i.colour) + "}";
        } else if (i.kind == DrawItem::Polyline) {
            json += "{\"line\":" + jsonText(i.colour) + ",\"width\":" + n(i.lineWidth) + ",\"points\":[";
            for (std::size_t p = 0; p < i.points.size(); ++p)
                json += (p ? ",[" : "[") + n(i.points[p].first) + "," + n(i.points[p].second) + "]";
            json += "]}";
        } else {
            const auto [x2, y2] = i.points[1];
            json += std::string("{\"") + (i.kind == DrawItem::FillRect ? "fill" : "stroke") +
                    "\":" + jsonText(i.colour) + ",\"x\":" + n(x) + ",\"y\":" + n(y) + ",\"w\":" + n(x2 - x) +
                    ",\"h\":" + n(y2 - y) + "}";
        }
    }
    return json + "]";
}
