#include "xychart.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>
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

// floor(v + 0.5) without a call into libm, for v kept in a range where int cannot overflow.
int roundHalfUp(double v, double* fraction = nullptr)
{
    const double t = std::clamp(v, -FarOff, FarOff) + 0.5;
    int i = int(t);
    if (t < i)
        --i;
    if (fraction)
        *fraction = t - i;
    return i;
}

// World to whole device pixels along one axis, as the straightforward rendering maps every point.
int exactPixel(const TLinearMap& map, double dpr, double w)
{
    return roundHalfUp(map.transform(w) * dpr);
}

// The same mapping, mostly without its division: a multiplication gets within a rounding error of
// the exact value, which decides the pixel unless the value lies next to a half, and only then is
// the exact value computed.
class FastAxis {
public:
    FastAxis(const TLinearMap& map, double dpr)
        : m_map(map), m_dpr(dpr), m_origin(map.p1() * dpr), m_scale(map.scale() * dpr)
    {
    }

    int operator()(double w) const
    {
        constexpr double NearAHalf = 1e-6;  // far above the error of the shortcut, far below a pixel
        double fraction = 0;
        const int pixel = roundHalfUp(m_origin + (w - m_map.w1()) * m_scale, &fraction);
        if (fraction > NearAHalf && fraction < 1 - NearAHalf)
            return pixel;
        return exactPixel(m_map, m_dpr, w);
    }

private:
    const TLinearMap& m_map;
    double m_dpr, m_origin, m_scale;
};

// A pixel coordinate remembered for the last world values seen, since strokes repeat one x for
// their two ends and the same two y values throughout. Only finite values are ever remembered,
// and NaN equals nothing, so a hit also says the value is finite.
template <int N>
struct AxisMemo {
    double world[N];
    int device[N] = {};
    int next = 0;

    AxisMemo() { std::fill(std::begin(world), std::end(world), std::numeric_limits<double>::quiet_NaN()); }

    // The pixel of w, or false when w is not finite.
    bool map(double w, const FastAxis& axis, int& pixel)
    {
        for (int i = 0; i < N; ++i)
            if (world[i] == w) {
                pixel = device[i];
                return true;
            }
        if (!std::isfinite(w))
            return false;
        pixel = axis(w);
        world[next] = w;
        device[next] = pixel;
        next = next + 1 == N ? 0 : next + 1;
        return true;
    }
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

int reachOf(std::uint64_t attributes, double dpr)
{
    return std::max(1, int(std::lround(double((attributes >> 24) & 0xFF) * dpr)));
}

// Whether a line cannot leave a pixel inside the clip: both ends lie beyond the same side of it,
// farther than the pen reaches.
bool lineIsOffClip(const QLine& line, const QRect& clip, int reach)
{
    const auto outside = [reach](int a, int b, int lo, int hi) {
        return (a < lo - reach && b < lo - reach) || (a > hi + reach && b > hi + reach);
    };
    return outside(line.x1(), line.x2(), clip.left(), clip.right())
        || outside(line.y1(), line.y2(), clip.top(), clip.bottom());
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

// The reference: every item mapped exactly, every line that the clip does not discard whole.
std::vector<DrawOp> everyLine(const TDisplayList& list, const TChartGeometry& g, double dpr, QRect clip)
{
    std::vector<DrawOp> ops;
    QPoint current;
    bool currentValid = true;
    bool penSet = false;
    std::uint64_t penAttributes = 0;
    for (const TDisplayItem& item : list) {
        const QPoint from = current;
        const bool fromValid = currentValid;
        currentValid = std::isfinite(item.x) && std::isfinite(item.y);
        if (!currentValid)
            continue;
        current = QPoint(exactPixel(g.x, dpr, item.x), exactPixel(g.y, dpr, item.y));
        if (item.kind() != TItemKind::Line || !fromValid)
            continue;
        const std::uint64_t attributes = attributesOf(item);
        if (!penSet || attributes != penAttributes) {
            penSet = true;
            penAttributes = attributes;
            ops.push_back(DrawOp{QLine(), attributes, true});
        }
        const QLine line(from, current);
        if (!lineIsOffClip(line, clip, reachOf(attributes, dpr)))
            ops.push_back(DrawOp{line, attributes, false});
    }
    return ops;
}

// Walks the list once, mapping points to device pixels, and returns what must be drawn, each line
// once. No painting happens inside the walk, so it stays a tight loop over the items.
std::vector<DrawOp> planLines(const TDisplayList& list, const TChartGeometry& g, double dpr, QRect clip,
                              const QPalette& palette)
{
    std::vector<DrawOp> ops;
    const FastAxis axisX(g.x, dpr), axisY(g.y, dpr);
    AxisMemo<1> memoX;
    AxisMemo<2> memoY;
    QPoint current;  // the current point in device pixels
    bool currentValid = true;
    std::uint64_t penAttributes = 0;
    bool penSet = false;
    int reach = 1;  // how far past its endpoints a line's pixels can lie

    // Lines already drawn with the current pen. Drawing one again with the same opaque pen would
    // set the same pixels to the same colour, so it is skipped; a pen change forgets them, since
    // another colour may have been drawn over them since. Most repeats come straight after each
    // other and are caught by comparing with the last line alone. A translucent pen (a desktop
    // colour may be one) darkens a pixel further with every line, so it skips nothing.
    std::unordered_set<QLine, LineHash> drawn;
    QLine last;
    bool haveLast = false;
    bool opaque = true;

    // Where the current point lies in the world, for the line that a span may start with.
    double currentX = 0;

    list.forEachSpan([&](const TDisplayItem* item, const TDisplayItem* end, const TSpanBounds& bounds) {
        // Many spans hold only lines beyond the plotting area (the long multiples of the low bands):
        // a quick look at their extent saves mapping every point of them.
        if (spanIsOffClip(item, bounds, currentValid ? currentX : qQNaN(), g, dpr, clip)) {
            const TDisplayItem& lastItem = *(end - 1);
            currentX = lastItem.x;
            int px = 0, py = 0;
            currentValid = memoX.map(lastItem.x, axisX, px) && memoY.map(lastItem.y, axisY, py);
            current = QPoint(px, py);
            return;
        }
        for (; item != end; ++item) {
            const QPoint from = current;
            const bool fromValid = currentValid;
            int px = 0, py = 0;
            currentValid = memoX.map(item->x, axisX, px) && memoY.map(item->y, axisY, py);
            if (!currentValid)
                continue;
            current = QPoint(px, py);
            if (item->kind() != TItemKind::Line || !fromValid)
                continue;

            const std::uint64_t attributes = attributesOf(*item);
            if (!penSet || attributes != penAttributes) {
                penSet = true;
                penAttributes = attributes;
                reach = reachOf(attributes, dpr);
                ops.push_back(DrawOp{QLine(), attributes, true});
                drawn.clear();
                haveLast = false;
                opaque = toQColor(TColor(attributes >> 32), palette).alpha() == 255;
            }
            const QLine line(from, current);
            if (haveLast && line == last)
                continue;
            last = line;
            haveLast = opaque;
            if (lineIsOffClip(line, clip, reach) || (opaque && !drawn.insert(line).second))
                continue;
            ops.push_back(DrawOp{line, attributes, false});
        }
        currentX = (end - 1)->x;
    });
    return ops;
}

}  // namespace

namespace {

// Lines of one pen, drawn when the pen changes or the list ends. With an opaque, solid pen one
// device pixel wide, a vertical line sets the pixels of its column from one end to the other, both
// included, and any order of drawing gives the same picture: such lines are gathered and filled as
// rectangles, neighbouring columns with the same ends as one. That is far cheaper than handing the
// paint engine one line at a time, which costs it per pixel; other lines and pens go to it as lines.
class LineBatch {
public:
    explicit LineBatch(QPainter& painter) : m_painter(painter) {}

