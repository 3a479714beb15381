#include "model.h"

#include <algorithm>
#include <cmath>

const char* verdictOf(double worstSwr)
{
    return worstSwr < EasySwr ? "easy" : worstSwr <= TunerSwr ? "tuner" : "hard";
}

std::vector<double> bandFrequencies(const BandLimits& band)
{
    const double lo = toDouble(band.startf), hi = toDouble(band.stopf);
    return {lo, (lo + hi) / 2, hi};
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

LengthDecks decksOf(const WireModel& wire, const std::vector<BandLimits>& bands, double length)
{
    LengthDecks result;
    for (const BandLimits& b : bands) {
        DeckRequest request{wire, bandFrequencies(b)};
        request.model.length = length;
        const DeckResult deck = writeDeck(request);
        if (!deck.deck) {
            result.jobs.clear();
            result.segments.clear();
            result.problem = deck.problem;
            return result;
        }
        result.segments.push_back(deck.deck->segments);
        result.jobs.push_back({deck.deck->text, request.frequencies});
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

Scan scan(const WireModel& wire, const std::vector<BandLimits>& bands, const std::vector<double>& lengths,
          double transformer, const NecRun& run)
{
    Scan result;
    std::vector<NecJob> jobs;
    for (double l : lengths) {
        LengthDecks decks = decksOf(wire, bands, l);
        if (!decks.problem.empty()) {
            result.problem = decks.problem;
            result.refused = true;
            return result;
        }
        for (NecJob& j : decks.jobs)
            jobs.push_back(std::move(j));
    }
    const std::vector<NecAnswer> answers = run(jobs);
    for (const NecAnswer& a : answers)
        if (!a.problem.empty()) {
            result.problem = a.problem;
            return result;
        }
    const std::size_t nb = bands.size();
    result.lengths = lengths;
    result.worst.assign(lengths.size(), std::vector<BandWorst>(nb));
    for (std::size_t li = 0; li < lengths.size(); ++li)
        for (std::size_t b = 0; b < nb; ++b)
            result.worst[li][b] = worstOf(answers[li * nb + b].impedances, transformer);
    return result;
}
