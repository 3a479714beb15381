/*
 * Replays a Drawing's items on a QPainter in list order, so a later item covers an earlier one.
 * The overload without a font builds one from the drawing's pixel size and passes it on. Nothing
 * is saved or restored: the caller's painter keeps the font, and the last pen and brush set here.
 */
#include "drawingpainter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>

void paintDrawing(QPainter& p, const Drawing& d)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(d.fontPixels);
    paintDrawing(p, d, font);
}

void paintDrawing(QPainter& p, const Drawing& d, const QFont& font)
{
    p.setFont(font);
    const QFontMetricsF metrics(font);
    for (const DrawItem& i : d.items) {
        const QColor colour(QString::fromStdString(i.colour));
        switch (i.kind) {
        case DrawItem::FillRect:
            // The two points are opposite corners, not a corner and a size.
            p.fillRect(QRectF(QPointF(i.points[0].first, i.points[0].second),
                              QPointF(i.points[1].first, i.points[1].second)),
                       colour);
            break;
        case DrawItem::StrokeRect:
            p.setPen(QPen(colour, 1));
            // Without this, a brush the caller had set would fill the rectangle.
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRectF(QPointF(i.points[0].first, i.points[0].second),
                              QPointF(i.points[1].first, i.points[1].second)));
            break;
        case DrawItem::Polyline: {
            QPolygonF line;
            for (const auto& [x, y] : i.points)
                line << QPointF(x, y);
            p.setPen(QPen(colour, i.lineWidth));
            p.drawPolyline(line);
            break;
        }
        case DrawItem::Text: {
            // Placed by its advance as Qt lays out a line of text, fractions kept.
            const QString text = QString::fromStdString(i.text);
            const double width = metrics.horizontalAdvance(text);
            // Text 40 wide at x = 100 starts at 80 for Middle, at 60 for End and at 100 otherwise.
            const double x = i.points[0].first -
                             (i.anchor == DrawItem::Middle ? width / 2 : i.anchor == DrawItem::End ? width : 0);
            p.setPen(colour);
            // The y given is the text's baseline, not its top.
            p.drawText(QPointF(x, i.points[0].second), text);
            break;
        }
        }
    }
}
