// The model along the chart's length axis: a column per pixel of the chart's plotting area, coloured
// by its code ('e' easy, 't' tuner, 'h' hard, 'n' a band that counts not modelled there, ' ' not
// modelled yet, '-' no wire the model takes), as wide as the main window's chart.
#pragma once

#include <QWidget>

#include <string>

class TModelStrip : public QWidget {
    Q_OBJECT

public:
    explicit TModelStrip(QWidget* parent = nullptr);

    // The chart's geometry: its width and margins, in logical pixels.
    static constexpr int ChartWidth = 905, MarginLeft = 5, MarginRight = 5;
    static int firstColumn() { return MarginLeft; }
    static int lastColumn() { return ChartWidth - MarginRight; }

    // A code per column of the chart, 0 ... ChartWidth - 1.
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
