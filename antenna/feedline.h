// The feed line between the radio and the transformer: a matched line of a length, a matched loss
// (dB per 100 m at 10 MHz, growing with the square root of the frequency, as copper loss does) and
// a velocity factor, of 50 ohm. What the radio sees through it, what it loses, and a sweep taken at
// the radio brought back to the transformer. Standard C++.
#pragma once

#include "deck.h"
#include "touchstone.h"

#include <complex>
#include <optional>
#include <string>
#include <vector>

struct FeedLine {
    double lengthMetres = 0;
    double lossDbPer100m = 0;  // matched, at 10 MHz
    double velocityFactor = 1;
    std::string name;  // a line of the ARRL's table ("RG-58/U"), or none: figures typed

    // Nepers per metre of the matched line at f, and radians per metre.
    double alpha(double mhz) const;
    double beta(double mhz) const;
    // The matched loss of the whole line at f, dB.
    double matchedLossDb(double mhz) const;
};

// A feed line as typed: a line the program knows and its length ("RG58:12m", "rg-8x:40ft", bare in
// the unit given), or figures: "10m,4.6dB,0.66" (its length; its matched loss per 100 m at 10 MHz; its
// velocity factor), or apart by semicolons with decimal commas: "12,5m;4,6dB;0,66". Refused in one
// phrase naming what is wrong.
struct FeedLineRead {
    std::optional<FeedLine> line;
    std::string problem;
};
FeedLineRead readFeedLine(const std::string& text, bool feet);
// The lines known by name, as they are typed: "RG58", "RG8X", ...
std::vector<std::string> feedLineNames();

// "10 m of line losing 4.6 dB per 100 m at 10 MHz, velocity factor 0.66", in the unit; a named
// line: "12 m of RG-58/U (3.609 dB per 100 m at 10 MHz, velocity factor 0.66)".
std::string feedLineText(const FeedLine& line, bool feet);

// The line as --feedline takes it, bare in the unit: "RG58:12.5", or "10,4.6,0.66"; read back by
// readFeedLine in the same unit, it is the same line (to the thousandth of the unit).
std::string feedLineTyped(const FeedLine& line, bool feet);

// The reflection the radio sees through the line, of a load reflecting gammaLoad (both to 50 ohm):
// gammaLoad e^(-2(alpha + j beta) l). And back: what the load reflects, of what the radio sees.
std::complex<double> gammaAtRadio(std::complex<double> gammaLoad, const FeedLine& line, double mhz);
std::complex<double> gammaAtLoad(std::complex<double> gammaRadio, const FeedLine& line, double mhz);

// The line's whole loss at f, dB, into a load reflecting |gammaLoad|: the matched loss and what the
// standing wave adds, 10 log10((a^2 - |G|^2) / (a (1 - |G|^2))) with a = e^(2 alpha l).
double lineLossDb(double gammaLoad, const FeedLine& line, double mhz);

// A sweep taken at the radio's end of the line, as the transformer's side would have measured it.
Sweep sweepAtLoad(const Sweep& atRadio, const FeedLine& line);

// The SWR the radio sees through the line of one feed impedance at the wire, through an n:1
// transformer.
double swrAtRadio(const FeedImpedance& z, double transformer, const FeedLine& line);

// What the radio sees through the line over a band's samples (feed impedances at the wire, through an
// n:1 transformer): the worst SWR, where it is, and the line's whole loss there.
struct AtRadio {
    double swr = 0;
    double mhz = 0;
    double lossDb = 0;
};
AtRadio worstAtRadio(const std::vector<FeedImpedance>& samples, double transformer, const FeedLine& line);
