// The arithmetic of a chart axis, apart from any widget: the linear world <-> pixel map and the
// choice of tick marks. Painting and the pointer event share the same map, so they cannot disagree.
// Standard C++ only: the web page computes with the same code.
#pragma once

#include <vector>

// Maps world values w1 ... w2 linearly onto pixel positions p1 ... p2 (p2 < p1 is allowed, as
// for a y axis that grows upwards).
class TLinearMap {
public:
    TLinearMap(double w1, double w2, double p1, double p2) : m_w1(w1), m_w2(w2), m_p1(p1), m_p2(p2) {}

    double transform(double w) const { return m_p1 + (w - m_w1) * (m_p2 - m_p1) / (m_w2 - m_w1); }
    double invTransform(double p) const { return m_w1 + (p - m_p1) * (m_w2 - m_w1) / (m_p2 - m_p1); }

    double w1() const { return m_w1; }
    double p1() const { return m_p1; }
    // Pixels per world unit.
    double scale() const { return (m_p2 - m_p1) / (m_w2 - m_w1); }

private:
    double m_w1, m_w2, m_p1, m_p2;
};

struct TScaleTicks {
    double step = 0;             // distance between labelled ticks, 0 when there are none
    int decimals = 0;            // decimals of the labels
    std::vector<double> major;   // labelled ticks, ascending
    std::vector<double> minor;   // short ticks, ascending, none on a labelled tick
};

// A negative decimals setting asks for as many as the label step needs.
inline constexpr int AutomaticDecimals = -2;

// Labelled ticks at multiples of the largest step 1, 2 or 5 x 10^n that splits min ... max into
// at least minTicks intervals. With shortTicks each step is split further: a 2 x 10^n step into
// four, a 1 or 5 x 10^n step into five. An empty or non-finite range gives no ticks.
TScaleTicks computeScaleTicks(double min, double max, int minTicks, bool shortTicks, int decimals);

