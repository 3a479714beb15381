// The exact decimal reader against the C library's: a plain decimal (sign, digits with at most one
// point, an exponent) is read as strtold reads it, correctly rounded (x87 long double here), unless
// it lies outside the format's normal range; any other text is refused.
#include "extended.h"
#include "fuzz.h"

#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdlib>

namespace {

// Optional sign, digits with at most one point and at least one digit, an optional exponent.
bool plainDecimal(const std::string& t)
{
    std::size_t i = t.size() > 0 && (t[0] == '-' || t[0] == '+') ? 1 : 0;
    bool digit = false, point = false;
    for (; i < t.size() && t[i] != 'e' && t[i] != 'E'; ++i) {
        if (std::isdigit(static_cast<unsigned char>(t[i])))
            digit = true;
        else if (t[i] == '.' && !point)
            point = true;
        else
            return false;
    }
    if (!digit)
        return false;
    if (i == t.size())
        return true;
    ++i;  // the exponent
    if (i < t.size() && (t[i] == '-' || t[i] == '+'))
        ++i;
    if (i == t.size())
        return false;
    for (; i < t.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(t[i])))
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    if (size > 200)
        return 0;
    const std::string text = textOf(data, size);
    const std::optional<long double> v = parseDecimal(text);
    if (!plainDecimal(text)) {
        FUZZ_REQUIRE(!v, "\"%s\" is no plain decimal, yet read as %La", text.c_str(), *v);
        return 0;
    }
    const long double expected = std::strtold(text.c_str(), nullptr);  // the C locale: never set here
    // strtold gives 0 for a value too small to hold: zero only where every digit before the exponent is
    bool zero = true;
    for (char c : text.substr(0, text.find_first_of("eE")))
        zero = zero && !(c >= '1' && c <= '9');
    const bool normal = zero || (std::isfinite(expected) && std::fabs(expected) >= LDBL_MIN);
    if (!normal) {
        FUZZ_REQUIRE(!v, "\"%s\" lies outside the normal range, yet read as %La", text.c_str(), *v);
        return 0;
    }
    FUZZ_REQUIRE(v.has_value(), "a plain decimal refused: \"%s\"", text.c_str());
    FUZZ_REQUIRE(*v == expected, "\"%s\": %La against strtold's %La", text.c_str(), *v, expected);
    return 0;
}
