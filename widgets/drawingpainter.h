// chart/'s drawing primitives replayed with QPainter, onto a widget, an image or any paint device.
#pragma once

#include "drawing.h"

class QFont;
class QPainter;

// Text in DejaVu Sans at the drawing's size, measured here to place it by its anchor.
void paintDrawing(QPainter& painter, const Drawing& drawing);
// Text in the given font, as a widget paints in its own.
void paintDrawing(QPainter& painter, const Drawing& drawing, const QFont& font);
