// The page's computing, in the project's C++: the sweep, the chart's mapping and ticks, the gaps,
// the explanations, the CSV and the SVG, and the model: the decks the command line writes, NEC-2's
// answers read by its reader, the verdicts and suggest. Each call takes the page's inputs whole
// (take) and answers plain values, text or JSON; JavaScript does no length arithmetic of its own.
// What stays between calls is a cache: NEC-2's answers by deck.
#include "bandplans.h"
#include "chartpicture.h"
#include "chartscale.h"
#include "columns.h"
#include "reports.h"
#include "lengths.h"
#include "model.h"
#include "suggest.h"
#include "swrpicture.h"
#include "touchstone.h"
#include "typed.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <cmath>
#include <cstdint>
#include <optional>
#include <cstdio>
#include <unordered_map>
#include <string>
#include <vector>

extern "C" int lw_range_ok(const char* fromText, const char* toText, int feet);

namespace {

// The range the page takes: 0.5 m to 1000 m across, from 0 up (or the same in feet).
constexpr double LongestMetres = 1000;
constexpr double NarrowestMetres = 0.5;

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

View view;
std::string result;  // what the last call that returns text returned
std::vector<std::uint8_t> columnBytes;

const char* give(std::string text)
{
    result = std::move(text);
    return result.c_str();
}

BandPlan planOf(int region)
{
    return region == 1   ? BandPlan::Region1
           : region == 2 ? BandPlan::Region2
           : region == 3 ? BandPlan::Region3
                         : BandPlan::Table;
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

// A plain decimal number, as the page's fields take them.
std::optional<double> numberOf(const char* text)
{
    const std::optional<Extended> v = parseDecimal(text);
    if (!v)
        return std::nullopt;
    return toDouble(*v);
}

// The length of the well-formed UTF-8 sequence at text[i], or 0 where there is none.
std::size_t utf8Length(const std::string& text, std::size_t i)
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
std::string jsonText(const std::string& text)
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
std::optional<LengthField> fieldNamed(const std::string& name, bool feet)
{
    LengthField f;
    f.feet = feet;
    if (name == "len") {
        f.hiMetres = MaxLengthMetres;
        f.aboveLo = true;
    } else if (name == "cp") {
        f.hiMetres = 200;
    } else if (name == "h") {
        f.loMetres = 0.5;
        f.hiMetres = 100;
    } else if (name == "from" || name == "to" || name == "min") {
        f.hiMetres = LongestMetres;
    } else {
        return std::nullopt;
    }
    return f;
}

// The gaps of the view's range at least minWidth (in the unit) wide, each with its note of higher
// half-waves.
std::vector<Gap> viewGaps(double minWidth)
{
    return freeGaps(view.bands, view.vf, view.multiples, view.fromMetres(), view.toMetres(), minWidth,
                    view.metresPerUnit());
}

std::string countedText()
{
    return halfWavesCounted(view.multiples, view.all, shortText(view.to) + " " + view.unit());
}

// A pointer column of the chart, as the window maps it: its length, if on the plotting area.
std::optional<double> metresAt(int x)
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
};
WireView wireView;

// NEC-2's answers, by deck: the page's workers run the decks and hand the output back here. A call
// that needs decks not yet answered says which (pending) and is asked again once they are, so the
// model's every decision is the command line's, made by the same code.
std::unordered_map<std::string, NecAnswer> answers;
std::unordered_map<std::string, NecJob> asked;  // decks handed out, not yet answered
std::vector<std::string> pending;                // what the call being answered lacks
std::vector<std::size_t> pendingLength;          // for each, which of its call's lengths it belongs to
std::string stageName;                           // suggest's stage that lacks them, and its lengths
std::size_t stageLengths = 0;
constexpr std::size_t MostAnswersKept = 40000;    // then the oldest inputs' answers go

const char* const Pending = "pending";

std::vector<NecAnswer> fromAnswers(const std::vector<NecJob>& jobs)
{
    std::vector<NecAnswer> out;
    out.reserve(jobs.size());
    for (const NecJob& job : jobs) {
        const auto found = answers.find(job.deck);
        if (found != answers.end()) {
            out.push_back(found->second);
            continue;
        }
        asked.emplace(job.deck, job);
        if (std::find(pending.begin(), pending.end(), job.deck) == pending.end()) {
            pending.push_back(job.deck);
            pendingLength.push_back(job.length);
        }
        NecAnswer missing;
        missing.problem = Pending;
        out.push_back(missing);
    }
    return out;
}

std::string number(double v)
{
    if (!std::isfinite(v))
        return "null";
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

// {"pending":[deck, ...],"lengthOf":[index of its length, ...]}: what the last call lacks, or empty
// when it lacked nothing; for suggest also "stage" and "lengths", the lengths that stage models.
std::string pendingJson()
{
    std::string json;
    if (!pending.empty()) {
        json = "{\"pending\":[";
        for (std::size_t i = 0; i < pending.size(); ++i)
            json += (i ? "," : "") + jsonText(pending[i]);
        json += "],\"lengthOf\":[";
        for (std::size_t i = 0; i < pendingLength.size(); ++i)
            json += (i ? "," : "") + std::to_string(pendingLength[i]);
        json += "]";
        if (!stageName.empty())
            json += ",\"stage\":" + jsonText(stageName) + ",\"lengths\":" + std::to_string(stageLengths);
        json += "}";
    }
    pending.clear();
    pendingLength.clear();
    stageName.clear();
    return json;
}

double metresOfTyped(double typed) { return typed * view.metresPerUnit(); }

std::string inUnit(double metres, int decimals) { return fixedText(metres / view.metresPerUnit(), decimals); }

// One band of one length, as the model table shows it.
std::string bandJson(const BandLimits& band, const BandResult& r)
{
    std::string json = "{\"band\":" + jsonText(band.name) + ",\"label\":" + jsonText(bandLabel(band)) + ",\"cells\":[";
    const std::vector<std::string> cells = modelCells(band, r);
    for (std::size_t i = 0; i < cells.size(); ++i)
        json += (i ? "," : "") + jsonText(cells[i]);
    json += "]";
    if (!r.modelled())
        return json + ",\"outside\":" + jsonText(r.outside) + "}";
    json += ",\"swr\":" + number(r.worst.swr) + ",\"efficiency\":" + (r.efficiency ? number(*r.efficiency) : "null") +
            ",\"takeoffDeg\":" + (r.takeoff ? std::to_string(r.takeoff->elevationDeg) : "null") +
            ",\"gainDbi\":" + (r.takeoff ? number(r.takeoff->gainDbi) : "null") +
            ",\"verdict\":" + jsonText(verdictOf(r.worst.swr));
    return json + "}";
}

// My wire's length as typed in the unit, if it is a wire the model takes.
std::optional<double> modelledLength(const char* lengthText)
{
    const std::optional<double> typed = numberOf(lengthText);
    if (!typed || !(metresOfTyped(*typed) >= MinModelMetres && metresOfTyped(*typed) <= MaxModelMetres))
        return std::nullopt;
    return typed;
}

// The model of the wires of the given lengths (metres), or what the run lacks or why it failed;
// with takeoff, the take-off pattern too (My wire's table: one length).
std::optional<std::string> modelOrWhy(const std::vector<double>& lengths, LengthsResult* result, bool takeoff = false)
{
    *result = modelLengths(wireView.wire, view.bands, lengths, wireView.transformer, fromAnswers, 1, takeoff);
    const std::string lacking = pendingJson();
    if (!lacking.empty())
        return lacking;
    if (!result->problem.empty())
        return "{\"problem\":" + jsonText(result->problem) + ",\"refused\":" + (result->refused ? "true" : "false") +
               "}";
    return std::nullopt;
}

// Sets what the page shows, and through which transformer (9, 49, 4 or 1) it is read; every call
// below answers for it. 0 when an input is not accepted (the view is then as it was).
int setView(int region, unsigned mask, const char* vfText, int all, int feet, const char* fromText, const char* toText,
            int cssWidth, int transformer)
{
    const std::optional<Extended> vf = velocityFactorOf(vfText);
    if (!vf || !lw_range_ok(fromText, toText, feet) || cssWidth < 50)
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
// at its end or at the ground, the ground by name ("average") or as "EPS,SIGMA". 0 when a value is
// not one longwire-cli model takes; the wire is then as it was.
int setWire(int transformer, const char* heightText, int atGround, const char* groundName,
            const char* counterpoiseText, int feet)
{
    const double metresPerUnit = metresPerUnitOf(feet);
    // in metres, as the command line converts its options; empty: the model's default
    const auto metresOf = [metresPerUnit](const char* text, double otherwise) -> std::optional<double> {
        if (!*text)
            return otherwise;
        const std::optional<double> typed = numberOf(text);
        return typed ? std::optional<double>(*typed * metresPerUnit) : std::nullopt;
    };
    const WireModel defaults;
    const std::optional<double> h = metresOf(heightText, defaults.height);
    const std::optional<double> cp = metresOf(counterpoiseText, defaults.counterpoise);
    const std::optional<Ground> ground = groundNamed(groundName);
    if ((transformer != 9 && transformer != 49 && transformer != 4 && transformer != 1) || !h || !cp || !ground ||
        !(*h >= 0.5 && *h <= 100) || !(*cp >= 0 && *cp <= 200))
        return 0;
    WireView w;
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
// from, to, width (the chart's, CSS pixels), tr (9, 49, 4 or 1), h, feed (end or ground), g, cp.
// Nothing is kept between calls: view and wireView are the inputs of the call being answered.
constexpr int ViewOk = 1, WireOk = 2, Both = ViewOk | WireOk;
const char* const NotTaken = "{\"problem\":\"the page's inputs do not read\",\"refused\":true}";

std::string decoded(const std::string& text)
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

// Which parts of the inputs read (ViewOk, WireOk), each part taken as the call's when it does.
int take(const char* inputs)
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
                      textOf("cp").c_str(), feet))
        ok |= WireOk;
    return ok;
}

}  // namespace

