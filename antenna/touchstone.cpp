#include "touchstone.h"
#include "words.h"

#include "fixedtext.h"
#include "machinetext.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double Radio = 50;  // ohms

std::string upper(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return s;
}

// A whole token as a finite number, or nullopt (strtod would take "nan" and "inf").
std::optional<double> numberOf(const std::string& token)
{
    if (token.empty())
        return std::nullopt;
    for (char c : token)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
            return std::nullopt;
    return machineNumber(token);
}

// A token as the text of a message: short, and printable.
std::string shown(const std::string& token)
{
    std::string out;
    for (char c : token.substr(0, 24))
        out += (c >= 32 && c < 127) ? c : '?';
    return "\"" + out + (token.size() > 24 ? "...\"" : "\"");
}

// A frequency's text in the file's unit as MHz, the decimal point moved before the number is read
// (so that "3500000" Hz, "3500" kHz and "0.0035" GHz are all exactly 3.5 MHz), or nullopt.
std::optional<double> megahertzOf(const std::string& token, int powerOfTen)
{
    if (!numberOf(token))
        return std::nullopt;
    const std::size_t e = token.find_first_of("eE");
    long exponent = 0;
    if (e != std::string::npos) {
        char* end = nullptr;
        exponent = std::strtol(token.c_str() + e + 1, &end, 10);
        if (*end || exponent > 400 || exponent < -400)
            return std::nullopt;
    }
    const std::string shifted = token.substr(0, e) + "e" + std::to_string(exponent + powerOfTen);
    return machineNumber(shifted);
}

struct Options {
    int toMHz = 3;  // the power of ten from the file's unit to MHz: GHz
    char parameter = 'S';
    std::string format = "MA";
    double reference = 50;
};

// The option line's tokens after '#'; empty, or what is wrong.
std::string readOptions(std::istringstream& tokens, Options& o)
{
    for (std::string t; tokens >> t;) {
        const std::string u = upper(t);
        if (u == "HZ" || u == "KHZ" || u == "MHZ" || u == "GHZ") {
            o.toMHz = u == "HZ" ? -6 : u == "KHZ" ? -3 : u == "MHZ" ? 0 : 3;
        } else if (u == "S" || u == "Z" || u == "Y") {
            o.parameter = u[0];
        } else if (u == "G" || u == "H") {
            return say("the option line names {1} parameters, which only a 2-port file has", {u});
        } else if (u == "RI" || u == "MA" || u == "DB") {
            o.format = u;
        } else if (u == "R") {
            std::string value;
            const std::optional<double> r = tokens >> value ? numberOf(value) : std::nullopt;
            if (!r || !(*r > 0))
                return tr("the option line's R needs a reference impedance above 0 ohm after it");
            o.reference = *r;
        } else {
            return say("the option line has {1}, which Touchstone does not know", {asIs(shown(t))});
        }
    }
    return {};
}

// One parameter as the file gives it, as the reflection coefficient against 50 ohm.
std::complex<double> gammaOf(const Options& o, double a, double b)
{
    std::complex<double> v;
    if (o.format == "RI")
        v = {a, b};
    else
        v = std::polar(o.format == "MA" ? a : std::pow(10.0, a / 20), b * Pi / 180);
    const double r0 = o.reference;
    switch (o.parameter) {
    case 'Z': {
        const std::complex<double> z = v * r0;
        return (z - Radio) / (z + Radio);
    }
    case 'Y': {
        const std::complex<double> y = v / r0;
        return (1.0 - Radio * y) / (1.0 + Radio * y);
    }
    default:
        // S against r0, then against 50 ohm: a bilinear map, exact for r0 = 50
        return ((r0 - Radio) + (r0 + Radio) * v) / ((r0 + Radio) + (r0 - Radio) * v);
    }
}

}  // namespace

