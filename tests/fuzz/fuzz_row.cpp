// The cache's rows read back: a row is either refused or a whole answer to its job, which written
// again reads to itself.
#include "fuzz.h"
#include "model.h"

#include <cmath>

// The first byte shapes the job and the rest is the row, so one row text gets read against jobs
// that ask for different things. An accepted row is checked against that job, then written and
// read once more.
extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    if (size < 1)
        return 0;
    NecJob job;
    job.frequencies = {7, 7.1, 7.2};
    job.frequencies.resize(std::size_t(data[0] & 3));
    job.efficiency = (data[0] & 4) != 0;
    job.takeoff = (data[0] & 8) != 0;
    // The efficiency's run adds its own frequency at the end, even a repeated one: a first byte of
    // 6 keeps 7 and 7.1, then appends 7.1, so three impedances are due.
    if (job.efficiency)
        job.frequencies.push_back(7.1);
    const std::string row = textOf(data + 1, size - 1);
    const std::optional<NecAnswer> a = readAnswerRow(row, job);
    if (!a)
        return 0;
    // An outside answer skips these checks but must still survive the rewrite below.
    if (!a->outside) {
        FUZZ_REQUIRE(a->impedances.size() == job.frequencies.size(), "%zu impedances", a->impedances.size());
        for (std::size_t i = 0; i < job.frequencies.size(); ++i)
            FUZZ_REQUIRE(a->impedances[i].frequencyMHz == job.frequencies[i] && a->impedances[i].resistance >= 0 &&
                             std::isfinite(a->impedances[i].reactance),
                         "impedance %zu", i);
        FUZZ_REQUIRE(a->efficiency.has_value() == job.efficiency, "the efficiency");
        FUZZ_REQUIRE(a->elevationGain.size() == (job.takeoff ? std::size_t(TakeoffElevations) : 0), "the elevations");
    }
    const std::optional<NecAnswer> again = readAnswerRow(answerRow(*a), job);
    FUZZ_REQUIRE(again.has_value(), "an answer written does not read: %s", answerRow(*a).c_str());
    FUZZ_REQUIRE(answerRow(*again) == answerRow(*a), "an answer written reads otherwise");
    return 0;
}
