#include "model.h"

#include "fixedtext.h"
#include "machinetext.h"
#include "reports.h"
#include "words.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <tuple>
#include <string_view>

const char* verdictOf(double worstSwr)
{
    return worstSwr < EasySwr ? "easy" : worstSwr <= TunerSwr ? "tuner" : "hard";
}

const char* verdictWord(double worstSwr)
{
    return worstSwr < EasySwr     ? trc("verdict", "easy")
           : worstSwr <= TunerSwr ? trc("verdict", "tuner")
                                  : trc("verdict", "hard");
}

std::vector<double> bandFrequencies(const BandLimits& band, double structureMetres)
{
    // Across the band the structure's length changes by this many half-waves; a sample every 1/40
    // of a half-wave finds a band's worst |Z| and SWR within a few per cent of a sweep at 0.1 %
    // steps (tested against such sweeps on 6 m and 10 m).
    constexpr double SamplesPerHalfWave = 40;
    const double lo = toDouble(band.startf), hi = toDouble(band.stopf);
    const double turn = structureMetres * (hi - lo) / 150;
    const int n = std::max(3, int(std::ceil(SamplesPerHalfWave * turn)) + 1);
    std::vector<double> f;
    f.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i)
        f.push_back(i == n - 1 ? hi : lo + (hi - lo) * i / (n - 1));
    return f;
}

double magnitude(const FeedImpedance& z) { return std::hypot(z.resistance, z.reactance); }

BandWorst worstOf(const std::vector<FeedImpedance>& band, double transformer)
{
    BandWorst w;
    for (const FeedImpedance& f : band) {
        w.absZ = std::max(w.absZ, magnitude(f));
        w.swr = std::max(w.swr, swrThrough(f, transformer));
    }
    return w;
}

LengthDecks decksOf(const WireModel& wire, const std::vector<BandLimits>& bands, double length, double segmentScale,
                    bool takeoff)
{
    LengthDecks result;
    for (const BandLimits& b : bands) {
        DeckRequest request;
        request.model = wire;
        request.model.length = length;
        request.frequencies = bandFrequencies(b, length + wire.counterpoise);
        request.segmentScale = segmentScale;
        request.efficiencyAt = (toDouble(b.startf) + toDouble(b.stopf)) / 2;
        request.takeoff = takeoff && wire.ground.kind != Ground::FreeSpace;
        const DeckResult deck = writeDeck(request);
        if (!deck.outside.empty()) {
            result.jobs.emplace_back();
            result.decks.emplace_back();
            result.outside.push_back(deck.outside);
            continue;
        }
        if (!deck.deck) {
            result = LengthDecks();
            result.problem = deck.problem;
            return result;
        }
        std::vector<double> asked = request.frequencies;
        asked.push_back(*request.efficiencyAt);
        result.jobs.push_back(NecJob{deck.deck->text, asked, true, request.takeoff});
        result.decks.push_back(*deck.deck);
        result.outside.emplace_back();
    }
    return result;
}

std::string lengthWords(double metres, bool feet)
{
    if (!feet)
        return decimalSigned(shortText(metres) + " m");
    const std::string inFeet = shortText(metres / MetresPerFoot), inMetres = shortText(metres);
    const auto decimals = [](const std::string& t) {
        const std::size_t point = t.find('.');
        return point == std::string::npos ? std::size_t(0) : t.size() - point - 1;
    };
    if (decimals(inFeet) >= 2 && decimals(inMetres) <= 2)
        return decimalSigned(inFeet + " ft (" + inMetres + " m)");
    return decimalSigned(inFeet + " ft");
}

std::string wireDescription(const WireModel& w, double lengthMetres, double transformer, bool feet)
{
    return say("{1} {2} wire, {3}", {fixedText(lengthMetres / metresPerUnitOf(feet), 3), feet ? "ft" : "m",
                                     hangingDescription(w, transformer, feet)});
}

std::string scanHead(const WireModel& wire, int transformer, bool feet, const std::string& plan)
{
    return say("{1}; bands of {2}; per band the greatest |Z| (ohm) and the worst SWR through {3}:1 from edge to "
               "edge; - where NEC-2 cannot model the band",
               {hangingDescription(wire, transformer, feet), plan, std::to_string(transformer)});
}