namespace {

#ifdef __EMSCRIPTEN__
// The page's canvas measures its own text: page.js sets Module.lwTextWidth before it asks for a scale.
EM_JS(double, canvasTextWidth, (const char* text),
      { return Module.lwTextWidth ? Module.lwTextWidth(UTF8ToString(text)) : -1; });
#else
double canvasTextWidth(const char*) { return -1; }
#endif

// A drawing as JSON: its items in painting order, rectangles as {"fill"|"stroke": colour, x, y, w, h},
// texts as {"text", x, y (the baseline), anchor, colour}.
std::string drawingJson(const Drawing& d)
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

}  // namespace

namespace {

// What the chart of the view shows, as every saved chart says it under the chart.
std::string viewLegend()
{
    return chartLegend(view.bands, toDouble(view.vf), countedText(), view.unit(), planName(planOf(view.region)));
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
        json += "{\"name\":" + jsonText(row.name) + ",\"caption\":" + jsonText(row.caption()) +
                ",\"ticked\":" + (row.tickedAtStart ? "true" : "false") + "}";
    }
    return give(json + "]");
}

// A length typed into a field, or a link's value, read as a ham types it (a decimal comma, a unit
// after the number): {"text":what the field and the link keep, in feet when feet != 0,"problem":""}
// or {"text":"","problem":why it is refused}; both empty for an empty text.
EMSCRIPTEN_KEEPALIVE const char* lw_typed(const char* fieldName, const char* text, int feet)
{
    const std::optional<LengthField> field = fieldNamed(fieldName, feet != 0);
    if (!field)
        return give("{\"text\":\"\",\"problem\":\"no such field\"}");
    const TypedLength t = readTypedLength(text, *field);
    return give("{\"text\":" + jsonText(t.text) + ",\"problem\":" + jsonText(t.problem) + "}");
}

