#include "model.h"

#include <algorithm>
#include <cmath>

const char* verdictOf(double worstSwr)
{
    return worstSwr < EasySwr ? "easy" : worstSwr <= TunerSwr ? "tuner" : "hard";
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

LengthDecks decksOf(const WireModel& wire, const std::vector<BandLimits>& bands, double length, double segmentScale)
{
    LengthDecks result;
    for (const BandLimits& b : bands) {
        DeckRequest request;
        request.model = wire;
        request.model.length = length;
        request.frequencies = bandFrequencies(b, length + wire.counterpoise);
        request.segmentScale = segmentScale;
        request.efficiencyAt = (toDouble(b.startf) + toDouble(b.stopf)) / 2;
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
        result.jobs.push_back(NecJob{deck.deck->text, asked, true});
        result.decks.push_back(*deck.deck);
        result.outside.emplace_back();
    }
    return result;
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
                           double segmentScale)
{
    LengthsResult result;
    std::vector<LengthDecks> all;
    all.reserve(lengths.size());
    std::vector<NecJob> jobs;
    for (double l : lengths) {
        all.push_back(decksOf(wire, bands, l, segmentScale));
        if (!all.back().problem.empty()) {
            result.problem = all.back().problem;
            result.refused = true;
            return result;
        }
        for (const std::optional<NecJob>& j : all.back().jobs)
            if (j)
                jobs.push_back(*j);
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
