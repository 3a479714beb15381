// TXYChart: an XY chart that keeps a display list of moves and lines in world coordinates,
// draws them clipped to its plotting area over a linear x scale, and reports the pointer's
// position in world coordinates.
//
// Appending to the display list never draws; ShowGraf() renders the whole list, and every
// repaint draws frame, scale and the last rendered list again.
#pragma once

#include "chartpicture.h"
#include "chartscale.h"
#include "displaylist.h"
#include "tcolor.h"

#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>

class QPainter;

// Modifier keys and mouse buttons held during a pointer event.
enum class TShiftFlag : unsigned {
    ssShift = 0x01,
    ssAlt = 0x02,
    ssCtrl = 0x04,
    ssLeft = 0x08,
    ssRight = 0x10,
    ssMiddle = 0x20,
};
Q_DECLARE_FLAGS(TShiftState, TShiftFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TShiftState)

TShiftState shiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);

// Where the plotting area lies and how world coordinates map onto it, in logical pixels of the
// control. Painting, rendering and the pointer event all go through it.
struct TChartGeometry {
    QRect plot;  // borders included: left() ... right() and top() ... bottom() are on the outline
    TLinearMap x;
    TLinearMap y;

    // Plot area of a control of the given size with the given margins, mapping world
    // xMin ... xMax onto its left ... right border and yMin ... yMax onto its bottom ... top border.
    static TChartGeometry of(QSize size, int left, int right, int top, int bottom,
                             double xMin, double xMax, double yMin, double yMax);
};

enum class TRenderMode {
    Deduplicated,  // a line that would land on the very pixels just drawn with the same pen is skipped
    EveryItem,     // every item mapped, one drawLine per line item: the reference the fast path must match
};

// Draws the line items of the list onto a device of device-pixel ratio dpr whose painter works in
// device pixels: endpoints are mapped by geometry (logical pixels) times dpr and rounded to whole
// device pixels, pens are lineWidth x dpr wide, and everything is clipped to the plot rectangle.
void renderDisplayList(QPainter& painter, const TDisplayList& list, const TChartGeometry& geometry,
                       double dpr, const QPalette& palette, TRenderMode mode = TRenderMode::Deduplicated);

class TXYChart : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int MarginLeft READ MarginLeft WRITE setMarginLeft)
    Q_PROPERTY(int MarginRight READ MarginRight WRITE setMarginRight)
    Q_PROPERTY(int MarginTop READ MarginTop WRITE setMarginTop)
    Q_PROPERTY(int MarginBottom READ MarginBottom WRITE setMarginBottom)
    Q_PROPERTY(TColor Color READ Color WRITE setColor)
    Q_PROPERTY(TColor ChartColor READ ChartColor WRITE setChartColor)
    Q_PROPERTY(TColor FrameColor READ FrameColor WRITE setFrameColor)
    Q_PROPERTY(double Scale1XMin READ Scale1XMin WRITE setScale1XMin)
    Q_PROPERTY(double Scale1XMax READ Scale1XMax WRITE setScale1XMax)
    Q_PROPERTY(double Scale1YMin READ Scale1YMin WRITE setScale1YMin)
    Q_PROPERTY(double Scale1YMax READ Scale1YMax WRITE setScale1YMax)
    Q_PROPERTY(bool Scale1XVisible READ Scale1XVisible WRITE setScale1XVisible)
    Q_PROPERTY(TColor Scale1XColor READ Scale1XColor WRITE setScale1XColor)
    Q_PROPERTY(TColor Scale1XFontColor READ Scale1XFontColor WRITE setScale1XFontColor)
    Q_PROPERTY(int Scale1XMinTicks READ Scale1XMinTicks WRITE setScale1XMinTicks)
    Q_PROPERTY(bool Scale1XShortTicks READ Scale1XShortTicks WRITE setScale1XShortTicks)
    Q_PROPERTY(int Scale1XDecimals READ Scale1XDecimals WRITE setScale1XDecimals)
    Q_PROPERTY(QString Scale1XCaption READ Scale1XCaption WRITE setScale1XCaption)
    Q_PROPERTY(int Scale1XCaptionPosY READ Scale1XCaptionPosY WRITE setScale1XCaptionPosY)
    Q_PROPERTY(int AllocSize READ AllocSize WRITE setAllocSize)
    Q_PROPERTY(TColor DataColor READ DataColor WRITE setDataColor)
    Q_PROPERTY(int DataLineWidth READ DataLineWidth WRITE setDataLineWidth)
    Q_PROPERTY(Qt::PenStyle DataPenStyle READ DataPenStyle WRITE setDataPenStyle)

