// Outputs never replace what is not theirs: an --out the user names that is a link, a
// FIFO or a device is written where it leads, as sort -o does; a special file at a
// name the program chose is left alone; an output that would replace one of the
// command's own inputs, or another output of it, is refused.
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "cli/clirunner.h"

using namespace lingbo::test;

namespace
{

const QByteArray kTable("\xE4\xB8\xAD\tz\n\xE5\x9B\xBD\tg\n"); // 中 z, 国 g
const QByteArray kBom("\xEF\xBB\xBF");

mode_t kindOf(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

// Drains what is waiting in a pipe opened without blocking.
void drain(int fd, QByteArray &into)
{
    char buffer[65536];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        into.append(buffer, int(n));
}

// lingbo-cli in `dir`, its standard output as bytes; what it writes into the FIFO
// whose reading end is `fifo` (or -1) is drained while it runs, so that a picture
// larger than the pipe's buffer does not stall it.
int run(const QString &dir, const QStringList &args, QByteArray &stdOut, QString &stdErr, int fifo,
        QByteArray &fromFifo)
{
    QProcess p;
    p.setWorkingDirectory(dir);
    p.start(QStringLiteral(LINGBO_CLI), args);
    p.closeWriteChannel();
    QElapsedTimer waited;
    waited.start();
    while (!p.waitForFinished(fifo >= 0 ? 10 : 60000) && waited.elapsed() < 60000)
        if (fifo >= 0)
            drain(fifo, fromFifo);
    if (p.state() != QProcess::NotRunning)
        return -1;
    if (fifo >= 0)
        drain(fifo, fromFifo);
    stdOut = p.readAllStandardOutput();
    stdErr = QString::fromUtf8(p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
}

} // namespace

class TestCliOutputs : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    QString path(const QString &rel) const { return QDir(dir.path()).filePath(rel); }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        QVERIFY(writeBelow(dir.path(), "x.txt", kTable));
        QVERIFY(writeBelow(dir.path(), "a.txt", "中\tz_\n国\tg_\n"));
        QVERIFY(writeBelow(dir.path(), "b.txt", "中\tzh_\n国\tguo_\n"));
        QVERIFY(writeBelow(dir.path(), "s.txt", "，\t,\n"));
        QVERIFY(writeBelow(dir.path(), "art.txt", "中国，国中"));
    }

