/*
 * Helpers shared by the analysis views: the guard, fixed messages, percentages and the parsing of
 * TAB-separated report lines.
 */
#include "viewcommon.h"

namespace lingbo
{

QString emptyCodesMessage()
{
    return QStringLiteral("编码区编码不能为空！");
}

QString conversionHeader()
{
    return QStringLiteral("字/词\t编码\t次数\n");
}

bool bothTyped(const RaceTally &champion, const RaceTally &challenger)
{
    return !champion.keySequence.isEmpty() && !challenger.keySequence.isEmpty();
}

int countedBase(const RaceTally &t, int articleLength)
{
    // E.g. an article of 500 characters with 20 missing gives 480.
    return articleLength - t.missingChars.size();
}

QString shareOrZero(qint64 x, qint64 base)
{
    if (base == 0)
        return QStringLiteral("0.00%");
    // The product is taken in 64 bits before the division: 1 over 3 gives 33.33%.
    return fixed2(static_cast<double>(x * 100) / static_cast<double>(base)) + QLatin1Char('%');
}

QString sideKey(Side side, const QString &suffix)
{
    return (side == Side::Champion ? QLatin1Char('z') : QLatin1Char('k')) + suffix;
}

QStringList reportLines(const QString &report)
{
    return report.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringView tabField(const QString &line, int index)
{
    int start = 0;
    // Skips `index` tabs: for "a\tb\tc" and index 1, start lands on 2 and the field ends before
    // the second tab, giving "b".
    for (int i = 0; i < index; ++i) {
        const int tab = line.indexOf(QLatin1Char('\t'), start);
        if (tab < 0)
            return {};
        start = tab + 1;
    }
    const int end = line.indexOf(QLatin1Char('\t'), start);
    // A length of -1 takes the rest of the line when the field is the last one.
    return QStringView(line).mid(start, end < 0 ? -1 : end - start);
}

qint64 characterSum(const QStringList &lines)
{
    qint64 sum = 0;
    for (const QString &line : lines)
        sum += qint64(tabField(line, 0).size()) * tabField(line, 2).toString().toInt();
    return sum;
}

} // namespace lingbo
