#include "xychart.h"
#include "chartpicture.h"
#include "drawingpainter.h"
#include "numbertext.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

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
    enum Kind : std::uint8_t {
        Line,     // draw line
        Pen,      // the lines after it take attributes
        Columns,  // vertical lines of a one-pixel pen in every column from line.x1() to line.x2(),
                  // each from line.y1() to line.y2()
    };
    QLine line;
    std::uint64_t attributes;
    Kind kind;
};

std::uint64_t attributesOf(const TDisplayItem& item)
{
    return std::uint64_t(item.color) << 32 | (item.attributes & 0xFFFF0000u);  // colour, style, width
}

int reachOf(std::uint64_t attributes, double dpr)
{
    return std::max(1, int(std::lround(double((attributes >> 24) & 0xFF) * dpr)));
}

// The pen that lines of these attributes are drawn with on a device of ratio dpr.
QPen penOf(std::uint64_t attributes, double dpr, const QPalette& palette)
{
    return QPen(toQColor(TColor(attributes >> 32), palette), reachOf(attributes, dpr),
                Qt::PenStyle((attributes >> 16) & 0xFF));
}

// Whether a pen's vertical lines are columns of pixels that may be filled as rectangles in any
// order: opaque, solid and one device pixel wide.
bool fillsColumns(const QPen& pen)
{
    return pen.style() == Qt::SolidLine && pen.width() == 1 && pen.color().alpha() == 255;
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
            ops.push_back(DrawOp{QLine(), attributes, DrawOp::Pen});
        }
        const QLine line(from, current);
        if (!lineIsOffClip(line, clip, reachOf(attributes, dpr)))
            ops.push_back(DrawOp{line, attributes, DrawOp::Line});
    }
    return ops;
}

// Lines already drawn with the current pen, remembered in a small table indexed by a hash of the
// line. A line that finds itself there is skipped; one that lands on another's slot makes that one
// forgotten, which at worst draws it twice. Nothing here allocates while the list is walked, and
// forgetting them all (on a pen change) is one increment.
class DrawnLines {
public:
    DrawnLines() : m_slots(Size) {}

    // Whether the line was not remembered; it is from now on.
    bool insert(const QLine& line)
    {
        Slot& slot = m_slots[LineHash()(line) & (Size - 1)];
        if (slot.generation == m_generation && slot.line == line)
            return false;
        slot = Slot{line, m_generation};
        return true;
    }
    void clear() { ++m_generation; }

private:
    static constexpr std::size_t Size = 2048;
    struct Slot {
        QLine line;
        std::uint32_t generation = 0;  // slots of an older generation are empty
    };
    std::vector<Slot> m_slots;
    std::uint32_t m_generation = 1;
};

// Walks the list once, mapping points to device pixels, and collects what must be drawn, each line
// once. No painting happens inside the walk, and the state that every item touches is held in
// locals while a span is walked, so the loop stays tight.
class LinePlanner {
public:
    LinePlanner(const TChartGeometry& g, double dpr, const QRect& clip, const QPalette& palette)
        : m_g(g), m_dpr(dpr), m_clip(clip), m_palette(palette), m_axisX(g.x, dpr), m_axisY(g.y, dpr)
    {
    }

    std::vector<DrawOp> plan(const TDisplayList& list)
    {
        list.forEachSpan([this](const TDisplayItem* item, const TDisplayItem* end, const TSpanBounds& bounds) {
            // Many spans hold only lines beyond the plotting area (the long multiples of the low
            // bands): a quick look at their extent saves mapping every point of them.
            if (spanIsOffClip(item, bounds, m_currentValid ? m_currentX : qQNaN(), m_g, m_dpr, m_clip))
                skip(*(end - 1));
            else
                walk(item, end);
        });
        return std::move(m_ops);
    }

private:
    // The current point moves to the last item of a span whose lines all miss the clip.
    void skip(const TDisplayItem& last)
    {
        m_currentX = last.x;
        int px = 0, py = 0;
        m_currentValid = m_memoX.map(last.x, m_axisX, px) && m_memoY.map(last.y, m_axisY, py);
        m_current = QPoint(px, py);
    }

