/*
 * Tests the character-frequency tools: the coverage report that puts an article's characters into
 * three 500-character common tiers plus a rest, the frequency-sorted listing, the raw tally, and
 * the incremental FrequencyCounter. The counter is checked by requiring it to reproduce the
 * one-shot coverageReport and frequencySortText results however the article is split between add
 * calls. The data-driven cases pair an article and a Chinese-only flag with the exact expected
 * text, and report() assembles that text for the coverage cases. Surrogate pairs are counted as
 * one character throughout, and lone surrogate halves are counted as characters of their own.
 */
#include <QRandomGenerator>
#include <QSet>
#include <QtTest>

#include "race/article.h"
#include "tools/frequency.h"

using namespace lingbo;

namespace
{

// Builds the exact coverage text a case expects: the heading label switches on hanzi, then come
// the total, the three tiers with their ratios, the first-1500 sum and the rest. Ratios are passed
// in as finished strings, so each case states the rounding it expects.
QString report(int n, int f, const QString &rf, int m, const QString &rm, int l, const QString &rl,
               int common, const QString &rc, int rest, const QString &rr, bool hanzi)
{
    // The heading label is joined outside the .arg chain, and the last line is formatted
    // separately, so its %1 and %2 restart numbering there.
    return (hanzi ? QStringLiteral("汉字总数：") : QStringLiteral("总字数：")) +
           QStringLiteral("%1\t\t比率：100%\n"
                          "常用单字前五百：%2\t比率：%3\n"
                          "常用单字中五百：%4\t比率：%5\n"
                          "常用单字后五百：%6\t比率：%7\n"
                          "常用单字前1500：%8\t比率：%9\n")
               .arg(n)
               .arg(f)
               .arg(rf)
               .arg(m)
               .arg(rm)
               .arg(l)
               .arg(rl)
               .arg(common)
               .arg(rc) +
           QStringLiteral("其余字符：%1\t\t比率：%2").arg(rest).arg(rr);
}

} // namespace

class TestFrequency : public QObject
{
    Q_OBJECT

private slots:
    // The reports over an article cut anywhere, even inside a surrogate pair, are those
    // of the whole; lone halves count as characters of their own as they do whole.
    void piecesCountAsTheWhole()
    {
        // A fixed seed keeps the 40 random articles identical on every run, so a failure
        // reproduces.
        QRandomGenerator rng(11);
        // Picks are made per QChar index. A pick can therefore land on half of 𠀀 or 𠀁, which share
        // their first half, and the two bare surrogates add stray halves as well. The articles end
        // up mixing whole pairs, split pairs and lone halves among common, rare and non-Chinese
        // characters.
        const QString alphabet =
            QStringLiteral("的一是中国，龘a𠀀𠀁") + QChar(0xD800) + QChar(0xDC00);
        for (int round = 0; round < 40; ++round) {
            QString article;
            // Article lengths run from 1 to 30 code units.
            const int length = 1 + int(rng.bounded(30));
            for (int i = 0; i < length; ++i)
                article += alphabet.at(int(rng.bounded(alphabet.size())));
            for (const bool hanziOnly : {false, true}) {
                const QString coverage = coverageReport(article, hanziOnly);
                const QString sorted = frequencySortText(article, hanziOnly);
                // Every cut from 0 to the full size is tried, including cuts between the two
                // halves of a pair. For both adds to match the one-shot results, a high half
                // ending the first piece has to join the low half that opens the second.
                for (int cut = 0; cut <= article.size(); ++cut) {
                    FrequencyCounter c(hanziOnly);
                    c.add(QStringView(article).left(cut));
                    c.add(QStringView(article).mid(cut));
                    QCOMPARE(c.coverage(), coverage);
                    QCOMPARE(c.sorted(), sorted);
                    // characters() counts UTF-16 units, unlike the reports. For "𠀀的" it returns 3,
                    // while the coverage total is 2.
                    QCOMPARE(c.characters(), qint64(article.size()));
                }
                // Adding one QChar per call is the extreme split: every surrogate pair arrives
                // across two calls.
                FrequencyCounter each(hanziOnly);
                for (QChar ch : article)
                    each.add(QStringView(&ch, 1));
                QCOMPARE(each.coverage(), coverage);
                QCOMPARE(each.sorted(), sorted);
            }
        }
    }

    void commonListsAreDisjoint()
    {
        // Collecting all three tiers into one set and finding 1500 members shows that no character
        // repeats, within a tier or across tiers.
        QSet<QChar> all;
        for (int part = 0; part < 3; ++part) {
            const QString list = commonCharacters(part);
            // Each tier holds exactly 500 QChars, and each of them must be in hanziSet.
            QCOMPARE(list.size(), 500);
            for (const QChar c : list)
                QVERIFY(hanziSet().contains(c));
            for (const QChar c : list)
                all.insert(c);
        }
        QCOMPARE(all.size(), 1500);
        // These spot checks pin the order of the tiers and of the characters inside them.
        QCOMPARE(commonCharacters(0).left(3), QStringLiteral("的一是"));
        QCOMPARE(commonCharacters(1).left(3), QStringLiteral("府查般"));
        QCOMPARE(commonCharacters(2).right(3), QStringLiteral("寿跨羊"));
        // An index past the last tier gives an empty string.
        QCOMPARE(commonCharacters(3), QString());
    }

