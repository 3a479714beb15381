#include "fonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QString>

bool ensureTahoma()
{
    const QString family = QStringLiteral("Tahoma");
    // families() lists what is installed; hasFamily() would also try fontconfig's aliases, which
    // costs a good part of the start-up.
    if (QFontDatabase::families().contains(family, Qt::CaseInsensitive))
        return true;
    for (const char* file : {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"}) {
        const QString path = QString::fromLatin1(file);
        if (QFile::exists(path))
            QFontDatabase::addApplicationFont(path);
    }
    return QFontDatabase::families().contains(family, Qt::CaseInsensitive);
}
