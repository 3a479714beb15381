#include "chartexport.h"

#include "filewrite.h"
#include "xychart.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>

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
    return writeTextFile(path, bytes.toStdString(), error);
}

ChartFrame chartFrameOf(const TXYChart& chart)
{
    ChartFrame f;
    f.width = chart.width();
    f.height = chart.height();
    f.marginLeft = chart.MarginLeft();
    f.marginRight = chart.MarginRight();
    f.marginTop = chart.MarginTop();
    f.marginBottom = chart.MarginBottom();
    f.xMin = chart.Scale1XMin();
    f.xMax = chart.Scale1XMax();
    f.minTicks = chart.Scale1XMinTicks();
    f.shortTicks = chart.Scale1XShortTicks();
    f.decimals = chart.Scale1XDecimals();
    f.caption = chart.Scale1XCaption().toStdString();
    f.captionPosY = chart.Scale1XCaptionPosY();
    f.fontPixels = chart.font().pixelSize() > 0 ? chart.font().pixelSize() : 11;
    return f;
}