    void coverage_data()
    {
        QTest::addColumn<QString>("article");
        QTest::addColumn<bool>("hanzi");
        QTest::addColumn<QString>("expected");
        // The zero ratio is also what a 0-character total gives, as the "no Chinese at all" row
        // shows, so dividing by zero never shows up in the text.
        const QString z = QStringLiteral("0.00%");
        // 的, 的 and 一 fall in the first tier and x falls in the rest: 3 of 4 gives 75.00% and 1 of
        // 4 gives 25.00%.
        QTest::newRow("whole article")
            << "的的一x" << false
            << report(4, 3, "75.00%", 0, z, 0, z, 3, "75.00%", 1, "25.00%", false);
        // In Chinese-only mode x is left out of the total, so the 3 tier characters make 100.00%
        // and the heading label changes.
        QTest::newRow("Chinese only")
            << "的的一x" << true << report(3, 3, "100.00%", 0, z, 0, z, 3, "100.00%", 0, z, true);
        // 府 lies in the middle tier and 珠 in the last. 1/3 rounds to 33.33% and 2/3 rounds to
        // 66.67%.
        QTest::newRow("thirds") << "府x珠" << false
                                << report(3, 0, z, 1, "33.33%", 1, "33.33%", 2, "66.67%", 1,
                                          "33.33%", false);
        // 龘 is Chinese but lies in no tier, so it lands in the rest even in Chinese-only mode.
        QTest::newRow("rare Chinese counts as rest")
            << "龘的" << true << report(2, 1, "50.00%", 0, z, 0, z, 1, "50.00%", 1, "50.00%", true);
        QTest::newRow("no Chinese at all")
            << "abc" << true << report(0, 0, z, 0, z, 0, z, 0, z, 0, z, true);
        // 𠀀 is two QChars but counts once, making the total 2 rather than 3.
        QTest::newRow("beyond the BMP is one character")
            << "𠀀的" << false
            << report(2, 1, "50.00%", 0, z, 0, z, 1, "50.00%", 1, "50.00%", false);
    }

    void coverage()
    {
        QFETCH(QString, article);
        QFETCH(bool, hanzi);
        QFETCH(QString, expected);
        QCOMPARE(coverageReport(article, hanzi), expected);
    }

    void sortByFrequency_data()
    {
        QTest::addColumn<QString>("article");
        QTest::addColumn<bool>("hanzi");
        QTest::addColumn<QString>("expected");
        // Each line is character, tab, count; lines are ordered by count, highest first.
        QTest::newRow("higher count first") << "一的的一的" << false << "的\t3\n一\t2\n";
        QTest::newRow("ties keep first occurrence") << "abab" << false << "a\t2\nb\t2\n";
        QTest::newRow("Chinese only") << "a的b的一，" << true << "的\t2\n一\t1\n";
        // With nothing to list, the result is empty, with no heading.
        QTest::newRow("nothing Chinese") << "ab" << true << "";
        // 的 and 𠀁 tie at 1, and 的 comes first because it appears earlier.
        QTest::newRow("beyond the BMP, whole") << "𠀀的𠀁𠀀" << false << "𠀀\t2\n的\t1\n𠀁\t1\n";
        // The first 0xD840 is followed by 的 and the 0xDC00 is followed by 0xD840, so no high half
        // precedes a low half and none of them pair. 0xD840 therefore counts 2 on its own.
        QTest::newRow("lone halves stay apart")
            << QString(QChar(0xD840)) + "的" + QChar(0xDC00) + QChar(0xD840) << false
            << QString(QChar(0xD840)) + "\t2\n的\t1\n" + QChar(0xDC00) + "\t1\n";
    }

    void sortByFrequency()
    {
        QFETCH(QString, article);
        QFETCH(bool, hanzi);
        QFETCH(QString, expected);
        QCOMPARE(frequencySortText(article, hanzi), expected);
    }

    void tallyCountsEachCharacterOnce()
    {
        // "baab" yields one entry per distinct character, in order of first appearance, each with
        // its count.
        const TallyList t = characterTally(QStringLiteral("baab"));
        QCOMPARE(t.size(), 2);
        QCOMPARE(t.at(0), (TallyEntry{QStringLiteral("b"), 2}));
        QCOMPARE(t.at(1), (TallyEntry{QStringLiteral("a"), 2}));
    }
};

QTEST_GUILESS_MAIN(TestFrequency)
#include "testfrequency.moc"
