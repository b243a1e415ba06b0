/*
 * Tests evaluateTable, which reads a code table, keeps one full and one short code for every
 * single character, and derives selection rates, average code lengths, duplicate groups,
 * short-code efficiency and key heat from optional frequencies, character sets and key-pair
 * equivalents. Data-driven slots pin each figure with small tables whose expected numbers can be
 * traced by hand. Frequency lists and articles are read by their own functions, and evaluationRows
 * lays two evaluations side by side for the report. A last slot checks fixed figures on a
 * dictionary read from the system.
 */
#include <QtTest>

#include <cmath>

#include "evaluate/evaluation.h"
#include "evaluate/evaluationreport.h"
#include "text/textdecode.h"

using namespace lingbo;

namespace
{

// "字 full short|…" in table order.
QString codesText(const Evaluation &ev)
{
    QStringList parts;
    for (const CharacterCodes &c : ev.codes)
        parts << QString::fromUcs4(&c.cp, 1) + QLatin1Char(' ') + c.fullCode + QLatin1Char(' ') +
                     c.shortCode;
    return parts.join(QLatin1Char('|'));
}

// NaN stands for "no figure".
bool same(double a, double b)
{
    // Figures match within 1e-9, and two NaNs count as equal, which a plain comparison would not
    // do.
    return (std::isnan(a) && std::isnan(b)) || std::fabs(a - b) < 1e-9;
}

// On failure the message shows the expression with both values.
#define COMPARE_FIGURE(actual, expected)                                                           \
    QVERIFY2(same(actual, expected),                                                               \
             qPrintable(QStringLiteral(#actual " = %1, expected %2").arg(actual).arg(expected)))

const double NaN = std::nan("");

} // namespace

class TestEvaluation : public QObject
{
    Q_OBJECT

private slots:
    void codes_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("race");
        QTest::addColumn<int>("maxLength");
        QTest::addColumn<QString>("codes");
        // Which lines count.
        QTest::newRow("runs of white space") << "工  \t ab\n" << false << 2 << "工 ab ab";
        QTest::newRow("a line without code") << "工\n了\tb\n" << false << 1 << "了 b b";
        QTest::newRow("words ignored, also for the longest code") << "工作\tabc\n了\tb\n"
                                                                  << false << 1 << "了 b b";
        QTest::newRow("symbols ignored") << "，\tab\n了\tb\n" << false << 1 << "了 b b";
        QTest::newRow("leading white space: no word") << " 了\tab\n了\tb\n"
                                                      << false << 1 << "了 b b";
        // The supplementary character counts as one, and 了's a, shorter than the longest code 2,
        // is written a_.
        QTest::newRow("outside the BMP is one character") << "𠀀\tab\n了\ta\n"
                                                          << false << 2 << "𠀀 ab ab|了 a_ a_";
        QTest::newRow("CR LF and extra columns") << "了\ta\t99\r\n工\tab\tx\r\n"
                                                 << false << 2 << "了 a_ a_|工 ab ab";
        QTest::newRow("empty table") << "" << false << 0 << "";
        // Plain tables: candidates numbered by first appearance of distinct characters.
        QTest::newRow("plain positions") << "工\ta\n了\ta\n工\taaaa\n以\taaaa\n"
                                         << false << 4 << "工 aaaa a_|了 a2 a2|以 aaaa2 aaaa2";
        // With the longest code 1 the first candidate gets no "_", which is added only to a first
        // candidate shorter than the longest code, as a_ above; a repeated character does not take
        // a second place.
        QTest::newRow("a character holds one place per code") << "工\ta\n工\ta\n了\ta\n"
                                                              << false << 1 << "工 a a|了 a2 a2";
        QTest::newRow("words take no place") << "工作\ta\n了\ta\n经\taa\n"
                                             << false << 2 << "了 a_ a_|经 aa aa";
        // 工 has ab, c, cd and e: the first of the longest, ab, is its full code, and the first of
        // the shortest, c, its short code.
        QTest::newRow("ties: first longest, first shortest")
            << "工\tab\n工\tc\n工\tcd\n工\te\n了\tab\n"
            << false << 2 << "工 ab c_|了 ab2 ab2";
        // The tenth candidate is written a10.
        QTest::newRow("tenth candidate")
            << "一\ta\n二\ta\n三\ta\n四\ta\n五\ta\n六\ta\n七\ta\n八\ta\n九\ta\n十\ta\n"
            << false << 1
            << "一 a a|二 a2 a2|三 a3 a3|四 a4 a4|五 a5 a5|六 a6 a6|七 a7 a7|八 a8 a8|九 a9 "
               "a9|十 a10 a10";
        // Race tables: codes as written, selection stripped for the base code.
        QTest::newRow("race codes") << "工\ta_\n了\ta2\n工\taaaa\n以\taaaa3\n"
                                    << true << 4 << "工 aaaa a_|了 a2 a2|以 aaaa3 aaaa3";
        // A suffixed code on a word row still makes the table a race table, though the word itself
        // is left out.
        QTest::newRow("a word's code makes a race table") << "工作\tg_\n了\ta\n"
                                                          << true << 1 << "了 a a";
        // ab_1 loses its digit and then one "_", leaving a base of two keys, so abc is the full
        // code; ab__1 keeps one "_", a base of three keys, and the longest base gives maxLength 3.
        QTest::newRow("digits, then one space stripped")
            << "工\tab_1\n工\tabc\n了\tab__1\n以\tx_\n"
            << true << 3 << "工 abc ab_1|了 ab__1 ab__1|以 x_ x_";
    }
    void codes()
    {
        QFETCH(QString, table);
        QFETCH(bool, race);
        QFETCH(int, maxLength);
        QFETCH(QString, codes);
        const Evaluation ev = evaluateTable(table, {});
        QCOMPARE(ev.raceTable, race);
        QCOMPARE(ev.maxCodeLength, maxLength);
        QCOMPARE(codesText(ev), codes);
        QCOMPARE(ev.characters, ev.codes.size());
    }

    void duplicates_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("set");
        // present, full groups/characters, short groups/characters, largest group, its codes
        QTest::addColumn<QString>("figures");
        const QString t = "工\tab\n了\tab\n以\tab\n经\tcd\n在\tcd\n有\tef\n工\tg\n了\tg\n";
        // In set 工了以经在 the full groups ab (3) and cd (2) give 2/5, the short groups g (工, 了) and
        // cd give 2/4, and the largest full group is ab with 3.
        QTest::newRow("full and short groups") << t << "工了以经在"
                                               << "5 2/5 2/4 3 ab";
        // Groups are counted within the set only: ab holds just 以 here, so the largest group is
        // cd.
        QTest::newRow("only the set's characters") << t << "以经在有"
                                                   << "4 1/2 1/2 2 cd";
        // A largest group of one lists no codes.
        QTest::newRow("no duplicates") << t << "工经有"
                                       << "3 0/0 0/0 1 -";
        QTest::newRow("nothing present") << t << "的"
                                         << "0 0/0 0/0 0 -";
        // Ties list every largest full code; the short group g, also of two, is not listed.
        QTest::newRow("largest groups tie") << t << "经在工了"
                                            << "4 2/4 2/4 2 ab,cd";
        // Selection suffixes are stripped before grouping, so a_ and a2 share the group a.
        QTest::newRow("race: selection is not part of the group") << "工\ta_\n了\ta2\n以\tb_\n"
                                                                  << "工了以"
                                                                  << "3 1/2 1/2 2 a";
        QTest::newRow("outside the BMP") << "𠀀\tab\n𠀁\tab\n"
                                         << "𠀀𠀁"
                                         << "2 1/2 1/2 2 ab";
    }
    void duplicates()
    {
        QFETCH(QString, table);
        QFETCH(QString, set);
        QFETCH(QString, figures);
        const CharSet s = charSetFromText(QStringLiteral("S"), set);
        const Evaluation ev = evaluateTable(table, {}, {s});
        QCOMPARE(ev.charsets.size(), 1);
        const CharSetFigures &f = ev.charsets.first();
        QCOMPARE(f.name, QStringLiteral("S"));
        QCOMPARE(f.size, s.chars.size());
        const QString codes =
            f.maxCandidateCodes.isEmpty() ? QStringLiteral("-") : f.maxCandidateCodes.join(',');
        QCOMPARE(QStringLiteral("%1 %2/%3 %4/%5 %6 %7")
                     .arg(f.present)
                     .arg(f.fullGroups)
                     .arg(f.fullChars)
                     .arg(f.shortGroups)
                     .arg(f.shortChars)
                     .arg(f.maxCandidates)
                     .arg(codes),
                 figures);
    }

    void weighted_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("frequencies");
        QTest::addColumn<double>("total");
        // full and short: by frequency, as typed, code length
        QTest::addColumn<QVector<double>>("figures");
        // Full groups are a {了} and aaa {工 6, 以 1}: ranked by frequency, 以 is the one selected,
        // 1/10 = 0.1, while as typed 了 a2 and 以 aaa2 give 4/10. Full lengths 3×6 + 2×3 + 4×1 = 28
        // over 10 give 2.8, and short lengths 2×6 + 2×3 + 4×1 = 22 give 2.2. 的 is not in the
        // table, so the total is 10.
        const QString plain = "工\ta\n了\ta\n工\taaa\n以\taaa\n";
        QTest::newRow("plain") << plain << "工\t6\n了\t3\n以\t1\n的\t100\n"
                               << 10.0 << QVector<double>{0.1, 0.3, 0.4, 0.4, 2.8, 2.2};
        // A text line adds its number once per character occurrence: 工 gets 3 + 1.5 × 2 = 6.
        QTest::newRow("texts spread their number")
            << plain << "工了\t3\n工工\t1.5\n以\t1\n"
            << 10.0 << QVector<double>{0.1, 0.3, 0.4, 0.4, 2.8, 2.2};
        QTest::newRow("bad lines skipped") << plain << "工\t6\n了\tx\n了\t3\r\n以\t1\nbad\n"
                                           << 10.0 << QVector<double>{0.1, 0.3, 0.4, 0.4, 2.8, 2.2};
        // Race codes count as written: full 4×6 + 2×3 + 5×1 = 35 over 10.
        QTest::newRow("race") << "工\ta_\n了\ta2\n工\taaaa\n以\taaaa3\n"
                              << "工\t6\n了\t3\n以\t1\n"
                              << 10.0 << QVector<double>{0.1, 0.3, 0.4, 0.4, 3.5, 2.3};
        QTest::newRow("equal frequencies") << "工\ta\n了\ta\n"
                                           << "工\t2\n了\t2\n"
                                           << 4.0 << QVector<double>{0.5, 0.5, 0.5, 0.5, 1.5, 1.5};
        // 工 ab is shorter than the longest code abc and is typed ab_, three keys, with nothing
        // selected.
        QTest::newRow("huge frequency") << "工\tab\n了\tabc\n"
                                        << "工\t1e308\n"
                                        << 1e308 << QVector<double>{0, 0, 0, 0, 3, 3};
        // A zero total makes every figure NaN and leaves efficiency and key heat empty.
        QTest::newRow("empty frequency")
            << plain << "" << 0.0 << QVector<double>{NaN, NaN, NaN, NaN, NaN, NaN};
    }
    void weighted()
    {
        QFETCH(QString, table);
        QFETCH(QString, frequencies);
        QFETCH(double, total);
        QFETCH(QVector<double>, figures);
        const Evaluation ev = evaluateTable(table, frequenciesFromList(frequencies), {});
        COMPARE_FIGURE(ev.total, total);
        COMPARE_FIGURE(ev.fullByFrequency, figures[0]);
        COMPARE_FIGURE(ev.shortByFrequency, figures[1]);
        COMPARE_FIGURE(ev.fullAsTyped, figures[2]);
        COMPARE_FIGURE(ev.shortAsTyped, figures[3]);
        COMPARE_FIGURE(ev.fullCodeLength, figures[4]);
        COMPARE_FIGURE(ev.shortCodeLength, figures[5]);
        // The first efficiency step uses no short codes, so it equals the full code length.
        if (total == 0) {
            QVERIFY(ev.shortCodeEfficiency.isEmpty());
            QVERIFY(ev.keyHeat.isEmpty());
        } else
            COMPARE_FIGURE(ev.shortCodeEfficiency.first().codeLength, ev.fullCodeLength);
    }

