// The portable extended type against the FPU's, where both exist (x86): decimal reading, rounding
// to double, and the strokes of the table's bands and of a million and more random ones.
#include "lengths.h"
#include "random_bands.h"

#include <QRandomGenerator>
#include <QTest>

#include <boost/multiprecision/cpp_bin_float.hpp>
#include <boost/multiprecision/cpp_int.hpp>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#if !LONGWIRE_EXTENDED_NATIVE
#error "this test compares the portable type with x87 long double and needs the latter"
#endif

namespace {

using Portable = boost::multiprecision::cpp_bin_float_double_extended;
using boost::multiprecision::cpp_int;

// Both types hold the same value exactly when their parts are equal.
bool same(long double a, const Portable& b)
{
    const ExtendedParts pa = partsOf(a), pb = partsOf(b);
    return pa.sig == pb.sig && pa.exp == pb.exp && (a > 0) == (b > 0);
}

struct Strokes {
    std::vector<double> x;
    void MoveTo(double, double) {}
    void DrawTo(double v, double) { x.push_back(v); }
};

std::uint64_t bitsOf(double x)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

// The first index where two stroke lists differ, bit for bit, or -1.
long long firstDifference(const std::vector<double>& a, const std::vector<double>& b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i)
        if (bitsOf(a[i]) != bitsOf(b[i]))
            return static_cast<long long>(i);
    return a.size() == b.size() ? -1 : static_cast<long long>(n);
}

// sig * 2^exp as exact decimal text (every binary fraction has a finite decimal expansion).
std::string exactDecimalText(const cpp_int& sig, int exp)
{
    if (exp >= 0)
        return cpp_int(sig << exp).str();
    const auto k = unsigned(-exp);
    std::string digits = cpp_int(sig * boost::multiprecision::pow(cpp_int(5), k)).str();  // value * 10^k
    if (digits.size() <= k)
        digits.insert(0, k + 1 - digits.size(), '0');
    digits.insert(digits.size() - k, ".");
    return digits;
}

// What a failed stroke-for-stroke comparison says: enough to replay it.
QByteArray strokeMismatch(std::uint64_t seed, int sweep, long long stroke, std::size_t strokes)
{
    return QStringLiteral("seed %1, case %2: stroke %3 of %4 differs")
        .arg(seed)
        .arg(sweep)
        .arg(stroke)
        .arg(strokes)
        .toUtf8();
}

std::uint64_t seedFromEnvironment()
{
    const QByteArray given = qgetenv("LONGWIRE_EXACT_SEED");
    if (!given.isEmpty())
        return given.toULongLong();
    return QRandomGenerator::system()->generate64();
}

}  // namespace

class TestExact : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void decimalsRoundToNearestEven();
    void decimalsAgreeWithTheCLibrary();
    void farExponentsReadAsTheirValue();
    void malformedDecimalsAreRefused_data();
    void malformedDecimalsAreRefused();
    void bandEdgesAgree();
    void roundingToDoubleAgrees();
    void allBandsAgree();
    void randomSweepsAgree();
    void steppedWalkOnAnyStep();
    void windowedWalkDrawsTheSameAndSkipsTheRest();
};

void TestExact::initTestCase()
{
    // glibc's strtold is correctly rounded; it is the second opinion on decimal reading below.
    std::setlocale(LC_ALL, "C");
}

void TestExact::decimalsRoundToNearestEven()
{
    // Exactly between two neighbours of the format, a hair below and a hair above: the reader must
    // pick the even one, the lower and the upper, for significands of either parity and at binary
    // exponents on both sides of 0.
    SplitMix64 random(7);
    for (int i = 0; i < 4000; ++i) {
        const std::uint64_t sig = ExtendedTopBit | random.next();
        const int exp = int(random.between(0, 140)) - 100;  // value = sig * 2^exp
        const cpp_int twiceMid = cpp_int(sig) * 2 + 1;      // the midpoint is twiceMid * 2^(exp-1)
        const std::string mid = exactDecimalText(twiceMid, exp - 1);
        // below and above: the midpoint moved by a quarter of a unit, still exact in decimal
        const std::string below = exactDecimalText(twiceMid * 2 - 1, exp - 2);
        const std::string above = exactDecimalText(twiceMid * 2 + 1, exp - 2);

        const std::uint64_t even = (sig & 1) ? sig + 1 : sig;
        const auto check = [&](const std::string& text, std::uint64_t wantSig) {
            const std::optional<DecimalParts> d = parseDecimalParts(text);
            QVERIFY2(d && !d->negative, text.c_str());
            ExtendedParts want{wantSig, exp};
            if (wantSig == 0) {  // sig + 1 carried out of 64 bits
                want = {ExtendedTopBit, exp + 1};
            }
            QVERIFY2(d->magnitude.sig == want.sig && d->magnitude.exp == want.exp, text.c_str());
        };
        check(mid, even);
        check(below, sig);
        check(above, sig + 1);
        if (QTest::currentTestFailed())
            return;
    }
}

