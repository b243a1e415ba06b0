// lingbo-cli against what a shell can hand it: Ctrl-C at any moment, FIFOs and
// devices, files too big to read, names that would drive the terminal, "--".
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/stat.h>

#include "clirunner.h"

namespace
{

// Whether the process has its own SIGINT handler yet (the SigCgt mask of Linux).
// Clock ticks of processor time the process has used.
qint64 cpuTicks(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // The command name in parentheses may contain spaces or ')', so fields are taken after the
    // last ')' and its space; index 0 is then the process state, and indexes 11 and 12 are utime
    // and stime.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 12 ? fields.at(11).toLongLong() + fields.at(12).toLongLong() : -1;
}

} // namespace

class TestCliHostile : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    // Absolute path below the temporary directory, for calls that do not go through runCli.
    QString path(const QString &rel) const { return QDir(dir.path()).filePath(rel); }

    void write(const QString &rel, const QByteArray &bytes)
    {
        QVERIFY(lingbo::test::writeBelow(dir.path(), rel, bytes));
    }

    int run(const QStringList &args, QString *out = nullptr, QString *err = nullptr)
    {
        return lingbo::test::runCli(dir.path(), args, out, err);
    }

private slots:
    void initTestCase()
    {
        write(QStringLiteral("参赛输入法/甲.txt"), "中\tz\n国\tg\n");
        write(QStringLiteral("参赛输入法/符号文件/符号文件.txt"), "，\t,\n");
        write(QStringLiteral("a.txt"), "中国，中国\n");
        // A FIFO with no writer: opening it to read would block forever.
        QVERIFY(::mkfifo(QFile::encodeName(path(QStringLiteral("fifo"))).constData(), 0600) == 0);
        // Sparse: bigger than any text may be, without taking the disk.
        QFile huge(path(QStringLiteral("huge.txt")));
        // 600 MiB, above the 512 MiB cap that the evaluate huge row expects.
        QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(qint64(600) << 20));
        // A league whose one race (also its last) takes a while.
        QRandomGenerator g(7);
        QString table, article;
        // With the fixed seed 7 the data is the same on every run: 3000 characters from U+4E00
        // with code abc, 40,000 random two-character words with abcd, and an article of 1.5
        // million characters, enough to keep the race busy for the ticks waited for.
        for (int i = 0; i < 3000; ++i)
            table += QChar(0x4E00 + i) + QStringLiteral("\tabc\n");
        for (int i = 0; i < 40000; ++i)
            table += QString(QChar(0x4E00 + g.bounded(3000))) + QChar(0x4E00 + g.bounded(3000)) +
                     QStringLiteral("\tabcd\n");
        for (int i = 0; i < 1500000; ++i)
            article += QChar(0x4E00 + g.bounded(3000));
        write(QStringLiteral("league/t.txt"), table.toUtf8());
        write(QStringLiteral("league/article.txt"), article.toUtf8());
    }

    // Ctrl-C ends the command wherever it is: blocked on standard input, or in the
    // league's last race. Nothing reaches standard output.
    void interruptAnywhere_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("busyTicks"); // processor time to wait for, or 0
        // The four reading rows wait on standard input, which stays open; 0 means no processor
        // time is waited for.
        QTest::newRow("race reading") << QStringList{"race", "-"} << 0;
        QTest::newRow("limit reading") << QStringList{"limit", "-"} << 0;
        QTest::newRow("keystats reading") << QStringList{"keystats", "-"} << 0;
        QTest::newRow("evaluate reading") << QStringList{"evaluate", "-"} << 0;
        QTest::newRow("league's last race") << QStringList{"league",
                                                           "--tables",
                                                           "league/t.txt",
                                                           "--articles",
                                                           "league/article.txt",
                                                           "--limit",
                                                           "--jobs",
                                                           "1"}
                                            << 15;
    }

    void interruptAnywhere()
    {
        QFETCH(QStringList, args);
        QFETCH(int, busyTicks);
        QProcess p;
        p.setWorkingDirectory(dir.path());
        p.start(QStringLiteral(LINGBO_CLI), args); // standard input stays open: reads block
        QVERIFY(p.waitForStarted());
        const qint64 pid = p.processId();
        // A SIGINT that arrives before the handler is in place would take the default action and
        // end the process by the signal, not with exit code 130.
        QTRY_VERIFY_WITH_TIMEOUT(lingbo::test::catchesInterrupt(pid), 20000);
        if (busyTicks > 0)
            QTRY_VERIFY_WITH_TIMEOUT(cpuTicks(pid) >= busyTicks, 20000);
        // The process must still be running, so the exit seen next comes from the signal.
        QCOMPARE(p.state(), QProcess::Running);
        ::kill(pid_t(pid), SIGINT);
        QVERIFY(p.waitForFinished(20000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        // 130 is 128 plus SIGINT's 2, the exit code shells report for a command ended by Ctrl-C.
        QCOMPARE(p.exitCode(), 130);
        QCOMPARE(p.readAllStandardOutput(), QByteArray());
    }

    // What is no regular file is refused by name instead of blocking or never ending;
    // what is too big says the cap.
    void irregularInputs_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        const QString notRegular = QStringLiteral("not a regular file");
        QTest::newRow("race fifo")
            << QStringList{"race", "fifo"} << 2 << "cannot read the article fifo: " + notRegular;
        QTest::newRow("limit device") << QStringList{"limit", "/dev/zero"} << 2
                                      << "cannot read the article /dev/zero: " + notRegular;
        QTest::newRow("evaluate fifo")
            << QStringList{"evaluate", "fifo"} << 2 << "cannot read the table fifo: " + notRegular;
        QTest::newRow("evaluate --freq device")
            << QStringList{"evaluate", "a.txt", "--freq", "/dev/urandom"} << 2
            << "cannot read /dev/urandom (--freq): " + notRegular;
        QTest::newRow("keystats fifo") << QStringList{"keystats", "--keys", "fifo"} << 2
                                       << "cannot read the key stream fifo: " + notRegular;
        QTest::newRow("import fifo") << QStringList{"import", "fifo"} << 2 << "fifo: " + notRegular;
        QTest::newRow("convert fifo")
            << QStringList{"convert", "fifo"} << 2 << "fifo: " + notRegular;
        // An unreadable contestant is not fatal: the race goes on without it and exits 0, and the
        // league row likewise warns and exits 0.
        QTest::newRow("champion fifo")
            << QStringList{"race", "a.txt", "--champion", "fifo"} << 0
            << QStringLiteral("cannot read fifo (--champion): racing without it");
        QTest::newRow("league fifo")
            << QStringList{"league", "--tables", "fifo", "--articles", "a.txt"} << 0
            << QStringLiteral("无法读取");
        QTest::newRow("evaluate huge")
            << QStringList{"evaluate", "huge.txt"} << 2
            << QStringLiteral("cannot read the table huge.txt: bigger than 512 MiB");
    }

    void irregularInputs()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, message);
        QString out, err;
        QCOMPARE(run(args, &out, &err), status);
        // The message may come on either stream, so both are searched together.
        QVERIFY2((err + out).contains(message), qPrintable(err));
    }

    // Names and lines of files reach the terminal with their control characters
    // escaped; "--" ends the options.
    void printedSafely_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("shown");
        // The escape byte must show as the text \x1b followed by the rest of the name.
        QTest::newRow("article name")
            << QStringList{"race", "\x1b[31mred.txt"} << 2
            << QStringLiteral("cannot read the article \\x1b[31mred.txt: no such file");
        QTest::newRow("table name in the report")
            << QStringList{"race", "a.txt", "--champion", "\x1b]0;t\x07.txt"} << 0
            << QStringLiteral("擂主：\\x1b]0;t\\x07——");
        // eq.tsv's first line parses; its second starts with an erase-screen sequence and a bell,
        // is shown escaped and cut after 15 of its 40 z's, and the command exits 1.
        QTest::newRow("equivalents line")
            << QStringList{"limit", "a.txt", "--equivalents", "eq.tsv"} << 1
            << QStringLiteral("--equivalents: eq.tsv, line 2: expected two keys, a TAB and a "
                              "value like 1.3, found \"\\x1b[2J\\x07zzzzzzzzzzzzzzz…\"");
        // After --, --a.txt is an article name and not an option; its 中国，中国 counts 5 characters.
        QTest::newRow("after --") << QStringList{"race", "--", "--a.txt"} << 0
                                  << QStringLiteral("——文章字数：5 ");
    }

    void printedSafely()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, shown);
        // The files are rewritten for every row; the first name holds a terminal title sequence
        // that ends in a bell.
        write(QStringLiteral("\x1b]0;t\x07.txt"), "中\tz\n");
        write(QStringLiteral("eq.tsv"), "ab\t1.0\n\x1b[2J\x07" + QByteArray(40, 'z') + "\n");
        write(QStringLiteral("--a.txt"), "中国，中国\n");
        QString out, err;
        QCOMPARE(run(args, &out, &err), status);
        QVERIFY2((err + out).contains(shown), qPrintable(err + out));
        // Beyond the shown text, no raw escape or bell may reach either stream.
        QVERIFY(!(err + out).contains(QChar(0x1b)));
        QVERIFY(!(err + out).contains(QChar(0x07)));
    }

    // Without the symbol file the race goes on as the window's does, but says why.
    void missingDefaultSymbolFile_data()
    {
        QTest::addColumn<QStringList>("args");
        // Run from elsewhere, the relative default symbol path 参赛输入法/符号文件/符号文件.txt finds nothing,
        // although the file exists one level up.
        QTest::newRow("race") << QStringList{"race", "../a.txt", "--champion",
                                             "../参赛输入法/甲.txt"};
        QTest::newRow("league") << QStringList{"league", "--tables", "../参赛输入法/甲.txt",
                                               "--articles", "../a.txt"};
    }

    void missingDefaultSymbolFile()
    {
        QFETCH(QStringList, args);
        QDir(dir.path()).mkpath(QStringLiteral("elsewhere"));
        QString out, err;
        // Exit 0 and a report on standard output despite the warning.
        QCOMPARE(lingbo::test::runCli(path(QStringLiteral("elsewhere")), args, &out, &err), 0);
        QVERIFY2(err.contains(QStringLiteral("cannot read the symbol file 参赛输入法/符号文件/"
                                             "符号文件.txt")),
                 qPrintable(err));
        QVERIFY(!out.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCliHostile)
#include "testclihostile.moc"
