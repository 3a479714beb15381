// The page's first module, what the chart needs and nothing of the model: the sweep, the chart's
// mapping and ticks, the gaps, the explanations, the CSV and the SVG, in the project's C++. Each
// call takes the page's inputs whole (take) and answers plain values, text or JSON; JavaScript does
// no length arithmetic of its own. Nothing stays between calls.
#include "inputs.h"

#include "columns.h"
#include "palette.h"
#include "swrpicture.h"
#include "strippicture.h"

namespace {

#ifdef __EMSCRIPTEN__
// The page's canvas measures its own text: page.js sets Module.lwTextWidth before it asks for a scale.
EM_JS(double, canvasTextWidth, (const char* text),
      { return Module.lwTextWidth ? Module.lwTextWidth(UTF8ToString(text)) : -1; });
#else
inline double canvasTextWidth(const char*) { return -1; }
#endif

// What the chart of the view shows, as every saved chart says it under the chart.
inline std::string viewLegend()
{
    return chartLegend(view.bands, toDouble(view.vf), countedText(), view.unit(), planName(planOf(view.region)));
}

// The languages with words, as a link's lang names them: ["en","de",...].
std::string languagesJson()
{
    std::string json = "[";
    for (const std::string& l : languages())
        json += (json.size() > 1 ? "," : "") + jsonText(l);
    return json + "]";
}

// The browser's language tags, as navigator.languages joined by commas gives them.
std::vector<std::string> tagsOf(const char* languages)
{
    std::vector<std::string> tags;
    const std::string all = languages ? languages : "";
    for (std::size_t from = 0; from <= all.size();) {
        const std::size_t comma = std::min(all.find(',', from), all.size());
        if (comma > from)
            tags.push_back(all.substr(from, comma - from));
        from = comma + 1;
    }
    return tags;
}

// The language the page answers in: the first tag with a catalogue, English where an English one
// comes first or none has.
std::string pageLanguage(const std::vector<std::string>& tags)
{
    for (const std::string& tag : tags)
        if (const std::string code = languageOf(tag); code != "en" || tag.rfind("en", 0) == 0)
            return code;
    return "en";
}

// A default of the station's table, in metres.
double metresByDefault(const char* option, unsigned command = CommandModel)
{
    return stationRow(option, command)->defaultValue;
}

}  // namespace

extern "C" {

// One of the page's catalogues (its bytes: a GNU .mo file), handed over once it is unpacked; both
// modules take them (inline: the natively built bindings hold both modules in one program).
EMSCRIPTEN_KEEPALIVE inline void lw_catalogue(const char* code, const unsigned char* mo, int size)
{
    takeCatalogue(code, mo, size);
}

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

// A feed line typed into its field or the link's feedline, read as --feedline reads it in the unit
// feet says, and written as the field and the link keep it in the unit toFeet says: {"text":"RG58:12.5"
// or "10,4.6,0.66","problem":""} or {"text":"","problem":why it is refused}; both empty for none.
EMSCRIPTEN_KEEPALIVE const char* lw_feedline(const char* text, int feet, int toFeet)
{
    std::string typed = text;
    typed.erase(0, typed.find_first_not_of(' '));
    typed.erase(typed.find_last_not_of(' ') + 1);
    if (typed.empty())
        return give("{\"text\":\"\",\"problem\":\"\"}");
    const FeedLineRead read = readFeedLine(typed, feet != 0);
    if (!read.line)
        return give("{\"text\":\"\",\"problem\":" + jsonText(read.problem) + "}");
    return give("{\"text\":" + jsonText(feedLineTyped(*read.line, toFeet != 0)) + ",\"problem\":\"\"}");
}

// The plan and unit the browser's languages suggest (languages: navigator.languages joined by ","),
// for a link that names no region: {"region":0 to 3,"unit":"m"|"ft","words":"IARU Region 2 and feet,
// from your browser's language (en-US); change them beside the bands"}.
EMSCRIPTEN_KEEPALIVE const char* lw_plan_guess(const char* languages)
{
    const std::vector<std::string> tags = tagsOf(languages);
    setLanguage(pageLanguage(tags));  // said in the language the page answers in
    const PlanGuess g = planOfLanguages(tags);
    return give("{\"region\":" + std::to_string(int(g.plan)) + ",\"unit\":\"" + (g.feet ? "ft" : "m") +
                "\",\"words\":" + jsonText(planGuessText(g)) + "}");
}

// The language the page answers in, from the browser's languages (navigator.languages, joined by
// commas) or a link's lang: the first that has a catalogue, or English where an English one comes
// first or none has: "de", "ja", "es", "pt_BR" or "en".
EMSCRIPTEN_KEEPALIVE const char* lw_language(const char* languages) { return give(pageLanguage(tagsOf(languages))); }

// A caption of the page in the language given (lw_language's code): the page's own words, which it
// shows before and beside every answer.
EMSCRIPTEN_KEEPALIVE const char* lw_tr(const char* language, const char* english)
{
    setLanguage(languageOf(language ? language : ""));
    return give(tr(english ? english : ""));
}

// A sentence of the page in its language (inputs' lang), its placeholders {1}, {2}, ... filled with
// args, each written as "&" and the argument URL-encoded (as the inputs are): the words the page
// shows of its own, from the one catalogue.
EMSCRIPTEN_KEEPALIVE const char* lw_say(const char* inputs, const char* english, const char* args)
{
    take(inputs);
    std::vector<std::string> a;
    const std::string list = args ? args : "";
    for (std::size_t at = list.find('&'); at != std::string::npos;) {
        const std::size_t next = list.find('&', at + 1);
        a.push_back(asIs(decoded(list.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1))));
        at = next;
    }
    return give(say(english, a));  // names and messages go in as they stand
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
    return rangeOk(fromText, toText, feet) ? 1 : 0;
}

