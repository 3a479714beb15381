#include "fonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QString>

bool ensureTahoma()
{
    const QString family = QStringLiteral("Tahoma");
    // An installed Tahoma of the system's own; fontconfig's aliases for the name do not count,
    // since their metrics differ.
    if (QFontDatabase::families().contains(family, Qt::CaseInsensitive))
        return true;
    for (const char* file : {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"}) {
        const QString path = QString::fromLatin1(file);
        if (QFile::exists(path))
            QFontDatabase::addApplicationFont(path);
    }
    return QFontDatabase::families().contains(family, Qt::CaseInsensitive);
}