    void walk(const TDisplayItem* item, const TDisplayItem* end)
    {
        QPoint current = m_current;
        bool currentValid = m_currentValid;
        QLine last = m_last;
        bool haveLast = m_haveLast;
        for (; item != end; ++item) {
            if (m_columnPen && item->kind() == TItemKind::Move) {
                if (const TDisplayItem* after = strokeRun(item, end)) {
                    const TDisplayItem& top = *(after - 1);
                    int pxLast = 0, pyA = 0, pyB = 0;
                    m_memoX.map(top.x, m_axisX, pxLast);
                    m_memoY.map(item->y, m_axisY, pyA);
                    m_memoY.map(top.y, m_axisY, pyB);
                    current = QPoint(pxLast, pyB);
                    currentValid = true;
                    last = QLine(pxLast, pyA, pxLast, pyB);
                    haveLast = true;
                    item = after - 1;
                    continue;
                }
            }
            const QPoint from = current;
            const bool fromValid = currentValid;
            int px = 0, py = 0;
            currentValid = m_memoX.map(item->x, m_axisX, px) && m_memoY.map(item->y, m_axisY, py);
            if (!currentValid)
                continue;
            current = QPoint(px, py);
            if (item->kind() != TItemKind::Line || !fromValid)
                continue;
            if (!m_penSet || item->color != m_penColor || (item->attributes & 0xFFFF0000u) != m_penStyleWidth) {
                penChange(*item);
                haveLast = false;
            }
            const QLine line(from, current);
            if (haveLast && line == last)
                continue;
            last = line;
            haveLast = m_opaque;
            if (lineIsOffClip(line, m_clip, m_reach) || (m_opaque && !m_drawn.insert(line)))
                continue;
            m_ops.push_back(DrawOp{line, m_penAttributes, DrawOp::Line});
        }
        m_current = current;
        m_currentValid = currentValid;
        m_last = last;
        m_haveLast = haveLast;
        m_currentX = (end - 1)->x;
    }

    void penChange(const TDisplayItem& item)
    {
        m_penSet = true;
        m_penColor = item.color;
        m_penStyleWidth = item.attributes & 0xFFFF0000u;
        m_penAttributes = attributesOf(item);
        m_reach = reachOf(m_penAttributes, m_dpr);
        m_ops.push_back(DrawOp{QLine(), m_penAttributes, DrawOp::Pen});
        m_drawn.clear();
        // A translucent pen (a desktop colour may be one) darkens a pixel further with every line,
        // so it skips no repeat.
        const QPen pen = penOf(m_penAttributes, m_dpr, m_palette);
        m_opaque = pen.color().alpha() == 255;
        m_columnPen = fillsColumns(pen);
    }

    // Strokes: a move and then a line up or down to another y at the same x, over and over, with
    // one pair of y values and the current pen, each x within a device pixel of the one before.
    // Their lines cover every column between the least and the greatest x, since the mapping to
    // pixels is monotonic and two positions at most a pixel apart round to columns at most one
    // apart; with an opaque solid pen one pixel wide, drawing them in any order gives the same
    // picture. So the run becomes one op, and only its ends are mapped to pixels. Returns the item
    // after the run, or null when fewer than two strokes start here.
    const TDisplayItem* strokeRun(const TDisplayItem* move, const TDisplayItem* end)
    {
        if (end - move < 4)
            return nullptr;
        const TDisplayItem& line = move[1];
        const double yA = move->y, yB = line.y;
        if (line.kind() != TItemKind::Line || line.color != m_penColor
            || (line.attributes & 0xFFFF0000u) != m_penStyleWidth || line.x != move->x
            || !std::isfinite(move->x) || !std::isfinite(yA) || !std::isfinite(yB))
            return nullptr;
        const std::uint32_t moveAttributes = move->attributes, lineAttributes = line.attributes;
        double previous = move->x;
        double lo = previous;
        double hi = previous;
        const TDisplayItem* p = move + 2;
        for (; end - p >= 2; p += 2) {
            const double x = p->x;
            // Written so that a NaN or an infinity fails the step test.
            if (!(std::abs(x - previous) <= m_maxStep) || p->attributes != moveAttributes || p->y != yA
                || p[1].attributes != lineAttributes || p[1].color != line.color || p[1].x != x || p[1].y != yB)
                break;
            lo = std::min(lo, x);
            hi = std::max(hi, x);
            previous = x;
        }
        if (p - move < 4)
            return nullptr;
        int left = 0, right = 0, pyA = 0, pyB = 0;
        m_memoX.map(lo, m_axisX, left);
        m_memoX.map(hi, m_axisX, right);
        m_memoY.map(yA, m_axisY, pyA);
        m_memoY.map(yB, m_axisY, pyB);
        if (pyA == pyB)
            return nullptr;  // points, not lines: left to the line drawing
        m_ops.push_back(DrawOp{QLine(left, pyA, right, pyB), m_penAttributes, DrawOp::Columns});
        return p;
    }

    const TChartGeometry& m_g;
    double m_dpr;
    QRect m_clip;
    const QPalette& m_palette;
    FastAxis m_axisX, m_axisY;
    AxisMemo<1> m_memoX;
    AxisMemo<2> m_memoY;
    std::vector<DrawOp> m_ops;

    QPoint m_current;  // the current point in device pixels
    bool m_currentValid = true;
    double m_currentX = 0;  // and in the world, for the line that a span may start with

    bool m_penSet = false;
    TColor m_penColor = 0;
    std::uint32_t m_penStyleWidth = 0;
    std::uint64_t m_penAttributes = 0;
    int m_reach = 1;  // how far past its endpoints a line's pixels can lie
    bool m_opaque = true;
    bool m_columnPen = false;  // opaque, solid and one device pixel wide
    // The greatest world step between strokes that keeps them within a device pixel, with room to
    // spare for the rounding of the mapping.
    double m_maxStep = 0.999 / std::abs(m_g.x.scale() * m_dpr);