public:
    explicit TXYChart(QWidget* parent = nullptr);

    // Empties the display list and blanks the plotting area.
    void ClearGraf();
    // Append a move to (x, y), or a line from the current point to (x, y), in world coordinates;
    // (x, y) becomes the current point. Lines take DataColor, DataLineWidth and DataPenStyle.
    void MoveTo(double x, double y) { m_items.append(TDisplayItem{x, y, m_dataColor, m_moveAttributes}); }
    void DrawTo(double x, double y) { m_items.append(TDisplayItem{x, y, m_dataColor, m_lineAttributes}); }
    // Renders the whole display list into the plotting area and schedules a repaint.
    void ShowGraf();

    const TDisplayList& displayList() const { return m_items; }
    TChartGeometry geometryMap() const;
    TScaleTicks xTicks() const;

    int MarginLeft() const { return m_marginLeft; }
    int MarginRight() const { return m_marginRight; }
    int MarginTop() const { return m_marginTop; }
    int MarginBottom() const { return m_marginBottom; }
    TColor Color() const { return m_color; }
    TColor ChartColor() const { return m_chartColor; }
    TColor FrameColor() const { return m_frameColor; }
    double Scale1XMin() const { return m_xMin; }
    double Scale1XMax() const { return m_xMax; }
    double Scale1YMin() const { return m_yMin; }
    double Scale1YMax() const { return m_yMax; }
    bool Scale1XVisible() const { return m_xVisible; }
    TColor Scale1XColor() const { return m_xScaleColor; }
    TColor Scale1XFontColor() const { return m_xFontColor; }
    int Scale1XMinTicks() const { return m_xMinTicks; }
    bool Scale1XShortTicks() const { return m_xShortTicks; }
    int Scale1XDecimals() const { return m_xDecimals; }
    QString Scale1XCaption() const { return m_xCaption; }
    int Scale1XCaptionPosY() const { return m_xCaptionPosY; }
    int AllocSize() const { return m_items.allocSize(); }
    TColor DataColor() const { return m_dataColor; }
    int DataLineWidth() const { return m_dataLineWidth; }
    Qt::PenStyle DataPenStyle() const { return m_dataPenStyle; }

    void setMarginLeft(int v) { setLayoutValue(m_marginLeft, v); }
    void setMarginRight(int v) { setLayoutValue(m_marginRight, v); }
    void setMarginTop(int v) { setLayoutValue(m_marginTop, v); }
    void setMarginBottom(int v) { setLayoutValue(m_marginBottom, v); }
    void setColor(TColor v) { setLookValue(m_color, v); }
    void setChartColor(TColor v) { setLookValue(m_chartColor, v); }
    void setFrameColor(TColor v) { setLookValue(m_frameColor, v); }
    void setScale1XMin(double v) { setLayoutValue(m_xMin, v); }
    void setScale1XMax(double v) { setLayoutValue(m_xMax, v); }
    void setScale1YMin(double v) { setLayoutValue(m_yMin, v); }
    void setScale1YMax(double v) { setLayoutValue(m_yMax, v); }
    void setScale1XVisible(bool v) { setLookValue(m_xVisible, v); }
    void setScale1XColor(TColor v) { setLookValue(m_xScaleColor, v); }
    void setScale1XFontColor(TColor v) { setLookValue(m_xFontColor, v); }
    void setScale1XMinTicks(int v) { setLookValue(m_xMinTicks, v); }
    void setScale1XShortTicks(bool v) { setLookValue(m_xShortTicks, v); }
    void setScale1XDecimals(int v) { setLookValue(m_xDecimals, v); }
    void setScale1XCaption(const QString& v) { setLookValue(m_xCaption, v); }
    void setScale1XCaptionPosY(int v) { setLookValue(m_xCaptionPosY, v); }
    void setAllocSize(int v) { m_items.setAllocSize(v); }
    void setDataColor(TColor v) { m_dataColor = v; }
    void setDataLineWidth(int v)
    {
        m_dataLineWidth = v < 1 ? 1 : v > 255 ? 255 : v;
        packDataAttributes();
    }
    void setDataPenStyle(Qt::PenStyle v)
    {
        m_dataPenStyle = v;
        packDataAttributes();
    }

signals:
    // Raised on every pointer movement over the control. InChart holds on the plotting area,
    // borders included; the position is converted to world coordinates either way.
    void OnMouseMoveInChart(QObject* Sender, bool InChart, TShiftState Shift, double rMousePosX,
                            double rMousePosY);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    template <typename T>
    void setLookValue(T& field, const T& value)
    {
        field = value;
        update();
    }
    // A change that moves the plotting area or the world mapping: the rendered strokes are stale.
    template <typename T>
    void setLayoutValue(T& field, const T& value)
    {
        field = value;
        m_stale = true;
        update();
    }
    // Packed once here rather than on every append: a recalculation appends hundreds of
    // thousands of items in a row.
    void packDataAttributes()
    {
        m_moveAttributes = TDisplayItem::make(0, 0, 0, TItemKind::Move, 1, m_dataPenStyle, m_dataLineWidth).attributes;
        m_lineAttributes = TDisplayItem::make(0, 0, 0, TItemKind::Line, 1, m_dataPenStyle, m_dataLineWidth).attributes;
    }
    void renderData();
    void paintScale(QPainter& painter);

    TDisplayList m_items;
    QImage m_data;         // rendered strokes, transparent elsewhere, in device pixels
    bool m_shown = false;  // ShowGraf ran since the last ClearGraf
    bool m_stale = false;  // the control's size, ratio or mapping changed since the last render

    int m_marginLeft = 5, m_marginRight = 5, m_marginTop = 5, m_marginBottom = 35;
    TColor m_color = clBtnFace, m_chartColor = clWhite, m_frameColor = clBlack;
    double m_xMin = 0, m_xMax = 100, m_yMin = 0, m_yMax = 1;
    bool m_xVisible = true;
    TColor m_xScaleColor = clBlack, m_xFontColor = clWindowText;
    int m_xMinTicks = 3;
    bool m_xShortTicks = true;
    int m_xDecimals = AutomaticDecimals;
    QString m_xCaption;
    int m_xCaptionPosY = 22;
    TColor m_dataColor = clBlack;
    int m_dataLineWidth = 1;
    Qt::PenStyle m_dataPenStyle = Qt::SolidLine;
    std::uint32_t m_moveAttributes = 0, m_lineAttributes = 0;  // of the data settings, packed
};

// The chart's frame as it is set up: size, margins, x range, scale settings and caption.
ChartFrame chartFrameOf(const TXYChart& chart);