    void frequencySources()
    {
        int skipped = -1;
        // The negative line counts as skipped and the blank one does not; the letter a in 𠀀a gets
        // no entry, and in the article only 工, 了 and 𠀀 are counted.
        const CharFrequencies list = frequenciesFromList("工\t2\n\n了\t-1\n𠀀a\t0.5\n", &skipped);
        QCOMPARE(skipped, 1);
        QCOMPARE(list, (CharFrequencies{{0x5DE5, 2.0}, {0x20000, 0.5}}));
        QCOMPARE(frequenciesFromArticle("工了工，a𠀀\n"),
                 (CharFrequencies{{0x5DE5, 2.0}, {0x4E86, 1.0}, {0x20000, 1.0}}));
    }

    // Frequencies that add up beyond the largest double are refused with the line.
    void frequenciesTooLarge_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("error");
        QTest::newRow("two lines") << "工\t1e308\n了\t1e308\n"
                                   << "line 2: the frequencies add up to more than 1.79769e+308";
        QTest::newRow("one line, two characters")
            << "工\t1\n工工\t1e308\n"
            << "line 2: the frequencies add up to more than 1.79769e+308";
        QTest::newRow("after a blank line")
            << "工\t1.7e308\n\n了\t1e307\n工\t1e308\n"
            << "line 3: the frequencies add up to more than 1.79769e+308";
    }
    void frequenciesTooLarge()
    {
        QFETCH(QString, list);
        QString error;
        const CharFrequencies f = frequenciesFromList(list, nullptr, &error);
        QTEST(error, "error");
        // A refused list yields no frequencies at all.
        QVERIFY(f.isEmpty());
    }

    void efficiency_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("frequencies");
        // Total frequency 24.5 with full codes of four keys gives 98 keys, 4.0 at N = 0; the best
        // five gains cut 40, giving 58/24.5; all seven short codes cut 45.5, giving 52.5/24.5,
        // unchanged at N = 2000.
        QTest::addColumn<QVector<double>>("lengths"); // at N = 0, 5, 10, 2000
        // Gains f × (full − short): 2, 4 … 12 for the one-key short codes, 3.5 for 七;
        // by gain the first five save 40, by frequency alone they would save 39.5.
        QTest::newRow("ranked by gain")
            << "一\ta\n一\taqqq\n二\tb\n二\tbqqq\n三\tc\n三\tcqqq\n四\td\n四\tdqqq\n五\te\n"
               "五\teqqq\n六\tf\n六\tfqqq\n七\tgq\n七\tgqqq\n八\thqqq\n"
            << "一\t1\n二\t2\n三\t3\n四\t4\n五\t5\n六\t6\n七\t3.5\n八\t0\n"
            << QVector<double>{4.0, 58 / 24.5, 52.5 / 24.5, 52.5 / 24.5};
        // 工's short code ab2 is three keys, no shorter than the longest code, so it is never used
        // and every step stays at abc2's 4 keys.
        QTest::newRow("short not shorter than the longest code")
            << "了\tab\n了\tabc\n工\tab\n工\tabc\n"
            << "工\t1\n"
            << QVector<double>{4.0, 4.0, 4.0, 4.0};
        // 了 has a frequency but no row, so nothing weighs and no steps are made.
        QTest::newRow("nothing weighs") << "工\ta\n工\tab\n"
                                        << "了\t1\n"
                                        << QVector<double>{};
    }
    void efficiency()
    {
        QFETCH(QString, table);
        QFETCH(QString, frequencies);
        QFETCH(QVector<double>, lengths);
        const Evaluation ev = evaluateTable(table, frequenciesFromList(frequencies), {});
        if (lengths.isEmpty()) {
            QVERIFY(ev.shortCodeEfficiency.isEmpty());
            return;
        }
        QCOMPARE(ev.shortCodeEfficiency.size(), 28);
        QCOMPARE(ev.shortCodeEfficiency.size(), efficiencySteps().size());
        const int at[] = {0, 1, 2, 27};
        const int n[] = {0, 5, 10, 2000};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(ev.shortCodeEfficiency[at[i]].n, n[i]);
            COMPARE_FIGURE(ev.shortCodeEfficiency[at[i]].codeLength, lengths[i]);
        }
        COMPARE_FIGURE(ev.shortCodeEfficiency.first().codeLength, ev.fullCodeLength);
    }

    void equivalentsAndHeat_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("frequencies");
        QTest::addColumn<QString>("pairs");
        QTest::addColumn<double>("full");
        QTest::addColumn<double>("shortest");
        // The equivalent averages pair values over covered pairs, weighted by frequency: 1×1.0 +
        // 2×(1.0 + 2.0) + 4×3.0 = 19 over 1 + 2×2 + 4 = 9 pairs. Heat per key is frequency over
        // the total 7, e.g. a is (1 + 2)/7 = 0.4286, with the space bar shown as "_".
        QTest::addColumn<QString>("heat");
        // 了 is typed ab2 → a b ;, 以 b_ → b and the space bar.
        QTest::newRow("2 as ; and _ as space")
            << "工\tab\n了\tab\n以\tb\n"
            << "工\t1\n了\t2\n以\t4\n"
            << "ab\t1.0\nb;\t2.0\nb \t3.0\n"
            << 19 / 9.0 << 19 / 9.0 << ";=0.2857 _=0.5714 a=0.4286 b=1.0000";
        // Uncovered ab is left out: (2.0 + 3.0 + 4.0)/3 = 3.0; 以 has no frequency, so "_" gets no
        // heat.
        QTest::newRow("3 as '; ab12 stays")
            << "工\tab12\n了\tc3\n以\tc_\n"
            << "工\t1\n了\t1\n"
            << "b1\t2.0\n12\t3.0\nc'\t4.0\n"
            << 3.0 << 3.0 << "'=0.5000 1=0.5000 2=0.5000 a=0.5000 b=0.5000 c=0.5000";
        // Heat follows the short code a_, so b does not appear.
        QTest::newRow("full and short differ") << "工\tab\n工\ta\n"
                                               << "工\t1\n"
                                               << "ab\t2.0\na \t1.0\n"
                                               << 2.0 << 1.0 << "_=1.0000 a=1.0000";
        // With no covered pair both equivalents are NaN, yet heat is still given.
        QTest::newRow("no pair covered") << "工\tab\n"
                                         << "工\t1\n"
                                         << "xy\t1.0\n"
                                         << NaN << NaN << "a=1.0000 b=1.0000";
    }
    void equivalentsAndHeat()
    {
        QFETCH(QString, table);
        QFETCH(QString, frequencies);
        QFETCH(QString, pairs);
        QFETCH(double, full);
        QFETCH(double, shortest);
        QFETCH(QString, heat);
        Equivalents eq;
        QVERIFY(eq.parse(pairs));
        const Evaluation ev = evaluateTable(table, frequenciesFromList(frequencies), {}, eq);
        COMPARE_FIGURE(ev.fullEquivalent, full);
        COMPARE_FIGURE(ev.shortEquivalent, shortest);
        QStringList keys;
        for (auto it = ev.keyHeat.cbegin(); it != ev.keyHeat.cend(); ++it)
            keys << it.key() + QLatin1Char('=') + QString::number(it.value(), 'f', 4);
        QCOMPARE(keys.join(' '), heat);
    }

    // The figures published for Debian's wubi86 dictionary, read in file order.
    // The table of both sides: rounded as the report, differences signed, rates in
    // points, nothing for the format, "-" where a side weighs nothing.
    void rowsOfBothSides_data()
    {
        QTest::addColumn<QString>("figure");
        QTest::addColumn<QStringList>("cells");
        // Cells are champion, challenger and their signed difference, challenger − champion.
        QTest::newRow("count") << "单字" << QStringList{"3", "5", "+2"};
        QTest::newRow("format") << "码表格式" << QStringList{"赛码格式", "普通码表", ""};
        QTest::newRow("rate") << "选重率（实打）全码" << QStringList{"12.50%", "10.00%", "-2.50%"};
        QTest::newRow("length") << "平均码长 全码" << QStringList{"2.5000", "2.5000", "0.0000"};
        // A NaN figure shows as "-", and so does any difference involving it.
        QTest::newRow("nothing weighs") << "当量 简码" << QStringList{"1.250", "-", "-"};
        // A character-set row is named by the set name followed by 收录.
        QTest::newRow("charset") << "常用收录" << QStringList{"2", "1", "-1"};
    }
    void rowsOfBothSides()
    {
        QFETCH(QString, figure);
        QFETCH(QStringList, cells);
        Evaluation z;
        Evaluation k;
        z.characters = 3;
        k.characters = 5;
        z.raceTable = true;
        z.fullAsTyped = 0.125;
        k.fullAsTyped = 0.1;
        z.fullCodeLength = k.fullCodeLength = 2.5;
        z.shortEquivalent = 1.25;
        k.shortEquivalent = NaN;
        CharSetFigures set;
        set.name = QStringLiteral("常用");
        set.present = 2;
        z.charsets = {set};
        set.present = 1;
        k.charsets = {set};
        // z is passed as champion and k as challenger.
        const QVector<EvaluationRow> rows = evaluationRows(z, k);
        const auto row = std::find_if(rows.begin(), rows.end(),
                                      [&](const EvaluationRow &r) { return r.figure == figure; });
        QVERIFY(row != rows.end());
        QCOMPARE((QStringList{row->champion, row->challenger, row->difference}), cells);
    }

    void publishedFigures()
    {
        const QString path = QStringLiteral("/usr/share/rime-data/wubi86.dict.yaml");
        QString table;
        // The table is read from a fixed system path, and the slot fails if it is absent.
        QVERIFY2(readTextFile(path, table),
                 "rime-data-wubi is missing: run scripts/install-deps.sh");
        // Called without a set list, the evaluation carries four character sets, GB2312 first and
        // 通用规范 third.
        const Evaluation ev = evaluateTable(table, {});
        QVERIFY(!ev.raceTable);
        QCOMPARE(ev.charsets.size(), 4);
        const CharSetFigures &gb = ev.charsets[0];
        QCOMPARE(gb.name, QStringLiteral("GB2312"));
        QCOMPARE(gb.present, 6763);
        QCOMPARE(QVector<int>({gb.fullGroups, gb.fullChars, gb.shortGroups, gb.shortChars}),
                 QVector<int>({246, 520, 114, 234}));
        const CharSetFigures &ty = ev.charsets[2];
        QCOMPARE(ty.name, QStringLiteral("通用规范"));
        QCOMPARE(ty.present, 7942);
        QCOMPARE(QVector<int>({ty.fullGroups, ty.fullChars, ty.shortGroups, ty.shortChars}),
                 QVector<int>({384, 785, 198, 407}));
    }
};

QTEST_GUILESS_MAIN(TestEvaluation)
#include "testevaluation.moc"
