// NEC-2's output read back: whatever the text, the reader either gives an impedance for every
// frequency asked, in order, each finite with a resistance of 0 or more (and the efficiency when
// asked, from 0 to 1.05, and the take-off pattern when asked: a finite gain for every degree of
// elevation), or a one-line problem and nothing else.
#include "deck.h"
#include "fuzz.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    if (size < 2)
        return 0;
    // The first byte: how many frequencies were asked (1 to 4) and whether the efficiency was (at
    // 300 MHz, last); they are those of the recorded outputs, 290, 295 and 300 MHz. With 8 the
    // take-off pattern is asked for too, and the one frequency is the recorded pattern's, 14.2 MHz.
    const int count = 1 + (data[0] & 3);
    const bool efficiency = (data[0] & 4) != 0, takeoff = (data[0] & 8) != 0;
    const double all[] = {290, 295, 300, efficiency ? 300.0 : 7.0};
    const std::vector<double> frequencies = takeoff ? std::vector<double>{14.2} : std::vector<double>(all, all + count);
    const std::string text = textOf(data + 1, size - 1);
    const NecResult r = readNecOutput(text, frequencies, efficiency, takeoff);
    if (!r.problem.empty()) {
        FUZZ_REQUIRE(r.impedances.empty() && r.elevationGain.empty(), "a problem with numbers: %s", r.problem.c_str());
        FUZZ_REQUIRE(r.problem.find('\n') == std::string::npos, "a problem of more than one line");
        return 0;
    }
    FUZZ_REQUIRE(r.impedances.size() == frequencies.size(), "%zu impedances for %zu frequencies", r.impedances.size(),
                 frequencies.size());
    for (std::size_t i = 0; i < frequencies.size(); ++i) {
        const FeedImpedance& z = r.impedances[i];
        FUZZ_REQUIRE(z.frequencyMHz == frequencies[i], "an answer for %g MHz", z.frequencyMHz);
        FUZZ_REQUIRE(std::isfinite(z.resistance) && std::isfinite(z.reactance) && z.resistance >= 0, "R %g X %g",
                     z.resistance, z.reactance);
    }
    FUZZ_REQUIRE(r.efficiency.has_value() == efficiency || (!efficiency && r.efficiency),
                 "an efficiency asked and not found");
    if (r.efficiency)
        FUZZ_REQUIRE(*r.efficiency >= 0 && *r.efficiency <= 1.05, "efficiency %g", *r.efficiency);
    FUZZ_REQUIRE(r.elevationGain.size() == (takeoff ? std::size_t(TakeoffElevations) : 0), "%zu elevations",
                 r.elevationGain.size());
    for (double g : r.elevationGain)
        FUZZ_REQUIRE(std::isfinite(g), "a gain of %g", g);
    return 0;
}
