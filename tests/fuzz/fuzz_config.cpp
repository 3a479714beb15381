// The configuration file: whatever it holds, a command either runs with its defaults or is refused
// with one line naming the file and the line at fault.
#include "fuzz.h"
#include "options.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

namespace {

// Writes each input as a configuration file, then parses two commands that take their defaults
// from it. The first call of folder() creates the directory and points XDG_CONFIG_HOME at it, so
// it has to come before parse. The process id in the path keeps fuzzers running side by side from
// overwriting each other's file.
QString folder()
{
    static const QString f = [] {
        const QString path = QDir::tempPath() + QStringLiteral("/longwire-fuzz-config-%1").arg(::getpid());
        QDir().mkpath(path + QStringLiteral("/longwire"));
        setenv("XDG_CONFIG_HOME", QFile::encodeName(path).constData(), 1);
        return path;
    }();
    return f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    if (size > 4096)
        return 0;
    const QString file = folder() + QStringLiteral("/longwire/longwire-cli.conf");
    {
        // The inner block closes the file, which flushes it, before parse reads it; Truncate drops
        // the tail of a longer earlier input.
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    for (const char* command : {"gaps", "suggest"}) {
        try {
            const Options o = parse({QLatin1String(command)});
            FUZZ_REQUIRE(!o.bands.empty(), "no band");
        } catch (const Failure& f) {
            FUZZ_REQUIRE(f.status == ExitUsage, "status %d", f.status);
            FUZZ_REQUIRE(f.message.startsWith(file + QLatin1Char(':')) || f.message.startsWith(QLatin1String("--")),
                         "\"%s\" names no line", qPrintable(f.message));
            FUZZ_REQUIRE(!f.message.contains(QLatin1Char('\n')), "a message of more than one line");
        }
    }
    return 0;
}
