// The page's second module, the model, started once the first chart stands: the decks the command
// line writes, NEC-2's answers read by its reader, the verdicts, the strip and suggest, in the
// project's C++. Each call takes the page's inputs whole (take); what stays between calls is a
// cache: NEC-2's answers by deck.
#include "inputs.h"

#include "measured.h"
#include "model.h"
#include "strip.h"
#include "suggest.h"
#include "strippicture.h"
#include "swrpicture.h"
#include "swrreport.h"
#include "touchstone.h"

#include <deque>
#include <unordered_map>
#include <unordered_set>

namespace {

// NEC-2's answers, by deck: the page's workers run the decks and hand the output back here. A call
// that needs decks not yet answered says which (pending) and is asked again once they are, so the
// model's every decision is the command line's, made by the same code.
std::unordered_map<std::string, NecAnswer> answers;
std::deque<std::string> answeredInOrder;       // the same decks, the oldest first
// Decks handed out, not yet answered (nor dropped), and whether only the Suggest search running asked.
struct Asked {
    NecJob job;
    bool suggestOnly = false;
};
std::unordered_map<std::string, Asked> asked;
// The answers only the Suggest search running has asked for: its search cancelled, they go (a search
// run to its end keeps them all, so that asking it again is quick), so that cancelled searches leave
// the module as it was.
std::unordered_set<std::string> suggestOnly;
bool suggestAsking = false;                      // the call being answered is Suggest's
std::vector<std::string> pending;                // what the call being answered lacks
std::vector<std::size_t> pendingLength;          // for each, which of its call's lengths it belongs to
std::string stageName;                           // suggest's stage that lacks them, and its lengths
std::size_t stageLengths = 0;
std::size_t stagePlan = 0;  // the fine search's lengths as the coarse search foresees them, once it is done
constexpr std::size_t MostAnswersKept = 40000;    // then the oldest answers go, a tenth at a time

const char* const Pending = "pending";

std::vector<NecAnswer> fromAnswers(const std::vector<NecJob>& jobs)
{
    std::vector<NecAnswer> out;
    out.reserve(jobs.size());
    for (const NecJob& job : jobs) {
        const auto found = answers.find(job.deck);
        if (found != answers.end()) {
            if (!suggestAsking)
                suggestOnly.erase(job.deck);
            out.push_back(found->second);
            continue;
        }
        const auto handed = asked.emplace(job.deck, Asked{job, suggestAsking}).first;
        handed->second.suggestOnly = handed->second.suggestOnly && suggestAsking;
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
            json += ",\"stage\":" + jsonText(stageName) + ",\"lengths\":" + std::to_string(stageLengths) +
                    ",\"plan\":" + std::to_string(stagePlan);
        json += "}";
    }
    pending.clear();
    pendingLength.clear();
    stageName.clear();
    stagePlan = 0;
    return json;
}

// One band of one length, as the model table shows it.
std::string bandJson(const BandLimits& band, const BandResult& r)
{
    std::string json = "{\"band\":" + jsonText(band.name) + ",\"label\":" + jsonText(bandLabel(band)) + ",\"cells\":[";
    const std::vector<std::string> cells = modelCells(band, r, pageFeedLine(), wireView.transformer);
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

}  // namespace

extern "C" {

// One of the page's catalogues (its bytes: a GNU .mo file), handed over once it is unpacked; both
// modules take them (inline: the natively built bindings hold both modules in one program).
EMSCRIPTEN_KEEPALIVE inline void lw_catalogue(const char* code, const unsigned char* mo, int size)
{
    takeCatalogue(code, mo, size);
}

// NEC-2's output for a deck handed out (nec2c's output file, read as longwire-cli reads it); with
// a problem instead, why the run failed (out of time, crashed). 0 for a deck not asked for.
EMSCRIPTEN_KEEPALIVE int lw_answer(const char* deckText, const char* output, const char* problem)
{
    const auto handed = asked.find(deckText);
    if (handed == asked.end())
        return 0;
    const NecJob* job = &handed->second.job;
    NecAnswer a;
    if (*problem) {
        a.problem = problem;
    } else {
        const NecResult read = readNecOutput(output, job->frequencies, job->efficiency, job->takeoff);
        a.impedances = read.impedances;
        a.efficiency = read.efficiency;
        a.elevationGain = read.elevationGain;
        a.outside = read.outside;
        a.problem = read.problem;
    }
    while (answers.size() >= MostAnswersKept && !answeredInOrder.empty()) {
        for (std::size_t i = 0; i < MostAnswersKept / 10 && !answeredInOrder.empty(); ++i) {
            answers.erase(answeredInOrder.front());
            suggestOnly.erase(answeredInOrder.front());
            answeredInOrder.pop_front();
        }
    }
    if (answers.emplace(handed->first, a).second) {
        answeredInOrder.push_back(handed->first);
        if (handed->second.suggestOnly)
            suggestOnly.insert(handed->first);
    }
    asked.erase(handed);
    return 1;
}

// The Suggest search running is cancelled: the answers only it asked for go. How many went.
EMSCRIPTEN_KEEPALIVE int lw_suggest_cancelled()
{
    if (suggestOnly.empty())
        return 0;
    const std::size_t gone = suggestOnly.size();
    for (const std::string& deck : suggestOnly)
        answers.erase(deck);
    answeredInOrder.erase(std::remove_if(answeredInOrder.begin(), answeredInOrder.end(),
                                         [](const std::string& deck) { return suggestOnly.count(deck) != 0; }),
                          answeredInOrder.end());
    suggestOnly.clear();
    return int(gone);
}

// A deck handed out that no request wants any more, dropped unanswered by the page's engine: 1 if
// it was handed out.
EMSCRIPTEN_KEEPALIVE int lw_forget(const char* deckText) { return asked.erase(deckText) ? 1 : 0; }

// How many decks are handed out and not yet answered, and how many answers are kept: "asked kept".
EMSCRIPTEN_KEEPALIVE const char* lw_engine_tables()
{
    return give("{\"asked\":" + std::to_string(asked.size()) + ",\"answers\":" + std::to_string(answers.size()) +
                "}");
}

// The model of My wire, typed in the unit, as `longwire-cli model` answers it: JSON, one of
//   {"pending":[deck, ...]}   decks to run first (then ask again)
//   {"problem":text,"refused":bool}   a wire the model refuses, or a run that failed
//   {"error":text}            not a length the model takes
//   {"columns":[the table's heads],"bands":[{"band","label","cells":[the table's cells, as the CLI prints
//   them],"swr","efficiency",
//              "takeoffDeg","gainDbi","verdict"} or {"band","label","cells","outside"}], "describe":text,
//    "legend":what the columns mean, "notes":[...]}
EMSCRIPTEN_KEEPALIVE const char* lw_model(const char* inputs, const char* lengthText)
{
    if ((take(inputs) & Both) != Both)
        return give(NotTaken);
    const std::optional<double> typed = modelledLength(lengthText);
    if (!typed)
        return give(
            "{\"error\":" +
            jsonText(say("the model takes wires of {1} to {2} {3}",
                         {inUnit(MinModelMetres, 2), shortText(MaxModelMetres / view.metresPerUnit()), view.unit()})) +
            "}");
    if (view.bands.empty())
        return give("{\"bands\":[]}");
    LengthsResult r;
    if (const std::optional<std::string> why = modelOrWhy({metresOfTyped(*typed)}, &r, true))
        return give(*why);
    std::string json = "{\"columns\":[";
    const FeedLine* line = pageFeedLine();
    const std::vector<std::string> columns = modelColumns(line != nullptr);
    for (std::size_t i = 0; i < columns.size(); ++i)
        json += (i ? "," : "") + jsonText(columns[i]);
    json += "],\"bands\":[";
    for (std::size_t b = 0; b < view.bands.size(); ++b)
        json += (b ? "," : "") + bandJson(view.bands[b], r.bands.front()[b]);
    const WireModel& w = wireView.wire;
    const std::string describe = wireDescription(w, metresOfTyped(*typed), wireView.transformer, view.feet);
    json += "],\"describe\":" + jsonText(describe) +
            ",\"legend\":" + jsonText(modelLegend(wireView.transformer, view.feet, line)) + ",\"notes\":[";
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
        return give("{\"error\":" + jsonText(tr("no wire the model takes")) + "}");
    LengthsResult r;
    if (const std::optional<std::string> why = modelOrWhy({metresOfTyped(*typed)}, &r, true))
        return give(*why);
    const SweepRead sweep = readTouchstone(sweepText);
    // on a phone the picture is laid out for its width, so that its text keeps its size
    const Drawing d = swrDrawing(swrPictureOf(wireView.wire, metresOfTyped(*typed), view.bands, r.bands.front(),
                                              wireView.transformer, view.feet, planName(planOf(view.region)),
                                              sweep.sweep ? &*sweep.sweep : nullptr, pageFeedLine()),
                                 view.frame.width < SwrNarrowBelow ? view.frame.width : 0);
    return give("{\"items\":" + drawingJson(d) + ",\"width\":" + std::to_string(d.width) +
                ",\"height\":" + std::to_string(d.height) + ",\"fontPixels\":" + std::to_string(d.fontPixels) +
                ",\"family\":" + jsonText(d.fontFamily) + "}");
}

// What is wrong with a sweep's text, named by its file ("Sweep \"name\": line 7: ..."), or "": a
// file that is no 1-port sweep, or a sweep that is no wire on the ticked bands.
EMSCRIPTEN_KEEPALIVE const char* lw_sweep_problem(const char* inputs, const char* sweepText, const char* sweepName)
{
    const SweepRead sweep = readTouchstone(sweepText);
    if (!sweep.sweep)
        return give(say("Sweep \"{1}\": {2}", {asIs(sweepName), sweep.problem}));
    const std::string no = (take(inputs) & ViewOk) ? sweepRefusal(*sweep.sweep, view.bands) : std::string();
    return give(no.empty() ? std::string() : say("Sweep \"{1}\": {2}", {asIs(sweepName), no}));
}

// The model fitted to an analyser's sweep of My wire (sweepText: the file's text, sweepName: its
// name): {"pending":...}, {"error":"Sweep \"name\": line 7: ..."} for a file that is no 1-port sweep,
// {"problem":...}, or {"words":"measured (name, ...): your wire behaves like ...","fitLength":in the
// unit,"target":the best length near it in the unit or null,"trim":target - fitLength (negative: cut)
// or null,"flags":[{"key","text"}]}; a sweep that is no wire on the ticked bands is an "error" at once.
EMSCRIPTEN_KEEPALIVE const char* lw_fit(const char* inputs, const char* lengthText, const char* sweepText,
                                        const char* sweepName)
{
    if ((take(inputs) & Both) != Both)
        return give(NotTaken);
    const SweepRead sweep = readTouchstone(sweepText);
    if (!sweep.sweep)
        return give("{\"error\":" + jsonText(say("Sweep \"{1}\": {2}", {asIs(sweepName), sweep.problem})) + "}");
    const std::optional<double> typed = modelledLength(lengthText);
    if (!typed)
        return give(
            "{\"error\":" +
            jsonText(say("the model takes wires of {1} to {2} {3}",
                         {inUnit(MinModelMetres, 2), shortText(MaxModelMetres / view.metresPerUnit()), view.unit()})) +
            "}");
    const double metres = metresOfTyped(*typed);
    const LengthFit fit = measureWire(pageRequest(metres, 0, 0), *sweep.sweep, fromAnswers);
    // A sweep that is no wire on these bands is said at once, before anything runs.
    if (fit.refused && !fit.metres)
        return give("{\"error\":" + jsonText(say("Sweep \"{1}\": {2}", {asIs(sweepName), fit.problem})) + "}");
    const std::string lacking = pendingJson();
    if (!lacking.empty())
        return give(lacking);
    if (!fit.problem.empty() || (!fit.metres && fit.flags.empty()))
        return give("{\"problem\":" + jsonText(fit.problem) + "}");
    const double u = view.metresPerUnit();
    std::string flags;
    for (const FitFlag& f : fit.flags)
        flags += (flags.empty() ? "" : ",") + ("{\"key\":" + jsonText(f.key) + ",\"text\":" + jsonText(f.text) + "}");
    return give("{\"words\":" +
                jsonText(measuredText(sweepName, *sweep.sweep, fit, metres, view.bands, view.feet, pageFeedLine())) +
                ",\"fitLength\":" + (fit.metres ? number(*fit.metres / u) : "null") +
                ",\"target\":" + (fit.target ? number((fit.keep ? *fit.metres : fit.target->length) / u) : "null") +
                ",\"trim\":" + (fit.target ? number(fit.keep ? 0.0 : (fit.target->length - *fit.metres) / u) : "null") +
                ",\"flags\":[" + flags + "]}");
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

}  // extern "C"

namespace {

// The strip's values as the page keeps them, a row of view.bands.size() per CSS column of the
// chart (worst: width such rows, StripUnknown where not modelled yet, StripNoWire where lw_strip
// said none): the plotting area's columns, laid as the strip's plan lays them.
struct StripView {
    StripLayout layout;
    std::vector<double> known;
    int left = 0;
};
std::optional<StripView> stripView(const double* worst, int width, int bands)
{
    const int left = view.frame.plotLeft(), right = view.frame.plotRight();
    const std::optional<double> a = metresAt(left), b = metresAt(left + 1);
    if (!worst || bands != int(view.bands.size()) || bands < 1 || width <= right || !a || !b)
        return std::nullopt;
    StripView v{StripLayout(right - left + 1, bands, *b - *a, stripFirstStep(view.bands)),
                std::vector<double>(worst + std::size_t(left) * std::size_t(bands),
                                    worst + std::size_t(right + 1) * std::size_t(bands)),
                left};
    return v;
}

// Suggest's question for the page's inputs over the garden from ... to (in the unit; both empty: the
// default garden), or none where an end is not a number.
std::optional<SuggestRequest> suggestRequestOfGarden(const char* fromText, const char* toText)
{
    const auto garden = gardenOf(fromText, toText);
    if (!garden)
        return std::nullopt;
    return suggestRequestOf(pageRequest(0, garden->first, garden->second));
}

}  // namespace

extern "C" {

// The strip's next columns to model (CSS columns), given what is modelled so far (lw_strip_colours
// describes worst): {"columns":[x, ...],"uniform":whether some are the uniform pass's}, no column
// once the strip is complete.
EMSCRIPTEN_KEEPALIVE const char* lw_strip_next(const char* inputs, const double* worst, int width, int bands)
{
    const std::optional<StripView> v = (take(inputs) & Both) == Both ? stripView(worst, width, bands) : std::nullopt;
    if (!v)
        return give("{\"columns\":[],\"uniform\":false}");
    std::string json = "{\"columns\":[";
    const std::vector<int> next = stripNext(v->layout, v->known);
    bool uniform = false;
    for (std::size_t i = 0; i < next.size(); ++i) {
        json += (i ? "," : "") + std::to_string(next[i] + v->left);
        uniform = uniform || next[i] % v->layout.stride == 0 || next[i] == v->layout.columns - 1;
    }
    return give(json + "],\"uniform\":" + (uniform ? "true" : "false") + "}");
}

// The words under the strip for CSS column x: its code as the strip shows it (lw_strip_colours, '-'
// where the model takes no such wire), the bands that count (bit b for band b) and the strip's
// values (worst, as lw_strip_colours takes them), for a column that took its neighbours' colour.
EMSCRIPTEN_KEEPALIVE const char* lw_strip_line(const char* inputs, int x, const char* code, int rankedMask,
                                               const double* worst, int width, int bands)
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
    if (const std::optional<StripView> v = stripView(worst, width, bands)) {
        const StripNeighbours n = stripNeighbours(v->layout, v->known, x - v->left);
        if (n.left >= 0 && c != ' ' && c != '-')
            return give(stripTakenLine(length, view.unit(), c, inUnit(*metresAt(n.left + v->left), 2),
                                       inUnit(*metresAt(n.right + v->left), 2)));
    }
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

// The strip's colours, ranked as suggest ranks: worst holds, for each of width CSS columns, each
// ticked band's worst SWR (0 where NEC-2 cannot model the band there, StripUnknown (-1) for a
// column not modelled yet, StripNoWire (-2) where the model takes no such wire); the columns
// between two modelled neighbours that agree take their colour. JSON: {"codes": a character per
// column: ' ' not yet, '-' no wire, 'e' easy, 't' tuner, 'h' hard, 'n' a band that counts is not
// modelled there; "ranked":[per band]; "left": the bands left out, in words; "taken": how many
// columns took their neighbours' colour; "caption": the words under the strip; "items": the strip's
// picture (strippicture.h), as the window paints it}.
EMSCRIPTEN_KEEPALIVE const char* lw_strip_colours(const char* inputs, const double* worst, int width, int bands)
{
    const std::optional<StripView> v = (take(inputs) & Both) == Both ? stripView(worst, width, bands) : std::nullopt;
    if (!v)
        return give("null");
    const StripShown shown = stripShown(v->layout, v->known, view.bands);
    const StripColours& c = shown.colours;
    std::string codes = std::string(std::size_t(v->left), ' ') + c.codes;
    codes.resize(std::size_t(width), ' ');
    std::string json =
        "{\"codes\":" + jsonText(codes) + ",\"taken\":" + std::to_string(shown.taken) + ",\"ranked\":[";
    for (std::size_t b = 0; b < c.ranked.size(); ++b)
        json += std::string(b ? "," : "") + (c.ranked[b] ? "true" : "false");
    const Drawing picture = stripDrawing(codes, width, view.frame.plotLeft(), view.frame.plotRight());
    return give(json + "],\"left\":" + jsonText(c.leftOut) + ",\"caption\":" + jsonText(shown.caption) +
                ",\"items\":" + drawingJson(picture) + "}");
}

// Suggest over the garden from ... to (in the unit; both empty: the default garden), as
// `longwire-cli suggest` answers it for the wire and the counterpoise given: {"pending":[...]}, {"problem":...}, or
// {"lines":[what to show above the table],"rows":[{"length":number in the unit,"text":[cells]}],
//  "columns":[headers]}.
EMSCRIPTEN_KEEPALIVE const char* lw_suggest(const char* inputs, const char* fromText, const char* toText)
{
    if ((take(inputs) & Both) != Both)
        return give(NotTaken);
    std::optional<SuggestRequest> asked = suggestRequestOfGarden(fromText, toText);
    if (!asked || view.bands.empty())
        return give("{\"problem\":" + jsonText(tr("tick a band and give a range of lengths")) + ",\"refused\":true}");
    SuggestRequest& q = *asked;
    q.onPlan = [](std::size_t lengths) { stagePlan = lengths; };
    q.onStage = [](const char* name, std::size_t lengths) {
        stageName = name;
        stageLengths = lengths;
    };
    suggestAsking = true;
    const SuggestResult r = suggest(q, fromAnswers);
    suggestAsking = false;
    const std::string lacking = pendingJson();
    if (!lacking.empty())
        return give(lacking);
    suggestOnly.clear();  // a search run to its end keeps what it asked
    if (!r.problem.empty())
        return give("{\"problem\":" + jsonText(r.problem) + ",\"refused\":" + (r.refused ? "true" : "false") + "}");
    std::string json = "{\"lines\":[";
    const std::vector<std::string> lines = suggestLines(q, r, planName(planOf(view.region)), view.feet);
    for (std::size_t i = 0; i < lines.size(); ++i)
        json += (i ? "," : "") + jsonText(lines[i]);
    json += "],\"columns\":[";
    const std::vector<std::string> columns = suggestColumns(q, view.feet);
    for (std::size_t i = 0; i < columns.size(); ++i)
        json += (i ? "," : "") + jsonText(columns[i]);
    json += "],\"rows\":[";
    for (std::size_t i = 0; i < r.suggestions.size(); ++i) {
        const Suggestion& s = r.suggestions[i];
        const std::vector<std::string> cells = suggestCells(s, view.feet);
        json += std::string(i ? "," : "") + "{\"length\":" + jsonText(fixedText(s.length / view.metresPerUnit(), 2)) +
                ",\"text\":[";
        for (std::size_t c = 0; c < cells.size(); ++c)
            json += (c ? "," : "") + jsonText(cells[c]);
        json += "]}";
    }
    return give(json + "]}");
}

// What Suggest over from ... to (in the unit) says while it runs, from the page's count of it as
// every edition keeps it (SuggestTally): the stage ("" before one has counted its lengths, "coarse",
// "fine"), the coarse search's lengths and those modelled, the fine search's lengths as foreseen (0
// until known), asked by its rounds so far and modelled, and the seconds since it began: {"text",
// "share": how far, 0 to 1}.
EMSCRIPTEN_KEEPALIVE const char* lw_suggest_progress(const char* inputs, const char* fromText, const char* toText,
                                                     const char* stage, int coarse, int coarseDone, int finePlan,
                                                     int fineAsked, int fineDone, double elapsedSeconds)
{
    take(inputs);
    const std::optional<SuggestRequest> q = suggestRequestOfGarden(fromText, toText);
    if (!q)
        return give("{\"text\":\"\",\"share\":0}");
    const auto count = [](int n) { return std::size_t(std::max(0, n)); };
    SuggestTally t;
    t.stage = stage ? stage : "";
    t.coarse = count(coarse);
    t.coarseDone = count(coarseDone);
    t.finePlan = count(finePlan);
    t.fineAsked = count(fineAsked);
    t.fineDone = count(fineDone);
    const SuggestProgress p = suggestProgress(*q, view.feet, t, elapsedSeconds);
    return give("{\"text\":" + jsonText(p.text) + ",\"share\":" + number(p.share) + "}");
}

}  // extern "C"
