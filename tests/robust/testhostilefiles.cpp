// Files that vanish between listing and opening, folders where files belong, files
// that cannot be read, and the command line fed with binary input.
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

#include "formats/qtcore/rimedict.h"
#include "robustutil.h"
#include "text/textdecode.h"
#include "tools/tablestats.h"

using namespace lingbo;

namespace
{

// Holds one finished CLI run.
struct CliRun {
    // Stays -1 when the process times out or crashes, so it can never match an expected code of 0
    // or 2.
    int exitCode = -1;
    QString out;
    QString err;
};

// Starts the CLI binary in workDir and waits up to two minutes; it returns a CliRun with exit code
// -1 and empty output if the process does not finish normally.
CliRun runCli(const QString &workDir, const QStringList &args)
{
    QProcess p;
    p.setWorkingDirectory(workDir);
    p.start(QStringLiteral(LINGBO_CLI), args);
    CliRun r;
    // A crash gives CrashExit; the exit code of a crashed process means nothing, so it is not
    // read.
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.exitCode = p.exitCode();
    // With the size: fromUtf8(QByteArray) would stop at a NUL in the output.
    const QByteArray out = p.readAllStandardOutput();
    // Output is read only after the process has finished, so the whole of both streams is
    // available.
    const QByteArray err = p.readAllStandardError();
    r.out = QString::fromUtf8(out.constData(), out.size());
    r.err = QString::fromUtf8(err.constData(), err.size());
    return r;
}

} // namespace

// Every test shares the fixture that initTestCase builds in m_dir; some tests add files of their
// own (将删.txt, 锁.txt, long.txt, longcode.txt) to the same folder.
class TestHostileFiles : public QObject
{
    Q_OBJECT

private:
    // The QTemporaryDir is removed when the test object is destroyed, at the end of the case.
    QTemporaryDir m_dir;

