// An analyser's sweep read back: whatever the text, the reader either gives a sweep (at least one
// point, each frequency finite, above 0 and above the one before, each reflection coefficient
// finite) or one line saying what is wrong, naming the line where it is one.
#include "fuzz.h"
#include "touchstone.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    const SweepRead r = readTouchstone(textOf(data, size));
    if (!r.sweep) {
        FUZZ_REQUIRE(!r.problem.empty(), "neither a sweep nor a problem");
        FUZZ_REQUIRE(r.problem.find('\n') == std::string::npos, "a problem of more than one line");
        FUZZ_REQUIRE(r.problem.rfind("line ", 0) == 0 || r.problem.rfind("no measurements", 0) == 0,
                     "a problem that names no line: %s", r.problem.c_str());
        return 0;
    }
    const Sweep& s = *r.sweep;
    FUZZ_REQUIRE(r.problem.empty(), "a sweep beside a problem");
    FUZZ_REQUIRE(!s.mhz.empty() && s.mhz.size() == s.gamma.size() && s.mhz.size() <= MaxSweepPoints, "%zu points",
                 s.mhz.size());
    for (std::size_t i = 0; i < s.mhz.size(); ++i) {
        FUZZ_REQUIRE(std::isfinite(s.mhz[i]) && s.mhz[i] > 0, "frequency %g", s.mhz[i]);
        FUZZ_REQUIRE(i == 0 || s.mhz[i] > s.mhz[i - 1], "frequencies %g then %g", s.mhz[i - 1], s.mhz[i]);
        FUZZ_REQUIRE(std::isfinite(s.gamma[i].real()) && std::isfinite(s.gamma[i].imag()), "gamma at %g", s.mhz[i]);
        const double swr = swrOfGamma(s.gamma[i]);
        FUZZ_REQUIRE(swr >= 1, "SWR %g", swr);
    }
    return 0;
}