void TestExact::decimalsAgreeWithTheCLibrary()
{
    SplitMix64 random(11);
    for (int i = 0; i < 100000; ++i) {
        std::string text;
        const int intDigits = int(random.between(0, 6));
        const int fracDigits = int(random.between(intDigits == 0 ? 1 : 0, 24));
        for (int d = 0; d < intDigits; ++d)
            text += char('0' + random.between(0, 9));
        if (fracDigits > 0 || random.between(0, 1)) {
            text += '.';
            for (int d = 0; d < fracDigits; ++d)
                text += char('0' + random.between(0, 9));
        }
        if (random.between(0, 3) == 0)
            text += "e" + std::to_string(int(random.between(0, 80)) - 40);
        const long double reference = std::strtold(text.c_str(), nullptr);
        const std::optional<long double> ours = parseDecimalAs<long double>(text);
        QVERIFY2(ours.has_value(), text.c_str());
        QVERIFY2(*ours == reference, text.c_str());
        const std::optional<Portable> portable = parseDecimalAs<Portable>(text);
        QVERIFY2(portable && same(reference, *portable), text.c_str());
    }
}

void TestExact::farExponentsReadAsTheirValue()
{
    // Zero is zero at any exponent, and a long mantissa brings a far exponent back into range (both
    // refused before fuzzing found them); out of range stays refused.
    QCOMPARE(*parseDecimal("0e-99999"), Extended(0));
    QCOMPARE(*parseDecimal("-0.000e99999"), Extended(0));
    const std::string longMantissa = "1" + std::string(199, '0') + "e-5001";  // 10^-4802
    const std::optional<long double> ours = parseDecimalAs<long double>(longMantissa);
    QVERIFY(ours.has_value());
    QCOMPARE(*ours, std::strtold(longMantissa.c_str(), nullptr));
    QVERIFY(!parseDecimal("1e-99999").has_value());
    QVERIFY(!parseDecimal("1" + std::string(199, '0') + "e4800").has_value());
}

void TestExact::malformedDecimalsAreRefused_data()
{
    QTest::addColumn<QString>("text");
    for (const char* t : {"", ".", "-", "+", "e5", "1e", "1e+", "1.2.3", "1,5", " 1", "1 ", "0x10", "inf", "nan",
                          "1e99999", "1e-99999", "--1", "1-", "٣"})
        QTest::newRow(t) << QString::fromUtf8(t);
}

void TestExact::malformedDecimalsAreRefused()
{
    QFETCH(QString, text);
    QVERIFY(!parseDecimal(text.toStdString()).has_value());
}

void TestExact::bandEdgesAgree()
{
    // On the FPU the compiler rounds the table's literals; the portable path reads the same text.
    for (const BandRow& row : BandTable) {
        for (const auto& [text, value] : {std::pair{row.startText, row.startf}, std::pair{row.stopText, row.stopf}}) {
            QVERIFY2(*parseDecimalAs<long double>(text) == value, text);
            QVERIFY2(same(value, *parseDecimalAs<Portable>(text)), text);
            QVERIFY2(same(value, Portable(text)), text);  // and Boost's own reading
        }
    }
    QVERIFY(same(LengthStep, *parseDecimalAs<Portable>("0.01")));
}

