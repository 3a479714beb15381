// The amateur bands and the sweep that turns a band into the wire lengths to avoid.
//
// Standard C++ only: the sweep writes to any sink that offers MoveTo(double, double) and
// DrawTo(double, double), so it runs the same against the chart, a counter or a test recorder.
#pragma once

#include "extended.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

// A band edge written once, as decimal text: on the FPU the compiler rounds the literal, on the
// portable path the same text is read, correctly rounded, when the program starts. A test checks
// that the two agree for every edge.
#if LONGWIRE_EXTENDED_NATIVE
#define LONGWIRE_MHZ(literal) #literal, literal##L
#define LONGWIRE_EXTENDED_CONST constexpr
#else
#define LONGWIRE_MHZ(literal) #literal, decimalConstant(#literal)
#define LONGWIRE_EXTENDED_CONST const
#endif

inline namespace LONGWIRE_EXTENDED_NS {

// A constant of the program's own, written as decimal text; it is always well formed.
inline Extended decimalConstant(std::string_view text)
{
    return *parseDecimal(text);
}

struct BandRow {
    const char* checkBox;   // object name of the band's check box in the main window
    const char* caption;    // the check box's text
    const char* startText;  // lower band edge, MHz, as written
    Extended startf;        // ... and as the nearest extended value
    const char* stopText;   // upper band edge, MHz, as written
    Extended stopf;
    bool tickedAtStart;
};

inline constexpr std::size_t BandCount = 11;

// In this order the recalculation sweeps the ticked bands.
inline LONGWIRE_EXTENDED_CONST std::array<BandRow, BandCount> BandTable{{
    {"cb160", "160m: 1810-2000kHz", LONGWIRE_MHZ(1.81), LONGWIRE_MHZ(2.0), false},
    {"cb80", "80m: 3500-3800kHz", LONGWIRE_MHZ(3.5), LONGWIRE_MHZ(3.8), true},
    {"cb60", "60m: 5260-5410kHz", LONGWIRE_MHZ(5.26), LONGWIRE_MHZ(5.41), false},
    {"cb40", "40m: 7000-7200kHz", LONGWIRE_MHZ(7.0), LONGWIRE_MHZ(7.2), true},
    {"cb30", "30m: 10100-10150kHz", LONGWIRE_MHZ(10.1), LONGWIRE_MHZ(10.15), false},
    {"cb20", "20m: 14000-14350kHz", LONGWIRE_MHZ(14.0), LONGWIRE_MHZ(14.35), true},
    {"cb17", "17m: 18068-18168kHz", LONGWIRE_MHZ(18.068), LONGWIRE_MHZ(18.168), false},
    {"cb15", "15m: 21000-21450kHz", LONGWIRE_MHZ(21.0), LONGWIRE_MHZ(21.45), true},
    {"cb12", "12m: 24890-24990kHz", LONGWIRE_MHZ(24.89), LONGWIRE_MHZ(24.99), false},
    {"cb10", "10m: 28000-29700kHz", LONGWIRE_MHZ(28.0), LONGWIRE_MHZ(29.7), true},
    {"cb6", "6m: 50000-52000kHz", LONGWIRE_MHZ(50.0), LONGWIRE_MHZ(52.0), false},
}};

// Half a wavelength in metres is HalfWaveConstant / f, f in MHz.
inline LONGWIRE_EXTENDED_CONST Extended HalfWaveConstant = 150;
inline constexpr int HalfWaveMultiples = 15;
#if LONGWIRE_EXTENDED_NATIVE
inline constexpr Extended LengthStep = 0.01L;
#else
inline const Extended LengthStep = decimalConstant("0.01");
#endif

}  // namespace LONGWIRE_EXTENDED_NS

// The walk of one multiple as the definition gives it, in any type of the extended format: from
// c/startf down in steps of `step` while the length stays above c/stopf, one stroke (a move to
// y 0 and a line to y 1) at each length. The running length is decreased by repeated subtraction,
// never recomputed from its start, and compared after the step: that sequence of roundings decides
// which strokes exist (the 13th multiple of 50-52 MHz ends on 37.5 m exactly only because of it).
template <typename Real, typename Sink>
void sweepMultiplePlain(const Real& c, const Real& startf, const Real& stopf, const Real& step, Sink& sink)
{
    Real lengde = c / startf;
    const Real stop = c / stopf;
    do {
        const double x = nearestDouble(lengde);
        sink.MoveTo(x, 0.0);
        sink.DrawTo(x, 1.0);
        lengde -= step;
    } while (lengde > stop);
}