std::string hangingDescription(const WireModel& w, double transformer, bool feet,
                               const std::vector<double>& counterpoises)
{
    const std::string ratio = shortText(transformer) + ":1";
    const std::string feed = w.feed == WireModel::End
                                 ? say("fed at its end through a {1} transformer {2} up on a {3} down-lead",
                                       {ratio, lengthWords(w.feedHeight(), feet), lengthWords(w.downLead, feet)})
                                 : say("fed at the ground through a {1} transformer (a vertical riser)", {ratio});
    const std::string cpHeight = lengthWords(w.counterpoiseHeight ? *w.counterpoiseHeight : w.feedHeight(), feet);
    std::string cp = w.counterpoise > 0
                         ? say("a {1} counterpoise {2} up", {lengthWords(w.counterpoise, feet), cpHeight})
                         : std::string(tr("no counterpoise (a ground rod)"));
    if (counterpoises.size() > 1) {
        std::string list;
        for (std::size_t i = 0; i < counterpoises.size(); ++i) {
            const std::string one = counterpoises[i] > 0 ? shortText(counterpoises[i] / metresPerUnitOf(feet))
                                                         : std::string(tr("0 (a ground rod)"));
            list = i == 0                          ? one
                   : i + 1 == counterpoises.size() ? say("{1} or {2}", {list, one})
                                                   : say("{1}, {2}", {list, one});
        }
        cp = say("a counterpoise of {1} {2} {3} up", {list, feet ? "ft" : "m", cpHeight});
    }
    return say("{1} up, {2}, {3}, {4} mm copper wire, {5}",
               {lengthWords(w.height, feet), feed, cp, shortText(w.wireDiameter * 1000), groundText(w.ground)});
}

std::vector<std::string> modelColumns(bool feedLine)
{
    std::vector<std::string> columns{
        trc("column", "band"),       trc("column", "worst at MHz"),  trc("column", "R (ohm)"),
        trc("column", "X (ohm)"),    trc("column", "max |Z| (ohm)"), trc("column", "SWR"),
        trc("column", "efficiency"), trc("column", "take-off"),      trc("column", "gain (dBi)"),
        trc("column", "verdict"),    trc("column", "ground")};
    if (feedLine)
        columns.insert(columns.begin() + 6, {trc("column", "SWR at radio"), trc("column", "line loss (dB)")});
    return columns;
}

namespace {

std::vector<std::string> cellsAtTransformer(const BandLimits& band, const BandResult& v)
{
    if (!v.modelled())
        return {bandLabel(band), "-", "-", "-", "-", "-", "-", "-", "-", tr(NotModelled), ""};
    return {bandLabel(band),
            decimalSigned(fixedText(v.worstAt.frequencyMHz, 3)),
            decimalSigned(fixedText(v.worstAt.resistance, 1)),
            decimalSigned(fixedText(v.worstAt.reactance, 1)),
            fixedText(v.worst.absZ, 0),
            decimalSigned(swrText(v.worst.swr)),
            v.efficiency ? std::to_string(std::lround(*v.efficiency * 100)) + " %" : "-",
            v.takeoff ? say("{1} deg", {std::to_string(v.takeoff->elevationDeg)}) : "-",
            v.takeoff ? decimalSigned(fixedText(v.takeoff->gainDbi, 1)) : "-",
            verdictWord(v.worst.swr),
            tr(groundModelText(v.deck.ground))};
}

}  // namespace

std::vector<std::string> modelCells(const BandLimits& band, const BandResult& v, const FeedLine* line,
                                    double transformer)
{
    std::vector<std::string> cells = cellsAtTransformer(band, v);
    if (line) {
        const AtRadio radio = worstAtRadio(v.samples, transformer, *line);
        cells.insert(cells.begin() + 6, {v.modelled() ? decimalSigned(swrText(radio.swr)) : "-",
                                         v.modelled() ? decimalSigned(fixedText(radio.lossDb, 2)) : "-"});
    }
    return cells;
}

std::string verdictEdgeText(double swr)
{
    // A few centimetres of wire, its sag or the feed's own length move the SWR by several per cent
    // there: a verdict that close to its bound is no firmer than that.
    for (const auto& [bound, below, above] : {std::tuple<double, const char*, const char*>{EasySwr, "easy", "tuner"},
                                              {TunerSwr, "tuner", "hard"}})
        if (std::abs(swr / bound - 1) < VerdictEdgeShare)
            return say("{1} (SWR {2}), at the edge of {3}: a few centimetres more or less wire can tip it",
                       {verdictWord(swr), swrText(swr), verdictWord(swr < bound ? bound * 1.01 : bound / 1.01)});
    return "";
}

