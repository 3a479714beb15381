#include "xychart.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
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

int toDevicePixel(double logical, double dpr)
{
    return int(std::floor(std::clamp(logical * dpr, -FarOff, FarOff) + 0.5));
}

struct LineKey {
    QLine line;
    bool operator==(const LineKey& o) const { return line == o.line; }
};

struct LineKeyHash {
    std::size_t operator()(const LineKey& k) const
    {
        const auto h = [](int v) { return std::size_t(std::uint32_t(v)); };
        std::size_t seed = h(k.line.x1());
        for (int v : {k.line.y1(), k.line.x2(), k.line.y2()})
            seed ^= h(v) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
        return seed;
    }
};

}  // namespace

void renderDisplayList(QPainter& painter, const TDisplayList& list, const TChartGeometry& g,
                       double dpr, const QPalette& palette, TRenderMode mode)
{
    // The device pixels that the logical pixels of the plot rectangle (borders included) cover.
    const QRect clip(QPoint(int(std::floor(g.plot.left() * dpr)), int(std::floor(g.plot.top() * dpr))),
                     QPoint(int(std::ceil((g.plot.right() + 1) * dpr)) - 1,
                            int(std::ceil((g.plot.bottom() + 1) * dpr)) - 1));
    painter.save();
    painter.setClipRect(clip);
    painter.setRenderHint(QPainter::Antialiasing, false);

    double cx = 0, cy = 0;  // current point, world coordinates
    bool penSet = false;
    TColor penColor = 0;
    std::uint8_t penStyle = 0, penWidth = 0;
    int reach = 1;  // how far past its endpoints a line's pixels can lie

    // Lines already drawn with the current pen. Drawing one again with the same opaque pen would
    // set the same pixels to the same colour, so it is skipped; a pen change forgets them, since
    // another colour may have been drawn over them since.
    std::unordered_set<LineKey, LineKeyHash> drawn;
    QLine last;
    bool haveLast = false;

    for (const TDisplayItem& item : list) {
        const double fromX = cx, fromY = cy;
        cx = item.x;
        cy = item.y;
        if (item.kind != TItemKind::Line)
            continue;
        if (!std::isfinite(fromX) || !std::isfinite(fromY) || !std::isfinite(cx) || !std::isfinite(cy))
            continue;

        if (!penSet || item.color != penColor || item.penStyle != penStyle || item.lineWidth != penWidth) {
            penSet = true;
            penColor = item.color;
            penStyle = item.penStyle;
            penWidth = item.lineWidth;
            const int width = std::max(1, int(std::lround(penWidth * dpr)));
            reach = width;
            painter.setPen(QPen(toQColor(penColor, palette), width, Qt::PenStyle(penStyle)));
            drawn.clear();
            haveLast = false;
        }

        const QLine line(toDevicePixel(g.x.transform(fromX), dpr), toDevicePixel(g.y.transform(fromY), dpr),
                         toDevicePixel(g.x.transform(cx), dpr), toDevicePixel(g.y.transform(cy), dpr));
        const auto outside = [reach](int a, int b, int lo, int hi) {
            return (a < lo - reach && b < lo - reach) || (a > hi + reach && b > hi + reach);
        };
        if (outside(line.x1(), line.x2(), clip.left(), clip.right())
            || outside(line.y1(), line.y2(), clip.top(), clip.bottom()))
            continue;  // the clip would discard every pixel of it

        if (mode == TRenderMode::Deduplicated) {
            if (haveLast && line == last)
                continue;
            last = line;
            haveLast = true;
            if (!drawn.insert(LineKey{line}).second)
                continue;
        }
        painter.drawLine(line);
    }
    painter.restore();
}

TXYChart::TXYChart(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TXYChart::ClearGraf()
{
    m_items.clear();
    m_shown = false;
    update();
}

void TXYChart::append(TItemKind kind, double x, double y)
{
    m_items.append(TDisplayItem{x, y, m_dataColor, kind, 1, std::uint8_t(m_dataPenStyle),
                                std::uint8_t(m_dataLineWidth)});
}

void TXYChart::MoveTo(double x, double y)
{
    append(TItemKind::Move, x, y);
}

void TXYChart::DrawTo(double x, double y)
{
    append(TItemKind::Line, x, y);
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
