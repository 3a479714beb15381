// The chart written to a file, all or nothing: the picture is made in memory, then replaces the
// file in one step (see filewrite.h). A PNG is the chart as it paints itself; an SVG is made in
// vectors from the chart's description (chartpicture.h).
#pragma once

#include "chartpicture.h"
#include "drawing.h"

#include <QString>

#include <string>

class QFont;
class QImage;

// Whether the path names a picture the program writes: .png or .svg, in any case.
bool isPngPath(const QString& path);
bool isSvgPath(const QString& path);

// Replaces the file with the image as PNG, or with the text. On failure false, with the system's
// reason in *error; the old file is kept and no temporary file is left.
bool writePngFile(const QString& path, const QImage& image, QString* error);
bool writeTextFile(const QString& path, const std::string& text, QString* error);

// The chart's picture with a line under it saying what it shows (bands, plan, unit), as the SVG's
// legend says it: a saved PNG names what it is. Drawn at the image's own device pixel ratio.
QImage withLegend(const QImage& chart, const QString& legend, const QFont& font);

// Replaces the file with the drawing: as SVG (vectors) for a .svg path, else painted to PNG at the
// drawing's size. On failure false, with the reason in *error, as the writers above.
bool writeDrawingFile(const QString& path, const Drawing& drawing, QString* error);
