// The model along the chart's length axis: a column per pixel of the chart's plotting area, coloured
// by its code ('e' easy, 't' tuner, 'h' hard, 'n' a band that counts not modelled there, ' ' not
// modelled yet, '-' no wire the model takes), as wide as the main window's chart; painted from the
// strip's picture (strippicture.h), as the page paints it.
#pragma once

#include "chartpicture.h"

#include <QWidget>

#include <string>

class TModelStrip : public QWidget {
    Q_OBJECT

public:
    explicit TModelStrip(QWidget* parent = nullptr);

    // The chart's geometry, in logical pixels: its width and the plotting area's first and last columns.
    static int chartWidth() { return ChartFrame().width; }
    static int firstColumn() { return ChartFrame().plotLeft(); }
    static int lastColumn() { return ChartFrame().plotRight(); }

    // A code per column of the chart, 0 ... chartWidth() - 1.
    void setCodes(const std::string& codes);
    const std::string& codes() const { return m_codes; }

signals:
    // The pointer over column x of the chart, or -1 when it left the strip.
    void hovered(int x);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    std::string m_codes;
};
