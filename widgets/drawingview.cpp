/*
 * Shows one Drawing at its own size: setDrawing stores it, fixes the widget's size and asks for a
 * repaint, which paintEvent passes to paintDrawing.
 */
#include "drawingview.h"

#include "drawingpainter.h"

#include <QPainter>

TDrawingView::TDrawingView(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent, false); }

void TDrawingView::setDrawing(Drawing drawing)
{
    m_drawing = std::move(drawing);
    // Comes after the assignment, since sizeHint() reads m_drawing.
    setFixedSize(sizeHint());
    update();
}

QSize TDrawingView::sizeHint() const { return {m_drawing.width, m_drawing.height}; }

void TDrawingView::paintEvent(QPaintEvent*)
{
    if (m_drawing.width <= 0 || m_drawing.height <= 0)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintDrawing(p, m_drawing);
}