    // Drawing a line again with the same opaque pen would set the same pixels to the same colour,
    // so a repeat is skipped; a pen change forgets the lines drawn, since another colour may have
    // been drawn over them since. Most repeats come straight after each other and are caught by
    // comparing with the last line alone.
    DrawnLines m_drawn;
    QLine m_last;
    bool m_haveLast = false;
};

}  // namespace

namespace {

// Lines of one pen, drawn when the pen changes or the list ends. With an opaque, solid pen one
// device pixel wide, a vertical line sets the pixels of its column from one end to the other, both
// included, and any order of drawing gives the same picture: such lines are gathered and filled as
// rectangles, neighbouring columns with the same ends as one. That is far cheaper than handing the
// paint engine one line at a time, which costs it per pixel; other lines and pens go to it as lines.
class LineBatch {
public:
    LineBatch(QPainter& painter, const QRect& clip) : m_painter(painter), m_clip(clip) {}

    void setPen(const QPen& pen)
    {
        flush();
        m_painter.setPen(pen);
        m_color = pen.color();
        m_columnsAsRects = fillsColumns(pen);
    }

    void add(const QLine& line)
    {
        if (m_columnsAsRects && line.x1() == line.x2() && line.y1() != line.y2())
            addColumns(line);
        else
            m_painter.drawLine(line);
    }

    // Vertical lines from line.y1() to line.y2() in every column from line.x1() to line.x2().
    void addColumns(const QLine& line)
    {
        if (m_columnsAsRects) {
            m_columns.push_back(Column{std::min(line.x1(), line.x2()), std::max(line.x1(), line.x2()),
                                       std::min(line.y1(), line.y2()), std::max(line.y1(), line.y2())});
            return;
        }
        // Any other pen takes them one by one; columns beyond the clip would draw nothing.
        const int last = std::min(std::max(line.x1(), line.x2()), m_clip.right() + 1);
        for (int x = std::max(std::min(line.x1(), line.x2()), m_clip.left() - 1); x <= last; ++x)
            m_painter.drawLine(x, line.y1(), x, line.y2());
    }

    void flush()
    {
        std::sort(m_columns.begin(), m_columns.end());
        for (std::size_t i = 0; i < m_columns.size();) {
            const Column& first = m_columns[i];
            int right = first.right;
            std::size_t j = i + 1;
            for (; j < m_columns.size() && m_columns[j].top == first.top && m_columns[j].bottom == first.bottom
                   && m_columns[j].left <= right + 1;
                 ++j)
                right = std::max(right, m_columns[j].right);
            m_painter.fillRect(QRect(QPoint(first.left, first.top), QPoint(right, first.bottom)), m_color);
            i = j;
        }
        m_columns.clear();
    }

private:
    struct Column {
        int left, right, top, bottom;
        bool operator<(const Column& o) const
        {
            return std::tie(top, bottom, left) < std::tie(o.top, o.bottom, o.left);
        }
    };
    QPainter& m_painter;
    QRect m_clip;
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
    const std::vector<DrawOp> ops =
        reference ? everyLine(list, g, dpr, clip) : LinePlanner(g, dpr, clip, palette).plan(list);

    painter.save();
    painter.setClipRect(clip);
    painter.setRenderHint(QPainter::Antialiasing, false);
    LineBatch batch(painter, clip);
    for (const DrawOp& op : ops) {
        if (op.kind == DrawOp::Columns) {
            batch.addColumns(op.line);
        } else if (op.kind == DrawOp::Pen) {
            const QPen pen = penOf(op.attributes, dpr, palette);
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
        paintScale(painter);
}

void TXYChart::paintScale(QPainter& painter)
{
    // Laid out by chart/ as every picture of the chart is, measured in the widget's own font.
    const QPalette& pal = palette();
    const QFontMetrics fm(font());
    const TextMetrics metrics{
        [&fm](const std::string& text) { return double(fm.horizontalAdvance(QString::fromStdString(text))); },
        double(fm.ascent())};
    Drawing scale;
    drawScale(scale, chartFrameOf(*this), metrics, toQColor(m_xScaleColor, pal).name().toStdString(),
              toQColor(m_xFontColor, pal).name().toStdString());
    paintDrawing(painter, scale, font());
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

ChartFrame chartFrameOf(const TXYChart& chart)
{
    ChartFrame f;
    f.width = chart.width();
    f.height = chart.height();
    f.marginLeft = chart.MarginLeft();
    f.marginRight = chart.MarginRight();
    f.marginTop = chart.MarginTop();
    f.marginBottom = chart.MarginBottom();
    f.xMin = chart.Scale1XMin();
    f.xMax = chart.Scale1XMax();
    f.minTicks = chart.Scale1XMinTicks();
    f.shortTicks = chart.Scale1XShortTicks();
    f.decimals = chart.Scale1XDecimals();
    f.caption = chart.Scale1XCaption().toStdString();
    f.captionPosY = chart.Scale1XCaptionPosY();
    f.fontPixels = chart.font().pixelSize() > 0 ? chart.font().pixelSize() : 11;
    return f;
}
