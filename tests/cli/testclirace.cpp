// lingbo-cli race run as a user runs it: in a folder laid out like the program's.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

#include "clirunner.h"

class TestCliRace : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    // QVERIFY returns only from this helper when the write fails, so the calling test goes on
    // running after the failure is logged.
    void write(const QString &rel, const QString &text)
    {
        QVERIFY(lingbo::test::writeBelow(dir.path(), rel, text.toUtf8()));
    }

    // Exit status of lingbo-cli run in dir; out and err may be null when a test does not look at
    // them, and input is fed as standard input for the article "-".
    int run(const QStringList &args, QString *out = nullptr, QString *err = nullptr,
            const QByteArray &input = {})
    {
        return lingbo::test::runCli(dir.path(), args, out, err, input);
    }

private slots:
    // The symbol file is written empty, so these default races map no symbols; a.txt holds three
    // characters once its newline and space are left out, as 文章字数：3 shows.
    void initTestCase()
    {
        write(QStringLiteral("参赛输入法/云拓词库4.3.txt"), QStringLiteral("中国\tzg_\n人\tr_\n"));
        write(QStringLiteral("参赛输入法/云拓词库6.0.txt"),
              QStringLiteral("中\tz\n国\tg\n人\tr\n"));
        write(QStringLiteral("参赛输入法/符号文件/符号文件.txt"), QString());
        write(QStringLiteral("a.txt"), QStringLiteral("中国\n 人\n"));
    }

    // Splitting on '\n' gives four items; items 0 to 2 are the champion line, the challenger line
    // and the verdict.
    void reportLinesAndVerdict()
    {
        QString out;
        QCOMPARE(run({"race", "a.txt"}, &out), 0);
        const QStringList lines = out.split('\n');
        QCOMPARE(lines.size(), 4);
        // Champion trace: 中国 as zg_ and 人 as r_ give 5 keys over 3 characters, so 码长 5/3 = 1.67;
        // one word code covers two of the three characters, so 打词 1 and 打词率 66.67%; each code ends
        // in _, so 空格数 2, with one two-key and one three-key code.
        QCOMPARE(lines[0], QStringLiteral("擂主：云拓词库4.3——文章字数：3 速度：360.00 击键：10 "
                                          "键数：5 码长：1.67 选重：0 选重率：0.00% 打词：1 "
                                          "打词率66.67% 空格数：2 一键：0 二键：1 三键：1 四键：0 "
                                          "五键：0 其余键：0 非汉字：0 缺字：0"));
        QVERIFY(
            lines[1].startsWith(QStringLiteral("擂客：云拓词库6.0——文章字数：3 速度：600.00 ")));
        // The challenger's 600.00 beats the champion's 360.00, so the verdict names the challenger
        // as winner.
        QCOMPARE(lines[2], QStringLiteral("赛码结束！擂客:云拓词库6.0获胜！"));
    }

    // Keys beyond the BMP stay whole in the JSON views, and the output is valid UTF-8.
    void jsonKeepsWholeCharacters()
    {
        // Both codes use characters outside the BMP, each two UTF-16 units long.
        write(QStringLiteral("wide/甲.txt"), QStringLiteral("中\t𠀁_\n国\t𠀁𠀂\n"));
        QProcess p;
        p.setWorkingDirectory(dir.path());
        p.start(QStringLiteral(LINGBO_CLI), {"race", "-", "--json", "--champion", "wide/甲.txt",
                                             "--challenger", "wide/甲.txt"});
        p.write(QStringLiteral("中国中").toUtf8());
        p.closeWriteChannel();
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        const QByteArray bytes = p.readAllStandardOutput();
        QTextCodec::ConverterState state;
        // invalidChars counts byte sequences that are not valid UTF-8; zero means every byte of
        // the output decodes.
        QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
        QCOMPARE(state.invalidChars, 0);
        // Trace for 中国中: 𠀁_, 𠀁𠀂, 𠀁_ give 𠀁 three times (6 units), _ twice (2) and 𠀂 once (2), 10
        // units in all, so 𠀁 is 3/10 = 30.00%.
        const QJsonObject champion =
            QJsonDocument::fromJson(bytes).object().value("champion").toObject();
        // Shares over the race's key count, which counts UTF-16 units (10 here).
        QCOMPARE(champion.value("views").toObject().value("keyUsageAll").toString(),
                 QStringLiteral("编码\t次数\t比率\n𠀁\t3\t30.00%\n_\t2\t20.00%\n"
                                "𠀂\t1\t10.00%\n"));
    }

    // Long texts are written a slice at a time: escapes, controls and a pair across a
    // slice's end come out as one JSON text of the whole.
    void jsonLongTextsWhole()
    {
        write(QStringLiteral("plain/甲.txt"), QStringLiteral("中\tz\n"));
        write(QStringLiteral("plain/符号.txt"), QStringLiteral("！\t1\n"));
        // 65535 units of 'a' put the surrogate pair of 𠀀 across the 65536-unit mark.
        QString article = QString(65535, QLatin1Char('a')) + QStringLiteral("𠀀");
        for (int i = 0; i < 3000; ++i)
            article += QStringLiteral("\"\\") + QChar(1) + QChar(0x7f) + QStringLiteral("é𠀁/");
        write(QStringLiteral("plain.txt"), article);
        QString out;
        QCOMPARE(run({"race", "plain.txt", "--json", "--champion", "plain/甲.txt", "--challenger",
                      "plain/甲.txt", "--symbols", "plain/符号.txt"},
                     &out),
                 0);
        // Byte for byte what Qt's writer makes of the same document.
        const QJsonDocument doc = QJsonDocument::fromJson(out.toUtf8());
        QCOMPARE(QString::fromUtf8(doc.toJson(QJsonDocument::Indented)), out);
        const QJsonObject z = doc.object().value("champion").toObject();
        // The test expects the whole article back as the nonHanzi text, quotes, backslashes and
        // control characters included.
        QCOMPARE(z.value("nonHanzi").toString(), article);
        QCOMPARE(z.value("keySequence").toString().remove(' ').right(7 * 3000),
                 article.right(7 * 3000));
    }

    void optionsAndJson()
    {
        QString out;
        // A challenger table that does not exist still races: its name is the file's base name and
        // every character of the article is missing, so the verdict names no winner.
        QCOMPARE(run({"race", "-", "--rate", "5", "--set", "Sf=false", "--engine", "literal",
                      "--json", "--challenger", "none.txt"},
                     &out, nullptr, QByteArray("中国人")),
                 0);
        const QJsonObject o = QJsonDocument::fromJson(out.toUtf8()).object();
        QCOMPARE(o.value("articleLength").toInt(), 3);
        QCOMPARE(o.value("verdict").toString(), QStringLiteral("赛码结束！"));
        const QJsonObject k = o.value("challenger").toObject();
        QCOMPARE(k.value("name").toString(), QStringLiteral("none"));
        QCOMPARE(k.value("missingChars").toString(), QStringLiteral("中国人"));
        QCOMPARE(o.value("champion").toObject().value("speedText").toString(),
                 QStringLiteral("180.00"));
    }

    // An article longer than a piece races in pieces on any number of threads with
    // the figures of the whole: every character is typed with its own row here, so
    // the whole's figures are known.
    void longArticleInPieces()
    {
        write(QStringLiteral("long/甲.txt"), QStringLiteral("中\tz\n国\tg\n人\tr3\n"));
        write(QStringLiteral("long/符号.txt"), QStringLiteral("！\t1\n"));
        const int repeats = 300000; // 1.2 million characters, two pieces or more
        write(QStringLiteral("long.txt"), QStringLiteral("中国人！").repeated(repeats));
        QString whole;
        // Runs with 1, 2 and 3 jobs must give byte-identical JSON; the first run's output is kept
        // as the reference.
        for (const char *jobs : {"1", "2", "3"}) {
            QString out;
            QCOMPARE(run({"race", "long.txt", "--json", "--jobs", jobs, "--champion", "long/甲.txt",
                          "--challenger", "long/甲.txt", "--symbols", "long/符号.txt"},
                         &out),
                     0);
            if (whole.isEmpty())
                whole = out;
            QCOMPARE(out, whole);
        }
        const QJsonObject z =
            QJsonDocument::fromJson(whole.toUtf8()).object().value("champion").toObject();
        // The table's r3 for 人 appears as r', and 人 counts as one selection each time, so
        // selectionCount is repeats; each repeat types z, g, r, ' and 1, so keyCount is 5 × 300000
        // = 1500000.
        QCOMPARE(z.value("keySequence").toString(),
                 QStringLiteral("z g r' 1 ").repeated(repeats).chopped(1));
        QCOMPARE(z.value("keyCount").toInt(), 5 * repeats);
        QCOMPARE(z.value("selectionCount").toInt(), repeats);
        QCOMPARE(z.value("allCodes").toArray(),
                 QJsonArray({QJsonArray{"中\tz", repeats}, QJsonArray{"国\tg", repeats},
                             QJsonArray{"人\tr'", repeats}, QJsonArray{"！\t1", repeats}}));
        // The report alone streams the file; from standard input it is read whole.
        const QStringList tables{"--champion",  "long/甲.txt", "--challenger",
                                 "long/甲.txt", "--symbols",   "long/符号.txt"};
        QString streamed, read;
        // The streamed report of the file must match the report of the same bytes read whole from
        // standard input.
        QCOMPARE(run(QStringList{"race", "long.txt", "--jobs", "2"} + tables, &streamed), 0);
        QFile file(dir.filePath(QStringLiteral("long.txt")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(run(QStringList{"race", "-"} + tables, &read, nullptr, file.readAll()), 0);
        QCOMPARE(streamed, read);
        QVERIFY(streamed.startsWith(QStringLiteral("擂主：甲——文章字数：1200000 速度：480.00 ")));
        // A job count of zero is a usage error, status 2.
        QCOMPARE(run({"race", "a.txt", "--jobs", "0"}), 2);
    }

    void errors()
    {
        // An article of only whitespace fails with status 1 and the message on standard error; a
        // missing file, an unknown setting, no article and an unknown command are usage errors
        // with status 2.
        QString err;
        write(QStringLiteral("blank.txt"), QStringLiteral(" \n\t"));
        QCOMPARE(run({"race", "blank.txt"}, nullptr, &err), 1);
        QCOMPARE(err, QStringLiteral("赛文不能为空！\n"));
        QCOMPARE(run({"race", "missing.txt"}), 2);
        QCOMPARE(run({"race", "a.txt", "--set", "Nope=1"}), 2);
        QCOMPARE(run({"race"}), 2);
        QCOMPARE(run({"frobnicate"}), 2);
    }
};

QTEST_GUILESS_MAIN(TestCliRace)
#include "testclirace.moc"