    // An explicit --out that is a link or a special file: written where it leads, and
    // still what it was afterwards.
    void namedOutputLeadsWhereItPoints_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("command");
        for (const char *command : {"import", "report"})
            for (const char *kind : {"fifo", "device", "link to a file", "link to standard output",
                                     "/dev/stdout", "dangling link"})
                QTest::addRow("%s, %s", command, kind) << kind << command;
    }

    void namedOutputLeadsWhereItPoints()
    {
        QFETCH(QString, kind);
        QFETCH(QString, command);
        const QString out =
            kind.startsWith('/') ? kind : path(QStringLiteral("out-%1-%2").arg(command, kind));
        const QString target = path(QStringLiteral("target-%1-%2").arg(command, kind));
        QFile::remove(out);
        QFile::remove(target);
        mode_t expected = S_IFLNK;
        if (kind == "fifo") {
            QVERIFY(::mkfifo(QFile::encodeName(out).constData(), 0600) == 0);
            expected = S_IFIFO;
        } else if (kind == "device") {
            // The null device's numbers: what /dev/null is, in the test's own folder.
            if (::mknod(QFile::encodeName(out).constData(), S_IFCHR | 0600, makedev(1, 3)) != 0)
                QSKIP("making a device node needs root (CAP_MKNOD); not permitted here");
            expected = S_IFCHR;
        } else if (kind == "link to a file") {
            QVERIFY(writeFile(target, "old"));
            QVERIFY(QFile::link(target, out));
        } else if (kind == "dangling link") {
            QVERIFY(QFile::link(target, out));
        } else if (kind == "link to standard output") {
            QVERIFY(QFile::link(QStringLiteral("/proc/self/fd/1"), out));
        } else if (kindOf(out) != S_IFLNK) {
            QSKIP("this system has no /dev/stdout link (the row \"link to standard output\" "
                  "stands for it)");
        }
        // The FIFO's reader is there before the writer; its own writing end keeps the
        // pipe open until the program has written all.
        int reader = -1;
        if (kind == "fifo")
            QVERIFY((reader = ::open(QFile::encodeName(out).constData(), O_RDWR | O_NONBLOCK)) >=
                    0);
        const QStringList args =
            command == "import"
                ? QStringList{"import", "x.txt", "--out", out}
                : QStringList{"report", "art.txt",      "--out", out,         "--champion",
                              "a.txt",  "--challenger", "b.txt", "--symbols", "s.txt"};
        QByteArray stdOut, fromFifo;
        QString stdErr;
        QCOMPARE(run(dir.path(), args, stdOut, stdErr, reader, fromFifo), 0);
        if (reader >= 0)
            ::close(reader);
        QCOMPARE(kindOf(out), expected);
        QByteArray written;
        if (kind == "fifo")
            written = fromFifo;
        else if (kind.contains("standard output") || kind.startsWith('/'))
            // report prints the path it wrote after the picture
            written = command == "report" ? stdOut.left(stdOut.lastIndexOf(out.toUtf8())) : stdOut;
        else if (kind != "device")
            written = readFile(target);
        if (kind != "device") {
            if (command == "import")
                QCOMPARE(written, kBom + kTable);
            else
                QVERIFY2(written.startsWith("\x89PNG") && written.size() > 10000,
                         written.left(16).toHex().constData());
        }
        QFile::remove(out);
    }

    // A special file where the program writes under a name it chose itself is neither
    // replaced nor written into.
    void chosenNameSpecialFileIsLeftAlone()
    {
        QVERIFY(QDir(dir.path()).mkpath("tables"));
        const QString fifo = path("tables/x.txt");
        QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        QString err;
        QCOMPARE(runCli(dir.path(), {"convert", "x.txt", "--out-dir", "tables"}, nullptr, &err), 2);
        QVERIFY2(err.contains("cannot write"), qPrintable(err));
        QCOMPARE(kindOf(fifo), mode_t(S_IFIFO));
        QCOMPARE(
            QDir(path("tables"))
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System),
            QStringList{"x.txt"});
    }

    // An output that would replace the command's own input, or another of its outputs.
    void clashesAreRefused_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("kept"); // a file that must keep its bytes
        QTest::newRow("convert a contestant's own table")
            << QStringList{"convert", "参赛输入法/五笔86.txt"} << "which this command reads"
            << "参赛输入法/五笔86.txt";
        QTest::newRow("convert into the source's folder")
            << QStringList{"convert", "x.txt", "--out-dir", "."} << "which this command reads"
            << "x.txt";
        QTest::newRow("import over its source")
            << QStringList{"import", "x.txt", "--out", "x.txt"} << "which this command reads"
            << "x.txt";
        QTest::newRow("import over its source by another name")
            << QStringList{"import", "x.txt", "--out", "./sub/../x.txt"}
            << "which this command reads"
            << "x.txt";
        QTest::newRow("import's two outputs on one file")
            << QStringList{"import", "x.txt", "--out", "参赛输入法/y.txt", "--convert"}
            << "are the same file"
            << "";
        QTest::newRow("import --convert over its source")
            << QStringList{"import", "参赛输入法/五笔86.txt", "--convert"}
            << "which this command reads"
            << "参赛输入法/五笔86.txt";
        QTest::newRow("report over its article")
            << QStringList{"report", "art.txt", "--out", "art.txt", "--champion", "a.txt"}
            << "which this command reads"
            << "art.txt";
        QTest::newRow("report over a table")
            << QStringList{"report", "art.txt", "--out", "a.txt", "--champion", "a.txt"}
            << "which this command reads"
            << "a.txt";
    }

    void clashesAreRefused()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        QFETCH(QString, kept);
        QVERIFY(QDir(dir.path()).mkpath("sub"));
        QVERIFY(writeBelow(dir.path(), "参赛输入法/五笔86.txt", kTable));
        QFile::remove(path("参赛输入法/y.txt"));
        const QByteArray before = kept.isEmpty() ? QByteArray() : readFile(path(kept));
        QString err;
        QCOMPARE(runCli(dir.path(), args, nullptr, &err), 1);
        QVERIFY2(err.contains(message), qPrintable(err));
        if (!kept.isEmpty())
            QCOMPARE(readFile(path(kept)), before);
        QVERIFY(!QFile::exists(path("参赛输入法/y.txt")));
    }
};

QTEST_GUILESS_MAIN(TestCliOutputs)
#include "testclioutputs.moc"
