// The detail views behind the panel buttons.
#include <QtTest>

#include "testutil.h"
#include "views/detailviews.h"

using namespace lingbo;

// Lets Detail travel as a QTest data column.
Q_DECLARE_METATYPE(lingbo::Detail)

class TestDetailViews : public QObject
{
    Q_OBJECT

    // 50 characters typed, 3 selections of two-key codes covering 4 characters.
    static RaceTally selectionTally()
    {
        // Index 0 of the per-length arrays is the two-key row; that row computes 4/50 = 8.00% from
        // the 50 passed to the view.
        RaceTally t;
        t.keySequence = QStringLiteral("d; zy; a");
        t.keyCount = 7;
        t.selectionCount = 3;
        t.selectionChars = 4;
        t.selectionsByCodeLength[0] = 3;
        t.selectionCharsByCodeLength[0] = 4;
        t.selectionRateText = QStringLiteral("8.00%");
        t.selections = {{QStringLiteral("的\td;"), 1},
                        {QStringLiteral("在一\tzy;"), 1},
                        {QStringLiteral("的\td;"), 1}};
        return t;
    }

private slots:
    void selectionSummary()
    {
        // ReportSlots collects text by key as a side effect of building a view.
        ReportSlots reports;
        const auto v = selectionsView(selectionTally(), 50, reports, Side::Champion);
        QVERIFY(v);
        // Six summary rows, then the header, then each selection with its count in the order
        // given.
        QCOMPARE(*v, QStringLiteral("选重：3个 共4字 比率：8.00%\n"
                                    "二键：3个 共4字 比率：8.00%\n"
                                    "三键：0个 共0字 比率：0.00%\n"
                                    "四键：0个 共0字 比率：0.00%\n"
                                    "五键：0个 共0字 比率：0.00%\n"
                                    "其余键：0个 共0字比率：0.00%\n"
                                    "字/词\t编码\t次数\n"
                                    "的\td;\t1\n在一\tzy;\t1\n的\td;\t1\n"));
        // Champion slots are keyed with a leading z and Challenger ones with k, so kxc stays
        // empty.
        QCOMPARE(reports.slot(QStringLiteral("zxc")),
                 QStringLiteral("的\td;\t1\n在一\tzy;\t1\n的\td;\t1\n"));
        QVERIFY(reports.slot(QStringLiteral("kxc")).isEmpty());
    }

    void noSelectionsStillSummarised()
    {
        RaceTally t;
        t.keySequence = QStringLiteral("a");
        t.keyCount = 1;
        t.selectionRateText = QStringLiteral("0.00%");
        ReportSlots reports;
        // With no selections the view still has the six summary rows and the header, seven
        // newlines in all.
        const QString v = *selectionsView(t, 1, reports, Side::Challenger);
        QVERIFY(v.endsWith(QStringLiteral("其余键：0个 共0字比率：0.00%\n字/词\t编码\t次数\n")));
        QCOMPARE(v.count(QLatin1Char('\n')), 7);
    }

    void wordSummary()
    {
        RaceTally t;
        t.keySequence = QStringLiteral("zg_ r_");
        t.keyCount = 5;
        t.wordCount = 2;
        t.wordChars = 5;
        // Index 0 holds two-character words and index 1 three-character ones.
        t.wordsByLength = {1, 1, 0, 0};
        t.wordCharsByLength = {2, 3, 0, 0};
        t.wordRateText = QStringLiteral("62.50%");
        t.missingChars = QStringLiteral("丢丢");
        t.words = {{QStringLiteral("中国\tzg"), 1}, {QStringLiteral("共和国\tghg"), 1}};
        ReportSlots reports;
        // Per-length rates divide by the article length less the missing characters: 10 − 2 = 8,
        // so 2/8 gives 25.00% and 3/8 gives 37.50%.
        QCOMPARE(*wordsView(t, 10, reports, Side::Challenger),
                 QStringLiteral("打词数：2个 共5字 比率：62.50%\n"
                                "二字词数：1个 共2字 比率：25.00%\n"
                                "三字词数：1个 共3字 比率：37.50%\n"
                                "四字词数：0个 共0字 比率：0.00%\n"
                                "多字词数：0个 共0字 比率：0.00%\n"
                                "字/词\t编码\t次数\n中国\tzg\t1\n共和国\tghg\t1\n"));
        QVERIFY(!reports.slot(QStringLiteral("kdc")).isEmpty());
    }

