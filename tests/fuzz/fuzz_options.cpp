// Each command's options, the arguments split from the input at its newlines: parse() either gives
// options or refuses them with one line (a usage error, status 2); nothing else escapes it. With no
// configuration file, so that only the input decides.
#include "fuzz.h"
#include "options.h"

#include <QStringList>

namespace {

const bool noConfig = [] {
    setenv("XDG_CONFIG_HOME", "/nonexistent/longwire-fuzz", 1);
    return true;
}();

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    if (size > 4096)
        return 0;
    QStringList args = QString::fromUtf8(reinterpret_cast<const char*>(data), int(size)).split(QLatin1Char('\n'));
    try {
        const Options o = parse(args);
        if (o.help || o.version)
            return 0;
        FUZZ_REQUIRE(!o.bands.empty(), "no band");
        for (const BandLimits& b : o.bands)
            FUZZ_REQUIRE(b.startf > 0 && b.startf < b.stopf, "a band %s", b.name.c_str());
        FUZZ_REQUIRE(o.minLength >= 0 && o.minLength < maxLengthInUnit(o), "the range");
        FUZZ_REQUIRE(toMetres(o, maxLengthInUnit(o)) <= MaxLengthMetres * (1 + 1e-9), "the longest length");
        FUZZ_REQUIRE(velocityFactorAccepted(o.velocityFactor), "the velocity factor");
        FUZZ_REQUIRE(o.multiples >= 1, "the half-waves");
        (void)noConfig;
    } catch (const Failure& f) {
        FUZZ_REQUIRE(f.status == ExitUsage, "status %d", f.status);
        FUZZ_REQUIRE(!f.message.isEmpty() && !f.message.contains(QLatin1Char('\n')), "message \"%s\"",
                     qPrintable(f.message));
    }
    return 0;
}
