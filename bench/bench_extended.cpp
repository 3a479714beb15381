// The sweep of all eleven bands in each extended type: x87 long double (what x86 runs), the stepped
// walk in Boost's software type (what arm64 and WebAssembly run) and the plain walk in that type
// (one software subtraction per stroke). Compare the ratios of one run.
#include "lengths.h"

#include <boost/multiprecision/cpp_bin_float.hpp>

#include <benchmark/benchmark.h>

namespace {

using Portable = boost::multiprecision::cpp_bin_float_double_extended;

struct Counter {
    std::size_t strokes = 0;
    void MoveTo(double, double) {}
    void DrawTo(double, double) { ++strokes; }
};

struct PortableBand {
    Portable startf, stopf;
};

std::vector<PortableBand> portableTable()
{
    std::vector<PortableBand> bands;
    bands.reserve(BandTable.size());
    for (const BandRow& row : BandTable)
        bands.push_back({*parseDecimalAs<Portable>(row.startText), *parseDecimalAs<Portable>(row.stopText)});
    return bands;
}

void BM_SweepX87(benchmark::State& state)
{
    for (auto _ : state) {
        Counter counter;
        for (const BandRow& row : BandTable)
            BeregnLengder(row.startf, row.stopf, counter);
        benchmark::DoNotOptimize(counter.strokes);
    }
}

template <bool Stepped>
void BM_SweepPortable(benchmark::State& state)
{
    const std::vector<PortableBand> bands = portableTable();
    const Portable step = *parseDecimalAs<Portable>("0.01");
    for (auto _ : state) {
        Counter counter;
        for (const PortableBand& band : bands)
            for (int k = 1; k <= HalfWaveMultiples; ++k) {
                const Portable c = Portable(150) * k;
                if constexpr (Stepped)
                    sweepMultipleStepped(c, band.startf, band.stopf, step, counter);
                else
                    sweepMultiplePlain(c, band.startf, band.stopf, step, counter);
            }
        benchmark::DoNotOptimize(counter.strokes);
    }
}

}  // namespace

BENCHMARK(BM_SweepX87)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SweepPortable<true>)->Name("BM_SweepPortableStepped")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SweepPortable<false>)->Name("BM_SweepPortablePlain")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
