/*
 * Paints stored column codes as a coloured strip and reports the pointer's chart column through a
 * signal.
 */
#include "modelstrip.h"

#include "drawingpainter.h"
#include "strippicture.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

TModelStrip::TModelStrip(QWidget* parent) : QWidget(parent)
{
    // Without tracking, moves arrive only while a button is held.
    setMouseTracking(true);
    setFixedSize(chartWidth(), StripHeight);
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
    // Qt erases nothing under an opaque widget, so this must cover every pixel.
    p.fillRect(rect(), palette().window());
    paintDrawing(p, stripDrawing(m_codes, width(), firstColumn(), lastColumn()));
}

void TModelStrip::mouseMoveEvent(QMouseEvent* event)
{
    const int x = int(std::floor(event->position().x()));
    // Both end columns count; the margins outside them give -1.
    emit hovered(x >= firstColumn() && x <= lastColumn() ? x : -1);
    QWidget::mouseMoveEvent(event);
}

void TModelStrip::leaveEvent(QEvent* event)
{
    emit hovered(-1);
    QWidget::leaveEvent(event);
}