std::vector<std::string> modelNotes(const WireModel& wire, const std::vector<BandLimits>& bands,
                                    const std::vector<BandResult>& results, double transformer,
                                    bool velocityFactorGiven, const std::string& unit)
{
    std::vector<std::string> notes;
    for (std::size_t b = 0; b < bands.size() && b < results.size(); ++b) {
        const BandResult& v = results[b];
        if (!v.modelled()) {
            notes.push_back(bandLabel(bands[b]) + ": " + v.outside);
            continue;
        }
        if (const std::string low = lowEfficiencyText(v); !low.empty())
            notes.push_back(bandLabel(bands[b]) + ": " + low);
        if (const std::string edge = verdictEdgeText(v.worst.swr); !edge.empty())
            notes.push_back(bandLabel(bands[b]) + ": " + edge);
    }
    for (const BandResult& v : results)
        if (!v.deck.approximation.empty()) {
            notes.push_back(v.deck.approximation);
            break;
        }
    if (velocityFactorGiven)
        notes.push_back(tr("NEC-2 models the wire as bare copper: the velocity factor plays no part in these numbers"));
    std::istringstream lines(modelCounterpoiseText(wire, bands, results, transformer, unit));
    for (std::string line; std::getline(lines, line);)
        if (!line.empty())
            notes.push_back(line);
    return notes;
}

std::string modelLegend(double transformer, bool feet, const FeedLine* line)
{
    return say("SWR for a 50 ohm radio through the {1}:1 transformer, the worst over each band from edge to edge; "
               "verdict: easy below {2}, tuner up to {3}, hard above; efficiency: the share of the power radiated "
               "into the sky at the band's centre; take-off: the elevation of the strongest radiation there, and its "
               "power gain",
               {shortText(transformer), shortText(EasySwr), shortText(TunerSwr)}) +
           (line ? say("; SWR at radio: what the radio sees through {1}, the worst over the band, and the line's "
                       "whole loss there",
                       {feedLineText(*line, feet)})
                 : std::string());
}

std::string modelReport(const WireModel& wire, double lengthMetres, const std::vector<BandLimits>& bands,
                        const std::vector<BandResult>& results, double transformer, bool feet, const std::string& plan,
                        bool velocityFactorGiven, const FeedLine* line)
{
    std::string out = say("{1}; bands of {2}", {wireDescription(wire, lengthMetres, transformer, feet), plan}) + "\n";
    out += modelLegend(transformer, feet, line) + "\n";
    std::vector<std::vector<std::string>> rows;
    for (std::size_t b = 0; b < bands.size() && b < results.size(); ++b)
        rows.push_back(modelCells(bands[b], results[b], line, transformer));
    out += textTable(modelColumns(line != nullptr), rows, true);
    for (const std::string& note :
         modelNotes(wire, bands, results, transformer, velocityFactorGiven, feet ? "ft" : "m"))
        out += note + "\n";
    return out;
}

std::string swrCaption(const BandResult& r)
{
    if (!r.modelled())
        return r.outside;
    return say("worst SWR {1} at {2} MHz: {3}",
               {swrText(r.worst.swr), fixedText(r.worstAt.frequencyMHz, 3), verdictWord(r.worst.swr)});
}

std::string swrLegend(double transformer, bool measured, bool atRadio)
{
    std::string curves = atRadio ? tr(" (blue), what the radio sees through the feed line (green)") : "";
    if (measured)
        curves += atRadio ? tr(" and the analyser's sweep, taken at the radio (orange)")
                          : tr(" (blue) and the analyser's sweep (orange)");
    return say("SWR for a 50 ohm radio through the {1}:1 transformer, NEC-2's samples from band edge to band "
               "edge{2}; shaded: easy below {3}, tuner up to {4}, hard above; beside it the power gain by elevation "
               "at the band's centre, the strongest over the azimuths, from the horizon (0) to overhead (90), rings "
               "10 dB apart down from the strongest, the red ray at the take-off",
               {shortText(transformer), curves, shortText(EasySwr), shortText(TunerSwr)});
}

std::string takeoffText(const BandResult& r)
{
    if (!r.takeoff)
        return "";
    return say("take-off {1} deg, {2} dBi",
               {std::to_string(r.takeoff->elevationDeg), fixedText(r.takeoff->gainDbi, 1)});
}

