#include "chartexport.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QSvgGenerator>
#include <QWidget>

bool writeWidgetImage(QWidget& widget, const QString& path, QString* error)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix != QLatin1String("png") && suffix != QLatin1String("svg")) {
        *error = QStringLiteral("\"%1\" has no .png or .svg suffix").arg(path);
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    bool written = true;
    if (suffix == QLatin1String("png")) {
        written = widget.grab().toImage().save(&file, "PNG");
    } else {
        QSvgGenerator svg;
        svg.setOutputDevice(&file);
        svg.setSize(widget.size());
        svg.setViewBox(QRect(QPoint(0, 0), widget.size()));
        svg.setTitle(widget.window()->windowTitle().isEmpty() ? QStringLiteral("Long wire lengths to avoid")
                                                                : widget.window()->windowTitle());
        QPainter painter(&svg);
        widget.render(&painter);
        written = painter.end();
    }
    // Everything buffered goes to the file now, so that a full disk shows here and not after the
    // rename.
    if (written)
        written = file.flush();
    if (!written || file.error() != QFileDevice::NoError) {
        // the temporary file goes with `file`; the target is untouched
        *error = file.error() != QFileDevice::NoError ? file.errorString() : QStringLiteral("the image could not be encoded");
        return false;
    }
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}
