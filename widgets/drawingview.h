// A picture laid out by chart/ (the model's SWR panels, say), shown as it is drawn for a file: the
// widget is the drawing's size and repaints it with QPainter. It knows no bands.
#pragma once

#include "drawing.h"

#include <QWidget>

class TDrawingView : public QWidget {
    Q_OBJECT

public:
    explicit TDrawingView(QWidget* parent = nullptr);

    void setDrawing(Drawing drawing);  // an empty drawing (0 x 0) shows nothing
    const Drawing& drawing() const { return m_drawing; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Drawing m_drawing;
};
