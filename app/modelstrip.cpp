#include "modelstrip.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {

// Told apart with any colour vision, as the page colours them.
QColor colourOf(char code)
{
    switch (code) {
    case 'e': return QColor(0x00, 0x72, 0xb2);
    case 't': return QColor(0xf0, 0xe4, 0x42);
    case 'h': return QColor(0xd5, 0x5e, 0x00);
    case 'n': return QColor(0xb8, 0xb8, 0xb8);
    default: return QColor();
    }
}

}  // namespace

TModelStrip::TModelStrip(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
    setFixedSize(ChartWidth, 18);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TModelStrip::setCodes(const std::string& codes)
{
    m_codes = codes;
    update();
}

void TModelStrip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    const QColor notYet(0x9a, 0x9a, 0x9a);
    for (int x = firstColumn(); x <= lastColumn(); ++x) {
        const char code = std::size_t(x) < m_codes.size() ? m_codes[std::size_t(x)] : ' ';
        if (code == ' ') {  // not modelled yet: an empty track
            p.fillRect(x, height() / 2 - 1, 1, 2, notYet);
            continue;
        }
        const QColor c = colourOf(code);
        if (c.isValid())
            p.fillRect(x, 0, 1, height(), c);
    }
}

void TModelStrip::mouseMoveEvent(QMouseEvent* event)
{
    const int x = int(std::floor(event->position().x()));
    emit hovered(x >= firstColumn() && x <= lastColumn() ? x : -1);
    QWidget::mouseMoveEvent(event);
}

void TModelStrip::leaveEvent(QEvent* event)
{
    emit hovered(-1);
    QWidget::leaveEvent(event);
}
