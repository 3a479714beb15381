#include "fonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QString>

#include <system_error>

#if defined(LONGWIRE_HAVE_FONTCONFIG)
#include <fontconfig/fontconfig.h>
#endif

FontConfigPreload::FontConfigPreload()
{
#if defined(LONGWIRE_HAVE_FONTCONFIG)
    try {
        m_thread = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
        // No thread to be had: Qt loads the configuration itself when it needs it first.
    }
#endif
}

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