void TestExact::roundingToDoubleAgrees()
{
    // Random significands, and ones whose 11 low bits are exactly half (the ties), each way.
    SplitMix64 random(13);
    for (int i = 0; i < 200000; ++i) {
        std::uint64_t sig = ExtendedTopBit | random.next();
        if (i % 4 == 0)
            sig = (sig & ~std::uint64_t(0x7FF)) | 0x400;
        const ExtendedParts parts{sig, int(random.between(0, 200)) - 130};
        const long double x = fromParts<long double>(parts);
        const double fpu = static_cast<double>(x);
        QCOMPARE(partsToDouble(parts), fpu);
        QCOMPARE(nearestDouble(fromParts<Portable>(parts)), fpu);
    }
}

void TestExact::allBandsAgree()
{
    // The production sweep (x87), the plain walk in the portable type, and the stepped walk in
    // either type: the same doubles, multiple by multiple.
    std::size_t total = 0;
    const Portable step = *parseDecimalAs<Portable>("0.01");
    for (const BandRow& row : BandTable) {
        const Portable lo = *parseDecimalAs<Portable>(row.startText), hi = *parseDecimalAs<Portable>(row.stopText);
        for (int k = 1; k <= HalfWaveMultiples; ++k) {
            Strokes fpu, plain, stepped, steppedFpu;
            SweepMultiple(HalfWaveConstant * k, row.startf, row.stopf, fpu);
            sweepMultiplePlain(Portable(Portable(150) * k), lo, hi, step, plain);
            sweepMultipleStepped(Portable(Portable(150) * k), lo, hi, step, stepped);
            sweepMultipleStepped(HalfWaveConstant * k, row.startf, row.stopf, LengthStep, steppedFpu);
            const QByteArray where = QByteArray(row.caption) + ", multiple " + QByteArray::number(k);
            QVERIFY2(firstDifference(fpu.x, plain.x) < 0, where + ": portable plain walk");
            QVERIFY2(firstDifference(fpu.x, stepped.x) < 0, where + ": portable stepped walk");
            QVERIFY2(firstDifference(fpu.x, steppedFpu.x) < 0, where + ": stepped walk in long double");
            total += fpu.x.size();
        }
    }
    QCOMPARE(total, std::size_t(163498));
}

void TestExact::randomSweepsAgree()
{
    // At least a million strokes of random decimal bands, velocity factors and multiples 1 to 100.
    // A failure names the seed; LONGWIRE_EXACT_SEED=<seed> replays it.
    const std::uint64_t seed = seedFromEnvironment();
    SplitMix64 random(seed);
    std::size_t strokes = 0, sweeps = 0;
    while (strokes < 1200000) {
        const RandomSweep r = randomSweep(random);
        const long double vf = *parseDecimalAs<long double>(r.velocityFactor);
        const Portable vfP = *parseDecimalAs<Portable>(r.velocityFactor);
        Strokes fpu, plain, stepped;
        SweepMultiple(HalfWaveConstant * vf * r.multiple, *parseDecimalAs<long double>(r.lowMHz),
                      *parseDecimalAs<long double>(r.highMHz), fpu);
        const Portable c = Portable(150) * vfP * r.multiple;
        const Portable lo = *parseDecimalAs<Portable>(r.lowMHz), hi = *parseDecimalAs<Portable>(r.highMHz);
        sweepMultiplePlain(c, lo, hi, *parseDecimalAs<Portable>("0.01"), plain);
        sweepMultipleStepped(c, lo, hi, *parseDecimalAs<Portable>("0.01"), stepped);
        const long long a = firstDifference(fpu.x, plain.x), b = firstDifference(fpu.x, stepped.x);
        if (a >= 0 || b >= 0) {
            QFAIL(qPrintable(QStringLiteral("seed %1, sweep %2: band %3-%4 MHz, velocity factor %5, multiple %6: "
                                            "stroke %7 differs (%8 walk)")
                                 .arg(seed)
                                 .arg(sweeps)
                                 .arg(QString::fromStdString(r.lowMHz), QString::fromStdString(r.highMHz),
                                      QString::fromStdString(r.velocityFactor))
                                 .arg(r.multiple)
                                 .arg(a >= 0 ? a : b)
                                 .arg(a >= 0 ? QStringLiteral("plain") : QStringLiteral("stepped"))));
        }
        strokes += fpu.x.size();
        ++sweeps;
    }
    qInfo("seed %llu: %zu random sweeps, %zu strokes, identical", static_cast<unsigned long long>(seed), sweeps,
          strokes);
}

