#include "xychart.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>

TShiftState shiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons)
{
    TShiftState s;
    s.setFlag(TShiftFlag::ssShift, modifiers.testFlag(Qt::ShiftModifier));
    s.setFlag(TShiftFlag::ssAlt, modifiers.testFlag(Qt::AltModifier));
    s.setFlag(TShiftFlag::ssCtrl, modifiers.testFlag(Qt::ControlModifier));
    s.setFlag(TShiftFlag::ssLeft, buttons.testFlag(Qt::LeftButton));
    s.setFlag(TShiftFlag::ssRight, buttons.testFlag(Qt::RightButton));
    s.setFlag(TShiftFlag::ssMiddle, buttons.testFlag(Qt::MiddleButton));
    return s;
}

TChartGeometry TChartGeometry::of(QSize size, int left, int right, int top, int bottom,
                                  double xMin, double xMax, double yMin, double yMax)
{
    const QRect plot(QPoint(left, top), QPoint(size.width() - right, size.height() - bottom));
    return {plot, TLinearMap(xMin, xMax, plot.left(), plot.right()),
            TLinearMap(yMin, yMax, plot.bottom(), plot.top())};
}

namespace {

// Beyond this many device pixels a coordinate means "far off the image"; keeping it there avoids
// integer overflow for absurd world values without moving anything that can be seen.
constexpr double FarOff = 1 << 24;

// World to whole device pixels along one axis, rounding halves up, exactly as
// floor(map.transform(w) * dpr + 0.5) would but mostly without its division: a multiplication gets
// within a rounding error of the exact value, which decides the pixel unless the value lies next
// to a half, and only then is the exact value computed. The last few results are remembered too,
// since strokes repeat one x for their two ends and the same two y values throughout.
template <std::size_t N>
class DeviceAxis {
public:
    DeviceAxis(const TLinearMap& map, double dpr) : m_map(map), m_dpr(dpr), m_scale(map.scale() * dpr) {}

    int operator()(double w)
    {
        for (const Entry& e : m_entries)
            if (e.world == w)
                return e.device;
        Entry& e = m_entries[m_next];
        m_next = (m_next + 1) % N;
        e = Entry{w, toPixel(w)};
        return e.device;
    }

private:
    // floor(v + 0.5) without a call into libm, for v kept in a range where int cannot overflow.
    static int roundHalfUp(double v, double* fraction = nullptr)
    {
        const double t = std::clamp(v, -FarOff, FarOff) + 0.5;
        int i = int(t);
        if (t < i)
            --i;
        if (fraction)
            *fraction = t - i;
        return i;
    }

    int toPixel(double w) const
    {
        constexpr double NearAHalf = 1e-6;  // far above the error of the shortcut, far below a pixel
        double fraction = 0;
        const int pixel = roundHalfUp(m_map.p1() * m_dpr + (w - m_map.w1()) * m_scale, &fraction);
        if (fraction > NearAHalf && fraction < 1 - NearAHalf)
            return pixel;
        return roundHalfUp(m_map.transform(w) * m_dpr);
    }

