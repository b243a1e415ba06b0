// lingbo-cli league in a folder laid out like the program's.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include "clirunner.h"

// Runs the league command in a temporary folder. Tables are under 参赛输入法, articles under 自带文本 and
// 其他, and 空 is an empty folder. defaultsRaceEveryTableOnEveryArticle passes no table or article
// arguments and relies on what the command finds in these folders.
class TestCliLeague : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    void write(const QString &rel, const QByteArray &bytes)
    {
        // QVERIFY returns only from this helper, so a failed write does not stop the test that
        // called it.
        QVERIFY(lingbo::test::writeBelow(dir.path(), rel, bytes));
    }

    int run(const QStringList &args, QString *out = nullptr, QString *err = nullptr)
    {
        return lingbo::test::runCli(dir.path(), args, out, err);
    }

private slots:
    void initTestCase()
    {
        write(QStringLiteral("参赛输入法/词.txt"), "中国\tzg_\n人\tr_\n好\th_\n");
        write(QStringLiteral("参赛输入法/单字.txt"), "中\tz\n国\tg\n人\tr\n");
        // The byte count is explicit because the data starts with a NUL byte, and the one-argument
        // QByteArray constructor would stop there and write an empty file.
        write(QStringLiteral("参赛输入法/坏.txt"), QByteArray("\0\1\2\t\3\n", 6));
        write(QStringLiteral("参赛输入法/符号文件/符号文件.txt"), "，\t,\n");
        write(QStringLiteral("自带文本/甲.txt"), "中国人，好\n");
        write(QStringLiteral("自带文本/乙.txt"), "人 人\n");
        write(QStringLiteral("其他/丙.txt"), "中中中\n");
        // 空 holds no table at all, for the "no table" refusal.
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("空")));
    }

    void defaultsRaceEveryTableOnEveryArticle()
    {
        QString out, err;
        QCOMPARE(run({"league", "--jobs", "2"}, &out, &err), 0);
        // With standard error not a terminal, no progress is printed to it.
        QCOMPARE(err, QString()); // standard error is no terminal: no progress
        QVERIFY(out.startsWith(QStringLiteral("乙（2字）\n")));
        QVERIFY(out.contains(QStringLiteral("甲（5字）\n")));
        QVERIFY(out.contains(QStringLiteral("\n1     单字    600.00")));
        // 坏 is listed without a rank, and the reason given is 非文本文件.
        QVERIFY(out.contains(QStringLiteral("\n-     坏      ")));
        QVERIFY(out.contains(QStringLiteral("非文本文件\n")));
        // 单字 cannot type 好 on 甲 and comes first only by leaving it out: marked.
        QVERIFY(out.contains(QStringLiteral("\n1*    单字    600.00")));
        QVERIFY(out.contains(QStringLiteral("* 有缺字")));
    }

    void jsonNamesEveryFigure()
    {
        QString out;
        QCOMPARE(run({"league", "--format", "json", "--tables", "参赛输入法/词.txt", "--articles",
                      "自带文本/甲.txt", "--articles", "其他", "--rate", "5"},
                     &out),
                 0);
        const QJsonObject root = QJsonDocument::fromJson(out.toUtf8()).object();
        const QJsonArray results = root.value(QStringLiteral("results")).toArray();
        // One table on 甲 plus the 其他 folder, which holds only 丙, gives 2 results.
        QCOMPARE(results.size(), 2);
        const QJsonObject r = results.at(0).toObject();
        QCOMPARE(r.value(QStringLiteral("table")).toString(), QStringLiteral("词"));
        QCOMPARE(r.value(QStringLiteral("article")).toString(), QStringLiteral("甲"));
        QCOMPARE(r.value(QStringLiteral("articleLength")).toInt(), 5);
        // 中国人，好 is typed with 词 as zg_ r_ , h_, which is 3+2+1+2 = 8 keys. The code length is then
        // 8/5 = 1.60.
        QCOMPARE(r.value(QStringLiteral("keyCount")).toInt(), 8);
        // At --rate 5, 8 keys take 1.6 seconds for 5 characters. That is 3.125 characters a
        // second, which is 187.50 a minute.
        QCOMPARE(r.value(QStringLiteral("speedText")).toString(), QStringLiteral("187.50"));
        QCOMPARE(r.value(QStringLiteral("codeLengthText")).toString(), QStringLiteral("1.60"));
        QCOMPARE(r.value(QStringLiteral("spaceCount")).toInt(), 3);
        QCOMPARE(r.value(QStringLiteral("missing")).toInt(), 0);
        QCOMPARE(r.value(QStringLiteral("rank")).toInt(), 1);
        QCOMPARE(results.at(1).toObject().value(QStringLiteral("article")).toString(),
                 QStringLiteral("丙"));
        const QJsonObject o = root.value(QStringLiteral("overall")).toArray().at(0).toObject();
        QCOMPARE(o.value(QStringLiteral("typedChars")).toInt(), 5);
        // 词 has 中 only inside 中国, so all 3 characters of 丙's 中中中 are missing. The typed characters
        // therefore come from 甲 alone.
        QCOMPARE(o.value(QStringLiteral("missing")).toInt(), 3);
    }

    void csvAndMarkdown()
    {
        QString out;
        QCOMPARE(run({"league", "--format", "csv", "--articles", "自带文本/乙.txt"}, &out), 0);
        // CSV rows end in CRLF, so the output is split on "\r\n" instead of '\n'.
        QStringList lines = out.split(QStringLiteral("\r\n"));
        QCOMPARE(
            lines.first(),
            QStringLiteral("赛文,名次,输入法,速度,码长,选重率,打词率,空格数,缺字,键数,字数,标记"));
        QCOMPARE(lines.size(), 1 + 3 + 3 + 1);
        QVERIFY(lines.at(1).startsWith(QStringLiteral("乙,1,")));
        QCOMPARE(run({"league", "--format", "markdown", "--articles", "自带文本/乙.txt"}, &out), 0);
        QVERIFY(out.startsWith(QStringLiteral("## 乙（2字）\n\n| 名次 | 输入法 |")));
    }

    void limitAddsItsColumns()
    {
        QString out;
        QCOMPARE(
            run({"league", "--limit", "--format", "csv", "--articles", "自带文本/甲.txt"}, &out),
            0);
        QVERIFY(out.startsWith(
            QStringLiteral("赛文,名次,输入法,速度,码长,理论码长,码均当量,选重率,打词率,")));
        QCOMPARE(
            run({"league", "--limit", "--format", "json", "--articles", "自带文本/甲.txt"}, &out),
            0);
        const QJsonObject r = QJsonDocument::fromJson(out.toUtf8())
                                  .object()
                                  .value(QStringLiteral("results"))
                                  .toArray()
                                  .at(0)
                                  .toObject();
        QVERIFY(!r.value(QStringLiteral("limitCodeLengthText")).toString().isEmpty());
        QVERIFY(!r.value(QStringLiteral("perKeyEquivalentText")).toString().isEmpty());
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        // Status 2 is expected for a bad option value or a positional argument. Status 1 is
        // expected when the given names yield no article or no table.
        QTest::newRow("format") << QStringList{"league", "--format", "xml"} << 2;
        QTest::newRow("jobs") << QStringList{"league", "--jobs", "0"} << 2;
        QTest::newRow("rate") << QStringList{"league", "--rate", "x"} << 2;
        QTest::newRow("positional") << QStringList{"league", "甲.txt"} << 2;
        QTest::newRow("no article") << QStringList{"league", "--articles", "无"} << 1;
        QTest::newRow("no table") << QStringList{"league", "--tables", "空"} << 1;
    }
    void refusals()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QString out;
        QCOMPARE(run(args, &out), status);
        // A refused command prints nothing on standard output.
        QCOMPARE(out, QString());
    }
};

QTEST_GUILESS_MAIN(TestCliLeague)
#include "testclileague.moc"
