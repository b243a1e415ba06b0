// lingbo-cli convert, table-stats, freq and sort-freq run as a user runs them.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

#include "clirunner.h"

// Each test writes its inputs into one temporary directory, which is also the working directory of
// every run.
class TestCliTools : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    // A failed QVERIFY returns only from this helper. The test is already marked failed, but the
    // caller keeps running.
    void write(const QString &rel, const QByteArray &bytes)
    {
        QVERIFY(lingbo::test::writeBelow(dir.path(), rel, bytes));
    }

    // A file that cannot be opened reads as empty, so comparisons fail instead of crashing; this
    // cannot be told apart from an empty file.
    QByteArray read(const QString &rel)
    {
        QFile f(dir.filePath(rel));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    int run(const QStringList &args, QString *out = nullptr, QString *err = nullptr,
            const QByteArray &input = {})
    {
        return lingbo::test::runCli(dir.path(), args, out, err, input);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        // CRLF line ends, and three characters that share the code w, so convert has to tell them
        // apart.
        write(QStringLiteral("src/plain.txt"), "我\tw\r\n人\tw\r\n入\tw\r\n的\td\r\n");
        write(QStringLiteral("table.txt"), "我\tw_\n我们\twm2\n的\td\n");
        write(QStringLiteral("article.txt"), "的的\n一 x\n");
    }

    void convertWritesIntoTheContestantFolder()
    {
        QString out;
        // Without --out-dir the output goes to 参赛输入法 under the working directory, and the written
        // path is printed. The file starts with a UTF-8 byte order mark, and the repeated w codes
        // become w_, w2 and w3.
        QCOMPARE(run({"convert", "src/plain.txt"}, &out), 0);
        QCOMPARE(out, QStringLiteral("参赛输入法/plain.txt\n"));
        QCOMPARE(read(QStringLiteral("参赛输入法/plain.txt")),
                 QByteArray("\xEF\xBB\xBF") +
                     QStringLiteral("我\tw_\n的\td_\n人\tw2\n入\tw3\n").toUtf8());

        // Settings come from CONFIG/settings.ini, --set wins.
        write(QStringLiteral("CONFIG/settings.ini"),
              "[AppConfig]\nBpx=false\nHpx=false\nHx=false\n");
        // With Hx false in settings.ini, 的 stays last as in the source; with the defaults it moved
        // up behind 我.
        QCOMPARE(run({"convert", "src/plain.txt", "--out-dir", "out/new"}, &out), 0);
        QCOMPARE(out, QStringLiteral("out/new/plain.txt\n"));
        QCOMPARE(read(QStringLiteral("out/new/plain.txt")),
                 QByteArray("\xEF\xBB\xBF") +
                     QStringLiteral("我\tw_\n人\tw2\n入\tw3\n的\td_\n").toUtf8());
        // --set Hx=true overrides the file and brings back the default order. The --out-dir=out
        // form is accepted as well.
        QCOMPARE(run({"convert", "src/plain.txt", "--out-dir=out", "--set", "Hx=true"}, &out), 0);
        QCOMPARE(read(QStringLiteral("out/plain.txt")),
                 QByteArray("\xEF\xBB\xBF") +
                     QStringLiteral("我\tw_\n的\td_\n人\tw2\n入\tw3\n").toUtf8());
        // Removed so later tests run with the defaults again.
        QFile::remove(dir.filePath(QStringLiteral("CONFIG/settings.ini")));
    }

    void convertErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing source")
            << QStringList{"convert", "nope.txt"} << 2 << QStringLiteral("码表不能为空！\n");
        QTest::newRow("empty path")
            << QStringList{"convert", ""} << 2 << QStringLiteral("码表不能为空！\n");
        QTest::newRow("folder as source") << QStringList{"convert", "src"} << 2 << QString();
        QTest::newRow("output folder is a file")
            << QStringList{"convert", "src/plain.txt", "--out-dir", "table.txt"} << 2 << QString();
        QTest::newRow("bad setting")
            << QStringList{"convert", "src/plain.txt", "--set", "Nope=1"} << 2 << QString();
        QTest::newRow("no source") << QStringList{"convert"} << 2 << QString();
        QTest::newRow("two articles") << QStringList{"freq", "a", "b"} << 2 << QString();
        QTest::newRow("unknown option") << QStringList{"sort-freq", "a", "--x"} << 2 << QString();
        QTest::newRow("unreadable article") << QStringList{"freq", "none.txt"} << 2 << QString();
        QTest::newRow("unreadable table") << QStringList{"table-stats", "src"} << 2 << QString();
    }

    void convertErrors()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, message);
        QString out, err;
        // Every error exits 2, prints nothing on stdout and says something on stderr; the text is
        // compared only when a row gives one.
        QCOMPARE(run(args, &out, &err), status);
        QCOMPARE(out, QString());
        if (!message.isEmpty())
            QCOMPARE(err, message);
        QVERIFY(!err.isEmpty());
    }

    void tableStats()
    {
        QString out;
        // table.txt has 3 lines and 4 characters (我, 我们, 的), and its codes w_, wm2 and d take 6
        // keys. The average 1.50 is 6 keys over 4 characters, not over 3 lines.
        QCOMPARE(run({"table-stats", "table.txt"}, &out), 0);
        QVERIFY(out.startsWith(QStringLiteral("--------------------开始统计--------------------\n"
                                              "编码总行数：3行\n总字数：4个\n总键数：6键\n"
                                              "平均码长：1.50\n")));
        // _ and 2 are the digit and space elements, and w, m and d are the other three. w is 2 of
        // the 6 keys (33.33%) and _ is 1 (16.67%).
        QVERIFY(
            out.contains(QStringLiteral("数字空格：_2 共2个\n码元：wmd 共3个\n编码\t次数\t比率\n"
                                        "w\t2\t33.33%\n_\t1\t16.67%\n")));
        QVERIFY(out.endsWith(QStringLiteral("--------------------统计结束--------------------\n")));

        QString err;
        // A missing table still exits 0, with every count and ratio at zero and a warning on
        // stderr.
        QCOMPARE(run({"table-stats", "missing.txt"}, &out, &err), 0);
        QVERIFY(out.contains(QStringLiteral("编码总行数：0行\n")));
        QVERIFY(out.contains(QStringLiteral("平均码长：0.00\n")));
        QVERIFY(out.contains(QStringLiteral("一键：0个 占编码总行数比率：0.00%\n")));
        QVERIFY(!err.isEmpty());
    }

    // Every list the command line prints keeps characters beyond the BMP whole, and
    // what it prints is valid UTF-8.
    void wholeCharacters_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("expected");
        QTest::newRow("sort-freq")
            << QStringList{"sort-freq", "wide.txt"} << QStringLiteral("𠀀\t2\n的\t1\n𠀁\t1\n");
        QTest::newRow("table-stats words")
            << QStringList{"table-stats", "widetable.txt"} << QStringLiteral("总字数：3个\n");
        QTest::newRow("table-stats elements")
            << QStringList{"table-stats", "widetable.txt"} << QStringLiteral("码元：a𠀃 共2个\n");
        QTest::newRow("table-stats single characters")
            << QStringList{"table-stats", "widetable.txt"}
            << QStringLiteral("单字数：1个 占编码总行数比率：50.00%\n");
    }

    void wholeCharacters()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, expected);
        write(QStringLiteral("wide.txt"), QStringLiteral("𠀀的𠀁𠀀").toUtf8());
        write(QStringLiteral("widetable.txt"), QStringLiteral("𠀀\ta\n𠀁𠀂\t𠀃\n").toUtf8());
        QProcess p;
        p.setWorkingDirectory(dir.path());
        // Run directly rather than through run so the raw stdout bytes can be checked for invalid
        // UTF-8.
        p.start(QStringLiteral(LINGBO_CLI), args);
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        const QByteArray bytes = p.readAllStandardOutput();
        QTextCodec::ConverterState state;
        const QString out =
            QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
        QCOMPARE(state.invalidChars, 0);
        QVERIFY2(out.contains(expected), qPrintable(out));
        // Any question mark would show a character that was lost in output.
        QVERIFY(!out.contains(QLatin1Char('?')));
    }

    void freq_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("file, whole article")
            << QStringList{"freq", "article.txt"} << QByteArray()
            << QStringLiteral("总字数：4\t\t比率：100%\n常用单字前五百：3\t比率：75.00%\n"
                              "常用单字中五百：0\t比率：0.00%\n常用单字后五百：0\t比率：0.00%\n"
                              "常用单字前1500：3\t比率：75.00%\n其余字符：1\t\t比率：25.00%\n");
        // With no Chinese in the input every count is 0 and the ratios read 0.00%, not a division
        // error.
        QTest::newRow("standard input, Chinese only")
            << QStringList{"freq", "-", "--hanzi"} << QByteArray("x y")
            << QStringLiteral("汉字总数：0\t\t比率：100%\n常用单字前五百：0\t比率：0.00%\n"
                              "常用单字中五百：0\t比率：0.00%\n常用单字后五百：0\t比率：0.00%\n"
                              "常用单字前1500：0\t比率：0.00%\n其余字符：0\t\t比率：0.00%\n");
        // 的 occurs 3 times and 一 twice; CRLF is not counted.
        QTest::newRow("sort") << QStringList{"sort-freq", "-"} << QByteArray("一的\r\n的一的")
                              << QStringLiteral("的\t3\n一\t2\n");
        QTest::newRow("sort ties") << QStringList{"sort-freq", "-"} << QByteArray("abab")
                                   << QStringLiteral("a\t2\nb\t2\n");
        // --hanzi drops x, leaving 的 twice and 一 once.
        QTest::newRow("sort Chinese only") << QStringList{"sort-freq", "article.txt", "--hanzi"}
                                           << QByteArray() << QStringLiteral("的\t2\n一\t1\n");
    }

    void freq()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, input);
        QFETCH(QString, expected);
        QString out;
        QCOMPARE(run(args, &out, nullptr, input), 0);
        QCOMPARE(out, expected);
    }

    // A file is counted block by block; standard input is read whole. A surrogate pair
    // across the first block's end (UTF-16, 1 MiB) and GB18030 decide nothing.
    void fileInBlocksCountsAsTheWhole_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QString text;
        // Adds one character per pass from the 8 characters of the cycle, until the text reaches
        // 524286 UTF-16 units.
        for (int i = 0; text.size() < 524286; ++i)
            text += QStringLiteral("的一是中国，a\n").at(i % 8);
        text += QStringLiteral("𠀀𠀁的") + text.left(1000);
        // The 2-byte mark plus 524286 units take 1048574 bytes, so 𠀀's surrogate pair fills bytes
        // 1048574 to 1048577 and crosses the 1 MiB (1048576) line.
        QByteArray utf16("\xFF\xFE");
        utf16.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
        QTest::newRow("UTF-16, a pair across the block") << utf16;
        // GB18030 uses characters of one, two and four bytes, so a block end can fall inside one.
        QTest::newRow("GB18030") << QTextCodec::codecForName("GB18030")->fromUnicode(
            text.left(600000));
    }
    void fileInBlocksCountsAsTheWhole()
    {
        QFETCH(QByteArray, bytes);
        write(QStringLiteral("long.txt"), bytes);
        // freq and sort-freq, each with and without --hanzi, must print the same from the file as
        // from the same bytes on standard input.
        for (const QString &command : {QStringLiteral("freq"), QStringLiteral("sort-freq")}) {
            for (const QStringList &more : {QStringList(), QStringList{"--hanzi"}}) {
                QString fromFile, whole;
                QCOMPARE(run(QStringList{command, "long.txt"} + more, &fromFile), 0);
                QCOMPARE(run(QStringList{command, "-"} + more, &whole, nullptr, bytes), 0);
                QCOMPARE(fromFile, whole);
            }
        }
        write(QStringLiteral("blank.txt"), " \n\t\r\n");
        QString err;
        // A file holding only blanks counts as empty and exits 1, not the 2 of a usage error.
        QCOMPARE(run({"sort-freq", "blank.txt"}, nullptr, &err), 1);
        QCOMPARE(err, QStringLiteral("赛文不能为空！\n"));
    }

    void emptyArticleIsRefused_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("freq") << "freq";
        QTest::newRow("sort-freq") << "sort-freq";
    }

    void emptyArticleIsRefused()
    {
        QFETCH(QString, command);
        QString out, err;
        // Whitespace-only standard input is refused with status 1 and no output.
        QCOMPARE(run({command, "-"}, &out, &err, QByteArray(" \n\t\r\n")), 1);
        QCOMPARE(err, QStringLiteral("赛文不能为空！\n"));
        QCOMPARE(out, QString());
    }

    void helpDescribesEveryOption_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("options");
        QTest::newRow("convert") << "convert" << QStringList{"--out-dir", "--set", "Bpx", "Dp"};
        QTest::newRow("table-stats") << "table-stats" << QStringList{"TABLE"};
        QTest::newRow("freq") << "freq" << QStringList{"--hanzi"};
        QTest::newRow("sort-freq") << "sort-freq" << QStringList{"--hanzi"};
    }

    void helpDescribesEveryOption()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, options);
        QString out;
        // --help exits 0, and its text must name each listed option or word.
        QCOMPARE(run({command, "--help"}, &out), 0);
        for (const QString &o : options)
            QVERIFY2(out.contains(o), qPrintable(o));
    }

    // Whatever the bytes, every command ends normally.
    void badInputNeverCrashes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QByteArray binary;
        // 7919 is odd, so i * 7919 & 0xff runs through all 256 byte values in every 256 steps.
        for (int i = 0; i < 4096; ++i)
            binary += char((i * 7919) & 0xff);
        QTest::newRow("binary") << binary;
        QTest::newRow("no tabs") << QByteArray("我们\n的\n\n\n");
        QTest::newRow("one long line") << QByteArray(300000, 'a') + "\t" + QByteArray(100000, 'b');
        QTest::newRow("CR LF and lone CR") << QByteArray("我\tw\r\n的\td\r人\tr\r\n");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("marks and blanks")
            << QByteArray("\xE2\x98\x86\t\xE2\x98\x86_\n \t \n\t\t\n");
    }

    void badInputNeverCrashes()
    {
        QFETCH(QByteArray, bytes);
        write(QStringLiteral("bad/bad.txt"), bytes);
        QString out;
        // convert must succeed on any input, and its output must still start with the byte order
        // mark.
        QCOMPARE(run({"convert", "bad/bad.txt", "--out-dir", "badout", "--set", "Kq=true"}, &out),
                 0);
        QVERIFY(read(QStringLiteral("badout/bad.txt")).startsWith("\xEF\xBB\xBF"));
        QCOMPARE(run({"table-stats", "bad/bad.txt"}), 0);
        const int freq = run({"freq", "bad/bad.txt", "--hanzi"});
        // freq may refuse the input as empty (1), but nothing else. sort-freq on the same bytes
        // from standard input must give the same status.
        QVERIFY(freq == 0 || freq == 1);
        QCOMPARE(run({"sort-freq", "-"}, nullptr, nullptr, bytes), freq);
    }
};

QTEST_GUILESS_MAIN(TestCliTools)
#include "testclitools.moc"