    struct Entry {
        double world = std::numeric_limits<double>::quiet_NaN();  // equal to nothing: empty
        int device = 0;
    };
    const TLinearMap& m_map;
    double m_dpr;
    double m_scale;
    Entry m_entries[N];
    std::size_t m_next = 0;
};

struct LineHash {
    std::size_t operator()(const QLine& l) const
    {
        const auto h = [](int v) { return std::size_t(std::uint32_t(v)); };
        std::size_t seed = h(l.x1());
        for (int v : {l.y1(), l.x2(), l.y2()})
            seed ^= h(v) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
        return seed;
    }
};

// A line to draw, or (with penChange) the attributes that the lines after it take.
struct DrawOp {
    QLine line;
    std::uint64_t attributes;
    bool penChange;
};

std::uint64_t attributesOf(const TDisplayItem& item)
{
    return std::uint64_t(item.color) << 32 | (item.attributes & 0xFFFF0000u);  // colour, style, width
}

// Whether no line of a span can leave a pixel inside the clip: every point of it, and the point its
// first line may start from, lies beyond the same side of it, farther than its widest pen reaches.
// Lines with a point that is not finite are never drawn, so they cannot keep a span in.
bool spanIsOffClip(const TDisplayItem* first, const TSpanBounds& bounds, double fromX,
                   const TChartGeometry& g, double dpr, const QRect& clip)
{
    double minX = bounds.minX, maxX = bounds.maxX;
    if (first->kind() == TItemKind::Line && std::isfinite(fromX)) {
        minX = std::min(minX, fromX);
        maxX = std::max(maxX, fromX);
    }
    // One pixel more than a line's reach, for the rounding of its ends to whole pixels.
    const double margin = std::max(1.0, std::round(bounds.widest * dpr)) + 1;
    const double a = g.x.transform(minX) * dpr, b = g.x.transform(maxX) * dpr;
    return std::max(a, b) < clip.left() - margin || std::min(a, b) > clip.right() + margin;
}

// Walks the list once, mapping every point to device pixels, and returns what must be drawn. No
// painting happens inside the walk, so it stays a tight loop over the items.
std::vector<DrawOp> planLines(const TDisplayList& list, const TChartGeometry& g, double dpr, QRect clip,
                              TRenderMode mode)
{
    std::vector<DrawOp> ops;
    DeviceAxis<1> toDeviceX(g.x, dpr);
    DeviceAxis<2> toDeviceY(g.y, dpr);
    QPoint current;  // the current point in device pixels
    bool currentValid = true;
    bool penSet = false;
    std::uint64_t penAttributes = 0;
    int reach = 1;  // how far past its endpoints a line's pixels can lie

    // Lines already drawn with the current pen. Drawing one again with the same opaque pen would
    // set the same pixels to the same colour, so it is skipped; a pen change forgets them, since
    // another colour may have been drawn over them since. Most repeats come straight after each
    // other and are caught by comparing with the last line alone.
    std::unordered_set<QLine, LineHash> drawn;
    QLine last;
    bool haveLast = false;
    const bool dedupe = mode == TRenderMode::Deduplicated;

    // Where the current point lies in the world, for the line that a span may start with.
    double currentX = 0, currentY = 0;

    list.forEachSpan([&](const TDisplayItem* item, const TDisplayItem* end, const TSpanBounds& bounds) {
        // Many spans hold only lines beyond the plotting area (the long multiples of the low bands):
        // a quick look at their extent saves mapping every point of them.
        if (dedupe && spanIsOffClip(item, bounds, currentValid ? currentX : qQNaN(), g, dpr, clip)) {
            const TDisplayItem& lastItem = *(end - 1);
            currentX = lastItem.x;
            currentY = lastItem.y;
            currentValid = std::isfinite(currentX) && std::isfinite(currentY);
            if (currentValid)
                current = QPoint(toDeviceX(currentX), toDeviceY(currentY));
            return;
        }
        for (; item != end; ++item) {
            currentX = item->x;
            currentY = item->y;
            const QPoint from = current;
            const bool fromValid = currentValid;
            currentValid = std::isfinite(item->x) && std::isfinite(item->y);
            if (!currentValid)
                continue;
            current = QPoint(toDeviceX(item->x), toDeviceY(item->y));
            if (item->kind() != TItemKind::Line || !fromValid)
                continue;

            const std::uint64_t attributes = attributesOf(*item);
            if (!penSet || attributes != penAttributes) {
                penSet = true;
                penAttributes = attributes;
                reach = std::max(1, int(std::lround(item->lineWidth() * dpr)));
                ops.push_back(DrawOp{QLine(), attributes, true});
                drawn.clear();
                haveLast = false;
            }

            const QLine line(from, current);
            if (dedupe) {
                if (haveLast && line == last)
                    continue;
                last = line;
                haveLast = true;
            }
            const auto outside = [reach](int a, int b, int lo, int hi) {
                return (a < lo - reach && b < lo - reach) || (a > hi + reach && b > hi + reach);
            };
            if (outside(line.x1(), line.x2(), clip.left(), clip.right())
                || outside(line.y1(), line.y2(), clip.top(), clip.bottom()))
                continue;  // the clip would discard every pixel of it
            if (dedupe && !drawn.insert(line).second)
                continue;
            ops.push_back(DrawOp{line, attributes, false});
        }
    });
    return ops;
}

}  // namespace

void renderDisplayList(QPainter& painter, const TDisplayList& list, const TChartGeometry& g,
                       double dpr, const QPalette& palette, TRenderMode mode)
{
    // The device pixels that the logical pixels of the plot rectangle (borders included) cover.
    const QRect clip(QPoint(int(std::floor(g.plot.left() * dpr)), int(std::floor(g.plot.top() * dpr))),
                     QPoint(int(std::ceil((g.plot.right() + 1) * dpr)) - 1,
                            int(std::ceil((g.plot.bottom() + 1) * dpr)) - 1));
    const std::vector<DrawOp> ops = planLines(list, g, dpr, clip, mode);

    painter.save();
    painter.setClipRect(clip);
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const DrawOp& op : ops) {
        if (op.penChange) {
            const auto color = TColor(op.attributes >> 32);
            const auto style = Qt::PenStyle((op.attributes >> 16) & 0xFF);
            const int width = std::max(1, int(std::lround(double((op.attributes >> 24) & 0xFF) * dpr)));
            painter.setPen(QPen(toQColor(color, palette), width, style));
        } else {
            painter.drawLine(op.line);
        }
    }
    painter.restore();
}

