// 其余统计: word-list files against the conversions of the last race.
#include <QtTest>

#include "views/otherstats.h"

using namespace lingbo;

class TestOtherStats : public QObject
{
    Q_OBJECT

    static RaceTally raced()
    {
        RaceTally t;
        t.keySequence = QStringLiteral("d; s; z");
        t.keyCount = 5;
        t.missingChars = QStringLiteral("丢丢");
        // Counts are of words while the figures are characters: 中国 typed 5 times adds 10, as the
        // exact-code row's 20 + 10 = 30 shows.
        t.allCodes = {{"在\tz", 20}, {"是\ts;", 12}, {"的\td;", 30}, {"中国\tzg", 5}};
        return t;
    }

private slots:
    void view_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("expected");
        const QString h = QStringLiteral("字/词\t编码\t次数\n");
        // Containment of ; takes d; (30) and s; (12); 42 characters over the 102 passed less the
        // two missing gives 42.00%, and rows come by descending count, not in the tally's order.
        QTest::newRow("containment") << "擂主=是\n完全匹配=否\n;"
                                     << "名：42字 比率：42.00%\n" + h + "的\td;\t30\n是\ts;\t12\n";
        QTest::newRow("exact") << "擂主=是\n完全匹配=是\n;"
                               << "名：0字 比率：0.00%\n" + h;
        QTest::newRow("exact code") << "擂主=是\r完全匹配=是\nzg\nz\n"
                                    << "名：30字 比率：30.00%\n" + h + "在\tz\t20\n中国\tzg\t5\n";
        // 的 matches both d and ; yet is counted once.
        QTest::newRow("two patterns, one line")
            << "完全匹配=否\nd\n;\n"
            << "名：42字 比率：42.00%\n" + h + "的\td;\t30\n是\ts;\t12\n";
        // With both switches on one line the figure is the containment one: d takes 30, and z
        // takes 在 20 and 中国 10.
        QTest::newRow("both modes")
            << "完全匹配=否完全匹配=是\nd\nz\n"
            << "名：60字 比率：60.00%\n" + h + "的\td;\t30\n在\tz\t20\n中国\tzg\t5\n";
        QTest::newRow("two-character word") << "完全匹配=否\ng"
                                            << "名：10字 比率：10.00%\n" + h + "中国\tzg\t5\n";
        // Without a 完全匹配 line even the exact code d; matches nothing.
        QTest::newRow("no matching switch") << "擂主=是\nd;\n"
                                            << "名：0字 比率：0.00%\n" + h;
        QTest::newRow("empty lines match nothing") << "完全匹配=否\n\n\n"
                                                   << "名：0字 比率：0.00%\n" + h;
    }

    void view()
    {
        QFETCH(QString, file);
        QFETCH(QString, expected);
        ReportSlots reports;
        QCOMPARE(otherStatsView("名", file, raced(), 102, reports, Side::Challenger), expected);
        // The challenger's view also fills the kzcp report slot.
        QVERIFY(!reports.slot("kzcp").isEmpty());
    }

    void noneTyped()
    {
        ReportSlots reports;
        RaceTally t = raced();
        t.missingChars = "丢丢丢";
        // All three passed characters are missing, so the ratio is 0.00% instead of a division by
        // zero, while the count stays 42.
        QVERIFY(otherStatsView("名", "完全匹配=否\n;", t, 3, reports, Side::Champion)
                    .startsWith("名：42字 比率：0.00%\n"));
    }

    void switches_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("champion");
        QTest::addColumn<bool>("challenger");
        QTest::newRow("champion") << "擂主=是\n完全匹配=否\n;" << true << false;
        QTest::newRow("one line") << "擂主=是擂客=是\n完全匹配=否" << true << true;
        QTest::newRow("nobody") << "擂主=否\n擂客=否" << false << false;
    }

    void switches()
    {
        QFETCH(QString, file);
        QFETCH(bool, champion);
        QFETCH(bool, challenger);
        ReportSlots reports;
        const OtherStatsViews v = otherStatsViews("名", file, raced(), raced(), 102, reports);
        QCOMPARE(bool(v.champion), champion);
        QCOMPARE(bool(v.challenger), challenger);
        // The champion's view fills zzcp, and the slot stays empty when the champion is switched
        // off.
        QCOMPARE(reports.slot("zzcp").isEmpty(), !champion);
    }

    void names()
    {
        // Both .txt endings go from the entry name; the path adds one back under 其余统计.
        QCOMPARE(otherStatsEntryName("x.txt.txt"), QStringLiteral("x"));
        QCOMPARE(otherStatsPath("x"), QStringLiteral("其余统计/x.txt"));
    }
};

QTEST_GUILESS_MAIN(TestOtherStats)
#include "testotherstats.moc"
