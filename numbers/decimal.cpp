// Decimal text to the extended format, correctly rounded, with exact big-integer arithmetic: the
// value is N * 10^E, and its 64-bit significand is the quotient of two integers, rounded once.
#include "extended.h"

#include <boost/multiprecision/cpp_int.hpp>

#include <algorithm>

namespace {

using boost::multiprecision::cpp_int;

// Longer input is refused rather than read slowly: no number a user types needs more.
constexpr std::size_t MaxDigits = 200;
constexpr int MaxDecimalExponent = 5000;

// The format's normal range: 2^-16382 <= x < 2^16384.
constexpr int MinExponent = -16382 - 63;  // of sig * 2^exp with the top bit of sig set
constexpr int MaxExponent = 16383 - 63;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<DecimalParts> parseDecimalParts(std::string_view text, int exponentShift)
{
    DecimalParts result;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        result.negative = text[i++] == '-';

    cpp_int n = 0;
    int exponent10 = 0;
    std::size_t digits = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (isDigit(c)) {
            if (++digits > MaxDigits)
                return std::nullopt;
            n = n * 10 + (c - '0');
            if (point)
                --exponent10;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (digits == 0)
        return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            negativeExponent = text[i++] == '-';
        // Held at a bound past which any non-zero value of MaxDigits digits is out of range either way,
        // so that "0e-99999" still reads as zero.
        constexpr int Bound = MaxDecimalExponent + int(MaxDigits) + 10;
        int e = 0;
        std::size_t expDigits = 0;
        for (; i < text.size() && isDigit(text[i]); ++i, ++expDigits)
            e = std::min(e * 10 + (text[i] - '0'), Bound + 1);
        if (expDigits == 0)
            return std::nullopt;
        exponent10 += negativeExponent ? -e : e;
    }
    if (i != text.size() || exponentShift < -MaxDecimalExponent || exponentShift > MaxDecimalExponent)
        return std::nullopt;
    exponent10 += exponentShift;
    if (n == 0)
        return result;
    if (exponent10 > MaxDecimalExponent + int(MaxDigits) || exponent10 < -(MaxDecimalExponent + 2 * int(MaxDigits)))
        return std::nullopt;  // beyond the format's range, whatever the digits

    // value = num / den exactly
    cpp_int num = n, den = 1;
    if (exponent10 >= 0)
        num *= boost::multiprecision::pow(cpp_int(10), unsigned(exponent10));
    else
        den = boost::multiprecision::pow(cpp_int(10), unsigned(-exponent10));

    // Find the shift s with 2^63 <= num * 2^s / den < 2^64.
    const long bitsNum = long(boost::multiprecision::msb(num)) + 1;
    const long bitsDen = long(boost::multiprecision::msb(den)) + 1;
    long shift = 64 - (bitsNum - bitsDen);
    cpp_int q, r;
    const cpp_int low = cpp_int(1) << 63, high = cpp_int(1) << 64;
    for (;;) {
        const cpp_int a = shift >= 0 ? cpp_int(num << unsigned(shift)) : num;
        const cpp_int b = shift >= 0 ? den : cpp_int(den << unsigned(-shift));
        boost::multiprecision::divide_qr(a, b, q, r);
        if (q >= high) {
            --shift;
        } else if (q < low) {
            ++shift;
        } else {
            // Round to nearest, ties to even.
            const cpp_int twice = r * 2;
            if (twice > b || (twice == b && (q & 1) != 0))
                ++q;
            break;
        }
    }
    if (q == high) {
        q = low;
        --shift;
    }
    const long exp = -shift;
    if (exp < MinExponent || exp > MaxExponent)
        return std::nullopt;
    result.magnitude.sig = static_cast<std::uint64_t>(q);
    result.magnitude.exp = int(exp);
    return result;
}
