// 编码统计 over the key sequences.
#include <QtTest>

#include "views/keyusage.h"

using namespace lingbo;

class TestKeyUsage : public QObject
{
    Q_OBJECT

    static RaceTally typed(const QString &keys, qint32 keyCount)
    {
        // Only the key sequence and key count are set. keyCount serves as the ratio denominator
        // and need not equal the length of keys.
        RaceTally t;
        t.keySequence = keys;
        t.keyCount = keyCount;
        return t;
    }

private slots:
    void view_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("keyCount");
        QTest::addColumn<bool>("letters");
        QTest::addColumn<QString>("expected");
        const QString h = QStringLiteral("编码\t次数\t比率\n");
        // Spaces are not counted as codes: in "ab a_", a is 2 of 4 (50.00%), and _ counts as a
        // code when all keys are shown.
        QTest::newRow("all") << "ab a_" << 4 << false
                             << h + "a\t2\t50.00%\nb\t1\t25.00%\n_\t1\t25.00%\n";
        QTest::newRow("letters") << "ab a_" << 4 << true << h + "a\t2\t50.00%\nb\t1\t25.00%\n";
        // Case is kept apart, so A and a are separate rows: a is 2 of 3 (66.67%).
        QTest::newRow("case apart") << "Aa a" << 3 << true << h + "a\t2\t66.67%\nA\t1\t33.33%\n";
        // Punctuation and digit keys such as ; ' and 2 are listed when all keys are shown.
        QTest::newRow("selection keys") << "d; s' x2" << 6 << false
                                        << h + "d\t1\t16.67%\n;\t1\t16.67%\ns\t1\t16.67%\n"
                                               "'\t1\t16.67%\nx\t1\t16.67%\n2\t1\t16.67%\n";
        // 𠀀 and 𠀁 share their first half: each is one key, counted whole, over the
        // race's key count.
        QTest::newRow("beyond the BMP")
            << "a𠀀𠀁 𠀀" << 7 << false << h + "𠀀\t2\t28.57%\na\t1\t14.29%\n𠀁\t1\t14.29%\n";
        QTest::newRow("beyond the BMP, letters") << "a𠀀𠀁 𠀀" << 7 << true << h + "a\t1\t14.29%\n";
        // When nothing remains to list, only the heading is returned.
        QTest::newRow("no letters") << "; '" << 2 << true << h;
        QTest::newRow("no keys") << " " << 0 << false << h;
    }

    void view()
    {
        QFETCH(QString, keys);
        QFETCH(int, keyCount);
        QFETCH(bool, letters);
        QFETCH(QString, expected);
        ReportSlots reports;
        // The same call fills the bm2 slot with the rows alone: no heading and no ratio column.
        // The expected slot is derived by removing each tab-and-percentage before a newline.
        QCOMPARE(keyUsageView(typed(keys, keyCount), letters, reports, Side::Challenger), expected);
        QCOMPARE(QStringLiteral("编码\t次数\t比率\n") + reports.slot(QStringLiteral("bm2")),
                 QString(expected).replace(QRegularExpression("\t[0-9.]+%\n"), "\n"));
    }

    void bothSides()
    {
        ReportSlots reports;
        // If either side has no keys, no views are returned, and the bm slot stays empty.
        QVERIFY(!keyUsageViews(typed("a", 1), typed(QString(), 0), false, reports));
        QVERIFY(!keyUsageViews(typed(QString(), 0), typed("a", 1), false, reports));
        QVERIFY(reports.slot(QStringLiteral("bm")).isEmpty());
        // "全部编码" does not select letters only, while "字母" does. The bm slot receives the
        // champion's rows without heading or ratio.
        const auto v =
            keyUsageViews(typed("a", 1), typed("bb", 2), isLettersEntry("全部编码"), reports);
        QVERIFY(v);
        QCOMPARE(v->champion, QStringLiteral("编码\t次数\t比率\na\t1\t100.00%\n"));
        QCOMPARE(v->challenger, QStringLiteral("编码\t次数\t比率\nb\t2\t100.00%\n"));
        QCOMPARE(reports.slot(QStringLiteral("bm")), QStringLiteral("a\t1\n"));
        QVERIFY(isLettersEntry("字母"));
    }
};

QTEST_GUILESS_MAIN(TestKeyUsage)
#include "testkeyusage.moc"
