// The settings file and converted tables are replaced whole or not at all: a full
// disk, a folder that is a file or a path that is a folder leave what was there.
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

#include "robustutil.h"
#include "settings/appsettings.h"
#include "text/filewrite.h"
#include "tools/converter.h"

using namespace lingbo;

namespace
{

// Files may grow to `bytes` only while it lives, as on a disk that is nearly full:
// writes beyond fail with EFBIG instead of killing the process. Root is bound too.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lower = m_saved;
        lower.rlim_cur = bytes;
        m_ok = setrlimit(RLIMIT_FSIZE, &lower) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    bool ok() const { return m_ok; }

private:
    rlimit m_saved{};
    void (*m_oldHandler)(int) = nullptr;
    bool m_ok = false;
};

QStringList entries(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

class TestAtomicWrites : public QObject
{
    Q_OBJECT

private slots:
    void settingsSurviveAFullDisk()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("CONFIG/settings.ini"));
        AppSettings s;
        s.Jj = 5.5;
        s.Lz = QStringLiteral("旧的码表");
        QVERIFY(writeSettingsFile(file, s));
        const QByteArray before = test::readFile(file);
        QVERIFY(before.size() > 256);

        s.Jj = 7.25;
        s.Lz = QStringLiteral("新的码表");
        {
            FileSizeLimit limit(256); // room for the lock file, not for the settings
            QVERIFY(limit.ok());
            QVERIFY(!writeSettingsFile(file, s));
        }
        QCOMPARE(test::readFile(file), before);
        QCOMPARE(entries(dir.filePath(QStringLiteral("CONFIG"))),
                 QStringList{QStringLiteral("settings.ini")});
        AppSettings read;
        QVERIFY(readSettingsFile(file, read));
        QCOMPARE(read.Jj, 5.5);
        QCOMPARE(read.Lz, QStringLiteral("旧的码表"));

        QVERIFY(writeSettingsFile(file, s)); // with room again it is written
        QVERIFY(readSettingsFile(file, read));
        QCOMPARE(read.Lz, QStringLiteral("新的码表"));
    }

    // The folder CONFIG is a regular file, or settings.ini is a folder: nothing is
    // written, the file in the way stays as it was, reading keeps the values.
    void settingsPathBlocked_data()
    {
        QTest::addColumn<QString>("blocker");
        QTest::newRow("CONFIG is a file") << QStringLiteral("CONFIG");
        QTest::newRow("settings.ini is a folder") << QStringLiteral("CONFIG/settings.ini");
    }

    void settingsPathBlocked()
    {
        QFETCH(QString, blocker);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("CONFIG/settings.ini"));
        if (blocker == QLatin1String("CONFIG")) {
            QVERIFY(test::writeFile(dir.filePath(blocker), "not a folder"));
        } else {
            QVERIFY(QDir().mkpath(file));
        }
        AppSettings s;
        s.Style = QStringLiteral("black");
        QVERIFY(!readSettingsFile(file, s));
        QCOMPARE(s.Style, QStringLiteral("black"));
        QVERIFY(!writeSettingsFile(file, s));
        if (blocker == QLatin1String("CONFIG"))
            QCOMPARE(test::readFile(dir.filePath(blocker)), QByteArray("not a folder"));
        else
            QVERIFY(QFileInfo(file).isDir());
    }

    // Garbage is read as a file without the keys: every value false, empty or 0.
    void settingsFullOfGarbage()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("settings.ini"));
        QByteArray garbage = test::randomBytes(20000, 11);
        garbage.replace('=', '#'); // no accidental key
        QVERIFY(test::writeFile(file, garbage));
        AppSettings s;
        QVERIFY(readSettingsFile(file, s));
        QCOMPARE(s.Sf, false);
        QCOMPARE(s.Kq2, false);
        QCOMPARE(s.Jj, 0.0);
        QCOMPARE(s.Lz, QString());
        // And it can be overwritten with good settings.
        AppSettings good;
        QVERIFY(writeSettingsFile(file, good));
        AppSettings read;
        QVERIFY(readSettingsFile(file, read));
        QCOMPARE(read.Lz, good.Lz);
        QCOMPARE(read.Jj, good.Jj);
    }

    void settingsWithDuplicateKeys()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("settings.ini"));
        QVERIFY(test::writeFile(file, "[AppConfig]\nJj=5\nStyle=black\nJj=7\n"
                                      "[Other]\nJj=9\n[AppConfig]\nStyle=blue\nX=3\nX=abc\n"));
        AppSettings s;
        QVERIFY(readSettingsFile(file, s));
        QCOMPARE(s.Jj, 7.0); // the last of a group's duplicates wins
        QCOMPARE(s.Style, QStringLiteral("blue"));
        QCOMPARE(s.X, 0);
        // Writing leaves one value per key; the other group keeps its own.
        QVERIFY(writeSettingsFile(file, s));
        const QString text = QString::fromUtf8(test::readFile(file));
        QCOMPARE(text.count(QStringLiteral("\nJj=7\n")), 1);
        QCOMPARE(text.count(QStringLiteral("\nJj=9\n")), 1);
        QCOMPARE(text.count(QStringLiteral("\nStyle=")), 1);
    }

    // A read-only settings file reads normally; it is not silently left half-written.
    void readOnlySettings()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("settings.ini"));
        AppSettings s;
        s.Jj = 3.5;
        QVERIFY(writeSettingsFile(file, s));
        QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        AppSettings read;
        QVERIFY(readSettingsFile(file, read));
        QCOMPARE(read.Jj, 3.5);
        s.Jj = 4.5;
        const bool written = writeSettingsFile(file, s);
        if (geteuid() != 0)
            QVERIFY(!written);
        QVERIFY(readSettingsFile(file, read));
        QCOMPARE(read.Jj, written ? 4.5 : 3.5);
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    void convertedTableSurvivesAFullDisk()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("参赛输入法/表.txt"));
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("参赛输入法"))));
        QVERIFY(writeConvertedTable(file, QStringLiteral("旧\tj_\n")));
        const QByteArray before = test::readFile(file);
        QCOMPARE(before, QByteArray("\xEF\xBB\xBF") + QStringLiteral("旧\tj_\n").toUtf8());

        const QString big = QStringLiteral("新词\tabcd_\n").repeated(10000);
        {
            FileSizeLimit limit(4096);
            QVERIFY(limit.ok());
            QVERIFY(!writeConvertedTable(file, big));
        }
        QCOMPARE(test::readFile(file), before);
        QCOMPARE(entries(dir.filePath(QStringLiteral("参赛输入法"))),
                 QStringList{QStringLiteral("表.txt")});
        QVERIFY(writeConvertedTable(file, big));
        QCOMPARE(test::readFile(file).size(), 3 + big.toUtf8().size());
    }

    // 参赛输入法 is a regular file, or the table's name is taken by a folder: the
    // conversion stops, and nothing is left behind.
    void convertedTableBlocked_data()
    {
        QTest::addColumn<QString>("blocker");
        QTest::newRow("参赛输入法 is a file") << QStringLiteral("参赛输入法");
        QTest::newRow("table name is a folder") << QStringLiteral("参赛输入法/表.txt");
    }

    void convertedTableBlocked()
    {
        QFETCH(QString, blocker);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("参赛输入法/表.txt"));
        if (blocker == QStringLiteral("参赛输入法"))
            QVERIFY(test::writeFile(dir.filePath(blocker), "a file"));
        else
            QVERIFY(QDir().mkpath(file));
        QVERIFY(!writeConvertedTable(file, QStringLiteral("中\tz_\n")));
        if (blocker == QStringLiteral("参赛输入法")) {
            QCOMPARE(test::readFile(dir.filePath(blocker)), QByteArray("a file"));
            QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("参赛输入法")});
        } else {
            QVERIFY(QFileInfo(file).isDir());
            QCOMPARE(entries(dir.filePath(QStringLiteral("参赛输入法"))),
                     QStringList{QStringLiteral("表.txt")});
            QCOMPARE(entries(file), QStringList());
        }
    }

    // A link planted at the name of a file the program writes is replaced by the file;
    // what it pointed to stays as it was.
    void plantedLinkIsReplaced_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::newRow("converted table") << QStringLiteral("table");
        QTest::newRow("settings") << QStringLiteral("settings");
    }

    void plantedLinkIsReplaced()
    {
        QFETCH(QString, writer);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("victim"));
        const QString file = dir.filePath(QStringLiteral("written"));
        QVERIFY(test::writeFile(target, "precious"));
        QVERIFY(QFile::link(target, file));
        if (writer == QLatin1String("table"))
            QVERIFY(writeConvertedTable(file, QStringLiteral("中\tz_\n")));
        else
            QVERIFY(writeSettingsFile(file, AppSettings()));
        QCOMPARE(test::readFile(target), QByteArray("precious"));
        QVERIFY(!QFileInfo(file).isSymLink());
        QVERIFY(test::readFile(file).size() > 4);
        QCOMPARE(entries(dir.path()),
                 (QStringList{QStringLiteral("victim"), QStringLiteral("written")}));
    }

    // Several files are written together: when one cannot be, none is, and the others
    // keep what they held.
    void batchAllOrNothing()
    {
        QTemporaryDir dir;
        const QString a = dir.filePath(QStringLiteral("a.txt"));
        const QString b = dir.filePath(QStringLiteral("b.txt"));
        QVERIFY(test::writeFile(a, "old a"));
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("c.txt"))));
        FileBatch batch;
        batch.add(a, "new a");
        batch.add(b, "new b");
        batch.add(dir.filePath(QStringLiteral("c.txt")), "new c");
        QString failed;
        QVERIFY(!batch.commit(&failed));
        QCOMPARE(failed, dir.filePath(QStringLiteral("c.txt")));
        QCOMPARE(test::readFile(a), QByteArray("old a"));
        QCOMPARE(entries(dir.path()),
                 (QStringList{QStringLiteral("a.txt"), QStringLiteral("c.txt")}));

        FileBatch good;
        good.add(a, "new a");
        good.add(b, "new b");
        QVERIFY(good.commit());
        QCOMPARE(test::readFile(a), QByteArray("new a"));
        QCOMPARE(test::readFile(b), QByteArray("new b"));
    }

    // The command line reports the blocked folder and writes nothing.
    void cliConvertIntoAFile()
    {
        QTemporaryDir dir;
        QVERIFY(test::writeFile(dir.filePath(QStringLiteral("参赛输入法")), "a file"));
        QVERIFY(test::writeFile(dir.filePath(QStringLiteral("源.txt")),
                                QStringLiteral("中\tz\n").toUtf8()));
        QProcess p;
        p.setWorkingDirectory(dir.path());
        p.start(QStringLiteral(LINGBO_CLI), {QStringLiteral("convert"), QStringLiteral("源.txt")});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 2);
        QVERIFY(!p.readAllStandardError().isEmpty());
        QCOMPARE(test::readFile(dir.filePath(QStringLiteral("参赛输入法"))), QByteArray("a file"));
        QCOMPARE(entries(dir.path()),
                 (QStringList{QStringLiteral("参赛输入法"), QStringLiteral("源.txt")}));
    }
};

QTEST_GUILESS_MAIN(TestAtomicWrites)
#include "testatomicwrites.moc"
