// Where the "Bands" group box draws its frame against its check boxes: shared by the tests with
// Tahoma and with the substitute font.
#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QPainter>

namespace groupboxframe {

// The group box's own painting (frame and caption, no children) at a device pixel ratio, checked
// pixel by pixel: no frame pixel may lie in any check box's rectangle, and the frame's top edge must
// pass through the caption's text. Returns what is wrong, or an empty string.
inline QString problems(QGroupBox* box, qreal ratio)
{
    const QSize logical = box->size();
    QImage image((QSizeF(logical) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    const QColor background = box->palette().color(QPalette::Window);
    image.fill(background);
    box->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    const auto ink = [&](int x, int y) { return image.pixelColor(x, y) != background; };
    const auto device = [ratio](qreal v) { return int(v * ratio); };

    QStringList found;
    for (const QCheckBox* check : box->findChildren<QCheckBox*>()) {
        const QRect g = check->geometry();
        int crossing = 0;
        for (int y = device(g.top()); y < device(g.top() + g.height()); ++y)
            for (int x = device(g.left()); x < device(g.left() + g.width()); ++x)
                crossing += ink(x, y) ? 1 : 0;
        if (crossing)
            found << QStringLiteral("%1 frame pixels in %2").arg(crossing).arg(check->objectName());
    }

    // The frame's top edge: the inked rows of the middle column, right of the caption, above the
    // first check box (more than one where a fractional ratio smooths the line).
    const int middle = image.width() / 2;
    const int firstRow = device(15);
    QList<int> frameRows;
    for (int y = 0; y < firstRow; ++y)
        if (ink(middle, y))
            frameRows << y;
    const int frameTop = frameRows.isEmpty() ? -1 : frameRows.first();
    // The caption's ink: the other inked rows at its left.
    int textTop = -1, textBottom = -1;
    const QFontMetrics fm(box->font());
    const int captionRight = device(fm.horizontalAdvance(box->title()) + 20);
    for (int y = 0; y < firstRow; ++y) {
        if (frameRows.contains(y))
            continue;
        for (int x = device(3); x < captionRight; ++x)
            if (ink(x, y)) {
                if (textTop < 0)
                    textTop = y;
                textBottom = y;
            }
    }
    if (frameTop < 0 || textTop < 0 || !(textTop < frameTop && frameTop < textBottom))
        found << QStringLiteral("the frame's top edge (row %1) does not pass through the caption (rows %2 to %3)")
                     .arg(frameTop)
                     .arg(textTop)
                     .arg(textBottom);
    return found.join(QStringLiteral("; "));
}

}  // namespace groupboxframe
