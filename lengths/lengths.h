// The amateur bands and the sweep that turns a band into the wire lengths to avoid.
//
// Standard C++ only: the sweep writes to any sink that offers MoveTo(double, double) and
// DrawTo(double, double), so it runs the same against the chart, a counter or a test recorder.
#pragma once

#include <array>
#include <cstddef>
#include <limits>

// The stroke positions depend on every rounding of the running length: the walk is done in x87
// extended precision (64-bit significand, round to nearest). A build where long double is plain
// double or a 128-bit software type would draw other strokes, so it must not compile at all.
static_assert(std::numeric_limits<long double>::digits == 64,
              "longwire needs long double with a 64-bit significand (x87 extended precision, "
              "e.g. GCC or Clang on x86-64 Linux or MinGW-w64)");
static_assert(std::numeric_limits<long double>::round_style == std::round_to_nearest,
              "longwire needs long double arithmetic that rounds to nearest");

struct BandRow {
    const char* checkBox;  // object name of the band's check box in the main window
    const char* caption;   // the check box's text
    long double startf;    // lower band edge, MHz
    long double stopf;     // upper band edge, MHz
    bool tickedAtStart;
};

// In this order the recalculation sweeps the ticked bands.
inline constexpr std::array<BandRow, 11> BandTable{{
    {"cb160", "160m: 1810-2000kHz", 1.81L, 2.0L, false},
    {"cb80", "80m: 3500-3800kHz", 3.5L, 3.8L, true},
    {"cb60", "60m: 5260-5410kHz", 5.26L, 5.41L, false},
    {"cb40", "40m: 7000-7200kHz", 7.0L, 7.2L, true},
    {"cb30", "30m: 10100-10150kHz", 10.1L, 10.15L, false},
    {"cb20", "20m: 14000-14350kHz", 14.0L, 14.35L, true},
    {"cb17", "17m: 18068-18168kHz", 18.068L, 18.168L, false},
    {"cb15", "15m: 21000-21450kHz", 21.0L, 21.45L, true},
    {"cb12", "12m: 24890-24990kHz", 24.89L, 24.99L, false},
    {"cb10", "10m: 28000-29700kHz", 28.0L, 29.7L, true},
    {"cb6", "6m: 50000-52000kHz", 50.0L, 52.0L, false},
}};

// Half a wavelength in metres is HalfWaveConstant / f, f in MHz.
inline constexpr long double HalfWaveConstant = 150.0L;
inline constexpr int HalfWaveMultiples = 15;
inline constexpr long double LengthStep = 0.01L;

// Library code that ran before a sweep (a paint engine's AVX routines, for one) can leave the upper
// halves of the vector registers in use. Until they are cleared, some processors give every SSE
// instruction a dependency on them, and the sweep, which converts each length to a double with SSE,
// ran at about half speed after a paint. Clearing them costs one instruction.
inline void clearUpperVectorState()
{
#if defined(__AVX__)
    __builtin_ia32_vzeroupper();
#elif defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    if (__builtin_cpu_supports("avx"))
        __asm__ volatile("vzeroupper");
#endif
}

// One multiple: walks the length from c/startf down in steps of LengthStep while it stays above
// c/stopf, and draws a vertical stroke from y 0 to y 1 at each length.
//
// The running length is decreased by repeated subtraction, never recomputed from its start, and
// compared after the step, in long double: that sequence of roundings decides which strokes exist
// (the 13th multiple of 50-52 MHz ends on 37.5 m exactly only because of it). Strokes beyond the
// chart's range are emitted too; the sink clips them.
//
// Never inlined: on its own the loop keeps the running length in an x87 register, while inlined
// into a larger caller the compiler may keep it in memory across the sink's rare calls, which
// costs an 80-bit store and reload on every step.
template <typename Sink>
#if defined(__GNUC__)
[[gnu::noinline]]
#endif
void SweepMultiple(long double c, long double startf, long double stopf, Sink& sink)
{
    clearUpperVectorState();
    long double lengde = c / startf;
    const long double stop = c / stopf;
    do {
        const double x = static_cast<double>(lengde);
        sink.MoveTo(x, 0.0);
        sink.DrawTo(x, 1.0);
        lengde -= LengthStep;
    } while (lengde > stop);
}

// The strokes of one band: its multiples k = 1 ... 15 of half a wavelength, in that order.
template <typename Sink>
void BeregnLengder(long double startf, long double stopf, Sink& sink)
{
    for (int k = 1; k <= HalfWaveMultiples; ++k)
        SweepMultiple(HalfWaveConstant * k, startf, stopf, sink);
}