// What a range of lengths the page shows must be, in the unit: "give a range from 0 up, at least 0.5 m
// wide and up to 1000 m".
EMSCRIPTEN_KEEPALIVE const char* lw_range_rule(int feet)
{
    const double u = metresPerUnitOf(feet);
    const std::string unit = feet ? " ft" : " m";
    return give("give a range from 0 up, at least " + shortText(NarrowestMetres / u) + unit + " wide and up to " +
                shortText(LongestMetres / u) + unit);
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
        nearestEdgesText(e, view.bands, view.multiples, std::max(metres * 2 + 1, view.toMetres()), view.unit(),
                         view.through49);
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
// (every multiple), one line each; empty when the text is not a counterpoise the model takes.
EMSCRIPTEN_KEEPALIVE const char* lw_counterpoise(const char* inputs, const char* lengthText)
{
    if (!(take(inputs) & ViewOk))
        return give("");
    const std::optional<double> typed = numberOf(lengthText);
    // (through a 49:1 the rule says nothing of it: the model's answer does)
    if (!typed || !(*typed > 0) || *typed * view.metresPerUnit() > stationRowOfKey("cp")->hi || view.through49)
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
    std::string caption = gapsCaption(gaps.empty(), query, view.through49);
    caption[0] = char(std::toupper(static_cast<unsigned char>(caption[0])));
    std::string json = "{\"counted\":" + jsonText(countedText()) + ",\"caption\":" + jsonText(caption) + ",\"rows\":[";
    const Gap* widest = nullptr;
    for (std::size_t i = 0; i < gaps.size(); ++i) {
        const Gap& g = gaps[i];
        json += std::string(i ? "," : "") + "[" + jsonText(decimalSigned(fixedText(g.lo / u, 3))) + "," +
                jsonText(decimalSigned(fixedText(g.hi / u, 3))) + "," +
                jsonText(decimalSigned(fixedText((g.hi - g.lo) / u, 3))) + "," + jsonText(g.higher) + "]";
        if (!widest || g.hi - g.lo > widest->hi - widest->lo)
            widest = &g;
    }
    std::string summary = gapsCount(gaps.size(), view.through49);
    if (widest)
        summary += say("; the widest {1} to {2} {3}, {4} {3} wide",
                       {fixedText(widest->lo / u, 2), fixedText(widest->hi / u, 2), view.unit(),
                        fixedText((widest->hi - widest->lo) / u, 2)}) +
                   (widest->higher.empty() ? std::string() : say(", but not free of {1} half-waves", {widest->higher}));
    return give(json + "],\"summary\":" + jsonText(summary) + "}");
}

// The gap list as CSV: the bytes `longwire-cli gaps --format csv` writes for the same bands, plan,
// velocity factor, half-waves, unit, range and minimum width.
EMSCRIPTEN_KEEPALIVE const char* lw_csv(const char* inputs, const char* minWidthText)
{
    if (!(take(inputs) & ViewOk))
        return give("");
    const std::optional<double> minWidth = numberOf(minWidthText);
    const InLanguage machine("en");  // a file for programs: as longwire-cli gaps --format csv writes it
    return give(gapsCsv(viewGaps(minWidth ? *minWidth : 0), countedText(), view.unit(), view.metresPerUnit()));
}

// How the chart is drawn, as every picture of the program draws it: its height, the plotting area's
// borders (left, top, bottom; the right one is marginRight from the chart's right edge), the font's
// size, the chart's colours, the model strip's height, the width below which the SWR picture is laid
// out for a phone, and the model's palette (logical pixels); the
// defaults a field shows when left empty, in metres: the chart's end, the counterpoise, the height,
// the garden Suggest searches when none is given; and the station's rows the page has fields for
// (stationTableJson).
EMSCRIPTEN_KEEPALIVE const char* lw_frame()
{
    const ChartFrame f;
    const ChartColours& c = ChartPictureColours;
    const ModelPalette& p = ModelColours;
    return give("{\"height\":" + std::to_string(f.height) + ",\"left\":" + std::to_string(f.plotLeft()) +
                ",\"marginRight\":" + std::to_string(f.marginRight) + ",\"top\":" + std::to_string(f.plotTop()) +
                ",\"bottom\":" + std::to_string(f.plotBottom()) + ",\"fontPixels\":" + std::to_string(f.fontPixels) +
                ",\"face\":" + jsonText(c.face) + ",\"plot\":" + jsonText(c.plot) + ",\"red\":" + jsonText(c.red) +
                ",\"ink\":" + jsonText(c.ink) + ",\"stripHeight\":" + std::to_string(StripHeight) +
                ",\"swrNarrowBelow\":" + std::to_string(SwrNarrowBelow) +
                ",\"defaults\":{\"to\":" + jsonText(shortText(f.xMax)) +
                ",\"counterpoise\":" + jsonText(shortText(metresByDefault("counterpoise"))) +
                ",\"height\":" + jsonText(shortText(metresByDefault("height"))) +
                ",\"gardenFrom\":" + jsonText(shortText(metresByDefault("min-length", CommandSuggest))) +
                ",\"gardenTo\":" + jsonText(shortText(metresByDefault("max-length", CommandSuggest))) + "}" +
                ",\"palette\":{\"easy\":" + jsonText(p.easy) + ",\"tuner\":" + jsonText(p.tuner) +
                ",\"hard\":" + jsonText(p.hard) + ",\"unmodelled\":" + jsonText(p.unmodelled) +
                ",\"notYet\":" + jsonText(p.notYet) + ",\"curve\":" + jsonText(p.curve) +
                ",\"measured\":" + jsonText(p.measured) + ",\"atRadio\":" + jsonText(p.atRadio) + "}" +
                ",\"station\":" + stationTableJson() + ",\"languages\":" + languagesJson() + "}");
}

// What the rule is for, said beside its answers; through a 49:1, that it does not apply.
EMSCRIPTEN_KEEPALIVE const char* lw_rule(const char* inputs)
{
    if (!(take(inputs) & ViewOk))
        return give("");
    return give(ruleCaption(view.through49));
}

// One line saying what the chart shows, for saved charts and the printout.
EMSCRIPTEN_KEEPALIVE const char* lw_legend(const char* inputs)
{
    if (!(take(inputs) & ViewOk))
        return give("");
    return give(say("{1}; {2} to {3} {4}", {viewLegend(), shortText(view.from), shortText(view.to), view.unit()}));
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

// Which parts of the page's inputs read: 1 the view, 2 the wire as it hangs.
EMSCRIPTEN_KEEPALIVE int lw_inputs_ok(const char* inputs) { return take(inputs); }

}  // extern "C"
