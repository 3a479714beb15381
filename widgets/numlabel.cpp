/*
 * Draws one number in a bevelled box between two texts. On each paint, displayText formats the
 * value through formatValue and tests its width, and three rectangles derived from the left space
 * and the box width place the parts, so no layout is cached. The frame goes over the background
 * fills and the value comes last.
 */
#include "numlabel.h"
#include "numbertext.h"

#include <QPainter>

#include <algorithm>

namespace {

constexpr int TextGap = 4;       // between the caption or the unit and the value box
constexpr int OverflowSlack = 6; // the value must fit the box less this much

}  // namespace

TNumLabel::TNumLabel(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QString TNumLabel::formatValue(double value, TDisplayType type, int precision, bool decimalComma,
                               bool forcePlusSign)
{
    const char notation = type == dtExponential ? 'e' : type == dtGeneral ? 'g' : 'f';
    // General notation counts significant digits, so a precision of 0 becomes 1 there; the other
    // notations accept 0 decimals.
    const int digits = std::clamp(precision, type == dtGeneral ? 1 : 0, 99);
    QString text = numberText(value, notation, digits);  // a "," of the user's locale cannot leak in
    if (forcePlusSign && value > 0 && text.toDouble() != 0)
        text.prepend(QLatin1Char('+'));
    if (decimalComma)
        text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

QString TNumLabel::displayText() const
{
    if (m_empty)
        return QString();
    QString text = formatValue(m_value, m_displayType, m_precision, m_decimalComma, m_forcePlus);
    // At the default width of 80, a text of 74 pixels still fits and one of 75 gives the
    // indicator.
    if (fontMetrics().horizontalAdvance(text) > m_boxWidth - OverflowSlack)
        return m_overflow;
    return text;
}

void TNumLabel::setLabValue(double value)
{
    // NaN equals nothing, so setting it repaints each time.
    if (value == m_value)
        return;
    m_value = value;
    repaint();
}

void TNumLabel::setTransparent(bool v)
{
    m_transparent = v;
    setAttribute(Qt::WA_NoSystemBackground, v);
    update();
}

QRect TNumLabel::leftTextRect() const
{
    return QRect(0, 0, std::max(0, m_leftSpace - TextGap), height());
}

QRect TNumLabel::boxRect() const
{
    return QRect(m_leftSpace, 0, m_boxWidth, height());
}

QRect TNumLabel::rightTextRect() const
{
    // With a left space of 50 and a box of 80 the unit starts at 134; a narrower widget gives it
    // zero width, not a negative one.
    const int left = m_leftSpace + m_boxWidth + TextGap;
    return QRect(left, 0, std::max(0, width() - left), height());
}

QSize TNumLabel::sizeHint() const
{
    const QFontMetrics fm = fontMetrics();
    return QSize(m_leftSpace + m_boxWidth + TextGap + fm.horizontalAdvance(m_rightText), fm.height() + 8);
}

void TNumLabel::paintEvent(QPaintEvent*)
{
    const QPalette& pal = palette();
    QPainter painter(this);
    if (!m_transparent) {
        painter.fillRect(rect(), toQColor(m_color, pal));
        painter.fillRect(boxRect(), toQColor(m_boxColor, pal));
    }
    painter.setFont(font());
    painter.setPen(toQColor(m_textColor, pal));
    painter.drawText(leftTextRect(), int(m_leftAlign), m_leftText);
    painter.drawText(rightTextRect(), int(m_rightAlign), m_rightText);

    paintFrame(painter, boxRect());
    painter.setPen(toQColor(m_boxTextColor, pal));
    // The 3 pixels taken off each side add up to OverflowSlack, so a value that passes the width
    // test fits here; change both together.
    painter.drawText(boxRect().adjusted(3, 2, -3, -2), int(m_valueAlign), displayText());
}

void TNumLabel::paintFrame(QPainter& painter, QRect box) const
{
    if (m_frameStyle == fsNone)
        return;
    const QPalette& pal = palette();
    const QRect outer = box;  // right() and bottom() are the last pixels of the box
    if (m_frameStyle == fsFlat) {
        painter.setPen(toQColor(m_frameDark, pal));
        painter.drawRect(outer);
        return;
    }
    // Two-line bevel: grey and black on the shadowed sides, white on the lit ones.
    const bool lowered = m_frameStyle == fsLowered;
    const QColor outerShadow = toQColor(m_frameMid, pal), innerShadow = toQColor(m_frameDark, pal);
    const QColor light = toQColor(m_frameLight, pal);
    // The second pair is drawn over the first, so the top right and bottom left corners take the
    // bottomRight colour.
    const auto bevel = [&painter](QRect r, const QColor& topLeft, const QColor& bottomRight) {
        painter.setPen(topLeft);
        painter.drawLine(r.topLeft(), r.topRight());
        painter.drawLine(r.topLeft(), r.bottomLeft());
        painter.setPen(bottomRight);
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomRight());
    };
    const QRect inner = outer.adjusted(1, 1, -1, -1);
    if (lowered) {
        bevel(outer, outerShadow, light);
        bevel(inner, innerShadow, toQColor(m_boxColor, pal));
    } else {
        bevel(outer, light, innerShadow);
        bevel(inner, toQColor(m_boxColor, pal), outerShadow);
    }
}
