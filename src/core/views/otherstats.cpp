/*
 * Runs 其余统计 for one word-list file, whose text gives both the side switches and the match
 * patterns. otherStatsView ranks a side's conversions into its "zcp" slot, keeps those whose code
 * matches a pattern, and sums their characters; otherStatsViews calls it only for the sides the
 * file switches on.
 */
#include "otherstats.h"

#include <QSet>

#include "settings/datafolders.h"

namespace lingbo
{

QString otherStatsEntryName(const QString &fileName)
{
    // Every ".txt" goes, not only a suffix: "a.txt.txt" gives "a".
    return QString(fileName).remove(QStringLiteral(".txt"));
}

QString otherStatsPath(const QString &entryName)
{
    return inDataRoot(kOtherStatsFolder + QLatin1Char('/') + entryName + QStringLiteral(".txt"));
}

OtherStatsSwitches OtherStatsSwitches::of(const QString &fileText)
{
    OtherStatsSwitches s;
    s.champion = fileText.contains(QStringLiteral("擂主=是"));
    s.challenger = fileText.contains(QStringLiteral("擂客=是"));
    // Both match switches may hold at once; with neither, no conversion matches and D is 0.
    s.containment = fileText.contains(QStringLiteral("完全匹配=否"));
    s.exact = fileText.contains(QStringLiteral("完全匹配=是"));
    return s;
}

QString otherStatsView(const QString &name, const QString &fileText, const RaceTally &t,
                       int articleLength, ReportSlots &reports, Side side)
{
    const OtherStatsSwitches sw = OtherStatsSwitches::of(fileText);
    // Every line is a pattern, the switch lines too: they never occur in a code of keys.
    const QStringList patternList = fileText.split(QLatin1Char('\n'));
    // Duplicate lines collapse here. The empty line stays a pattern for exact matching but is kept
    // out of nonEmpty, since every code contains the empty string.
    const QSet<QString> patterns(patternList.begin(), patternList.end());
    QStringList nonEmpty;
    for (const QString &p : patterns)
        if (!p.isEmpty())
            nonEmpty.append(p);

    const QString key = sideKey(side, QStringLiteral("zcp"));
    reports.buildTallyReport(t.allCodes, key);
    QStringList selected;
    QSet<QString> seen;
    for (const QString &line : reportLines(reports.slot(key))) {
        // Equal texts are not merged in a ranked report, so a line seen before is skipped.
        if (seen.contains(line))
            continue;
        const QString code = tabField(line, 1).toString();
        bool match = sw.exact && patterns.contains(code);
        for (int i = 0; !match && sw.containment && i < nonEmpty.size(); ++i)
            match = code.contains(nonEmpty.at(i));
        if (match) {
            seen.insert(line);
            selected.append(line);
        }
    }
    QString lines;
    // The loop binds by reference, so the blanks leave `selected` too and characterSum counts word
    // lengths without them.
    for (QString &line : selected) {
        line.remove(QLatin1Char(' '));
        lines += line + QLatin1Char('\n');
    }
    // E.g. "你好\tnh\t3" and "的\td\t5" give D = 2×3 + 1×5 = 11; an article of 110 with 10 missing
    // then reads 11.00%.
    const qint64 d = characterSum(selected);
    return name + QStringLiteral("：") + QString::number(d) + QStringLiteral("字 比率：") +
           shareOrZero(d, countedBase(t, articleLength)) + QLatin1Char('\n') + conversionHeader() +
           lines;
}

OtherStatsViews otherStatsViews(const QString &name, const QString &fileText,
                                const RaceTally &champion, const RaceTally &challenger,
                                int articleLength, ReportSlots &reports)
{
    const OtherStatsSwitches sw = OtherStatsSwitches::of(fileText);
    OtherStatsViews v;
    if (sw.champion)
        v.champion =
            otherStatsView(name, fileText, champion, articleLength, reports, Side::Champion);
    if (sw.challenger)
        v.challenger =
            otherStatsView(name, fileText, challenger, articleLength, reports, Side::Challenger);
    return v;
}

} // namespace lingbo