// 1 when the text is a velocity factor the page accepts, else 0.
EMSCRIPTEN_KEEPALIVE int lw_velocity_factor_ok(const char* text)
{
    return velocityFactorOf(text) ? 1 : 0;
}

// 1 when the text is a minimum width the page accepts: a plain decimal from 0 to 1000 (in the unit).
EMSCRIPTEN_KEEPALIVE int lw_min_width_ok(const char* text)
{
    const std::optional<double> v = numberOf(text);
    return v && *v >= 0 && *v <= 1000 ? 1 : 0;
}

// 1 when from ... to (plain decimals, in feet when feet != 0) is a range the page shows: from 0 up,
// at least 0.5 m across, and up to 1000 m.
EMSCRIPTEN_KEEPALIVE int lw_range_ok(const char* fromText, const char* toText, int feet)
{
    const std::optional<double> from = numberOf(fromText), to = numberOf(toText);
    const double metresPerUnit = metresPerUnitOf(feet);
    return from && to && *from >= 0 && *to * metresPerUnit <= LongestMetres * (1 + 1e-12) &&
                   (*to - *from) * metresPerUnit >= NarrowestMetres * (1 - 1e-12)
               ? 1
               : 0;
}

// A length converted between units, as the fields show it: "32.808" from "10" m to feet, with up to
// three decimals and no trailing zeros; empty when the text is not a number.
EMSCRIPTEN_KEEPALIVE const char* lw_convert(const char* text, int toFeet)
{
    const std::optional<double> v = numberOf(text);
    if (!v)
        return give("");
    return give(shortText(toFeet ? *v / MetresPerFoot : *v * MetresPerFoot));
}


// The red device columns of the chart at the device pixel ratio: a pointer to deviceWidth bytes, 1
// where red, by the rule every picture of the program shares (columns.h).
EMSCRIPTEN_KEEPALIVE const std::uint8_t* lw_columns(const char* inputs, double dpr, int deviceWidth)
{
    if (!(take(inputs) & ViewOk))
        return nullptr;
    columnBytes.assign(std::size_t(std::max(deviceWidth, 0)), 0);
    const int left = int(std::floor(view.frame.plotLeft() * dpr));
    const int right = std::min(deviceWidth - 1, int(std::ceil((view.frame.plotRight() + 1) * dpr)) - 1);
    const TLinearMap map = view.frame.xMap();
    const std::vector<std::uint8_t> red = redColumns(
        view.bands, view.vf, view.multiples, ColumnLayout<TLinearMap>{map, dpr, left, right, view.metresPerUnit()});
    std::copy(red.begin(), red.begin() + std::ptrdiff_t(std::min(red.size(), columnBytes.size())), columnBytes.begin());
    return columnBytes.data();
}

