/*
 * Lays out and paints the frame and caption of plain group boxes, and hands everything else to the
 * base style. Both overrides ask classicBox first; a null answer sends the call on unchanged.
 * Painting takes its rectangles from subControlRect, so the gap in the frame and the caption stay
 * where the layout puts them.
 */
#include "groupboxstyle.h"

#include <QPainter>
#include <qdrawutil.h>
#include <QStyleOptionGroupBox>

namespace {

// The group boxes this style draws itself; the others keep the base style's look.
const QStyleOptionGroupBox* classicBox(QStyle::ComplexControl control, const QStyleOptionComplex* option)
{
    if (control != QStyle::CC_GroupBox)
        return nullptr;
    const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    // The cast gives null when the option is not a group box's, so the fields are read only after
    // that test.
    if (!box || (box->subControls & QStyle::SC_GroupBoxCheckBox) || (box->features & QStyleOptionFrame::Flat))
        return nullptr;
    return box;
}

}  // namespace

ClassicGroupBoxStyle::ClassicGroupBoxStyle() = default;

QRect ClassicGroupBoxStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                           SubControl subControl, const QWidget* widget) const
{
    const QStyleOptionGroupBox* box = classicBox(control, option);
    if (!box)
        return QProxyStyle::subControlRect(control, option, subControl, widget);
    const QFontMetrics& fm = option->fontMetrics;
    // With no caption this is 0, and the frame then takes the whole rectangle.
    const int textHeight = box->text.isEmpty() ? 0 : fm.height();
    const QRect r = option->rect;
    switch (subControl) {
    case SC_GroupBoxFrame:
        // A caption 16 high puts the frame's top edge at 8, level with the middle of the text.
        return r.adjusted(0, textHeight / 2, 0, 0);
    case SC_GroupBoxLabel:
        if (box->text.isEmpty())
            return {};
        // Text 50 wide gets a label 54 wide, 6 from the left; centred in it, the text starts at 8.
        return {r.left() + CaptionIndent, r.top(), fm.horizontalAdvance(box->text) + 2 * CaptionGap, textHeight};
    case SC_GroupBoxContents: {
        const int frame = qMax(1, box->lineWidth);
        // The contents start below the caption or the frame's line, whichever reaches lower.
        return r.adjusted(frame, qMax(textHeight, frame), -frame, -frame);
    }
    default:
        return QProxyStyle::subControlRect(control, option, subControl, widget);
    }
}

void ClassicGroupBoxStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                              QPainter* painter, const QWidget* widget) const
{
    const QStyleOptionGroupBox* box = classicBox(control, option);
    if (!box) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const QRect label = subControlRect(control, option, SC_GroupBoxLabel, widget);
    if (box->subControls & SC_GroupBoxFrame) {
        // The etched line of the classic look, drawn here: a style's own group-box frame may add
        // a margin of its own for the caption above it (Fusion does).
        const QRect frame = subControlRect(control, option, SC_GroupBoxFrame, widget);
        painter->save();
        // The caption lies in the very area this clip cuts out, so the clip must be undone by
        // restore() before the text is drawn.
        if (!label.isEmpty())  // the frame stops short of the caption on either side
            painter->setClipRegion(QRegion(option->rect).subtracted(QRegion(label)));
        // A line width of 0 is raised to 1 here as in the contents rectangle, so that the two
        // agree.
        qDrawShadeRect(painter, frame, box->palette, true, qMax(1, box->lineWidth), box->midLineWidth);
        painter->restore();
    }
    if ((box->subControls & SC_GroupBoxLabel) && !label.isEmpty()) {
        // Goes through proxy() so that a style wrapped around this one can still draw the text its
        // own way.
        proxy()->drawItemText(painter, label, Qt::AlignCenter | Qt::TextShowMnemonic, box->palette,
                              box->state & State_Enabled, box->text, QPalette::WindowText);
    }
}
