/*
 * Tests tableStatsReport, which reads lines of word, tab, code and returns a fixed report of
 * counts and ratios. It also tests tableStatsOfFile, which reads a file and reports a status.
 * expected() rebuilds the whole report text from an Expect of counts, so each row states only
 * numbers. ratio() and section() repeat the report's rounding and line layout.
 */
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "tools/tablestats.h"

using namespace lingbo;

namespace
{

// The report of a table with the given counts; the key lines are given whole.
struct Expect {
    // lines counts entries, words the characters of all words, and keys the characters of all
    // codes; average is keys per word, with two decimals.
    int lines, words, keys;
    // digits and others are the two groups of code characters, in order of first use. keyTable
    // holds the per-character lines, each with its percentage of all keys.
    QString average, digits, others, keyTable;
    QVector<int> byCode;     // 1..5 keys, other
    QVector<int> selections; // all, then 2..5 keys, other
    QVector<int> byWord;     // 1..4 characters, other
};

QString ratio(int x, int lines)
{
    // Percent of lines with two decimals, or 0.00 when there are no lines: 1 of 3 gives 33.33.
    return lines == 0 ? QStringLiteral("0.00") : QString::number(x * 100.0 / lines, 'f', 2);
}

QString section(const QStringList &names, const QVector<int> &counts, int lines)
{
    QString out;
    for (int i = 0; i < names.size(); ++i)
        out += QStringLiteral("%1%2个 占编码总行数比率：%3%\n")
                   .arg(names.at(i))
                   .arg(counts.at(i))
                   .arg(ratio(counts.at(i), lines));
    return out;
}

QString expected(const Expect &e)
{
    // Twenty dashes frame each section title.
    const QString d(20, QLatin1Char('-'));
    const QStringList keys = {"一键：", "二键：", "三键：", "四键：", "五键：", "其余键："};
    // The numbers after 共 are the lengths of the two group strings.
    return d + "开始统计" + d + "\n" + QStringLiteral("编码总行数：%1行\n").arg(e.lines) +
           QStringLiteral("总字数：%1个\n").arg(e.words) +
           QStringLiteral("总键数：%1键\n").arg(e.keys) + "平均码长：" + e.average + "\n" + d +
           "编码统计" + d + "\n" + "数字空格：" + e.digits + " 共" +
           QString::number(e.digits.size()) + "个\n" + "码元：" + e.others + " 共" +
           QString::number(e.others.size()) + "个\n" + "编码\t次数\t比率\n" + e.keyTable + d +
           "键数统计" + d + "\n" + section(keys, e.byCode, e.lines) + d + "选重统计" + d + "\n" +
           section(QStringList{"选重："} + keys.mid(1), e.selections, e.lines) + d + "词组统计" +
           d + "\n" +
           section({"单字数：", "二字词数：", "三字词数：", "四字词数：", "多字词数："}, e.byWord,
                   e.lines) +
           d + "统计结束" + d + "\n";
}

} // namespace