    void setPen(const QPen& pen)
    {
        flush();
        m_painter.setPen(pen);
        m_color = pen.color();
        m_columnsAsRects = pen.style() == Qt::SolidLine && pen.width() == 1 && m_color.alpha() == 255;
    }

    void add(const QLine& line)
    {
        if (m_columnsAsRects && line.x1() == line.x2() && line.y1() != line.y2())
            m_columns.push_back(Column{line.x1(), std::min(line.y1(), line.y2()), std::max(line.y1(), line.y2())});
        else
            m_painter.drawLine(line);
    }

    void flush()
    {
        std::sort(m_columns.begin(), m_columns.end());
        for (std::size_t i = 0; i < m_columns.size();) {
            const Column& first = m_columns[i];
            std::size_t j = i + 1;
            while (j < m_columns.size() && m_columns[j].top == first.top && m_columns[j].bottom == first.bottom
                   && m_columns[j].x <= m_columns[j - 1].x + 1)
                ++j;
            const int right = m_columns[j - 1].x;
            m_painter.fillRect(QRect(QPoint(first.x, first.top), QPoint(right, first.bottom)), m_color);
            i = j;
        }
        m_columns.clear();
    }

private:
    struct Column {
        int x, top, bottom;
        bool operator<(const Column& o) const
        {
            return std::tie(top, bottom, x) < std::tie(o.top, o.bottom, o.x);
        }
    };
    QPainter& m_painter;
    QColor m_color;
    bool m_columnsAsRects = false;
    std::vector<Column> m_columns;
};

}  // namespace

void renderDisplayList(QPainter& painter, const TDisplayList& list, const TChartGeometry& g,
                       double dpr, const QPalette& palette, TRenderMode mode)
{
    // The device pixels that the logical pixels of the plot rectangle (borders included) cover.
    const QRect clip(QPoint(int(std::floor(g.plot.left() * dpr)), int(std::floor(g.plot.top() * dpr))),
                     QPoint(int(std::ceil((g.plot.right() + 1) * dpr)) - 1,
                            int(std::ceil((g.plot.bottom() + 1) * dpr)) - 1));
    const bool reference = mode == TRenderMode::EveryItem;
    const std::vector<DrawOp> ops = reference ? everyLine(list, g, dpr, clip) : planLines(list, g, dpr, clip, palette);

    painter.save();
    painter.setClipRect(clip);
    painter.setRenderHint(QPainter::Antialiasing, false);
    LineBatch batch(painter);
    for (const DrawOp& op : ops) {
        if (op.penChange) {
            const auto color = TColor(op.attributes >> 32);
            const auto style = Qt::PenStyle((op.attributes >> 16) & 0xFF);
            const QPen pen(toQColor(color, palette), reachOf(op.attributes, dpr), style);
            if (reference)
                painter.setPen(pen);
            else
                batch.setPen(pen);
        } else if (reference) {
            painter.drawLine(op.line);
        } else {
            batch.add(op.line);
        }
    }
    batch.flush();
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
