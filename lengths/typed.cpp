/*
 * Turns one typed length into a value in the field's unit, its text and its metres, or into a
 * phrase saying why it is refused. readTypedLength cuts the text into a number and a unit, checks
 * the range in metres and only then writes the text the field will hold. A refusal leaves value,
 * metres and text unset, so a caller can go by either the value or the problem.
 */
#include "typed.h"
#include "words.h"

#include "reports.h"
#include "stretches.h"

#include <cctype>

namespace {

// The view returned points into the caller's characters, so it must not outlive them.
std::string_view trimmed(std::string_view s)
{
    // The cast matters: isspace is undefined for a negative char, which a byte of a UTF-8 letter
    // can be.
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

std::string lowered(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The metres of one typed unit, or 0 for none known.
double metresPerTypedUnit(const std::string& unit)
{
    if (unit == "m" || unit == "metre" || unit == "metres" || unit == "meter" || unit == "meters")
        return 1;
    if (unit == "ft" || unit == "foot" || unit == "feet" || unit == "'")
        return MetresPerFoot;
    // No unit is 0 metres long, so 0 is free to mean "unknown"; the caller tests for it before
    // multiplying.
    return 0;
}

}  // namespace

TypedLength readTypedLength(std::string_view typed, const LengthField& field)
{
    TypedLength out;
    const std::string_view text = trimmed(typed);
    if (text.empty())
        return out;
    const std::string shown(text);
    const std::string unitName = field.feet ? "ft" : "m";
    // The number: a sign, digits, and one decimal point or comma.
    std::size_t i = 0;
    std::string number;
    if (text[i] == '-' || text[i] == '+')
        number += text[i++];
    // A second point or comma ends the number: "1,000.5" gives "1.000" and leaves ".5", which is
    // then refused as more than one number.
    bool digits = false, separator = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (std::isdigit(static_cast<unsigned char>(c))) {
            number += c;
            digits = true;
        } else if ((c == '.' || c == ',') && !separator) {
            number += '.';
            separator = true;
        } else {
            break;
        }
    }
    // An exponent, as the command line has always taken ("1e3"); "e" alone would be a unit.
    if (digits && i + 1 < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        // j looks ahead and i moves only once a digit is found, so "20e" or "20e-" leaves its tail
        // to be judged as a unit.
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '-' || text[j] == '+'))
            ++j;
        if (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) {
            number += text.substr(i, j - i);
            while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j])))
                number += text[j++];
            i = j;
        }
    }
    const std::string unit = lowered(trimmed(text.substr(i)));
    if (!digits) {
        out.problem = say("\"{1}\" is not a length; type a number, such as {2}", {asIs(shown), "20.5"});
        return out;
    }
    // A bare number is in the field's unit; a typed unit overrides that.
    double perTyped = metresPerUnitOf(field.feet);
    if (!unit.empty()) {
        perTyped = metresPerTypedUnit(unit);
        if (perTyped == 0) {
            const bool moreNumber = unit.find_first_of("0123456789.,") != std::string::npos;
            out.problem = moreNumber
                              ? say("\"{1}\" is not a length; type one number, such as {2}", {asIs(shown), "20.5"})
                              : say("\"{1}\": {2} is not a unit here; type m or ft, or the number alone",
                                    {asIs(shown), asIs(trimmed(text.substr(i)))});
            return out;
        }
    }
    const std::optional<Extended> read = parseDecimal(number);
    if (!read) {
        out.problem = say("\"{1}\" is not a length; type a number, such as {2}", {asIs(shown), "20.5"});
        return out;
    }
    const double v = toDouble(*read);
    const double perField = metresPerUnitOf(field.feet);
    const double metres = v * perTyped;
    // The limits in the field's unit serve the messages only; the comparisons below are in metres.
    const double lo = field.loMetres / perField, hi = field.hiMetres / perField;
    if (v < 0) {
        out.problem =
            field.aboveLo
                ? say("{1} is negative; type a length above {2} {3}", {asIs(shown), shortText(lo), unitName})
                : say("{1} is negative; type a length from {2} {3} up", {asIs(shown), shortText(lo), unitName});
        return out;
    }
    // Zero gets its own words only where the limit is 0 itself; with a higher limit it falls
    // through to "is below".
    if (metres == 0 && field.aboveLo && field.loMetres == 0) {
        out.problem = say("{1} is {2}; type a length above 0", {asIs(shown), tr(field.zeroIs)});
        return out;
    }
    // The 1e-12 forgives rounding when feet become metres. An excluded lower limit gets no such
    // allowance.
    if (metres < field.loMetres * (1 - 1e-12) || (field.aboveLo && metres <= field.loMetres)) {
        out.problem = say("{1} is below {2} {3}", {asIs(shown), shortText(lo), unitName});
        return out;
    }
    if (metres > field.hiMetres * (1 + 1e-12)) {
        out.problem = say("{1} is beyond {2} {3}", {asIs(shown), shortText(hi), unitName});
        return out;
    }
    out.metres = metres;
    // With the unit unchanged and no exponent the typed digits can stand: "+.5" becomes "0.5", and
    // "20." becomes "20".
    if (perTyped == perField && number.find_first_of("eE") == std::string::npos) {
        // the digits as typed, with a point: "20,50" stays "20.50"
        std::string kept = number[0] == '+' ? number.substr(1) : number;
        if (kept.front() == '.')
            kept.insert(kept.begin(), '0');
        if (kept.back() == '.')
            kept.pop_back();
        out.text = kept;
        out.value = v;
    } else {
        // Three decimals, or as many more as keep the text inside the field when read again ("1000 m"
        // is 3280.839895 ft, where 3280.84 ft would be past 1000 m).
        bool fits = false;
        for (int decimals = 3; decimals <= 9 && !fits; ++decimals) {
            out.text = fixedText(metres / perField, decimals);
            // At least three decimals were written, so this stops at the point at the latest:
            // "100.000" becomes "100.", then "100".
            while (out.text.back() == '0')
                out.text.pop_back();
            if (out.text.back() == '.')
                out.text.pop_back();
            const double back = toDouble(*parseDecimal(out.text)) * perField;
            fits = back <= field.hiMetres * (1 + 1e-12) && back >= field.loMetres * (1 - 1e-12) &&
                   !(field.aboveLo && back <= field.loMetres);
        }
        if (!fits) {  // so short that nine decimals write it as the length refused ("8e-42" as 0)
            // The metres were already set above, so the whole result is reset to keep a refusal
            // empty.
            out = TypedLength();
            out.problem =
                say("{1} is too short to tell from {2}; type a length above {2}", {asIs(shown), shortText(lo)});
            return out;
        }
        // Read back from the text so that the two agree: "10 m" in a feet field gives 32.808 for
        // both, while metres stays exactly 10.
        out.value = toDouble(*parseDecimal(out.text));
    }
    return out;
}