TXYChart::TXYChart(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    packDataAttributes();
}

void TXYChart::ClearGraf()
{
    m_items.clear();
    m_shown = false;
    update();
}

void TXYChart::ShowGraf()
{
    m_shown = true;
    renderData();
    update();
}

TChartGeometry TXYChart::geometryMap() const
{
    return TChartGeometry::of(size(), m_marginLeft, m_marginRight, m_marginTop, m_marginBottom,
                              m_xMin, m_xMax, m_yMin, m_yMax);
}

TScaleTicks TXYChart::xTicks() const
{
    return computeScaleTicks(m_xMin, m_xMax, m_xMinTicks, m_xShortTicks, m_xDecimals);
}

void TXYChart::renderData()
{
    const qreal dpr = devicePixelRatioF();
    const QSize deviceSize(int(std::ceil(width() * dpr)), int(std::ceil(height() * dpr)));
    if (m_data.size() != deviceSize)
        m_data = QImage(deviceSize, QImage::Format_ARGB32_Premultiplied);
    m_data.setDevicePixelRatio(1);
    m_data.fill(Qt::transparent);
    {
        QPainter painter(&m_data);
        renderDisplayList(painter, m_items, geometryMap(), dpr, palette());
    }
    m_data.setDevicePixelRatio(dpr);
    m_stale = false;
}

void TXYChart::resizeEvent(QResizeEvent* event)
{
    m_stale = true;
    QWidget::resizeEvent(event);
}

void TXYChart::paintEvent(QPaintEvent*)
{
    const QPalette& pal = palette();
    const TChartGeometry g = geometryMap();
    QPainter painter(this);
    painter.fillRect(rect(), toQColor(m_color, pal));
    painter.fillRect(g.plot, toQColor(m_chartColor, pal));

    if (m_shown) {
        if (m_stale || m_data.devicePixelRatio() != devicePixelRatioF())
            renderData();
        painter.drawImage(0, 0, m_data);
    }

    painter.setPen(QPen(toQColor(m_frameColor, pal), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(g.plot.adjusted(0, 0, -1, -1));  // outline on the border pixels themselves

    if (m_xVisible)
        paintScale(painter, g);
}

void TXYChart::paintScale(QPainter& painter, const TChartGeometry& g)
{
    constexpr int MajorTick = 4, MinorTick = 2, LabelGap = 1;
    const QPalette& pal = palette();
    const TScaleTicks ticks = xTicks();
    const int axisY = g.plot.bottom();
    const auto columnOf = [&g](double v) { return int(std::floor(g.x.transform(v) + 0.5)); };

    painter.setPen(QPen(toQColor(m_xScaleColor, pal), 1));
    for (double v : ticks.minor)
        painter.drawLine(columnOf(v), axisY + 1, columnOf(v), axisY + MinorTick);
    for (double v : ticks.major)
        painter.drawLine(columnOf(v), axisY + 1, columnOf(v), axisY + MajorTick);

    painter.setFont(font());
    painter.setPen(toQColor(m_xFontColor, pal));
    const QFontMetrics fm(font());
    const int labelTop = axisY + MajorTick + LabelGap;
    for (double v : ticks.major) {
        const QString text = formatTickLabel(v, ticks.decimals);
        const int w = fm.horizontalAdvance(text);
        // Centred on its tick, but kept inside the control so the end labels are not cut.
        const int left = std::clamp(columnOf(v) - w / 2, 0, std::max(0, width() - w));
        painter.drawText(QRect(left, labelTop, w, fm.height()), Qt::AlignCenter, text);
    }
    if (!m_xCaption.isEmpty()) {
        const QRect captionBox(g.plot.left(), axisY + m_xCaptionPosY, g.plot.width(), fm.height());
        painter.drawText(captionBox, Qt::AlignHCenter | Qt::AlignTop, m_xCaption);
    }
}

void TXYChart::mouseMoveEvent(QMouseEvent* event)
{
    // The logical pixel under the pointer; at a fractional scale factor several device pixels
    // share it, and all of them report the same length.
    const int px = int(std::floor(event->position().x()));
    const int py = int(std::floor(event->position().y()));
    if (rect().contains(px, py)) {
        const TChartGeometry g = geometryMap();
        const bool inChart = g.plot.contains(px, py);
        emit OnMouseMoveInChart(this, inChart, shiftStateOf(event->modifiers(), event->buttons()),
                                g.x.invTransform(px), g.y.invTransform(py));
    }
    QWidget::mouseMoveEvent(event);
}
