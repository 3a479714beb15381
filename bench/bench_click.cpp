// What a click costs with all eleven bands ticked, against the least work that can give the
// picture (floor) and the obvious one-drawLine-per-stroke rendering (naive). Compare the ratios
// of one run; absolute times depend on the machine.
#include "lengths.h"
#include "xychart.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <boost/multiprecision/cpp_bin_float.hpp>

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <vector>

namespace {

constexpr int Width = 905, Height = 81, PlotLeft = 5, PlotRight = 900, PlotTop = 5, PlotBottom = 46;

bool ticked(const BandRow& row, bool allBands) { return allBands || row.tickedAtStart; }

// The strokes of the ticked bands (all eleven, or those ticked at start) into a sink.
template <typename Sink>
void sweepBands(bool allBands, Sink& sink)
{
    for (const BandRow& row : BandTable)
        if (ticked(row, allBands))
            BeregnLengder(row.startf, row.stopf, sink);
}

int columnOf(double x)
{
    // Lengths are never negative, so adding a half and truncating rounds half up, at no cost.
    return int(PlotLeft + x * 8.95 + 0.5);  // NOLINT(bugprone-incorrect-roundings)
}

struct Counter {
    std::size_t strokes = 0;
    void MoveTo(double, double) {}
    void DrawTo(double, double) { ++strokes; }
};

// The least work: the sweep into a sink that only counts, then the picture made by filling each
// pixel column that holds a stroke. Which columns those are is the picture itself, so it is found
// once, outside the timing.
void BM_Floor(benchmark::State& state)
{
    const bool all = state.range(0) != 0;
    struct Columns {
        std::array<bool, Width> hit{};
        void MoveTo(double, double) {}
        void DrawTo(double x, double)
        {
            const int c = columnOf(x);
            if (c >= PlotLeft && c <= PlotRight)
                hit[std::size_t(c)] = true;
        }
    };
    Columns columns;
    sweepBands(all, columns);
    std::vector<int> hitColumns;
    for (int c = PlotLeft; c <= PlotRight; ++c)
        if (columns.hit[std::size_t(c)])
            hitColumns.push_back(c);

    QImage image(Width, Height, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        Counter counter;
        sweepBands(all, counter);
        benchmark::DoNotOptimize(counter.strokes);
        image.fill(Qt::white);
        uchar* bits = image.bits();
        const qsizetype stride = image.bytesPerLine();
        for (int y = PlotTop; y <= PlotBottom; ++y) {
            auto* line = reinterpret_cast<QRgb*>(bits + y * stride);
            for (int c : hitColumns)
                line[c] = qRgb(255, 0, 0);
        }
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["columns"] = double(hitColumns.size());
}

// The obvious way: every stroke handed to the paint engine.
void BM_Naive(benchmark::State& state)
{
    const bool all = state.range(0) != 0;
    QImage image(Width, Height, QImage::Format_ARGB32_Premultiplied);
    struct Lines {
        QPainter* painter;
        double fromX = 0;
        void MoveTo(double x, double) { fromX = x; }
        void DrawTo(double x, double)
        {
            painter->drawLine(QPointF(PlotLeft + fromX * 8.95, PlotBottom), QPointF(PlotLeft + x * 8.95, PlotTop));
        }
    };
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setClipRect(QRect(QPoint(PlotLeft, PlotTop), QPoint(PlotRight, PlotBottom)));
        painter.setPen(QPen(Qt::red, 1));
        Lines lines{&painter};
        sweepBands(all, lines);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

TXYChart& lengthChart()
{
    static TXYChart chart;
    static bool configured = false;
    if (!configured) {
        chart.resize(Width, Height);
        chart.setMarginBottom(35);
        chart.setScale1XCaption(QStringLiteral("Lengths to avoid (in meters)"));
        configured = true;
    }
    return chart;
}

// What a recalculation does to the chart, up to ShowGraf.
void recalculate(TXYChart& chart, bool allBands)
{
    chart.ClearGraf();
    chart.setDataColor(255);
    sweepBands(allBands, chart);
}

// The same recalculation with the software extended type and stepped walk of arm64 and WebAssembly.
void recalculatePortable(TXYChart& chart, bool allBands)
{
    using Portable = boost::multiprecision::cpp_bin_float_double_extended;
    struct Band {
        Portable startf, stopf;
    };
    static const Portable step = *parseDecimalAs<Portable>("0.01");
    static const std::vector<Band> table = [] {
        std::vector<Band> bands;
        bands.reserve(BandTable.size());
        for (const BandRow& row : BandTable)
            bands.push_back({*parseDecimalAs<Portable>(row.startText), *parseDecimalAs<Portable>(row.stopText)});
        return bands;
    }();
    chart.ClearGraf();
    chart.setDataColor(255);
    for (std::size_t i = 0; i < BandTable.size(); ++i) {
        if (!ticked(BandTable[i], allBands))
            continue;
        for (int k = 1; k <= HalfWaveMultiples; ++k) {
            clearUpperVectorState();
            sweepMultipleStepped(Portable(Portable(150) * k), table[i].startf, table[i].stopf, step, chart);
        }
    }
}

// A click: the recalculation into the real chart and one complete paint of it.
void BM_Click(benchmark::State& state)
{
    const bool all = state.range(0) != 0;
    TXYChart& chart = lengthChart();
    QImage image(Width, Height, QImage::Format_ARGB32_Premultiplied);
    const bool portable = state.range(1) != 0;
    for (auto _ : state) {
        if (portable)
            recalculatePortable(chart, all);
        else
            recalculate(chart, all);
        chart.ShowGraf();
        chart.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["items"] = double(chart.displayList().size());
    state.counters["list_bytes"] = double(chart.displayList().capacity() * sizeof(TDisplayItem));
}

// The parts of a click on their own.
void BM_SweepIntoChart(benchmark::State& state)
{
    const bool all = state.range(0) != 0;
    TXYChart& chart = lengthChart();
    for (auto _ : state) {
        chart.ClearGraf();
        sweepBands(all, chart);
        benchmark::DoNotOptimize(chart.displayList().size());
    }
}

void BM_PaintChart(benchmark::State& state)
{
    const bool all = state.range(0) != 0;
    TXYChart& chart = lengthChart();
    recalculate(chart, all);
    chart.ShowGraf();
    QImage image(Width, Height, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        chart.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}

// A recalculation's list: kept blocks refilled (what ClearGraf does) against blocks given back and
// allocated again.
void BM_RefillList(benchmark::State& state)
{
    const bool release = state.range(0) != 0;
    struct ListSink {
        TDisplayList list;
        void MoveTo(double x, double y) { list.append(TDisplayItem::make(x, y, 255, TItemKind::Move, 1, 1, 1)); }
        void DrawTo(double x, double y) { list.append(TDisplayItem::make(x, y, 255, TItemKind::Line, 1, 1, 1)); }
    } sink;
    for (auto _ : state) {
        if (release)
            sink.list.release();
        else
            sink.list.clear();
        sweepBands(true, sink);
        benchmark::DoNotOptimize(sink.list.size());
    }
}

void BM_BareSweep(benchmark::State& state)
{
    for (auto _ : state) {
        Counter counter;
        sweepBands(true, counter);
        benchmark::DoNotOptimize(counter.strokes);
    }
}

void BM_RenderList(benchmark::State& state)
{
    const bool all = state.range(0) != 0;
    const auto mode = state.range(1) ? TRenderMode::EveryItem : TRenderMode::Deduplicated;
    TXYChart& chart = lengthChart();
    recalculate(chart, all);
    QImage image(Width, Height, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderDisplayList(painter, chart.displayList(), chart.geometryMap(), 1.0, chart.palette(), mode);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

// Walking every item of a full list in order, for comparison with rendering it.
void BM_IterateList(benchmark::State& state)
{
    TXYChart& chart = lengthChart();
    chart.ClearGraf();
    sweepBands(true, chart);
    for (auto _ : state) {
        double sum = 0;
        for (const TDisplayItem& item : chart.displayList())
            sum += item.x;
        benchmark::DoNotOptimize(sum);
    }
}
}  // namespace

BENCHMARK(BM_Floor)->ArgName("all")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Naive)->ArgName("all")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Click)
    ->ArgNames({"all", "portable"})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintChart)->ArgName("all")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefillList)->ArgName("release")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSweep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SweepIntoChart)->ArgName("all")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IterateList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderList)
    ->ArgNames({"all", "every_item"})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

