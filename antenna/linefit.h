// The feed line a sweep was taken through, read from the sweep itself. A matched 50 ohm line
// between the analyser and the transformer turns what the transformer reflects by its round trip,
// e^(-j 4 pi f D / c) with D its length over its velocity factor, and lowers it by its round-trip
// loss, e^(-A sqrt(f / 10 MHz)) with A in nepers at 10 MHz (copper loss, growing with the square
// root of the frequency). Given what the model says the transformer reflects at each point and
// what the analyser measured there, the D and A that explain the measurement best. Standard C++.
#pragma once

#include <complex>
#include <vector>

struct LineReading {
    double delayMetres = 0;  // D: the line's length over its velocity factor, one way
    double lossNepers = 0;   // A: the round trip's matched loss at 10 MHz, nepers
    double cost = 0;         // sum of |measured - model through the line|^2 at D, A

    // The length of a line of this velocity factor, metres; its matched loss one way at 10 MHz, dB.
    double lengthAt(double velocityFactor) const { return delayMetres * velocityFactor; }
    double lossDbAt10MHz() const;
};

// The longest line looked for, as D (200 m: 132 m of solid-polyethylene coax), and the most loss
// (10 dB one way at 10 MHz): beyond them a sweep says nothing of the wire.
inline constexpr double MaxLineDelayMetres = 200;
inline constexpr double MaxLineLossDbAt10MHz = 10;

// The points: model and measured reflections (to 50 ohm) at the same frequencies, MHz.
struct LinePoints {
    std::vector<std::complex<double>> model, measured;
    std::vector<double> mhz;
};

// The cost of one line, D and A as above.
double lineCost(const LinePoints& p, double delayMetres, double lossNepers);
// The line of least cost within 0 <= D <= MaxLineDelayMetres and the loss bound: every D on a grid
// fine enough that the highest point turns less than a quarter radian between neighbours, the
// best few refined.
LineReading readLine(const LinePoints& p);
// D within a share either way of a line's own (a line given: its length and velocity factor are
// known to a few per cent, its loss less well), A free: the line of least cost there.
LineReading lineNear(const LinePoints& p, double delayMetres, double share);