// The chart's scale as the window and the saved pictures lay it out: the drawing's items (ticks,
// labels, caption) in CSS pixels, with the labels and caption as text for the page's tests. Text is
// measured by the page's canvas; ascent is its font's.
EMSCRIPTEN_KEEPALIVE const char* lw_scale(const char* inputs, double ascent)
{
    if (!(take(inputs) & ViewOk))
        return give("null");
    const ChartFrame& f = view.frame;
    TextMetrics metrics = estimatedTextMetrics(f.fontPixels);
    const auto estimate = metrics.width;
    metrics.width = [estimate](const std::string& text) {
        const double w = canvasTextWidth(text.c_str());
        return w >= 0 ? w : estimate(text);
    };
    if (ascent > 0)
        metrics.ascent = ascent;
    Drawing d;
    drawScale(d, f, metrics, ChartPictureColours.ink, ChartPictureColours.ink);
    const TScaleTicks ticks = f.ticks();
    std::string labels;
    for (double v : ticks.major)
        labels += (labels.empty() ? "" : " ") + tickLabel(v, ticks.decimals);
    return give("{\"items\":" + drawingJson(d) + ",\"labels\":" + jsonText(labels) +
                ",\"caption\":" + jsonText(f.caption) + "}");
}

// The length under a pointer at CSS pixel (x, y) of the chart, as the readout shows it ("10.61", in
// the unit), or "0.00" off the plotting area, borders included in it.
EMSCRIPTEN_KEEPALIVE const char* lw_readout(const char* inputs, int x, int y)
{
    if (!(take(inputs) & ViewOk))
        return give("");
    const ChartFrame& f = view.frame;
    const bool inChart = x >= f.plotLeft() && x <= f.plotRight() && y >= f.plotTop() && y <= f.plotBottom();
    return give(fixedText(inChart ? f.xMap().invTransform(x) : 0.0, 2));
}

// Why the length under pointer column x is red, or the gap it lies in: one line per cause. Empty
// off the plotting area.
EMSCRIPTEN_KEEPALIVE const char* lw_explain(const char* inputs, int x)
{
    if (!(take(inputs) & ViewOk))
        return give("");
    const std::optional<double> metres = metresAt(x);
    if (!metres)
        return give("");
    return give(explanationText(explainLength(*metres, view.bands, view.vf, view.multiples), view.bands, view.unit(),
                                view.through49));
}

// "My wire": a length typed in the unit. JSON: {"ok":true,"text":verdict as explain gives it,
// "column":its CSS column on the chart or null off it, "edges":how far the nearest red (from a free
// length) or the nearest free length (from a red one) lies on each side}. {"ok":false} when the text
// is not a length above 0 and up to 10 km, with the problem in words.
EMSCRIPTEN_KEEPALIVE const char* lw_check(const char* inputs, const char* lengthText)
{
    if (!(take(inputs) & ViewOk))
        return give("{\"ok\":false,\"problem\":\"the page's inputs do not read\"}");
    const TypedLength read = readTypedLength(lengthText, *fieldNamed("len", view.feet));
    if (!read.value)
        return give("{\"ok\":false,\"problem\":" + jsonText(read.problem) + "}");
    const std::optional<double> typed = read.value;
    const double metres = *typed * view.metresPerUnit();
    const Explanation e = explainLength(metres, view.bands, view.vf, view.multiples);
    const std::string edges =
        nearestEdgesText(e, view.bands, view.multiples, std::max(metres * 2 + 1, view.toMetres()), view.unit());
    const ChartFrame& f = view.frame;
    std::string column = "null";
    if (*typed >= view.from && *typed <= view.to)
        column = std::to_string(columnOfPixel(f.xMap().transform(*typed)));
    // Through a 49:1, explain's own sentence first, then the half-waves the length lies on; how far
    // the nearest free length lies is no help to a wire meant to be on one.
    // Otherwise explain's verdict, in its words, and then the page's own line of why.
    const std::string text =
        view.through49 ? ruleNotThrough49() + ".\n" + explanationText(e, view.bands, view.unit(), true)
                       : explainHeadline(e, *typed, countedText(), view.unit()).sentence + ".\n" +
                             explanationText(e, view.bands, view.unit());
    return give("{\"ok\":true,\"free\":" + std::string(e.free() ? "true" : "false") + ",\"text\":" + jsonText(text) +
                ",\"column\":" + column + ",\"edges\":" + jsonText(view.through49 && !e.free() ? "" : edges) + "}");
}

// A counterpoise typed in the unit: whether it lies on, or just below, a red stretch of the bands
// (every multiple), one line each; empty when the text is not a length of up to 200 m.
EMSCRIPTEN_KEEPALIVE const char* lw_counterpoise(const char* inputs, const char* lengthText)
{
    if (!(take(inputs) & ViewOk))
        return give("");
    const std::optional<double> typed = numberOf(lengthText);
    // (through a 49:1 the rule says nothing of it: the model's answer does)
    if (!typed || !(*typed > 0) || *typed * view.metresPerUnit() > 200 || view.through49)
        return give("");
    const double metres = *typed * view.metresPerUnit();
    return give(counterpoiseText(metres, counterpoiseStretches(metres, view.bands, view.vf), view.bands, view.unit()));
}

