// lingbo-cli evaluate run as a user runs it.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include "clirunner.h"

class TestCliEvaluate : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    int run(const QStringList &args, QString *out = nullptr, QString *err = nullptr)
    {
        return lingbo::test::runCli(dir.path(), args, out, err);
    }

    QJsonObject json(const QStringList &args)
    {
        QString out;
        // A nonzero exit yields an empty object, which no expected value matches.
        if (run(args, &out) != 0)
            return {};
        return QJsonDocument::fromJson(out.toUtf8()).object();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        // Plain table: 工 is typed aaa or a_, 了 a2, 以 aaa2.
        QVERIFY(lingbo::test::writeBelow(dir.path(), "table.txt",
                                         "工\ta\n了\ta\n工\taaa\n以\taaa\n工作\tab\n"));
        QVERIFY(lingbo::test::writeBelow(dir.path(), "freq.txt",
                                         "工\t6\r\n了\t3\r\n以\t1\r\n的\t50\r\n"));
        // The article has 工 6 times, 了 3, 以 1 and 的 1, the same counts freq.txt gives the table's
        // three characters; 的 is in no table entry, so its 50 in freq.txt plays no part.
        QVERIFY(lingbo::test::writeBelow(dir.path(), "article.txt", "工工工工工工，了了了以的\n"));
        QVERIFY(lingbo::test::writeBelow(dir.path(), "sets/mine.txt", "工了以"));
        // bad.txt has one line whose count is not a number; the two counts in huge.txt add up to
        // more than the largest double.
        QVERIFY(lingbo::test::writeBelow(dir.path(), "bad.txt", "工\tsix\n了\t3\n"));
        QVERIFY(lingbo::test::writeBelow(dir.path(), "huge.txt", "工\t1e308\n了\t1e308\n"));
    }

    void json()
    {
        const QJsonObject o = json({"evaluate", "table.txt", "--freq", "freq.txt", "--charset",
                                    "sets/mine.txt", "--json"});
        // 工, 了 and 以 count as characters; 工作 is a word.
        QCOMPARE(o.value("characters").toInt(), 3);
        QCOMPARE(o.value("maxCodeLength").toInt(), 3);
        QCOMPARE(o.value("raceTable").toBool(), false);
        const QJsonObject sets = o.value("charsets").toObject();
        // QJsonObject keeps its keys sorted, so this is the sorted order and not the order in
        // which the command wrote them.
        QCOMPARE(sets.keys(),
                 (QStringList{"GB2312", "GB2312一级", "mine", "通用规范", "通用规范一级"}));
        QCOMPARE(sets.value("通用规范").toObject().value("size").toInt(), 8105);
        const QJsonObject mine = sets.value("mine").toObject();
        // Full code aaa holds 工 and 以, and short code a holds 工 and 了: one group of two characters
        // each; the most candidates on one code is 2, listed for aaa.
        QCOMPARE(mine, (QJsonObject{{"size", 3},
                                    {"present", 3},
                                    {"fullGroups", 1},
                                    {"fullChars", 2},
                                    {"shortGroups", 1},
                                    {"shortChars", 2},
                                    {"maxCandidates", 2},
                                    {"maxCandidateCodes", QJsonArray{"aaa"}}}));
        // 了, second on a, carries 3 of the 10 counted uses, which gives 0.3 for short codes.
        QCOMPARE(o.value("selection").toObject(), (QJsonObject{{"fullByFrequency", 0.1},
                                                               {"shortByFrequency", 0.3},
                                                               {"fullAsTyped", 0.4},
                                                               {"shortAsTyped", 0.4}}));
        // Weighted by 工 6, 了 3 and 以 1 over 10: full is (6×3 + 3×2 + 1×4) / 10 = 2.8 with 工 aaa, 了
        // a2 and 以 aaa2; short is (6×2 + 3×2 + 1×4) / 10 = 2.2 with 工 a_.
        QCOMPARE(o.value("codeLength").toObject(), (QJsonObject{{"full", 2.8}, {"short", 2.2}}));
        const QJsonArray curve = o.value("shortCodeEfficiency").toArray();
        QCOMPARE(curve.size(), 28);
        QCOMPARE(curve.first().toObject(), (QJsonObject{{"n", 0}, {"codeLength", 2.8}}));
        // Only 工 has a shorter code: 6 × (3 − 2) keys saved over 10.
        QCOMPARE(curve.last().toObject(), (QJsonObject{{"n", 2000}, {"codeLength", 2.2}}));
        QVERIFY(o.value("equivalent").toObject().value("full").isDouble());
        // Short codes a_, a2 and aaa2 as keys: a _ / a ; / a a a ;
        QCOMPARE(o.value("keyHeat").toObject(), (QJsonObject{{"a", 1.2}, {"_", 0.6}, {";", 0.4}}));
    }

    void articleCountsAsFrequency()
    {
        // Counting the article gives freq.txt's figures for every table character, so the two
        // whole reports must be equal.
        const QJsonObject byList = json({"evaluate", "table.txt", "--freq", "freq.txt", "--json"});
        const QJsonObject byArticle =
            json({"evaluate", "table.txt", "--article", "article.txt", "--json"});
        QVERIFY(!byList.isEmpty());
        QCOMPARE(byArticle, byList);
    }

    void withoutFrequencies()
    {
        const QJsonObject o = json({"evaluate", "table.txt", "--json"});
        // Without counts the frequency-based figures are null and the curve is empty, while
        // coverage still finds the table's three characters in GB2312.
        QVERIFY(o.value("selection").toObject().value("fullByFrequency").isNull());
        QVERIFY(o.value("codeLength").toObject().value("short").isNull());
        QVERIFY(o.value("shortCodeEfficiency").toArray().isEmpty());
        QCOMPARE(o.value("charsets").toObject().value("GB2312").toObject().value("present"),
                 QJsonValue(3));
    }

    void plainReport()
    {
        QString out;
        QCOMPARE(run({"evaluate", "table.txt", "--freq", "freq.txt", "--charset", "sets/mine.txt"},
                     &out),
                 0);
        // The tab-separated row gives mine's size, present, full groups and characters, short
        // groups and characters, then the most candidates with its code.
        QVERIFY2(out.contains("mine\t3\t3\t1\t2\t1\t2\t2（aaa）\n"), qPrintable(out));
        // 10.00% and 30.00% are the 0.1 and 0.3 of the JSON report.
        QVERIFY(out.contains("选重率（按频率）：全码 10.00% 简码 30.00%\n"));
        QVERIFY(out.contains("平均码长：全码 2.8000 简码 2.2000\n"));
        // The curve has already reached 2.2 by n = 5.
        QVERIFY(out.contains("\n0\t2.8000\n5\t2.2000\n"));
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        // Exit 2 marks refused arguments and unreadable files; bad frequency lines only warn and
        // exit 0, while an overflowing sum stops with 1 and names the line.
        QTest::newRow("two sources") << QStringList{"evaluate", "table.txt", "--freq",
                                                    "freq.txt", "--article", "article.txt"}
                                     << 2 << "exclude each other";
        QTest::newRow("no table") << QStringList{"evaluate", "none.txt"} << 2
                                  << "cannot read the table none.txt";
        QTest::newRow("no set") << QStringList{"evaluate", "table.txt", "--charset", "none.txt"}
                                << 2 << "cannot read the character set none.txt";
        QTest::newRow("bad frequency lines")
            << QStringList{"evaluate", "table.txt", "--freq", "bad.txt"} << 0
            << "bad.txt: 1 lines without";
        QTest::newRow("frequencies beyond a double")
            << QStringList{"evaluate", "table.txt", "--freq", "huge.txt"} << 1
            << "huge.txt: line 2: the frequencies add up to more than 1.79769e+308\n";
    }
    void refusals()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, message);
        QString err;
        QCOMPARE(run(args, nullptr, &err), status);
        QVERIFY2(err.contains(message), qPrintable(err));
    }
};

QTEST_GUILESS_MAIN(TestCliEvaluate)
#include "testclievaluate.moc"
