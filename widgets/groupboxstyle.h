// A group box drawn in its classic form: the caption sits on the frame's top edge, which passes
// through the middle of the text, and the frame leaves a gap for it. Styles such as Fusion put the
// caption above the frame instead, so the frame's top edge falls a line lower, where a form laid
// out for the classic look has its first row of controls.
//
// Set it on the group box alone (QWidget::setStyle does not pass a style on to children); checkable
// and flat group boxes are left to the base style.
#pragma once

#include <QProxyStyle>

class ClassicGroupBoxStyle : public QProxyStyle {
public:
    // The caption's left edge, from the frame's, and the free space on each side of the text.
    static constexpr int CaptionIndent = 6;
    static constexpr int CaptionGap = 2;

    ClassicGroupBoxStyle();  // over the application's style

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl subControl,
                         const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override;
};