// The free gaps of the range at least minWidth (in the unit) wide, as JSON: what was counted, and
// rows of text, start, end, width and the note of higher half-waves that land inside the gap:
// {"counted":"half-waves 1 to 15 counted","rows":[["0.000","5.051","5.051",""], ...],
//  "summary":"22 free gaps; the widest 85.71 to 90.91 m, 5.19 m wide"}.
EMSCRIPTEN_KEEPALIVE const char* lw_gaps(const char* inputs, const char* minWidthText)
{
    if (!(take(inputs) & ViewOk))
        return give("{\"counted\":\"\",\"caption\":\"\",\"rows\":[],\"summary\":\"\"}");
    const std::optional<double> minWidth = numberOf(minWidthText);
    if (!minWidth)
        return give("{\"counted\":\"\",\"caption\":\"\",\"rows\":[],\"summary\":\"\"}");
    const std::vector<Gap> gaps = viewGaps(*minWidth);
    const double u = view.metresPerUnit();
    GapsQuery query{view.unit(), view.metresPerUnit(), view.to, *minWidth, view.multiples, view.all, view.from};
    std::string caption = gapsCaption(gaps.empty(), query);
    caption[0] = char(std::toupper(static_cast<unsigned char>(caption[0])));
    std::string json = "{\"counted\":" + jsonText(countedText()) + ",\"caption\":" + jsonText(caption) + ",\"rows\":[";
    const Gap* widest = nullptr;
    for (std::size_t i = 0; i < gaps.size(); ++i) {
        const Gap& g = gaps[i];
        json += std::string(i ? "," : "") + "[" + jsonText(fixedText(g.lo / u, 3)) + "," +
                jsonText(fixedText(g.hi / u, 3)) + "," + jsonText(fixedText((g.hi - g.lo) / u, 3)) + "," +
                jsonText(g.higher) + "]";
        if (!widest || g.hi - g.lo > widest->hi - widest->lo)
            widest = &g;
    }
    std::string summary = std::to_string(gaps.size()) + (gaps.size() == 1 ? " free gap" : " free gaps");
    if (widest)
        summary += "; the widest " + fixedText(widest->lo / u, 2) + " to " + fixedText(widest->hi / u, 2) + " " +
                   view.unit() + ", " + fixedText((widest->hi - widest->lo) / u, 2) + " " + view.unit() + " wide" +
                   (widest->higher.empty() ? "" : ", but not free of " + widest->higher + " half-waves");
    return give(json + "],\"summary\":" + jsonText(summary) + "}");
}

// The gap list as CSV: the bytes `longwire-cli gaps --format csv` writes for the same bands, plan,
// velocity factor, half-waves, unit, range and minimum width.
EMSCRIPTEN_KEEPALIVE const char* lw_csv(const char* inputs, const char* minWidthText)
{
    if (!(take(inputs) & ViewOk))
        return give("");
    const std::optional<double> minWidth = numberOf(minWidthText);
    return give(gapsCsv(viewGaps(minWidth ? *minWidth : 0), countedText(), view.unit(), view.metresPerUnit()));
}

// How the chart is drawn, as every picture of the program draws it: its height, the plotting area's
// borders (left, top, bottom; the right one is marginRight from the chart's right edge), tick
// lengths, where labels and caption begin, the font's size and the colours. Logical pixels.
EMSCRIPTEN_KEEPALIVE const char* lw_frame(const char* inputs)
{
    if (!(take(inputs) & ViewOk))
        return give("null");
    const ChartFrame f;
    const ChartColours& c = ChartPictureColours;
    return give("{\"height\":" + std::to_string(f.height) + ",\"left\":" + std::to_string(f.plotLeft()) +
                ",\"marginRight\":" + std::to_string(f.marginRight) + ",\"top\":" + std::to_string(f.plotTop()) +
                ",\"bottom\":" + std::to_string(f.plotBottom()) + ",\"majorTick\":" + std::to_string(MajorTickPixels) +
                ",\"minorTick\":" + std::to_string(MinorTickPixels) + ",\"labelTop\":" + std::to_string(f.labelTop()) +
                ",\"captionTop\":" + std::to_string(f.captionTop()) +
                ",\"fontPixels\":" + std::to_string(f.fontPixels) + ",\"face\":" + jsonText(c.face) +
                ",\"plot\":" + jsonText(c.plot) + ",\"red\":" + jsonText(c.red) + ",\"ink\":" + jsonText(c.ink) + "}");
}

// What the rule is for, said beside its answers; through a 49:1, that it does not apply.
EMSCRIPTEN_KEEPALIVE const char* lw_rule(const char* inputs)
{
    if (!(take(inputs) & ViewOk))
        return give("");
    if (view.through49) {
        std::string text = ruleNotThrough49() + ".";
        text[0] = char(std::toupper(static_cast<unsigned char>(text[0])));
        return give(text);
    }
    return give("Red is " + ruleAssumption() + "; through a 49:1 the wire is meant to be a half-wave, which the "
                "rule does not judge.");
}

// One line saying what the chart shows, for saved charts and the printout.
EMSCRIPTEN_KEEPALIVE const char* lw_legend(const char* inputs)
{
    if (!(take(inputs) & ViewOk))
        return give("");
    return give(viewLegend() + "; " + shortText(view.from) + " to " + shortText(view.to) + " " + view.unit());
}

