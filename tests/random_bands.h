// Seeded random sweeps written as decimal text, the same on every machine: band edges, velocity
// factors and multiples as a user might give them, so that the extended arithmetic of two builds
// can be compared on far more than the table's eleven bands. Standard C++ only.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// splitmix64: tiny, and its output depends on nothing but the seed.
class SplitMix64 {
public:
    explicit SplitMix64(std::uint64_t seed) : m_state(seed) {}
    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // A whole number from lo to hi, both included.
    std::uint64_t between(std::uint64_t lo, std::uint64_t hi) { return lo + next() % (hi - lo + 1); }

private:
    std::uint64_t m_state;
};

struct RandomSweep {
    std::string lowMHz, highMHz, velocityFactor;
    int multiple;
};

namespace randomsweep {

// units of 10^-decimals as decimal text, trailing zeros dropped ("7.2", "14", "0.66")
inline std::string decimalText(std::uint64_t units, int decimals)
{
    std::uint64_t scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    std::string text = std::to_string(units / scale);
    std::string fraction = std::to_string(units % scale);
    fraction.insert(0, std::size_t(decimals) - fraction.size(), '0');
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    if (!fraction.empty())
        text += "." + fraction;
    return text;
}

}  // namespace randomsweep

// A band from 1 to 60 MHz up to 6 % wide, with one to four decimals; a velocity factor from 0.5 to
// 1 with up to three decimals; a multiple from 1 to 100.
inline RandomSweep randomSweep(SplitMix64& random)
{
    const int decimals = int(random.between(1, 4));
    std::uint64_t scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    const std::uint64_t low = random.between(1 * scale, 60 * scale);
    const std::uint64_t high = low + random.between(1, low * 6 / 100 + 1);
    const int vfDecimals = int(random.between(1, 3));
    std::uint64_t vfScale = 1;
    for (int i = 0; i < vfDecimals; ++i)
        vfScale *= 10;
    const std::uint64_t vf = random.between(vfScale / 2, vfScale);
    return {randomsweep::decimalText(low, decimals), randomsweep::decimalText(high, decimals),
            randomsweep::decimalText(vf, vfDecimals), int(random.between(1, 100))};
}

// FNV-1a over the bit patterns of the stroke positions: equal digests, equal strokes.
struct StrokeDigest {
    std::uint64_t hash = 14695981039346656037ull;
    std::uint64_t strokes = 0;
    void MoveTo(double, double) {}
    void DrawTo(double x, double)
    {
        std::uint64_t bits = 0;
        static_assert(sizeof bits == sizeof x);
        __builtin_memcpy(&bits, &x, sizeof bits);
        for (int i = 0; i < 8; ++i) {
            hash ^= (bits >> (8 * i)) & 0xFF;
            hash *= 1099511628211ull;
        }
        ++strokes;
    }
    std::string text() const
    {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "strokes=%llu digest=%016llx", static_cast<unsigned long long>(strokes),
                      static_cast<unsigned long long>(hash));
        return buffer;
    }
};