class TestTableStats : public QObject
{
    Q_OBJECT

private slots:
    void report_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("expected");
        // 6 keys over 4 characters gives 1.50. w is used twice, and 2 of 6 keys is 33.33%.
        QTest::newRow("three entries")
            << "我\tw_\n我们\twm2\n的\td\n"
            << expected({3,
                         4,
                         6,
                         "1.50",
                         "_2",
                         "wmd",
                         "w\t2\t33.33%\n_\t1\t16.67%\nm\t1\t16.67%\n2\t1\t16.67%\nd\t1\t16.67%\n",
                         {1, 1, 1, 0, 0, 0},
                         {1, 0, 1, 0, 0, 0},
                         {2, 1, 0, 0, 0}});
        // abcdef9 has seven keys and lands in 其余键. 12 has two keys but only digits, so it is no
        // selection. 9 keys over 6 characters gives 1.50.
        QTest::newRow("digits only is no selection, long selection is other")
            << "甲\t12\n乙乙乙乙乙\tabcdef9\n"
            << expected({2,
                         6,
                         9,
                         "1.50",
                         "129",
                         "abcdef",
                         "1\t1\t11.11%\n2\t1\t11.11%\na\t1\t11.11%\nb\t1\t11.11%\n"
                         "c\t1\t11.11%\nd\t1\t11.11%\ne\t1\t11.11%\nf\t1\t11.11%\n"
                         "9\t1\t11.11%\n",
                         {0, 1, 0, 0, 0, 1},
                         {1, 0, 0, 0, 0, 1},
                         {1, 0, 0, 0, 1}});
        // The code is ab for an empty word. With no characters the average is 0.00, and the word
        // is counted in the last word column.
        QTest::newRow("leading whitespace gives an empty word")
            << " ab\n"
            << expected({1,
                         0,
                         2,
                         "0.00",
                         "",
                         "ab",
                         "a\t1\t50.00%\nb\t1\t50.00%\n",
                         {0, 1, 0, 0, 0, 0},
                         {0, 0, 0, 0, 0, 0},
                         {0, 0, 0, 0, 1}});
        // 我 has no tab and the blank line has nothing, so neither counts. 的 with an empty code is
        // an entry in 其余键. The field after abcd adds no keys, so 4 keys over 5 characters gives
        // 0.80.
        QTest::newRow("lines without a code are not entries")
            << "\n我\n的\t\n四字成语\tabcd\tx\n"
            << expected({2,
                         5,
                         4,
                         "0.80",
                         "",
                         "abcd",
                         "a\t1\t25.00%\nb\t1\t25.00%\nc\t1\t25.00%\nd\t1\t25.00%\n",
                         {0, 0, 0, 1, 0, 1},
                         {0, 0, 0, 0, 0, 0},
                         {1, 0, 0, 1, 0}});
        // With no lines, every ratio prints 0.00.
        QTest::newRow("empty table") << ""
                                     << expected({0,
                                                  0,
                                                  0,
                                                  "0.00",
                                                  "",
                                                  "",
                                                  "",
                                                  {0, 0, 0, 0, 0, 0},
                                                  {0, 0, 0, 0, 0, 0},
                                                  {0, 0, 0, 0, 0}});
    }

    void report()
    {
        QFETCH(QString, table);
        QFETCH(QString, expected);
        QCOMPARE(tableStatsReport(table), expected);
    }

    void elementsInOrderOfFirstUse()
    {
        TallyList elements;
        // The optional list receives each code character with its count, in order of first use.
        tableStatsReport(QStringLiteral("我\tw_\n我们\twm2\n"), &elements);
        const TallyList want = {{"w", 2}, {"_", 1}, {"m", 1}, {"2", 1}};
        QCOMPARE(elements, want);
    }

    void files()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("表.txt"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // A UTF-8 byte-order mark and a CRLF ending must both be dropped, so the report counts one
        // line, one character and two keys.
        f.write("\xEF\xBB\xBF"
                "\xE6\x88\x91\tw_\r\n");
        f.close();

        TableStatsResult r = tableStatsOfFile(path);
        QCOMPARE(r.status, TableStatsResult::Ok);
        QVERIFY(r.report.contains(QStringLiteral("编码总行数：1行\n总字数：1个\n总键数：2键\n")));

        // A missing file reports Missing, yet still gives the report of an empty table.
        r = tableStatsOfFile(dir.filePath(QStringLiteral("none.txt")));
        QCOMPARE(r.status, TableStatsResult::Missing);
        QCOMPARE(r.report, tableStatsReport(QString()));

        // A folder cannot be read as a file, so the result is Unreadable with no report.
        r = tableStatsOfFile(dir.path());
        QCOMPARE(r.status, TableStatsResult::Unreadable);
        QCOMPARE(r.report, QString());
    }
};

QTEST_GUILESS_MAIN(TestTableStats)
#include "testtablestats.moc"
