// A widget's picture written to a file, PNG or SVG by the file's suffix, all or nothing: into a
// temporary file beside the target, renamed over it only when complete.
#pragma once

#include <QString>

class QWidget;

// Writes the widget as it paints itself (at its device pixel ratio for PNG, as vectors for SVG).
// On failure returns false with the reason in *error, and leaves no file and the old one as it was.
bool writeWidgetImage(QWidget& widget, const QString& path, QString* error);
