// The limit's figures as the window and lingbo-cli show them, built once.
#include "limitreport.h"

#include "equivalents.h"

namespace lingbo
{

QString ratioText(double numerator, double denominator)
{
    // A base of zero or less gives "0.00" instead of dividing; 87 over 100 gives "0.87".
    return QString::number(denominator > 0 ? numerator / denominator : 0.0, 'f', 2);
}

TypingFigures typingFigures(qint64 keys, qint64 tenths, int typedChars)
{
    TypingFigures f;
    f.keys = QString::number(keys);
    // Keys over typed characters: 120 keys for 60 characters gives "2.00".
    f.codeLength = ratioText(double(keys), typedChars);
    f.equivalent = tenthsText(tenths);
    // Tenths are divided by 10 before the ratio, so 125 tenths over 50 characters gives "0.25".
    f.perChar = ratioText(double(tenths) / 10, typedChars);
    f.perKey = ratioText(double(tenths) / 10, double(keys));
    return f;
}

QVector<LimitFigureRow> limitFigureRows(const SideLimit &s, int articleLength)
{
    auto row = [](const QString &label, qint64 keys, qint64 tenths, int missing, int typed) {
        return LimitFigureRow{label, typingFigures(keys, tenths, typed), missing, keys, tenths};
    };
    // The race row divides by the side's own typed count, while both limit rows use the article
    // length less their missing characters.
    return {row(QStringLiteral("赛码"), s.raceKeys, s.raceTenths, s.raceMissing, s.typedChars),
            row(QStringLiteral("最少键数"), s.minKeys.keys, s.minKeys.tenths, s.minKeys.missing,
                articleLength - s.minKeys.missing),
            row(QStringLiteral("最少当量"), s.minEquivalent.keys, s.minEquivalent.tenths,
                s.minEquivalent.missing, articleLength - s.minEquivalent.missing)};
}

QString efficiencyText(const SideLimit &s)
{
    // A race with no keys shows "0.00" through ratioText.
    return ratioText(double(s.minKeys.keys), double(s.raceKeys));
}

int uncoveredCount(const SideLimit &s)
{
    int count = 0;
    // Sums the occurrences of every unlisted pair; the list's size is the number of kinds.
    for (int n : s.uncoveredPairs)
        count += n;
    return count;
}

QString uncoveredNote(const SideLimit &s)
{
    if (s.uncoveredPairs.isEmpty())
        return QString();
    return QStringLiteral("当量表未收的键对 %1 种，共 %2 次，各按 1.5 计")
        .arg(s.uncoveredPairs.size())
        .arg(uncoveredCount(s));
}

QString racedNote(const SideLimit &s)
{
    // No raced pieces gives an empty string.
    if (s.raceRaced == 0)
        return QString();
    return QStringLiteral(
               "赛码有 %1 段是后面的行在先前插入的编码里匹配打出的，极限照赛码的打法计入")
        .arg(s.raceRaced);
}

} // namespace lingbo