SweepRead readTouchstone(const std::string& text)
{
    SweepRead result;
    const auto fail = [&](std::size_t line, const std::string& why) {
        result.sweep.reset();
        result.problem = say("line {1}: {2}", {std::to_string(line), asIs(why)});
        return result;
    };
    if (text.find('\0') != std::string::npos)
        return fail(1, tr("not a Touchstone sweep: the file holds binary data"));
    Sweep sweep;
    Options o;
    bool optionsRead = false;
    std::istringstream in(text);
    std::size_t lineNo = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        if (const std::size_t comment = line.find('!'); comment != std::string::npos)
            line.resize(comment);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::istringstream tokens(line);
        std::string first;
        if (!(tokens >> first))
            continue;
        if (first[0] == '#') {
            if (optionsRead)
                continue;  // Touchstone reads the first option line only
            optionsRead = true;
            std::istringstream rest(line.substr(line.find('#') + 1));
            if (std::string why = readOptions(rest, o); !why.empty())
                return fail(lineNo, why);
            continue;
        }
        if (first[0] == '[') {  // a Touchstone 2 keyword: only the number of ports matters here
            const std::string u = upper(line);
            if (u.find("[NUMBER OF PORTS]") != std::string::npos) {
                std::string n;
                std::istringstream value(line.substr(line.find(']') + 1));
                if (!(value >> n) || n != "1")
                    return fail(lineNo, n.empty() ? tr("a file of several ports: give a 1-port sweep (.s1p) taken "
                                                       "at the transformer")
                                                    : say("a file of {1} ports: give a 1-port sweep (.s1p) taken at "
                                                          "the transformer",
                                                          {asIs(n)}));
            }
            continue;
        }
        std::vector<double> numbers;
        const std::optional<double> frequency = megahertzOf(first, o.toMHz);
        for (std::string t = first;;) {
            const std::optional<double> v = numberOf(t);
            if (!v)
                return fail(lineNo, numbers.empty() && sweep.mhz.empty()
                                        ? say("not a Touchstone sweep: {1} is not a number", {asIs(shown(t))})
                                        : say("{1} is not a number", {asIs(shown(t))}));
            numbers.push_back(*v);
            if (!(tokens >> t))
                break;
        }
        if (numbers.size() > 3)
            return fail(lineNo, say("{1} numbers where a 1-port sweep has 3 (a frequency and one parameter): a "
                                    "file of more than one port? give a 1-port sweep (.s1p)",
                                    {std::to_string(numbers.size())}));
        if (numbers.size() < 3)
            return fail(lineNo, numbers.size() == 1
                                    ? tr("1 number where a 1-port sweep has 3 (a frequency and one parameter)")
                                    : say("{1} numbers where a 1-port sweep has 3 (a frequency and one parameter)",
                                          {std::to_string(numbers.size())}));
        if (!frequency)
            return fail(lineNo, say("{1} is no frequency", {asIs(shown(first))}));
        const double mhz = *frequency;
        if (!(mhz > 0))
            return fail(lineNo, tr("a frequency of 0 or less"));
        if (!sweep.mhz.empty() && !(mhz > sweep.mhz.back()))
            return fail(lineNo, say("frequencies must increase ({1} MHz after {2} MHz)",
                                    {fixedText(mhz, 6), fixedText(sweep.mhz.back(), 6)}));
        if (sweep.mhz.size() == MaxSweepPoints)
            return fail(lineNo, say("more than {1} points: no analyser's sweep", {std::to_string(MaxSweepPoints)}));
        const std::complex<double> g = gammaOf(o, numbers[1], numbers[2]);
        if (!std::isfinite(g.real()) || !std::isfinite(g.imag()))
            return fail(lineNo, tr("a parameter that gives no impedance"));
        sweep.mhz.push_back(mhz);
        sweep.gamma.push_back(g);
    }
    if (sweep.mhz.empty()) {
        result.problem = tr("no measurements in it: an empty file, or only comments and options");
        return result;
    }
    result.sweep = std::move(sweep);
    return result;
}

double swrOfGamma(std::complex<double> gamma)
{
    const double g = std::abs(gamma);
    return g >= 1 ? HUGE_VAL : (1 + g) / (1 - g);
}
