// TNumLabel: a number in a framed value box, with a caption on its left and a unit on its right.
// It takes no focus and no input. Setting a different value repaints it at once; setting the
// value it already shows does nothing.
#pragma once

#include "tcolor.h"

#include <QString>
#include <QWidget>

class QPainter;

class TNumLabel : public QWidget {
    Q_OBJECT

public:
    enum TDisplayType { dtFixedPoint, dtExponential, dtGeneral };
    Q_ENUM(TDisplayType)
    enum TFrameStyle { fsNone, fsFlat, fsLowered, fsRaised };
    Q_ENUM(TFrameStyle)

private:
    Q_PROPERTY(double LabValue READ LabValue WRITE setLabValue)
    Q_PROPERTY(QString LeftText READ LeftText WRITE setLeftText)
    Q_PROPERTY(int LeftSpace READ LeftSpace WRITE setLeftSpace)
    Q_PROPERTY(Qt::Alignment LeftTextAlignment READ LeftTextAlignment WRITE setLeftTextAlignment)
    Q_PROPERTY(int BoxWidth READ BoxWidth WRITE setBoxWidth)
    Q_PROPERTY(TFrameStyle FrameStyle READ FrameStyle WRITE setFrameStyle)
    Q_PROPERTY(Qt::Alignment ValueAlignment READ ValueAlignment WRITE setValueAlignment)
    Q_PROPERTY(QString RightText READ RightText WRITE setRightText)
    Q_PROPERTY(Qt::Alignment RightTextAlignment READ RightTextAlignment WRITE setRightTextAlignment)
    Q_PROPERTY(TDisplayType DisplayType READ DisplayType WRITE setDisplayType)
    Q_PROPERTY(int Precision READ Precision WRITE setPrecision)
    Q_PROPERTY(bool DecimalComma READ DecimalComma WRITE setDecimalComma)
    Q_PROPERTY(bool ForcePlusSign READ ForcePlusSign WRITE setForcePlusSign)
    Q_PROPERTY(QString OverflowIndicator READ OverflowIndicator WRITE setOverflowIndicator)
    Q_PROPERTY(bool Empty READ Empty WRITE setEmpty)
    Q_PROPERTY(bool Transparent READ Transparent WRITE setTransparent)
    Q_PROPERTY(TColor BoxColor READ BoxColor WRITE setBoxColor)
    Q_PROPERTY(TColor BoxTextColor READ BoxTextColor WRITE setBoxTextColor)
    Q_PROPERTY(TColor Color READ Color WRITE setColor)
    Q_PROPERTY(TColor TextColor READ TextColor WRITE setTextColor)
    Q_PROPERTY(TColor FrameDarkColor READ FrameDarkColor WRITE setFrameDarkColor)
    Q_PROPERTY(TColor FrameLightColor READ FrameLightColor WRITE setFrameLightColor)
    Q_PROPERTY(TColor FrameMidColor READ FrameMidColor WRITE setFrameMidColor)

public:
    explicit TNumLabel(QWidget* parent = nullptr);

    // The number as the box would show it if it fits: the display type's notation with Precision
    // decimals (significant digits for dtGeneral), no leading spaces, a "+" on positive values only
    // with ForcePlusSign, and "." as decimal separator whatever the user's locale, or "," with
    // DecimalComma.
    static QString formatValue(double value, TDisplayType type, int precision, bool decimalComma,
                               bool forcePlusSign);
    // What the value box shows now: the formatted value, OverflowIndicator when that is wider than
    // the box less 6 px, or nothing when Empty.
    QString displayText() const;
    // Where the parts lie: the caption area, the value box with its frame, and the unit.
    QRect leftTextRect() const;
    QRect boxRect() const;
    QRect rightTextRect() const;

    double LabValue() const { return m_value; }
    void setLabValue(double value);

