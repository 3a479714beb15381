// Extended: the number type of every length computation. It behaves exactly as the x87 80-bit
// format with precision control at 64 bits: a 64-bit significand, a 15-bit exponent, and every
// operation rounded to nearest, ties to even. Which strokes exist depends on each of those
// roundings, so a build that cannot have exactly this type does not compile.
//
// Where long double is that format (GCC or Clang on x86-64 and i386, MinGW-w64), Extended is long
// double itself and the sweep runs on the FPU. Elsewhere (arm64, WebAssembly, MSVC, Apple silicon)
// it is Boost.Multiprecision's cpp_bin_float_double_extended, which implements the same format
// with correct rounding in software. Defining LONGWIRE_PORTABLE_EXTENDED forces the software type
// on x86 too, so that the two can be compared where both exist.
//
// Standard C++ only, plus the header-only Boost.Multiprecision on the portable path.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>
#include <type_traits>

#if defined(__FAST_MATH__)
#error "longwire's lengths depend on every rounding: do not build them with -ffast-math"
#endif

#if !defined(LONGWIRE_PORTABLE_EXTENDED) && LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384
#define LONGWIRE_EXTENDED_NATIVE 1
#else
#define LONGWIRE_EXTENDED_NATIVE 0
#if !__has_include(<boost/multiprecision/cpp_bin_float.hpp>)
#error                                                                                                                 \
    "long double is not the x87 extended format here; longwire then needs Boost.Multiprecision (Debian: libboost-dev)"
#endif
#include <boost/multiprecision/cpp_bin_float.hpp>
#endif

// The two paths declare different types under the same names; keeping them in namespaces of their
// own lets a test link both without breaking the one-definition rule.
#if LONGWIRE_EXTENDED_NATIVE
#define LONGWIRE_EXTENDED_NS native_x87
#else
#define LONGWIRE_EXTENDED_NS portable
#endif

inline namespace LONGWIRE_EXTENDED_NS {

#if LONGWIRE_EXTENDED_NATIVE
using Extended = long double;
#else
using Extended = boost::multiprecision::cpp_bin_float_double_extended;
#endif

}  // namespace LONGWIRE_EXTENDED_NS

static_assert(std::numeric_limits<Extended>::digits == 64, "Extended must have a 64-bit significand");
static_assert(std::numeric_limits<Extended>::round_style == std::round_to_nearest,
              "Extended must round to nearest");

// A positive finite value of the format as sig * 2^exp, with the significand's top bit set; zero
// is sig 0. Both the FPU type and the software type convert to and from it exactly, so code that
// works on the parts (the decimal reader, the stepped walk, the rounding to double) serves both.
struct ExtendedParts {
    std::uint64_t sig = 0;
    int exp = 0;
};

inline constexpr std::uint64_t ExtendedTopBit = std::uint64_t(1) << 63;

// x as parts; x must be positive and finite, or zero.
template <typename Real>
ExtendedParts partsOf(const Real& x)
{
    using std::frexp;
    using std::ldexp;
    if (!(x > 0))
        return {};
    int e = 0;
    const Real m = frexp(x, &e);  // x = m * 2^e, 0.5 <= m < 1: exact
    return {static_cast<std::uint64_t>(Real(ldexp(m, 64))), e - 64};
}

template <typename Real>
Real fromParts(const ExtendedParts& p)
{
    using std::ldexp;
    return Real(ldexp(Real(p.sig), p.exp));  // a 64-bit integer is exact in the format
}

// The double nearest to sig * 2^exp, ties to even: what an x87 store to a double does.
inline double partsToDouble(const ExtendedParts& p)
{
    if (p.sig == 0)
        return 0.0;
    std::uint64_t hi = p.sig >> 11;
    const std::uint64_t low = p.sig & 0x7FF;
    int exp = p.exp + 11;
    if (low > 0x400 || (low == 0x400 && (hi & 1)))
        ++hi;
    if (hi >> 53) {
        hi >>= 1;
        ++exp;
    }
    const int biased = exp + 52 + 1023;
    if (biased >= 1 && biased <= 2046) {
        const std::uint64_t bits = (std::uint64_t(biased) << 52) | (hi & ((std::uint64_t(1) << 52) - 1));
        double d = 0;
        std::memcpy(&d, &bits, sizeof d);
        return d;
    }
    return std::ldexp(double(hi), exp);  // out of the normal range: no length ever gets here
}

// x rounded to the nearest double, ties to even, for any type of the extended format.
template <typename Real>
double nearestDouble(const Real& x)
{
    if constexpr (std::is_floating_point_v<Real>) {
        static_assert(std::numeric_limits<Real>::digits == 64, "not the extended format");
        return static_cast<double>(x);
    } else {
        if (x > 0)
            return partsToDouble(partsOf(x));
        if (x < 0)
            return -partsToDouble(partsOf(Real(-x)));
        return static_cast<double>(x);  // zero or NaN: nothing to round
    }
}

inline namespace LONGWIRE_EXTENDED_NS {

inline double toDouble(const Extended& x)
{
    return nearestDouble(x);
}

}  // namespace LONGWIRE_EXTENDED_NS

// Reads a plain decimal number: optional sign, digits with at most one point, optionally an
// exponent ("7", "7.2", ".5", "1e-3"). No locale is consulted, no white space is skipped. The
// result is the nearest value of the format, ties to even; nullopt for anything else, or for a
// non-zero value out of the format's normal range. Negative values come back with negative = true.
struct DecimalParts {
    ExtendedParts magnitude;
    bool negative = false;
};
// With exponentShift, the value read is the text's times 10^exponentShift, still rounded once: "7000"
// with -3 gives 7 exactly.
std::optional<DecimalParts> parseDecimalParts(std::string_view text, int exponentShift = 0);

template <typename Real>
std::optional<Real> parseDecimalAs(std::string_view text, int exponentShift = 0)
{
    const std::optional<DecimalParts> d = parseDecimalParts(text, exponentShift);
    if (!d)
        return std::nullopt;
    const Real m = fromParts<Real>(d->magnitude);
    return d->negative ? Real(-m) : m;
}

inline namespace LONGWIRE_EXTENDED_NS {
inline std::optional<Extended> parseDecimal(std::string_view text, int exponentShift = 0)
{
    return parseDecimalAs<Extended>(text, exponentShift);
}
}  // namespace LONGWIRE_EXTENDED_NS
