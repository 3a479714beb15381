// --band LO-HI with its units: refused in one line, or a band 0 < LO < HI that the same text, read
// again, gives again (the band keeps the text as its name).
#include "fuzz.h"
#include "options.h"

namespace {

// Passes the input to parse as the value of --band, then passes an accepted band's name through
// the same path and compares the limits. bandOf turns a Failure into nullopt plus its message, so
// refusals and bands are both checked by the caller. The environment is set during static
// initialisation, before any parse, to keep a user's configuration out.
const bool noConfig = [] {
    setenv("XDG_CONFIG_HOME", "/nonexistent/longwire-fuzz", 1);
    return true;
}();

std::optional<BandLimits> bandOf(const QString& text, QString* refusal)
{
    try {
        const Options o = parse({QStringLiteral("gaps"), QStringLiteral("--band"), text});
        return o.bands.front();
    } catch (const Failure& f) {
        *refusal = f.message;
        return std::nullopt;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    if (size > 200)
        return 0;
    (void)noConfig;
    // Bytes that are not valid UTF-8 become replacement characters here, so parse sees those
    // instead.
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), int(size));
    QString refusal;
    const std::optional<BandLimits> band = bandOf(text, &refusal);
    if (!band) {
        FUZZ_REQUIRE(refusal.startsWith(QLatin1String("--band")) ||
                         refusal.startsWith(QLatin1String("unknown option")) ||
                         refusal.contains(QLatin1String("See longwire-cli")),
                     "refusal \"%s\"", qPrintable(refusal));
        FUZZ_REQUIRE(!refusal.contains(QLatin1Char('\n')), "a refusal of more than one line");
        return 0;
    }
    FUZZ_REQUIRE(band->startf > 0 && band->startf < band->stopf && band->stopf <= 1000, "%s",
                 band->name.c_str());
    QString again;
    const std::optional<BandLimits> reread = bandOf(QString::fromStdString(band->name), &again);
    // Compared exactly, since a tolerance would hide a name that loses digits.
    FUZZ_REQUIRE(reread && reread->startf == band->startf && reread->stopf == band->stopf, "\"%s\" reads otherwise",
                 band->name.c_str());
    return 0;
}