std::string stripLine(const std::string& length, const std::string& unit, char code,
                      const std::vector<BandLimits>& bands, const std::vector<BandResult>* results,
                      const std::vector<bool>& ranked)
{
    const std::string head = decimalSigned(length) + " " + unit + ": ";
    if (code == '-')
        return head + tr("not a wire the model takes");
    if (!results || results->size() != bands.size() || (code != 'e' && code != 't' && code != 'h' && code != 'n'))
        return head + tr("not modelled yet");
    const auto counts = [&ranked](std::size_t b) { return b >= ranked.size() || ranked[b]; };
    std::string words;
    if (code == 'n') {
        std::string missing;
        for (std::size_t b = 0; b < bands.size(); ++b)
            if (!(*results)[b].modelled() && counts(b))
                missing += (missing.empty() ? "" : ", ") + bandLabel(bands[b]);
        words = say("not modelled on {1}", {missing});
    } else {
        words = verdictWord(code == 'e' ? 1 : code == 't' ? EasySwr : TunerSwr * 2);
    }
    std::string swr;
    for (std::size_t b = 0; b < bands.size(); ++b)
        swr += (b ? ", " : "") + bandLabel(bands[b]) + " " +
               ((*results)[b].modelled() ? decimalSigned(swrText((*results)[b].worst.swr)) : tr(NotModelled)) +
               (counts(b) ? "" : tr(" (left out)"));
    return say("{1}{2}; SWR {3}", {head, words, swr});
}

std::vector<double> scanLengths(double from, double to, double step)
{
    std::vector<double> lengths;
    // Each length from the start and its index, so that the steps do not add up their roundings.
    for (double l = from; l <= to + 1e-9; l = from + double(lengths.size()) * step)
        lengths.push_back(l);
    return lengths;
}

LengthsResult modelLengths(const WireModel& wire, const std::vector<BandLimits>& bands,
                           const std::vector<double>& lengths, double transformer, const NecRun& run,
                           double segmentScale, bool takeoff)
{
    LengthsResult result;
    std::vector<LengthDecks> all;
    all.reserve(lengths.size());
    std::vector<NecJob> jobs;
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        all.push_back(decksOf(wire, bands, lengths[i], segmentScale, takeoff));
        if (!all.back().problem.empty()) {
            result.problem = all.back().problem;
            result.refused = true;
            return result;
        }
        for (const std::optional<NecJob>& j : all.back().jobs)
            if (j) {
                jobs.push_back(*j);
                jobs.back().length = i;
            }
    }
    const std::vector<NecAnswer> answers = jobs.empty() ? std::vector<NecAnswer>() : run(jobs);
    for (const NecAnswer& a : answers)
        if (!a.problem.empty() && !a.outside) {
            result.problem = a.problem;
            return result;
        }
    std::size_t next = 0;
    for (const LengthDecks& decks : all) {
        std::vector<BandResult> row;
        for (std::size_t b = 0; b < bands.size(); ++b) {
            BandResult band;
            band.deck = decks.decks[b];
            band.outside = decks.outside[b];
            if (decks.jobs[b]) {
                const NecAnswer& a = answers[next++];
                if (a.outside) {
                    band.outside = a.problem;
                } else {
                    band.samples = a.impedances;
                    band.samples.pop_back();  // the efficiency's run, at the centre
                    band.efficiency = a.efficiency;
                    band.elevationGain = a.elevationGain;
                    band.takeoff = takeoffOf(a.elevationGain);
                    band.worst = worstOf(band.samples, transformer);
                    for (const FeedImpedance& z : band.samples)
                        if (swrThrough(z, transformer) >= band.worst.swr) {
                            band.worstAt = z;
                            break;
                        }
                }
            }
            row.push_back(band);
        }
        result.bands.push_back(row);
    }
    return result;
}

namespace {

std::string exact(double v) { return machineText(v); }

// A whole field as a finite number, or nullopt.
std::optional<double> numberIn(const std::string& field) { return machineNumber(field); }

}  // namespace

