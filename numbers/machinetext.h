// Numbers written and read for machines: NEC-2 decks and output, cache rows, Touchstone files.
// The C library's printf and strtod follow the process locale, and every QApplication sets it from
// the environment: on a German desktop they write and expect "20,5". These never consult it.
// Standard C++ only.
#pragma once

#include "extended.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#if defined(__cpp_lib_to_chars) || (defined(__GLIBCXX__) && __GNUC__ >= 11)
#define LONGWIRE_FLOAT_CHARCONV 1
#endif

// v as printf's "%.{significant}g" writes it in the C locale: "20.5", "1e-05".
inline std::string machineText(double v, int significant)
{
    char buffer[64];
#ifdef LONGWIRE_FLOAT_CHARCONV
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, significant);
    return error == std::errc() ? std::string(buffer, end) : std::string("nan");
#else
    // Only the page's WebAssembly lacks floating-point to_chars, and its C library has no locale but
    // C: nothing there can set one.
    std::snprintf(buffer, sizeof buffer, "%.*g", significant, v);
    return buffer;
#endif
}

// Every digit that reads back to v exactly.
inline std::string machineText(double v) { return machineText(v, 17); }

// The number at the start of text as a machine writes it, white space before it skipped: an
// optional sign, digits with at most one point, an optional exponent. *used (if given) is how many
// characters it took, white space included. No "nan", "inf" or hexadecimal; nullopt for no number
// or one out of double's range.
inline std::optional<double> readMachineNumber(std::string_view text, std::size_t* used = nullptr)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    const std::size_t numberStart = i;
    std::size_t digits = 0;
    auto isDigit = [&](std::size_t k) { return k < text.size() && text[k] >= '0' && text[k] <= '9'; };
    for (; isDigit(i); ++i)
        ++digits;
    if (i < text.size() && text[i] == '.')
        for (++i; isDigit(i); ++i)
            ++digits;
    if (digits == 0)
        return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t k = i + 1;
        if (k < text.size() && (text[k] == '+' || text[k] == '-'))
            ++k;
        if (isDigit(k)) {
            while (isDigit(k))
                ++k;
            i = k;
        }
    }
    const std::string_view number = text.substr(numberStart, i - numberStart);
    double v = 0;
#ifdef LONGWIRE_FLOAT_CHARCONV
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), v);
    if (error != std::errc() || end != number.data() + number.size())
        return std::nullopt;
#else
    const std::optional<Extended> e = parseDecimal(number);
    if (!e)
        return std::nullopt;
    v = toDouble(*e);
#endif
    if (!std::isfinite(v))
        return std::nullopt;
    if (used)
        *used = i;
    return negative ? -v : v;
}

// A whole token as a finite number, nothing before or after it; else nullopt.
inline std::optional<double> machineNumber(std::string_view token)
{
    std::size_t used = 0;
    if (token.empty() || token.front() == ' ' || token.front() == '\t')
        return std::nullopt;
    const std::optional<double> v = readMachineNumber(token, &used);
    return v && used == token.size() ? v : std::nullopt;
}
