/*
 * Builds the race report's text, one line per side. Each line holds the speed, the keystroke rate,
 * the key count, the code length, the selection and word figures, the uses per code length and the
 * non-hanzi and missing counts. The fingering text can be appended at the end. The shorter
 * reportLine takes the last two counts from the sizes of the tally's strings and hands everything
 * to the full one. The remaining functions join the two lines, pick the winner from the speed
 * texts, and build the side names and the closing messages.
 */
#include "report.h"

#include <QStringList>

namespace lingbo
{

QString reportLine(Side side, const QString &tableName, int articleLength, double rate,
                   const RaceTally &t, bool withFingering)
{
    return reportLine(side, tableName, articleLength, rate, t, withFingering, t.nonHanzi.size(),
                      t.missingChars.size());
}

QString reportLine(Side side, const QString &tableName, int articleLength, double rate,
                   const RaceTally &t, bool withFingering, qint64 nonHanzi, qint64 missing)
{
    auto num = [](qint64 v) { return QString::number(v); };
    QString s = roleName(side) + QStringLiteral("：");
    s += tableName;
    s += QStringLiteral("——文章字数：") + num(articleLength);
    s += QStringLiteral(" 速度：") + t.speedText;
    // Printed with at most six significant digits in the shortest form: 5.5 stays 5.5, and
    // 12.3456789 becomes 12.3457.
    s += QStringLiteral(" 击键：") + QString::number(rate, 'g', 6);
    s += QStringLiteral(" 键数：") + num(t.keyCount);
    s += QStringLiteral(" 码长：") + t.codeLengthText;
    s += QStringLiteral(" 选重：") + num(t.selectionCount);
    s += QStringLiteral(" 选重率：") + t.selectionRateText;
    s += QStringLiteral(" 打词：") + num(t.wordCount);
    s += QStringLiteral(" 打词率") + t.wordRateText;
    s += QStringLiteral(" 空格数：") + num(t.spaceCount);
    static const char *const lengths[] = {" 一键：", " 二键：", " 三键：",
                                          " 四键：", " 五键：", " 其余键："};
    // The labels and the six codeUses slots share one order: one to five keys, then every other
    // length.
    for (int i = 0; i < 6; ++i)
        s += QString::fromUtf8(lengths[i]) + num(t.codeUses[size_t(i)]);
    s += QStringLiteral(" 非汉字：") + num(nonHanzi);
    s += QStringLiteral(" 缺字：") + num(missing);
    if (withFingering)
        s += QStringLiteral("\n指法统计：\n") + t.fingeringText;
    return s;
}

QString raceReport(const QString &championLine, const QString &challengerLine)
{
    return championLine + QLatin1Char('\n') + challengerLine;
}

Verdict verdictOf(const RaceTally &champion, const RaceTally &challenger)
{
    // The tally's two-decimal texts are compared, not raw speeds, so speeds that round alike are a
    // draw. A text that does not parse counts as 0.
    const double a = champion.speedText.toDouble();
    const double b = challenger.speedText.toDouble();
    if (a > b)
        return Verdict::Champion;
    if (b > a)
        return Verdict::Challenger;
    return Verdict::Draw;
}

QString roleName(Side side)
{
    return side == Side::Champion ? QStringLiteral("擂主") : QStringLiteral("擂客");
}

QString sideKey(Side side)
{
    return side == Side::Champion ? QStringLiteral("champion") : QStringLiteral("challenger");
}

QString tableNotesLine(const QString &championNote, const QString &challengerNote)
{
    QStringList notes;
    // Empty notes are dropped: one note gives that note alone, none gives an empty text, and two
    // are joined with a full-width comma.
    for (const QString &n : {championNote, challengerNote}) {
        if (!n.isEmpty())
            notes.append(n);
    }
    return notes.join(QStringLiteral("，"));
}

QString closingMessage(bool judge, Verdict verdict, const QString &championName,
                       const QString &challengerName)
{
    if (!judge)
        return QStringLiteral("赛码结束！");
    // Draw breaks out to the shared draw message after the switch, and so does any value outside
    // the three cases.
    switch (verdict) {
    case Verdict::Champion:
        return QStringLiteral("赛码结束！擂主:") + championName + QStringLiteral("获胜！");
    case Verdict::Challenger:
        return QStringLiteral("赛码结束！擂客:") + challengerName + QStringLiteral("获胜！");
    case Verdict::Draw:
        break;
    }
    return QStringLiteral("赛码结束！平局！");
}

} // namespace lingbo
