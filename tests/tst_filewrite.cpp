// Files written all or nothing, with the permissions any program gives them: 0666 less the umask,
// whatever other threads write at the same time.
#include "filewrite.h"

#include <QTemporaryDir>
#include <QTest>

#include <thread>
#include <vector>

#include <sys/stat.h>

class TestFileWrite : public QObject {
    Q_OBJECT

private slots:
    void newFilesFollowTheUmaskUnderThreads();
    void replacedFileKeepsItsMode();
};

void TestFileWrite::newFilesFollowTheUmaskUnderThreads()
{
    // Reading the umask means setting it; a writer that did so would let another thread's file be
    // created under the umask of 0 it set for that moment.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const mode_t before = ::umask(022);
    constexpr int Threads = 8, Files = 150;
    std::vector<std::thread> threads;
    threads.reserve(Threads);
    std::vector<std::string> errors(Threads);
    for (int t = 0; t < Threads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < Files; ++i) {
                std::string error;
                const std::string path = dir.filePath(QStringLiteral("f%1-%2").arg(t).arg(i)).toStdString();
                if (!replaceFile(path, "x", &error))
                    errors[std::size_t(t)] = error;
            }
        });
    for (std::thread& t : threads)
        t.join();
    ::umask(before);
    for (const std::string& e : errors)
        QVERIFY2(e.empty(), e.c_str());
    int wrong = 0;
    for (int t = 0; t < Threads; ++t)
        for (int i = 0; i < Files; ++i) {
            struct stat st {};
            QCOMPARE(::stat(dir.filePath(QStringLiteral("f%1-%2").arg(t).arg(i)).toLocal8Bit().constData(), &st), 0);
            wrong += (st.st_mode & 07777) != 0644;
        }
    QCOMPARE(wrong, 0);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), Threads * Files);  // no temporary left
}

void TestFileWrite::replacedFileKeepsItsMode()
{
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("kept")).toStdString();
    std::string error;
    QVERIFY(replaceFile(path, "old", &error));
    QCOMPARE(::chmod(path.c_str(), 0600), 0);
    QVERIFY(replaceFile(path, "new", &error));
    struct stat st {};
    QCOMPARE(::stat(path.c_str(), &st), 0);
    QCOMPARE(st.st_mode & 07777, mode_t(0600));
    QCOMPARE(st.st_size, off_t(3));
}

QTEST_APPLESS_MAIN(TestFileWrite)
#include "tst_filewrite.moc"