// The chart as SVG, in vectors: the bytes `longwire-cli plot FILE.svg --size Wx81` writes for the
// same inputs, W the chart's CSS width.
EMSCRIPTEN_KEEPALIVE const char* lw_svg(const char* inputs)
{
    if (!(take(inputs) & ViewOk))
        return give("");
    const ChartFrame& f = view.frame;
    const TLinearMap map = f.xMap();
    const ColumnLayout<TLinearMap> layout{map, 1.0, f.plotLeft(), f.plotRight(), view.metresPerUnit()};
    return give(chartSvg(f, redRuns(redColumns(view.bands, view.vf, view.multiples, layout)),
                         "Long wire lengths to avoid", viewLegend()));
}


// NEC-2's output for a deck handed out (nec2c's output file, read as longwire-cli reads it); with
// a problem instead, why the run failed (out of time, crashed). 0 for a deck not asked for.
EMSCRIPTEN_KEEPALIVE int lw_answer(const char* deckText, const char* output, const char* problem)
{
    const auto job = asked.find(deckText);
    if (job == asked.end())
        return 0;
    NecAnswer a;
    if (*problem) {
        a.problem = problem;
    } else {
        const NecResult read =
            readNecOutput(output, job->second.frequencies, job->second.efficiency, job->second.takeoff);
        a.impedances = read.impedances;
        a.efficiency = read.efficiency;
        a.elevationGain = read.elevationGain;
        a.outside = read.outside;
        a.problem = read.problem;
    }
    if (answers.size() >= MostAnswersKept)
        answers.clear();
    answers[job->first] = a;
    asked.erase(job);
    return 1;
}

// The model of My wire, typed in the unit, as `longwire-cli model` answers it: JSON, one of
//   {"pending":[deck, ...]}   decks to run first (then ask again)
//   {"problem":text,"refused":bool}   a wire the model refuses, or a run that failed
//   {"error":text}            not a length the model takes
//   {"columns":[the table's heads],"bands":[{"band","label","cells":[the table's cells, as the CLI prints
//   them],"swr","efficiency",
//              "takeoffDeg","gainDbi","verdict"} or {"band","label","cells","outside"}], "describe":text}
EMSCRIPTEN_KEEPALIVE const char* lw_model(const char* inputs, const char* lengthText)
{
    if ((take(inputs) & Both) != Both)
        return give(NotTaken);
    const std::optional<double> typed = modelledLength(lengthText);
    if (!typed)
        return give("{\"error\":" +
                    jsonText("the model takes wires of " + inUnit(MinModelMetres, 2) + " to " +
                             shortText(MaxModelMetres / view.metresPerUnit()) + " " + view.unit()) + "}");
    if (view.bands.empty())
        return give("{\"bands\":[]}");
    LengthsResult r;
    if (const std::optional<std::string> why = modelOrWhy({metresOfTyped(*typed)}, &r, true))
        return give(*why);
    std::string json = "{\"columns\":[";
    const std::vector<std::string> columns = modelColumns();
    for (std::size_t i = 0; i < columns.size(); ++i)
        json += (i ? "," : "") + jsonText(columns[i]);
    json += "],\"bands\":[";
    for (std::size_t b = 0; b < view.bands.size(); ++b)
        json += (b ? "," : "") + bandJson(view.bands[b], r.bands.front()[b]);
    const WireModel& w = wireView.wire;
    const std::string describe = wireDescription(w, metresOfTyped(*typed), wireView.transformer, view.feet);
    json += "],\"describe\":" + jsonText(describe) + ",\"notes\":[";
    const std::vector<std::string> notes =
        modelNotes(w, view.bands, r.bands.front(), wireView.transformer, view.vf != 1, view.unit());
    for (std::size_t i = 0; i < notes.size(); ++i)
        json += (i ? "," : "") + jsonText(notes[i]);
    return give(json + "]}");
}

// My wire's model as a picture: each band's SWR and take-off pattern, the sweep's points over them
// when sweepText holds one (an analyser's Touchstone file, read by the page; a bad one is left out
// here and said by lw_fit): {"pending":...}, {"problem":...}, {"error":...} or {"items":[...],
// "width","height","fontPixels","family"}, in the drawing's pixels.
EMSCRIPTEN_KEEPALIVE const char* lw_swr(const char* inputs, const char* lengthText, const char* sweepText)
{
    if ((take(inputs) & Both) != Both)
        return give(NotTaken);
    const std::optional<double> typed = modelledLength(lengthText);
    if (!typed || view.bands.empty())
        return give("{\"error\":\"no wire the model takes\"}");
    LengthsResult r;
    if (const std::optional<std::string> why = modelOrWhy({metresOfTyped(*typed)}, &r, true))
        return give(*why);
    const SweepRead sweep = readTouchstone(sweepText);
    const Drawing d =
        swrDrawing(swrPictureOf(wireView.wire, metresOfTyped(*typed), view.bands, r.bands.front(), wireView.transformer,
                                view.feet, planName(planOf(view.region)), sweep.sweep ? &*sweep.sweep : nullptr));
    return give("{\"items\":" + drawingJson(d) + ",\"width\":" + std::to_string(d.width) +
                ",\"height\":" + std::to_string(d.height) + ",\"fontPixels\":" + std::to_string(d.fontPixels) +
                ",\"family\":" + jsonText(d.fontFamily) + "}");
}

