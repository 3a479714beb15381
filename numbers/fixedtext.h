// Numbers as the program writes them: fixed point, a "." whatever the locale, never "-0". Standard
// C++ only, shared by the lengths' texts and the chart's labels.
#pragma once

#include <charconv>
#include <cstdio>
#include <string>

// v with exactly `decimals` decimals, rounded to nearest from its exact binary value, with a point
// whatever the locale, and never "-0.00".
inline std::string fixedText(double v, int decimals)
{
    char buffer[400];
#if defined(__cpp_lib_to_chars) || (defined(__GLIBCXX__) && __GNUC__ >= 11)
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, decimals);
    std::string text = error == std::errc() ? std::string(buffer, end) : std::string("nan");
#else
    // Where the library has no floating-point to_chars (WebAssembly), printf's C locale is the only
    // one: nothing there ever calls setlocale.
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
    std::string text = buffer;
#endif
    if (text.size() > 1 && text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos)
        text.erase(0, 1);  // no minus zero
    return text;
}