    QString path(const QString &rel) const { return m_dir.filePath(rel); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // mkpath creates 参赛输入法 and its subfolder 符号文件 in one call; the next line makes a folder
        // whose name, 文件夹.txt, looks like a table file.
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("参赛输入法/符号文件")));
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("参赛输入法/文件夹.txt")));
        QVERIFY(test::writeFile(path(QStringLiteral("参赛输入法/符号文件/符号文件.txt")),
                                QStringLiteral("，\t,\n").toUtf8()));
        QVERIFY(test::writeFile(path(QStringLiteral("参赛输入法/好.txt")),
                                QStringLiteral("中国\tzg_\n人\tr_\n").toUtf8()));
        QVERIFY(test::writeFile(path(QStringLiteral("article.txt")),
                                QStringLiteral("中国人，中国人").toUtf8()));
        // binary.txt holds 20000 random bytes, the same on every run because the seed is fixed.
        QVERIFY(test::writeFile(path(QStringLiteral("binary.txt")), test::randomBytes(20000, 3)));
    }

    // Listed, then deleted before it is opened: the side reads no rows.
    void vanishedBetweenListingAndOpening()
    {
        const QString file = path(QStringLiteral("参赛输入法/将删.txt"));
        QVERIFY(test::writeFile(file, QStringLiteral("中\tz\n").toUtf8()));
        const QStringList listed = QDir(path(QStringLiteral("参赛输入法")))
                                       .entryList({QStringLiteral("*.txt")}, QDir::Files);
        QVERIFY(listed.contains(QStringLiteral("将删.txt")));
        // The file is deleted only after the listing has seen it, so later readers get a name that
        // was listed but no longer exists.
        QVERIFY(QFile::remove(file));

        // t starts with one row, so the size check of 0 shows that a failed load leaves the table
        // empty rather than keeping the old rows.
        CodeTable t = test::table({QStringLiteral("旧\tj")});
        QVERIFY(!CodeTable::load(file, t));
        QCOMPARE(t.size(), 0);
        const CodeTable none;
        // With no table and an empty symbol table, neither character can be typed, so both are
        // reported as missing.
        const RaceTally r = test::raceBoth(test::side(QStringLiteral("中国"), nullptr, &none));
        QCOMPARE(r.missingChars, QStringLiteral("中国"));
        // A missing file is reported as Missing; the folder case below gets Unreadable instead.
        QCOMPARE(tableStatsOfFile(file).status, TableStatsResult::Missing);
        QVERIFY(!importRimeDict(file).ok());
    }

    // A folder named like a table: listed by a careless glob, it must read as
    // nothing rather than hang or crash.
    void folderWhereAFileBelongs()
    {
        const QString folder = path(QStringLiteral("参赛输入法/文件夹.txt"));
        CodeTable t;
        QVERIFY(!CodeTable::load(folder, t));
        QCOMPARE(t.size(), 0);
        QString text = QStringLiteral("x");
        QVERIFY(!readTextFile(folder, text));
        QCOMPARE(text, QString());
        const TableStatsResult stats = tableStatsOfFile(folder);
        // A folder reads as Unreadable with no report text, unlike the vanished file, which is
        // Missing.
        QCOMPARE(stats.status, TableStatsResult::Unreadable);
        QCOMPARE(stats.report, QString());
        const ImportResult r = importRimeDict(folder);
        QVERIFY(!r.ok());
        QVERIFY(r.text.isEmpty());
        // The QDir::Files filter leaves the folder out of the listing even though its name matches
        // *.txt.
        const QStringList listed = QDir(path(QStringLiteral("参赛输入法")))
                                       .entryList({QStringLiteral("*.txt")}, QDir::Files);
        QVERIFY(!listed.contains(QStringLiteral("文件夹.txt")));
    }

    // Permissions do not stop root, so this only runs for other users.
    void unreadableFile()
    {
        if (geteuid() == 0)
            QSKIP("root reads files whatever their permissions");
        const QString file = path(QStringLiteral("参赛输入法/锁.txt"));
        QVERIFY(test::writeFile(file, QStringLiteral("中\tz\n").toUtf8()));
        // Only the owner's write bit is set, so the owner can no longer read the file.
        QVERIFY(QFile::setPermissions(file, QFileDevice::WriteOwner));
        CodeTable t;
        QVERIFY(!CodeTable::load(file, t));
        QCOMPARE(tableStatsOfFile(file).status, TableStatsResult::Unreadable);
        // Read permission is restored before the file is removed, so it does not stay behind
        // unreadable in the shared folder for the later tests.
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QFile::remove(file);
    }

    // A NUL byte inside a dictionary is one odd character, not its end.
    void rimeDictionaryWithNul()
    {
        const QString file = path(QStringLiteral("nul.dict.yaml"));
        // The comment line is built with an explicit length of 11 because a QByteArray made from a
        // plain C string would stop at the NUL.
        QVERIFY(test::writeFile(
            file, QByteArray("---\nname: nul\n...\n") + QStringLiteral("甲\ta\n").toUtf8() +
                      QByteArray("#\0 comment\n", 11) + QStringLiteral("乙\tb\n").toUtf8()));
        const ImportResult r = importRimeDict(file);
        QVERIFY2(r.ok(), qPrintable(r.error));
        // The NUL sits on a comment line, so it gives no entry; the rows before and after it are
        // both read.
        QCOMPARE(r.entries, 2);
        QCOMPARE(r.text, QStringLiteral("甲\ta\n乙\tb\n"));
    }

    // A code of a million keys typed a few thousand times asks for a key sequence
    // longer than a string can hold; the side's race stops cleanly and says so.
    // Run in a child process so that a crash fails this test, not the suite.
    void keySequenceBeyondStringLimit_data()
    {
        QTest::addColumn<int>("occurrences");
        // With a code of 1,000,000 keys, 2200 uses come to 2.2e9 keys, just over 2^31 =
        // 2,147,483,648.
        QTest::newRow("just past 2^31") << 2200;
        // 4300 uses come to 4.3e9 keys; modulo 2^32 that is only about 5,032,704, which is the
        // small size the row name refers to.
        QTest::newRow("wraps to a small size") << 4300;
    }

    void keySequenceBeyondStringLimit()
    {
        QFETCH(int, occurrences);
        QVERIFY(test::writeFile(path(QStringLiteral("long.txt")),
                                QStringLiteral("中").repeated(occurrences).toUtf8()));
        // The table has one row: 中, a TAB, one million 'a' keys and a newline.
        QVERIFY(test::writeFile(path(QStringLiteral("longcode.txt")),
                                QStringLiteral("中\t").toUtf8() + QByteArray(1000000, 'a') + '\n'));
        QProcess p;
        p.setWorkingDirectory(m_dir.path());
        p.start(QStringLiteral(LINGBO_CLI),
                {QStringLiteral("race"), QStringLiteral("long.txt"), QStringLiteral("--champion"),
                 QStringLiteral("longcode.txt"), QStringLiteral("--challenger"),
                 QStringLiteral("longcode.txt")});
        // The wait is five minutes, longer than runCli's two.
        QVERIFY(p.waitForFinished(300000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        // The exit code is 0, so an over-long key sequence is reported on stderr and not treated
        // as a failure of the run.
        QVERIFY(p.readAllStandardError().contains("race stopped there"));
    }

    // Each row gives the CLI arguments, the expected exit code and a text that stdout must
    // contain; an empty text matches any output.
    void cliWithHostileFiles_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("outContains");

        const QString folder = QStringLiteral("参赛输入法/文件夹.txt");
        // A folder passed as the article fails with exit code 2.
        QTest::newRow("article is a folder")
            << QStringList{QStringLiteral("race"), QStringLiteral("参赛输入法")} << 2 << QString();
        QTest::newRow("article vanished")
            << QStringList{QStringLiteral("race"), QStringLiteral("没有.txt")} << 2 << QString();
        // A folder passed as the champion does not stop the race: it still runs with the
        // challenger 好.txt and exits 0.
        QTest::newRow("champion is a folder")
            << QStringList{QStringLiteral("race"),         QStringLiteral("article.txt"),
                           QStringLiteral("--champion"),   folder,
                           QStringLiteral("--challenger"), QStringLiteral("参赛输入法/好.txt")}
            << 0 << QStringLiteral("\n擂客：好——");
        // binary.txt is both the article and the challenger's table; the race still reaches its
        // end line.
        QTest::newRow("binary article")
            << QStringList{QStringLiteral("race"),         QStringLiteral("binary.txt"),
                           QStringLiteral("--champion"),   QStringLiteral("参赛输入法/好.txt"),
                           QStringLiteral("--challenger"), QStringLiteral("binary.txt")}
            << 0 << QStringLiteral("赛码结束");
        QTest::newRow("binary symbol file")
            << QStringList{QStringLiteral("race"),       QStringLiteral("article.txt"),
                           QStringLiteral("--symbols"),  QStringLiteral("binary.txt"),
                           QStringLiteral("--champion"), QStringLiteral("参赛输入法/好.txt")}
            << 0 << QStringLiteral("赛码结束");
        QTest::newRow("table stats of binary")
            << QStringList{QStringLiteral("table-stats"), QStringLiteral("binary.txt")} << 0
            << QStringLiteral("统计结束");
        QTest::newRow("table stats of a folder")
            << QStringList{QStringLiteral("table-stats"), folder} << 2 << QString();
        // Converting binary input into the out folder exits 0; nothing is required of stdout.
        QTest::newRow("convert binary")
            << QStringList{QStringLiteral("convert"), QStringLiteral("binary.txt"),
                           QStringLiteral("--out-dir"), QStringLiteral("out")}
            << 0 << QString();
        QTest::newRow("freq of binary")
            << QStringList{QStringLiteral("freq"), QStringLiteral("binary.txt")} << 0 << QString();
    }

    void cliWithHostileFiles()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, outContains);
        const CliRun r = runCli(m_dir.path(), args);
        // A timeout or crash leaves exitCode at -1, so this comparison fails for it as well.
        QCOMPARE(r.exitCode, exitCode);
        if (exitCode != 0)
            QVERIFY2(!r.err.isEmpty(), "a failure must say why");
        // Only the first 300 characters of stdout are printed on failure, so a large output does
        // not flood the log.
        QVERIFY2(r.out.contains(outContains), qPrintable(r.out.left(300)));
    }
};

QTEST_GUILESS_MAIN(TestHostileFiles)
#include "testhostilefiles.moc"
