// A real small file system for tests of a full disk: a tmpfs mounted on a folder of its own (which
// needs root, as CI has), filled up to a chosen number of free pages. A full tmpfs accepts part of a
// write and refuses the next, as a full disk does; a file-size limit would refuse the first.
#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <sys/statvfs.h>
#include <unistd.h>

class SmallFileSystem {
public:
    explicit SmallFileSystem(int kib)
    {
        if (::geteuid() != 0) {
            m_why = QStringLiteral("mounting a tmpfs needs root (CI runs as root)");
            return;
        }
        const int status =
            QProcess::execute(QStringLiteral("mount"),
                              {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                               QStringLiteral("size=%1k,mode=0755").arg(kib), QStringLiteral("tmpfs"), m_dir.path()});
        m_mounted = status == 0;
        if (!m_mounted)
            m_why = QStringLiteral("mount -t tmpfs failed (status %1): not allowed here").arg(status);
    }
    ~SmallFileSystem()
    {
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), {m_dir.path()});
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool mounted() const { return m_mounted; }
    QString why() const { return m_why; }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }
    QString path() const { return m_dir.path(); }

    // Fills the file system with a file named "filler" until exactly `pages` pages are free.
    bool leaveFree(int pages)
    {
        struct statvfs s {};
        if (::statvfs(m_dir.path().toLocal8Bit().constData(), &s) != 0)
            return false;
        const qint64 free = qint64(s.f_bavail) * qint64(s.f_frsize);
        const qint64 fill = free - qint64(pages) * 4096;
        if (fill < 0)
            return false;
        QFile filler(filePath(QStringLiteral("filler")));
        if (!filler.open(QIODevice::WriteOnly))
            return false;
        const bool written = filler.write(QByteArray(int(fill), 'f')) == fill && filler.flush();
        filler.close();
        return written;
    }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_why;
};
