// The strokes of this build, as digests: all eleven bands, and a seeded set of random sweeps.
// Standard C++ only, so that it builds for every target (arm64 under qemu, WebAssembly in node,
// long double of 64 bits); cross_check.sh compares its output with the x87 build's. It also checks
// the counts that the definition of the walk fixes, and exits 1 when one is off.
//
// usage: lengths_digest [SEED [MIN_STROKES]]
#include "lengths.h"
#include "random_bands.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct LastRun {
    std::uint64_t strokes = 0;
    double last = 0;
    void MoveTo(double, double) {}
    void DrawTo(double x, double)
    {
        ++strokes;
        last = x;
    }
};

int failures = 0;

void expect(bool ok, const char* what)
{
    if (!ok) {
        std::printf("FAIL: %s\n", what);
        ++failures;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    const std::uint64_t seed = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 20261215;
    const std::uint64_t minStrokes = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1000000;

    std::printf("path=%s\n", LONGWIRE_EXTENDED_NATIVE ? "x87" : "portable");

    StrokeDigest bands;
    std::uint64_t initial = 0;
    for (const BandRow& row : BandTable) {
        const std::uint64_t before = bands.strokes;
        BeregnLengder(row.startf, row.stopf, bands);
        if (row.tickedAtStart)
            initial += bands.strokes - before;
        expect(*parseDecimal(row.startText) == row.startf && *parseDecimal(row.stopText) == row.stopf,
               "a band edge differs from its decimal text");
    }
    std::printf("bands %s\n", bands.text().c_str());
    expect(bands.strokes == 163498, "all eleven bands give 163498 strokes");
    expect(initial == 56389, "the initial ticks give 56389 strokes");

    // 6 m, 13th multiple: 151 strokes, the last on 37.5 m exactly, only because of the roundings.
    LastRun k13;
    SweepMultiple(Extended(HalfWaveConstant * 13), BandTable[10].startf, BandTable[10].stopf, k13);
    expect(k13.strokes == 151 && k13.last == 37.5, "6 m, 13th multiple: 151 strokes ending at 37.5 m");

    SplitMix64 random(seed);
    StrokeDigest sweeps;
    std::uint64_t cases = 0;
    while (sweeps.strokes < minStrokes) {
        const RandomSweep r = randomSweep(random);
        const Extended c = HalfWaveConstant * *parseDecimal(r.velocityFactor) * r.multiple;
        SweepMultiple(c, *parseDecimal(r.lowMHz), *parseDecimal(r.highMHz), sweeps);
        ++cases;
    }
    std::printf("random seed=%llu cases=%llu %s\n", static_cast<unsigned long long>(seed),
                static_cast<unsigned long long>(cases), sweeps.text().c_str());
    return failures ? 1 : 0;
}