void TestExact::steppedWalkOnAnyStep()
{
    // The stepped walk's case analysis (round down, round up, ties to even, binade edges, steps not
    // small against the length) must hold for any step, not only 0.01: steps with chosen low bits
    // make every case frequent.
    const std::uint64_t seed = seedFromEnvironment();
    SplitMix64 random(seed);
    for (int i = 0; i < 3000; ++i) {
        std::uint64_t stepSig = ExtendedTopBit | random.next();
        const int lowBits = int(random.between(1, 20));
        switch (random.between(0, 3)) {
        case 0:  // exactly half a unit below the cut: ties
            stepSig = (stepSig & ~((std::uint64_t(1) << lowBits) - 1)) | (std::uint64_t(1) << (lowBits - 1));
            break;
        case 1:  // nothing below the cut: exact steps
            stepSig &= ~((std::uint64_t(1) << lowBits) - 1);
            break;
        default:
            break;
        }
        const long double step = fromParts<long double>({stepSig, -70 + int(random.between(0, 8))});
        const long double first =
            fromParts<long double>({ExtendedTopBit | random.next(), -62 + int(random.between(0, 6))});
        const long double last = first * (0.5L + 0.45L * (long double)(random.next() >> 11) / 9007199254740992.0L);
        Strokes plain, stepped;
        sweepMultiplePlain(first, 1.0L, first / last, step, plain);
        sweepMultipleStepped(first, 1.0L, first / last, step, stepped);
        const long long at = firstDifference(plain.x, stepped.x);
        QVERIFY2(at < 0, strokeMismatch(seed, i, at, plain.x.size()).constData());
    }
}

void TestExact::windowedWalkDrawsTheSameAndSkipsTheRest()
{
    // A picture of 0 to L metres draws the strokes of the walk that fall in it. The windowed walk
    // must draw exactly the plain walk's strokes inside, and pass over those above in closed form:
    // its work is bounded by the strokes drawn and the binades crossed, even for bands far below
    // any amateur band, where the walk starts kilometres up.
    const std::uint64_t seed = seedFromEnvironment();
    SplitMix64 random(seed);
    for (int i = 0; i < 400; ++i) {
        const RandomSweep r = randomSweep(random);
        // bands as low as 1 kHz: a walk of up to 15,000 km
        const long double scale = fromParts<long double>({ExtendedTopBit, -63 - int(random.between(0, 10))});
        const long double lo = *parseDecimalAs<long double>(r.lowMHz) * scale;
        const long double hi = *parseDecimalAs<long double>(r.highMHz) * scale;
        const long double c = 150.0L * *parseDecimalAs<long double>(r.velocityFactor) * r.multiple;
        const double top = double(random.between(1, 2000)) / 10, bottom = top * double(random.between(0, 9)) / 10;
        const StrokeWindow window{bottom, top};
        Strokes windowed;
        const std::uint64_t work = sweepMultipleStepped(c, lo, hi, LengthStep, windowed, window);
        Strokes expected;
        std::uint64_t binades = 1;
        if (double(c / lo) < 1e5) {  // the plain walk is affordable: compare stroke for stroke
            Strokes all;
            sweepMultiplePlain(c, lo, hi, LengthStep, all);
            for (double x : all.x)
                if (x >= bottom && x <= top)
                    expected.x.push_back(x);
            const long long at = firstDifference(expected.x, windowed.x);
            QVERIFY2(at < 0, strokeMismatch(seed, i, at, expected.x.size()).constData());
        }
        binades += std::uint64_t(std::max(0, std::ilogb(c / lo) - std::ilogb(std::max<long double>(c / hi, bottom))));
        const std::uint64_t bound = windowed.x.size() + 6 * binades + 4;
        QVERIFY2(work <= bound,
                 qPrintable(QStringLiteral("seed %1, case %2: %3 rounds of work for %4 strokes and %5 binades")
                                .arg(seed)
                                .arg(i)
                                .arg(work)
                                .arg(windowed.x.size())
                                .arg(binades)));
    }
}

QTEST_APPLESS_MAIN(TestExact)
#include "tst_exact.moc"
