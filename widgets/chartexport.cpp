/*
 * Turns a chart image or a Drawing into PNG or SVG bytes in memory, then hands them to
 * replaceFile; both formats get there through writeTextFile. writeDrawingFile picks the format
 * from the path's suffix and does its own painting, while withLegend touches no file and returns a
 * new, taller image.
 */
#include "chartexport.h"

#include "drawingpainter.h"
#include "filewrite.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <cmath>

bool isPngPath(const QString& path)
{
    return QFileInfo(path).suffix().compare(QLatin1String("png"), Qt::CaseInsensitive) == 0;
}

bool isSvgPath(const QString& path)
{
    return QFileInfo(path).suffix().compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0;
}

bool writeTextFile(const QString& path, const std::string& text, QString* error)
{
    std::string reason;
    // The path is passed in the encoding Qt uses for file names, and the reason is read back in
    // the local 8-bit one.
    if (replaceFile(QFile::encodeName(path).toStdString(), text, &reason))
        return true;
    *error = QString::fromLocal8Bit(reason.c_str());
    return false;
}

bool writePngFile(const QString& path, const QImage& image, QString* error)
{
    // Encoded into memory, where nothing can fail half-way; only then does the file see a byte.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        *error = QStringLiteral("the image could not be encoded as PNG");
        return false;
    }
    // The string carries its own length, so the zero bytes inside a PNG are written like the rest.
    return writeTextFile(path, bytes.toStdString(), error);
}

QImage withLegend(const QImage& chart, const QString& legend, const QFont& font)
{
    const qreal dpr = chart.devicePixelRatio();
    const int logicalWidth = int(std::lround(chart.width() / dpr)),
              logicalHeight = int(std::lround(chart.height() / dpr));
    // a line of its own under the chart, as high as the SVG's legend line
    const int line = (font.pixelSize() > 0 ? font.pixelSize() : QFontMetrics(font).height()) + 6;
    // A font sized in points reports a pixelSize() of -1, hence the metrics height above. With 12
    // pixels the line is 18, so a chart 400 high at ratio 2 becomes (400 + 18) * 2 = 836 device
    // pixels.
    QImage out(QSize(chart.width(), int(std::lround((logicalHeight + line) * dpr))), QImage::Format_RGB32);
    // Set before the painter opens, so that everything below is placed in logical units.
    out.setDevicePixelRatio(dpr);
    out.fill(QColor(QString::fromLatin1(ChartPictureColours.face)));
    QPainter p(&out);
    p.drawImage(QPointF(0, 0), chart);
    p.setFont(font);
    p.setPen(QColor(QString::fromLatin1(ChartPictureColours.ink)));
    p.drawText(QRectF(5, logicalHeight, logicalWidth - 10, line), Qt::AlignLeft | Qt::AlignVCenter, legend);
    return out;
}

bool writeDrawingFile(const QString& path, const Drawing& drawing, QString* error)
{
    if (isSvgPath(path))
        return writeTextFile(path, drawingSvg(drawing), error);
    QImage image(drawing.width, drawing.height, QImage::Format_RGB32);
    {
        // The inner block ends the painter before the image is encoded.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        paintDrawing(p, drawing);
    }
    return writePngFile(path, image, error);
}