// What is wrong with a sweep's text, named by its file ("Sweep \"name\": line 7: ..."), or "".
EMSCRIPTEN_KEEPALIVE const char* lw_sweep_problem(const char* sweepText, const char* sweepName)
{
    const SweepRead sweep = readTouchstone(sweepText);
    return give(sweep.sweep ? std::string() : "Sweep \"" + std::string(sweepName) + "\": " + sweep.problem);
}

// The model fitted to an analyser's sweep of My wire (sweepText: the file's text, sweepName: its
// name): {"pending":...}, {"error":"Sweep \"name\": line 7: ..."} for a file that is no 1-port sweep,
// {"problem":...}, or {"words":"measured (name, ...): your wire behaves like ...","fitLength":in the
// unit,"trim":in the unit}.
EMSCRIPTEN_KEEPALIVE const char* lw_fit(const char* inputs, const char* lengthText, const char* sweepText,
                                        const char* sweepName)
{
    if ((take(inputs) & Both) != Both)
        return give(NotTaken);
    const SweepRead sweep = readTouchstone(sweepText);
    if (!sweep.sweep)
        return give("{\"error\":" + jsonText("Sweep \"" + std::string(sweepName) + "\": " + sweep.problem) + "}");
    const std::optional<double> typed = modelledLength(lengthText);
    if (!typed)
        return give("{\"error\":" +
                    jsonText("the model takes wires of " + inUnit(MinModelMetres, 2) + " to " +
                             shortText(MaxModelMetres / view.metresPerUnit()) + " " + view.unit()) + "}");
    const double metres = metresOfTyped(*typed);
    const LengthFit fit = fitLength(wireView.wire, metres, wireView.transformer, *sweep.sweep, fromAnswers);
    const std::string lacking = pendingJson();
    if (!lacking.empty())
        return give(lacking);
    if (!fit.metres)
        return give("{\"problem\":" + jsonText(fit.problem) + "}");
    return give("{\"words\":" + jsonText(measuredText(sweepName, *sweep.sweep, fit, metres, view.feet)) +
                ",\"fitLength\":" + number(*fit.metres / view.metresPerUnit()) +
                ",\"trim\":" + number((*fit.metres - metres) / view.metresPerUnit()) + "}");
}

// The model along the chart: the wire as long as CSS column x of the chart shows, every ticked
// band's worst SWR: {"pending":[...]}, {"problem":...}, {"none":true} off the lengths the model
// takes, or {"length":text in the unit,"worst":SWR over the bands modelled or null,"verdict":...,
// "bands":[{"label","swr"} or {"label","outside"}]}.
EMSCRIPTEN_KEEPALIVE const char* lw_strip(const char* inputs, int x)
{
    if ((take(inputs) & Both) != Both)
        return give(NotTaken);
    const std::optional<double> metres = metresAt(x);
    if (!metres || !(*metres >= MinModelMetres && *metres <= MaxModelMetres) || view.bands.empty())
        return give("{\"none\":true}");
    LengthsResult r;
    if (const std::optional<std::string> why = modelOrWhy({*metres}, &r))
        return give(r.refused ? "{\"none\":true}" : *why);
    double worst = 0;
    bool any = false;
    std::string bands;
    for (std::size_t b = 0; b < view.bands.size(); ++b) {
        const BandResult& one = r.bands.front()[b];
        bands += std::string(b ? "," : "") + "{\"label\":" + jsonText(bandLabel(view.bands[b]));
        if (one.modelled()) {
            bands += ",\"swr\":" + jsonText(swrText(one.worst.swr)) + ",\"value\":" + number(one.worst.swr) + "}";
            worst = any ? std::max(worst, one.worst.swr) : one.worst.swr;
            any = true;
        } else {
            bands += ",\"outside\":true}";
        }
    }
    return give("{\"length\":" + jsonText(inUnit(*metres, 2)) + ",\"worst\":" + (any ? number(worst) : "null") +
                ",\"verdict\":" + (any ? jsonText(verdictOf(worst)) : "null") + ",\"bands\":[" + bands + "]}");
}

// The words under the strip for CSS column x: its code as the strip shows it (lw_strip_colours, '-'
// where the model takes no such wire) and the bands that count (bit b for band b).
EMSCRIPTEN_KEEPALIVE const char* lw_strip_line(const char* inputs, int x, const char* code, int rankedMask)
{
    if ((take(inputs) & Both) != Both)
        return give("");
    const std::optional<double> metres = metresAt(x);
    if (!metres)
        return give("");
    std::vector<bool> ranked;
    for (std::size_t b = 0; b < view.bands.size(); ++b)
        ranked.push_back(b >= 31 || ((rankedMask >> b) & 1) != 0);
    const char c = code && *code ? *code : ' ';
    const std::string length = inUnit(*metres, 2);
    if (c == '-' || c == ' ' || !(*metres >= MinModelMetres && *metres <= MaxModelMetres))
        return give(stripLine(length, view.unit(), c == '-' ? '-' : ' ', view.bands, nullptr, ranked));
    LengthsResult r;
    if (modelOrWhy({*metres}, &r)) {
        if (!r.problem.empty() && !r.refused)
            return give(length + " " + view.unit() + ": " + r.problem);
        return give(stripLine(length, view.unit(), ' ', view.bands, nullptr, ranked));
    }
    return give(stripLine(length, view.unit(), c, view.bands, &r.bands.front(), ranked));
}

