// A length as a ham types it into a field, a link or the command line: a decimal point or a
// decimal comma ("20.5", "20,5"), and a unit after the number when it is one the program knows
// ("20.5 m", "67 ft", "67ft"). Standard C++: the page, the command line and the window read it alike
// and refuse it in the same words.
#pragma once

#include "words.h"

#include <optional>
#include <string>
#include <string_view>

// No wire is longer: well past 15 half-waves of 160 m. Lengths beyond it are refused, not printed
// with hundreds of digits.
inline constexpr double MaxLengthMetres = 10000;

// What a field accepts: from loMetres (included, or excluded with aboveLo) to hiMetres, in the unit
// the field shows (feet or metres).
struct LengthField {
    bool feet = false;
    double loMetres = 0;
    double hiMetres = 1000;
    bool aboveLo = false;  // lo itself refused: a wire of 0 is no wire
    const char* zeroIs = N_("no wire");  // what 0 is, where aboveLo refuses it
};

struct TypedLength {
    std::optional<double> value;  // in the field's unit; none when refused or empty
    std::string text;             // the value as the field and the link hold it: "20.5", in the field's unit
    std::optional<double> metres; // what was typed, in metres, unrounded ("10 m" is 10 m exactly)
    // Why it was refused, one phrase: "99999 is beyond 1000 m", "20.5 yd: yd is not a unit; type m or ft".
    // Empty when accepted, and for an empty text (no value, nothing wrong).
    std::string problem;
};

TypedLength readTypedLength(std::string_view typed, const LengthField& field);
