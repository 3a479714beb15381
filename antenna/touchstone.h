// A measured sweep, as an antenna analyser or a NanoVNA saves it: a Touchstone 1-port file (.s1p),
// read from its text. Standard C++: no file is opened here; the front-ends read the file and name
// it in their messages.
#pragma once

#include <complex>
#include <optional>
#include <string>
#include <vector>

// The sweep as a 50-ohm radio sees it: at each frequency (MHz, increasing) the reflection
// coefficient against 50 ohm, whatever the file's parameters and reference impedance.
struct Sweep {
    std::vector<double> mhz;
    std::vector<std::complex<double>> gamma;
};

// The sweep, or what is wrong with the text in one line that names the line it is on: "line 7:
// frequencies must increase (14.200 MHz after 14.300 MHz)". Reads the option line (# Hz|kHz|MHz|GHz
// S|Z|Y RI|MA|DB R ohms, in any order, Touchstone's defaults GHz S MA R 50 for what it leaves out;
// Z and Y normalised to R), "!" comments, and a frequency and one parameter per line; refuses an
// empty sweep, anything that is not a number (NaN, infinity), frequencies that do not increase, and
// a file of more than one port.
struct SweepRead {
    std::optional<Sweep> sweep;
    std::string problem;
};
SweepRead readTouchstone(const std::string& text);

// The most points a sweep may hold: more is no analyser's sweep.
inline constexpr std::size_t MaxSweepPoints = 100000;

// The SWR a reflection coefficient makes; infinite from |gamma| 1 up.
double swrOfGamma(std::complex<double> gamma);
