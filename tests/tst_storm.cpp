// A long seeded storm of user actions on the real window. After every action the chart's display
// list must equal a fresh recalculation from the ticked boxes, and the readout must follow the
// pointer rule. A failure names the seed: LONGWIRE_STORM_SEED=<seed> replays the same storm.
#include "fonts.h"
#include "numlabel.h"
#include "u_frmMain.h"

#include <QCheckBox>
#include <QFile>
#include <QRandomGenerator>
#include <QTest>

#include <cstring>
#include <map>

namespace {

// A hash over the fields of each item, in order, a 64-bit word at a time.
struct Digest {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    std::size_t items = 0;

    // The result depends on the order of the words, so the same items in another order give
    // another hash. Multiplication carries changes only towards the high bits; adding the old hash
    // shifted down brings them back to the low ones. Overflow wraps, as unsigned arithmetic does.
    void add(std::uint64_t word) { hash = (hash ^ word) * 0x100000001b3ULL + (hash >> 29); }
    void item(TItemKind kind, double x, double y, TColor color, int width, int style, int layer)
    {
        // The coordinates are compared by their bits, not by value: a difference in the last digit
        // counts, and so does 0.0 against -0.0.
        std::uint64_t bits[2];
        std::memcpy(&bits[0], &x, sizeof x);
        std::memcpy(&bits[1], &y, sizeof y);
        add(bits[0]);
        add(bits[1]);
        // Colour fills the upper 32 bits, and kind, width, style and layer take one byte each
        // below it. Colour 255 with width, style and layer 1 gives 0xFF above and 0x010101 in the
        // lowest three bytes. The 0xFF masks keep a negative value from spilling over its
        // neighbours.
        add(std::uint64_t(color) << 32 | std::uint64_t(kind) << 24 | std::uint64_t(width & 0xFF) << 16
            | std::uint64_t(style & 0xFF) << 8 | std::uint64_t(layer & 0xFF));
        ++items;
    }
    bool operator==(const Digest& o) const { return hash == o.hash && items == o.items; }
};

Digest digestOf(const TDisplayList& list)
{
    Digest d;
    for (const TDisplayItem& item : list)
        d.item(item.kind(), item.x, item.y, item.color, item.lineWidth(), item.penStyle(), item.layer());
    return d;
}

// What a recalculation from nothing must give for the ticked bands: red strokes, in table order.
Digest expectedFor(unsigned mask)
{
    // Takes the place of a real drawing target: BeregnLengder calls MoveTo and DrawTo on it, and
    // each call goes straight into the digest with the pen the chart is expected to use. Nothing
    // is stored or painted.
    struct Sink {
        Digest d;
        void MoveTo(double x, double y) { d.item(TItemKind::Move, x, y, 255, 1, Qt::SolidLine, 1); }
        void DrawTo(double x, double y) { d.item(TItemKind::Line, x, y, 255, 1, Qt::SolidLine, 1); }
    } sink;
    // Bit i stands for row i, so mask 5 draws rows 0 and 2. Rows are taken in table order whatever
    // order the boxes were ticked in, and the digest is sensitive to that order.
    for (std::size_t i = 0; i < BandTable.size(); ++i)
        if (mask & (1u << i))
            BeregnLengder(BandTable[i].startf, BandTable[i].stopf, sink);
    return sink.d;
}

// Reads the boxes themselves instead of keeping a tally of clicks, so the expectation follows the
// real state even when an action toggled nothing.
unsigned tickedMask(const TfrmMain& w)
{
    unsigned mask = 0;
    for (std::size_t i = 0; i < BandTable.size(); ++i)
        if (w.bandCheckBox(i)->isChecked())
            mask |= 1u << i;
    return mask;
}

// The second field of statm is the resident size in pages, counted here as 4096 bytes each.
// Returns -1 where the file cannot be opened or has too few fields.
long residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * 4096 : -1;
}

}  // namespace

class TestStorm : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the other slots; if it fails, Qt Test runs none of them.
    void initTestCase() { QVERIFY(ensureTahoma()); }
    void storm();
    void memoryStaysFlat();
};