// The strokes of a walk that a picture shows: those whose double lies in [lowest, highest]. The
// walk itself is followed exactly all the same; a window only saves the work of the strokes outside.
struct StrokeWindow {
    double lowest = -HUGE_VAL;
    double highest = HUGE_VAL;
};

// The same strokes as sweepMultiplePlain, bit for bit, with the running length held as its parts;
// only those inside the window are drawn. Returns the work done, in loop rounds (a stroke, a step,
// or a jump over many steps), so that tests can bound it.
//
// Write the length as L * 2^q (2^63 <= L < 2^64) and the step as S * 2^p, with d = q - p >= 1
// and S = D * 2^d + r, 0 <= r < 2^d. The exact difference is (L - D - r/2^d) * 2^q. While
// L - D - 1 >= 2^63 both neighbours of it lie in the length's binade, one unit of 2^q apart, so
// rounding to nearest gives L - D when r < 2^(d-1), L - D - 1 when r > 2^(d-1), and on a tie the
// even one of the two. So inside a binade every step subtracts one fixed integer from L (on a tie,
// after the first step the result stays even and the amount is fixed as well). Only a step that
// leaves the binade, or one not small against the length, is done in Real.
//
// Two things follow. On a machine whose FPU lacks the format, a software subtraction per stroke
// becomes an integer one. And n steps inside a binade are one subtraction of n times that amount,
// so the strokes above the window are passed over in closed form: the work is bounded by the
// strokes drawn and the binades crossed, not by how far the walk runs.
template <typename Real, typename Sink>
std::uint64_t sweepMultipleStepped(const Real& c, const Real& startf, const Real& stopf, const Real& step, Sink& sink,
                                   StrokeWindow window = {})
{
    std::uint64_t work = 0;
    const Real first = c / startf;
    const Real stopAt = c / stopf;
    const Real largest = (std::numeric_limits<Real>::max)();
    if (!(first > 0 && first <= largest && stopAt > 0 && stopAt <= largest && step > 0 && step <= largest)) {
        struct Within {
            Sink& sink;
            StrokeWindow window;
            std::uint64_t& work;
            void MoveTo(double v, double y)
            {
                if (v >= window.lowest && v <= window.highest)
                    sink.MoveTo(v, y);
            }
            void DrawTo(double v, double y)
            {
                ++work;
                if (v >= window.lowest && v <= window.highest)
                    sink.DrawTo(v, y);
            }
        } within{sink, window, work};
        sweepMultiplePlain(c, startf, stopf, step, within);
        return work;
    }
    ExtendedParts l = partsOf(first);
    const ExtendedParts stop = partsOf(stopAt);
    const ExtendedParts s = partsOf(step);
    // Lengths at or above the double just above the window give strokes beyond it for sure.
    const bool windowTop = window.highest < HUGE_VAL;
    const ExtendedParts beyond = windowTop ? partsOf(Real(std::nextafter(window.highest, HUGE_VAL))) : ExtendedParts{};
    const auto strokeAt = [&sink](double v) {
        sink.MoveTo(v, 0.0);
        sink.DrawTo(v, 1.0);
    };
    for (;;) {
        const int d = l.exp - s.exp;
        // The double of L * 2^q has the exponent field of this binade, plus one where rounding
        // carries into the next power of two; in the normal range that is a plain addition.
        const int biased = l.exp + 63 + 1023;
        if (d >= 1 && d <= 63 && biased >= 1 && biased <= 2045) {
            const std::uint64_t D = s.sig >> d;
            const std::uint64_t r = s.sig & ((std::uint64_t(1) << d) - 1);
            const std::uint64_t half = std::uint64_t(1) << (d - 1);
            const bool tie = r == half;
            const std::uint64_t evenMask = tie ? ~std::uint64_t(1) : ~std::uint64_t(0);
            const std::uint64_t delta = r > half ? D + 1 : D;
            // once the significand is even, a tie's steps subtract this fixed amount
            const std::uint64_t fixedDelta = tie ? D + (D & 1) : delta;
            // L - D - 1 >= 2^63, written so that it cannot wrap
            const std::uint64_t lowest = D + 1 <= ~ExtendedTopBit ? ExtendedTopBit + D + 1 : ~std::uint64_t(0);
            // Inside this binade, the length is at or below stop once its significand is at or
            // below this.
            const std::uint64_t stopSig = l.exp > stop.exp ? 0 : l.exp == stop.exp ? stop.sig : ~std::uint64_t(0);
            // ... and beyond the window while its significand is at least this.
            const bool jumps = windowTop && beyond.exp <= l.exp && fixedDelta > 0;
            const std::uint64_t beyondSig = beyond.exp == l.exp ? beyond.sig : ExtendedTopBit;
            const std::uint64_t exponentBits = (std::uint64_t(biased) << 52) - (std::uint64_t(1) << 52);
            std::uint64_t sig = l.sig;
            while (sig >= lowest) {
                ++work;
                if (jumps && sig >= beyondSig && (sig & ~evenMask) == 0) {
                    // m steps at once: until below the window's top, every value before each step
                    // staying at or above `lowest`
                    const std::uint64_t toWindow = (sig - beyondSig) / fixedDelta + 1;
                    const std::uint64_t toFloor = (sig - lowest) / fixedDelta + 1;
                    sig -= std::min(toWindow, toFloor) * fixedDelta;
                    if (sig <= stopSig)
                        return work;
                    continue;
                }
                // to 53 bits, ties to even: add one when the 11 bits dropped are above half, or
                // exactly half with an odd rest
                const std::uint64_t hi = sig >> 11;
                const std::uint64_t bits = exponentBits + hi + (((sig & 0x7FF) + (hi & 1) + 0x3FF) >> 11);
                double v = 0;
                std::memcpy(&v, &bits, sizeof v);
                if (v < window.lowest)
                    return work;  // the walk only goes down from here
                if (v <= window.highest)
                    strokeAt(v);
                sig = (sig - delta) & evenMask;
                if (sig <= stopSig)
                    return work;
            }
            l.sig = sig;
        }
        // A step across the binade's lower edge, or one that is not small against the length.
        ++work;
        const double v = partsToDouble(l);
        if (v < window.lowest)
            return work;
        if (v <= window.highest)
            strokeAt(v);
        Real x = fromParts<Real>(l);
        x -= step;
        if (!(x > stopAt))
            return work;
        l = partsOf(x);
    }
}