std::string answerRow(const NecAnswer& a)
{
    std::string row = "longwire-answer 1\n";
    if (a.outside)
        return row + "outside " + a.problem + "\n";
    row += "efficiency " + (a.efficiency ? exact(*a.efficiency) : std::string("none")) + "\n";
    if (!a.elevationGain.empty()) {
        row += "elevation";
        for (double g : a.elevationGain)
            row += ' ' + exact(g);
        row += "\n";
    }
    for (const FeedImpedance& z : a.impedances)
        row += "z " + exact(z.frequencyMHz) + ' ' + exact(z.resistance) + ' ' + exact(z.reactance) + "\n";
    return row;
}

std::optional<NecAnswer> readAnswerRow(const std::string& row, const NecJob& job)
{
    std::istringstream in(row);
    std::string line;
    if (!std::getline(in, line) || line != "longwire-answer 1")
        return std::nullopt;
    NecAnswer a;
    if (!std::getline(in, line))
        return std::nullopt;
    if (line.rfind("outside ", 0) == 0) {
        a.outside = true;
        a.problem = line.substr(8);
        if (a.problem.rfind(OutsideNec2, 0) != 0 || std::getline(in, line))
            return std::nullopt;
        return a;
    }
    if (line.rfind("efficiency ", 0) != 0)
        return std::nullopt;
    const std::string eff = line.substr(11);
    if (eff != "none") {
        const std::optional<double> e = numberIn(eff);
        if (!e || *e < 0 || *e > 1.05)
            return std::nullopt;
        a.efficiency = e;
    }
    if (job.efficiency != a.efficiency.has_value())
        return std::nullopt;
    if (job.takeoff) {
        if (!std::getline(in, line) || line.rfind("elevation ", 0) != 0)
            return std::nullopt;
        std::istringstream gains(line.substr(10));
        for (std::string g; gains >> g;) {
            const std::optional<double> v = numberIn(g);
            if (!v)
                return std::nullopt;
            a.elevationGain.push_back(*v);
        }
        if (a.elevationGain.size() != std::size_t(TakeoffElevations))
            return std::nullopt;
    }
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string tag, f, r, x, extra;
        if (!(fields >> tag >> f >> r >> x) || tag != "z" || (fields >> extra))
            return std::nullopt;
        const std::optional<double> mhz = numberIn(f), resistance = numberIn(r), reactance = numberIn(x);
        if (!mhz || !resistance || !reactance || *resistance < 0)
            return std::nullopt;
        const std::size_t i = a.impedances.size();
        if (i >= job.frequencies.size() || *mhz != job.frequencies[i])
            return std::nullopt;
        a.impedances.push_back({*mhz, *resistance, *reactance});
    }
    if (a.impedances.size() != job.frequencies.size())
        return std::nullopt;
    return a;
}

std::string swrText(double swr)
{
    if (!(swr < 1000))
        return ">999";
    // As many decimals as keep the printed figure on the verdict's side of its bound.
    std::string text;
    for (int decimals = 1; decimals <= 6; ++decimals) {
        text = fixedText(swr, decimals);
        if (std::string_view(verdictOf(toDouble(*parseDecimal(text)))) == verdictOf(swr))
            break;
    }
    return text;
}

std::string lowEfficiencyText(const BandResult& band)
{
    if (!band.modelled() || !band.efficiency || !(*band.efficiency < 0.5))
        return "";
    const std::string share = std::to_string(std::lround(*band.efficiency * 100));
    return band.worst.swr < EasySwr ? say("only {1} % of the power is radiated: easy to match because the ground eats "
                                          "the power",
                                          {share})
                                    : say("only {1} % of the power is radiated", {share});
}

std::string modelCounterpoiseText(const WireModel& wire, const std::vector<BandLimits>& bands,
                                  const std::vector<BandResult>& results, double transformer, const std::string& unit)
{
    if (!(wire.counterpoise > 0))
        return "";
    std::string lines;
    for (const RedInterval& r : counterpoiseStretches(wire.counterpoise, bands, 1)) {  // bare wire, as modelled
        const BandResult& v = results[r.band];
        const std::string band = bandLabel(bands[r.band]);
        lines += counterpoiseOn(wire.counterpoise, r, bands, unit) + ": ";
        if (transformer == 49)
            lines += tr("through a 49:1 a half-wave is the design, not a fault; ");
        lines += v.modelled() ? say("NEC-2 rates {1} {2} (SWR {3}) with it",
                                    {band, verdictWord(v.worst.swr), swrText(v.worst.swr)}) +
                                    "\n"
                              : say("NEC-2 cannot model {1} here", {band}) + "\n";
    }
    return lines;
}