void TestStorm::storm()
{
    const quint32 seed = qEnvironmentVariableIsSet("LONGWIRE_STORM_SEED")
                             ? quint32(qEnvironmentVariableIntValue("LONGWIRE_STORM_SEED"))
                             : QRandomGenerator::global()->generate();
    const int actions = qEnvironmentVariableIsSet("LONGWIRE_STORM_ACTIONS")
                            ? qEnvironmentVariableIntValue("LONGWIRE_STORM_ACTIONS")
                            : 20000;
    qInfo("storm seed %u, %d actions (replay with LONGWIRE_STORM_SEED=%u)", seed, actions, seed);
    // The choices below all draw from this one generator, so adding, removing or reordering a
    // bounded() call changes the whole storm that a seed gives.
    QRandomGenerator random(seed);

    TfrmMain w;
    w.show();
    // Without an active window focusWidget() is null, and the space bar and tab actions would do
    // nothing.
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));

    // Each tick combination is calculated once and then looked up by its mask. The number of
    // entries is also the count of combinations reported at the end.
    std::map<unsigned, Digest> expected;
    // Carried from one action to the next: only a pointer move onto the chart changes it, so
    // clicks, resizes and minimising must leave the readout as it was.
    double expectedReadout = 0;
    int kinds[6] = {};
    for (int n = 0; n < actions; ++n) {
        const int kind = int(random.bounded(6));
        QString what;
        switch (kind) {
        case 0: {  // click a band box
            const auto row = std::size_t(random.bounded(int(BandTable.size())));
            // A check box may take clicks only over its indicator and caption. This point is near
            // the left edge; the default, the centre, could lie beyond a short caption.
            QTest::mouseClick(w.bandCheckBox(row), Qt::LeftButton, {}, QPoint(7, 8));
            what = QStringLiteral("click %1").arg(QLatin1String(BandTable[row].checkBox));
            break;
        }
        case 1: {  // space bar on the focused band box
            QWidget* focus = QApplication::focusWidget();
            // Space goes to check boxes only, since on a focused push button it would press the
            // button.
            if (qobject_cast<QCheckBox*>(focus))
                QTest::keyClick(focus, Qt::Key_Space);
            what = QStringLiteral("space on %1").arg(focus ? focus->objectName() : QStringLiteral("nothing"));
            break;
        }
        case 2: {  // move the keyboard focus
            if (QWidget* focus = QApplication::focusWidget())
                QTest::keyClick(focus, Qt::Key_Tab, random.bounded(2) ? Qt::ShiftModifier : Qt::NoModifier);
            what = QStringLiteral("tab");
            break;
        }
        case 3: {  // move the pointer: plotting area, borders, margins, scale, or off the chart
            QPoint p;
            switch (random.bounded(4)) {
            // The upper bound of bounded() is exclusive: this gives x 5 to 900 and y 5 to 46,
            // exactly the range that inChart accepts below.
            case 0: p = QPoint(random.bounded(5, 901), random.bounded(5, 47)); break;
            case 1: p = QPoint(random.bounded(2) ? 5 : 900, random.bounded(0, 81)); break;
            case 2: p = QPoint(random.bounded(0, 905), random.bounded(0, 81)); break;
            // A negative x marks "off the chart"; the point itself is then picked in the window's
            // coordinates.
            default: p = QPoint(-1, -1); break;
            }
            const QPoint inWindow = p.x() < 0 ? QPoint(random.bounded(0, 921), random.bounded(95, 258))
                                              : w.rc->mapTo(&w, p);
            // An earlier resize may have left the window as small as 300 by 100, with the chosen
            // point outside it. The break leaves the switch before the expected readout is
            // touched.
            if (!w.rect().contains(inWindow)) {
                what = QStringLiteral("no move: the window is too small");
                break;
            }
            QTest::mouseMove(&w, inWindow);
            QCoreApplication::processEvents();
            if (p.x() >= 0) {
                const bool inChart = p.x() >= 5 && p.x() <= 900 && p.y() >= 5 && p.y() <= 46;
                // x 5 gives 0, x 100 gives 10.61 and x 900 gives 100; elsewhere on the chart the
                // readout is 0. The readout is compared with ==, so keep the order of multiplying
                // and dividing: another order can differ in the last bit.
                expectedReadout = inChart ? (p.x() - 5) * 100.0 / 895 : 0.0;
            }
            what = QStringLiteral("move to %1,%2 of the chart").arg(p.x()).arg(p.y());
            break;
        }
        case 4: {  // resize
            w.resize(random.bounded(300, 1500), random.bounded(100, 800));
            QCoreApplication::processEvents();
            what = QStringLiteral("resize to %1x%2").arg(w.width()).arg(w.height());
            break;
        }
        default: {  // minimise and restore
            w.showMinimized();
            // Events are handled between the two calls so that the window really goes through the
            // minimised state.
            QCoreApplication::processEvents();
            w.showNormal();
            QApplication::setActiveWindow(&w);
            QCoreApplication::processEvents();
            what = QStringLiteral("minimise and restore");
            break;
        }
        }
        ++kinds[kind];

        const unsigned mask = tickedMask(w);
        auto it = expected.find(mask);
        if (it == expected.end())
            it = expected.emplace(mask, expectedFor(mask)).first;
        // A named array, because the pointers handed to QVERIFY2 must stay valid through the
        // checks.
        const QByteArray context = QStringLiteral("seed %1, action %2 (%3)").arg(seed).arg(n).arg(what).toUtf8();
        QVERIFY2(digestOf(w.rc->displayList()) == it->second, context.constData());
        QVERIFY2(w.nlLengde->LabValue() == expectedReadout,
                 (context + " readout " + QByteArray::number(w.nlLengde->LabValue())).constData());
        QVERIFY2(w.isVisible(), context.constData());
    }
    qInfo("survived %d actions: %d clicks, %d space bars, %d tabs, %d pointer moves, %d resizes, "
          "%d minimise/restore; %zu tick combinations seen",
          actions, kinds[0], kinds[1], kinds[2], kinds[3], kinds[4], kinds[5], expected.size());
}

void TestStorm::memoryStaysFlat()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("AddressSanitizer keeps freed memory in quarantine; LeakSanitizer checks this build for leaks");
#endif
    TfrmMain w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Warms up first, so that memory allocated once and kept is already in the baseline.
    for (int i = 0; i < 100; ++i)
        w.btnCalcClick(nullptr);
    QCoreApplication::processEvents();
    const long after100 = residentBytes();
    for (int i = 0; i < 10000; ++i) {
        w.btnCalcClick(nullptr);
        // Posted events are handled now and then so that they do not pile up and look like growth.
        if (i % 100 == 0)
            QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
    const long after10000 = residentBytes();
    qInfo("resident memory after 100 recalculations %ld KiB, after 10,100: %ld KiB", after100 / 1024,
          after10000 / 1024);
    // Fails where resident memory could not be read, instead of letting two values of -1 pass as
    // no growth.
    QVERIFY(after100 > 0);
    // 1 MiB over 10,000 recalculations allows about 105 bytes for each, so even a small steady
    // leak shows.
    QVERIFY2(after10000 - after100 <= 1024L * 1024, "memory grows with recalculations");
}

QTEST_MAIN(TestStorm)
#include "tst_storm.moc"