inline namespace LONGWIRE_EXTENDED_NS {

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
// c/stopf, and draws a vertical stroke from y 0 to y 1 at each length (see sweepMultiplePlain).
// Strokes beyond the chart's range are emitted too; the sink clips them.
//
// On the FPU this is the plain walk, written out. Never inlined: on its own the loop keeps the
// running length in an x87 register, while inlined into a larger caller the compiler may keep it
// in memory across the sink's rare calls, which costs an 80-bit store and reload on every step.
// Elsewhere it is the stepped walk, which gives the same strokes with integer steps.
template <typename Sink>
#if defined(__GNUC__)
[[gnu::noinline]]
#endif
void SweepMultiple(Extended c, Extended startf, Extended stopf, Sink& sink)
{
    clearUpperVectorState();
#if LONGWIRE_EXTENDED_NATIVE
    long double lengde = c / startf;
    const long double stop = c / stopf;
    do {
        const double x = static_cast<double>(lengde);
        sink.MoveTo(x, 0.0);
        sink.DrawTo(x, 1.0);
        lengde -= LengthStep;
    } while (lengde > stop);
#else
    sweepMultipleStepped(c, startf, stopf, LengthStep, sink);
#endif
}

// The strokes of one band: its multiples k = 1 ... 15 of half a wavelength, in that order.
template <typename Sink>
void BeregnLengder(Extended startf, Extended stopf, Sink& sink)
{
    for (int k = 1; k <= HalfWaveMultiples; ++k)
        SweepMultiple(Extended(HalfWaveConstant * k), startf, stopf, sink);
}

}  // namespace LONGWIRE_EXTENDED_NS