// The strip's colours, ranked as suggest ranks: worst holds, for each of columns columns, each ticked
// band's worst SWR (0 where NEC-2 cannot model the band there, -1 for a column not modelled yet).
// JSON: {"codes": a character per column: ' ' not yet, 'e' easy, 't' tuner, 'h' hard, 'n' a band
// that counts is not modelled there; "ranked":[per band]; "left": the bands left out, in words}.
EMSCRIPTEN_KEEPALIVE const char* lw_strip_colours(const char* inputs, const double* worst, int columns, int bands)
{
    if ((take(inputs) & Both) != Both || bands != int(view.bands.size()))
        return give("null");
    const StripColours c = stripColours(worst, columns, view.bands);
    std::string json = "{\"codes\":" + jsonText(c.codes) + ",\"ranked\":[";
    for (std::size_t b = 0; b < c.ranked.size(); ++b)
        json += std::string(b ? "," : "") + (c.ranked[b] ? "true" : "false");
    return give(json + "],\"left\":" + jsonText(c.leftOut) + "}");
}

// Suggest over the lengths from ... to (in the unit) of the range shown, as `longwire-cli suggest`
// answers it for the wire and the counterpoise given: {"pending":[...]}, {"problem":...}, or
// {"head":text,"rows":[{"length":number in the unit,"text":[cells]}],"unworkable":[lines],
//  "footnote":text,"notes":[lines],"columns":[headers]}.
EMSCRIPTEN_KEEPALIVE const char* lw_suggest(const char* inputs, const char* fromText, const char* toText)
{
    if ((take(inputs) & Both) != Both)
        return give(NotTaken);
    const std::optional<double> from = numberOf(fromText), to = numberOf(toText);
    if (!from || !to || view.bands.empty())
        return give("{\"problem\":\"tick a band and give a range of lengths\",\"refused\":true}");
    SuggestRequest q;
    q.wire = wireView.wire;
    q.bands = view.bands;
    q.transformer = wireView.transformer;
    // The range shown may begin at 0: the search begins at the shortest wire this one can be.
    q.fromMetres = searchFrom(q.wire, metresOfTyped(*from));
    q.toMetres = std::min(metresOfTyped(*to), MaxModelMetres);
    q.counterpoises = {wireView.wire.counterpoise};
    q.onStage = [](const char* name, std::size_t lengths) {
        stageName = name;
        stageLengths = lengths;
    };
    const SuggestResult r = suggest(q, fromAnswers);
    const std::string lacking = pendingJson();
    if (!lacking.empty())
        return give(lacking);
    if (!r.problem.empty())
        return give("{\"problem\":" + jsonText(r.problem) + ",\"refused\":" + (r.refused ? "true" : "false") + "}");
    const double u = view.metresPerUnit();
    std::string head = suggestHead(q, r, planName(planOf(view.region)), view.feet);
    head[0] = char(std::toupper(static_cast<unsigned char>(head[0])));
    std::string json = "{\"head\":" + jsonText(head) + ",\"columns\":[";
    const std::vector<std::string> columns = suggestColumns(q, view.feet);
    for (std::size_t i = 0; i < columns.size(); ++i)
        json += (i ? "," : "") + jsonText(columns[i]);
    json += "],\"rows\":[";
    for (std::size_t i = 0; i < r.suggestions.size(); ++i) {
        const Suggestion& s = r.suggestions[i];
        const std::vector<std::string> cells = suggestCells(s, view.feet);
        json += std::string(i ? "," : "") + "{\"length\":" + jsonText(cells.front()) + ",\"text\":[";
        for (std::size_t c = 0; c < cells.size(); ++c)
            json += (c ? "," : "") + jsonText(cells[c]);
        json += "]}";
    }
    json += "],\"unworkable\":[";
    for (std::size_t i = 0; i < r.unworkable.size(); ++i)
        json += std::string(i ? "," : "") + jsonText(unworkableText(q, r.unworkable[i], u, view.unit()));
    json += "],\"footnote\":" + jsonText(suggestFootnote(q)) + ",\"notes\":[";
    const std::vector<std::string> notes = suggestNotes(q, r, view.unit());
    for (std::size_t i = 0; i < notes.size(); ++i)
        json += std::string(i ? "," : "") + jsonText(notes[i]);
    return give(json + "]}");
}

// Which parts of the page's inputs read: 1 the view, 2 the wire as it hangs.
EMSCRIPTEN_KEEPALIVE int lw_inputs_ok(const char* inputs) { return take(inputs); }

}  // extern "C"