    void allCodesShares()
    {
        RaceTally t;
        t.keySequence = QStringLiteral("abcde");
        t.keyCount = 5;
        t.codeUses[4] = 1;
        t.codeChars[4] = 1;
        t.allCodes = {{QStringLiteral("中\tabcde"), 1}};
        ReportSlots reports;
        const QStringList lines = allCodesView(t, 3, reports, Side::Champion)->split('\n');
        QCOMPARE(lines.at(4), QStringLiteral("五键：1个 共1字 比率：33.33%"));
        QCOMPARE(lines.at(5), QStringLiteral("其余键：0个 共0字 比率：0.00%"));
        QCOMPARE(lines.at(7), QStringLiteral("中\tabcde\t1"));
        QCOMPARE(reports.slot(QStringLiteral("zzcp")), QStringLiteral("中\tabcde\t1\n"));
    }

    // Side 0 is the Champion and 1 the Challenger; key names the report slot to check, and is
    // empty for views without one.
    void afterARace_data()
    {
        QTest::addColumn<Detail>("which");
        QTest::addColumn<int>("side");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        const QString h = QStringLiteral("字/词\t编码\t次数\n");
        QTest::newRow("keys") << Detail::Keys << 0 << QString() << QStringLiteral("zg_ r_！");
        QTest::newRow("non-hanzi") << Detail::NonHanzi << 0 << QString() << QStringLiteral("！");
        QTest::newRow("missing") << Detail::Missing << 0 << QString() << QStringLiteral("丢");
        QTest::newRow("two keys") << Detail::Codes2 << 0 << QStringLiteral("z2")
                                  << h + QStringLiteral("人\tr_\t1\n");
        QTest::newRow("three keys, challenger")
            << Detail::Codes3 << 1 << QStringLiteral("k3") << h + QStringLiteral("中国\tzg_\t1\n");
        QTest::newRow("one key") << Detail::Codes1 << 0 << QStringLiteral("z1") << h;
        QTest::newRow("other") << Detail::CodesOther << 1 << QStringLiteral("k6") << h;
    }

    void afterARace()
    {
        QFETCH(Detail, which);
        QFETCH(int, side);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        // The race types 中国 as zg_ and 人 as r_, leaves 丢 without a code and passes ！ through as
        // itself, giving keys zg_ r_！; r_ is a two-key code and zg_ a three-key one.
        const CodeTable table =
            test::table({QStringLiteral("中国\tzg_"), QStringLiteral("人\tr_")});
        // The symbol table is empty, so ！ finds no code.
        const CodeTable symbols;
        const QString article = QStringLiteral("中国人丢！");
        const RaceTally t = runSide(test::side(article, &table, &symbols)).tally;
        ReportSlots reports;
        const Side s = side == 0 ? Side::Champion : Side::Challenger;
        QCOMPARE(*detailView(which, t, article.size(), reports, s), expected);
        // A slot holds the listing without its header, keyed by side letter and key count, with 6
        // for other codes.
        if (!key.isEmpty())
            QCOMPARE(conversionHeader() + reports.slot(key), expected);
    }

    void guards_data()
    {
        QTest::addColumn<Detail>("which");
        QTest::addColumn<bool>("shown");
        QTest::newRow("keys") << Detail::Keys << true;
        QTest::newRow("missing") << Detail::Missing << true;
        QTest::newRow("selections") << Detail::Selections << false;
        QTest::newRow("words") << Detail::Words << false;
        QTest::newRow("five keys") << Detail::Codes5 << false;
        QTest::newRow("other keys") << Detail::CodesOther << false;
        QTest::newRow("all codes") << Detail::AllCodes << true;
    }

    void guards()
    {
        // A key sequence of one blank but no key: every list is guarded by the key
        // count, the conversion list by the key sequence.
        QFETCH(Detail, which);
        QFETCH(bool, shown);
        RaceTally t;
        t.keySequence = QStringLiteral(" ");
        ReportSlots reports;
        // detailView returns an optional that holds a value only when the view is shown.
        QCOMPARE(bool(detailView(which, t, 4, reports, Side::Champion)), shown);
        t.keySequence.clear();
        // With an empty key sequence the all-codes view is withheld as well.
        QVERIFY(!allCodesView(t, 4, reports, Side::Champion));
    }
};

// Runs the slots without a GUI application.
QTEST_GUILESS_MAIN(TestDetailViews)
#include "testdetailviews.moc"
