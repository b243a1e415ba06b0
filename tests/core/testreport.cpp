/*
 * Checks the text the report module builds from a tally: reportLine's one-line summary, the
 * verdict and closing message chosen from two speed texts, and clampRate's bounds. The worked
 * example reuses the race engine's tally for 中国人, so the figures in the line are the ones traced
 * in that engine's test.
 */
#include <QtTest>

#include "race/report.h"
#include "testutil.h"

using namespace lingbo;

class TestReport : public QObject
{
    Q_OBJECT

private slots:
    void workedExampleLine()
    {
        const CodeTable t = test::table({QStringLiteral("中国\tzg_"), QStringLiteral("人\tr_")});
        const CodeTable sym;
        const RaceTally k = runSide(test::side(QStringLiteral("中国人"), &t, &sym)).tally;
        // The 10 passed in is shown as 击键; 二键 and 三键 are the one two-key and the one three-key
        // code.
        QCOMPARE(
            reportLine(Side::Champion, QStringLiteral("云拓词库4.3"), 3, 10, k, false),
            QStringLiteral("擂主：云拓词库4.3——文章字数：3 速度：360.00 击键：10 键数：5 "
                           "码长：1.67 选重：0 选重率：0.00% 打词：1 打词率66.67% 空格数：2 "
                           "一键：0 二键：1 三键：1 四键：0 五键：0 其余键：0 非汉字：0 缺字：0"));
    }

    void rateAndFingeringPart()
    {
        RaceTally t;
        t.fingeringText = QStringLiteral("F\n");
        // 99999.99 is printed as 100000 and 7.5 as 7.5, so the rate drops trailing zeros; the
        // final true appends the fingering heading and text after the figures.
        const QString line =
            reportLine(Side::Challenger, QStringLiteral("x"), 0, 99999.99, t, true);
        QVERIFY(line.startsWith(QStringLiteral("擂客：x——")));
        QVERIFY(line.contains(QStringLiteral(" 击键：100000 ")));
        QVERIFY(line.endsWith(QStringLiteral("缺字：0\n指法统计：\nF\n")));
        QVERIFY(reportLine(Side::Champion, {}, 0, 7.5, t, false)
                    .contains(QStringLiteral("击键：7.5 ")));
    }

    void verdicts_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("judge");
        QTest::addColumn<QString>("message");
        // Verdicts compare the two speed texts: an empty one loses, texts equal to two decimals
        // tie, and with judge false the message names no winner.
        QTest::newRow("champion") << "360.01"
                                  << "360.00" << true << "赛码结束！擂主:甲获胜！";
        QTest::newRow("challenger") << ""
                                    << "1.00" << true << "赛码结束！擂客:乙获胜！";
        QTest::newRow("same to two decimals") << "360.00"
                                              << "360.00" << true << "赛码结束！平局！";
        QTest::newRow("no verdict") << "1.00"
                                    << "2.00" << false << "赛码结束！";
    }
    void verdicts()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, judge);
        QFETCH(QString, message);
        RaceTally z, k;
        z.speedText = a;
        k.speedText = b;
        QCOMPARE(closingMessage(judge, verdictOf(z, k), QStringLiteral("甲"), QStringLiteral("乙")),
                 message);
    }

    void clampedRate()
    {
        // Rates are capped at 99999, floored at 0 and rounded to two decimals, so 7.456 gives
        // 7.46.
        QCOMPARE(clampRate(123456), 99999.0);
        QCOMPARE(clampRate(-1), 0.0);
        QCOMPARE(clampRate(7.456), 7.46);
    }
};

QTEST_GUILESS_MAIN(TestReport)
#include "testreport.moc"