    QString LeftText() const { return m_leftText; }
    int LeftSpace() const { return m_leftSpace; }
    Qt::Alignment LeftTextAlignment() const { return m_leftAlign; }
    int BoxWidth() const { return m_boxWidth; }
    TFrameStyle FrameStyle() const { return m_frameStyle; }
    Qt::Alignment ValueAlignment() const { return m_valueAlign; }
    QString RightText() const { return m_rightText; }
    Qt::Alignment RightTextAlignment() const { return m_rightAlign; }
    TDisplayType DisplayType() const { return m_displayType; }
    int Precision() const { return m_precision; }
    bool DecimalComma() const { return m_decimalComma; }
    bool ForcePlusSign() const { return m_forcePlus; }
    QString OverflowIndicator() const { return m_overflow; }
    bool Empty() const { return m_empty; }
    bool Transparent() const { return m_transparent; }
    TColor BoxColor() const { return m_boxColor; }
    TColor BoxTextColor() const { return m_boxTextColor; }
    TColor Color() const { return m_color; }
    TColor TextColor() const { return m_textColor; }
    TColor FrameDarkColor() const { return m_frameDark; }
    TColor FrameLightColor() const { return m_frameLight; }
    TColor FrameMidColor() const { return m_frameMid; }

    void setLeftText(const QString& v) { set(m_leftText, v); }
    void setLeftSpace(int v) { set(m_leftSpace, v); }
    void setLeftTextAlignment(Qt::Alignment v) { set(m_leftAlign, v); }
    void setBoxWidth(int v) { set(m_boxWidth, v); }
    void setFrameStyle(TFrameStyle v) { set(m_frameStyle, v); }
    void setValueAlignment(Qt::Alignment v) { set(m_valueAlign, v); }
    void setRightText(const QString& v) { set(m_rightText, v); }
    void setRightTextAlignment(Qt::Alignment v) { set(m_rightAlign, v); }
    void setDisplayType(TDisplayType v) { set(m_displayType, v); }
    void setPrecision(int v) { set(m_precision, v); }
    void setDecimalComma(bool v) { set(m_decimalComma, v); }
    void setForcePlusSign(bool v) { set(m_forcePlus, v); }
    void setOverflowIndicator(const QString& v) { set(m_overflow, v); }
    void setEmpty(bool v) { set(m_empty, v); }
    void setTransparent(bool v);
    void setBoxColor(TColor v) { set(m_boxColor, v); }
    void setBoxTextColor(TColor v) { set(m_boxTextColor, v); }
    void setColor(TColor v) { set(m_color, v); }
    void setTextColor(TColor v) { set(m_textColor, v); }
    void setFrameDarkColor(TColor v) { set(m_frameDark, v); }
    void setFrameLightColor(TColor v) { set(m_frameLight, v); }
    void setFrameMidColor(TColor v) { set(m_frameMid, v); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    template <typename T>
    void set(T& field, const T& value)
    {
        field = value;
        update();
    }
    void paintFrame(QPainter& painter, QRect box) const;

    double m_value = 0;
    QString m_leftText;
    int m_leftSpace = 0;
    Qt::Alignment m_leftAlign = Qt::AlignRight | Qt::AlignVCenter;
    int m_boxWidth = 80;
    TFrameStyle m_frameStyle = fsLowered;
    Qt::Alignment m_valueAlign = Qt::AlignCenter;
    QString m_rightText;
    Qt::Alignment m_rightAlign = Qt::AlignLeft | Qt::AlignVCenter;
    TDisplayType m_displayType = dtFixedPoint;
    int m_precision = 2;
    bool m_decimalComma = false;
    bool m_forcePlus = false;
    QString m_overflow = QStringLiteral("*********");
    bool m_empty = false;
    bool m_transparent = false;
    TColor m_boxColor = clBtnFace;
    TColor m_boxTextColor = clBlack;
    TColor m_color = clBtnFace;
    TColor m_textColor = clBlack;
    TColor m_frameDark = clBlack;
    TColor m_frameLight = clWhite;
    TColor m_frameMid = clGray;
};
