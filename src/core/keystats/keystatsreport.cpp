/*
 * Turns one side's KeyStats into two reports: a JSON object in which each count array becomes an
 * object keyed by the names that keyRowNames(), fingerNames() and the like give, and a readable
 * text. In the text, rows, fingers and hands take their shares of the keys; pair classes, pinky
 * interference and row jumps take theirs of pairCount(); alternations take theirs of
 * windowCount(); runs are listed bare.
 */
#include "keystatsreport.h"

namespace lingbo
{

namespace
{

// Each count goes under the name at its index, as a double because that is how QJsonValue holds
// numbers; `names` needs at least N entries, and two equal names keep only the last count.
template <size_t N> QJsonObject countsJson(const QStringList &names, const std::array<qint64, N> &c)
{
    QJsonObject o;
    for (size_t i = 0; i < N; ++i)
        o.insert(names.at(int(i)), double(c[i]));
    return o;
}

// "数排 12（0.97%）  上排 …" for every name.
template <size_t N>
QString countsLine(const QStringList &names, const std::array<qint64, N> &c, qint64 base)
{
    // Each part reads name, count and shareText(count, base); the parts are joined by two spaces.
    QStringList parts;
    for (size_t i = 0; i < N; ++i)
        parts << QStringLiteral("%1 %2（%3）")
                     .arg(names.at(int(i)))
                     .arg(c[i])
                     .arg(shareText(c[i], base));
    return parts.join(QStringLiteral("  "));
}

} // namespace

QJsonObject keyStatsJson(const QString &name, const KeyStats &s)
{
    QJsonObject o;
    o.insert(QStringLiteral("name"), name);
    o.insert(QStringLiteral("keys"), double(s.keys));
    o.insert(QStringLiteral("rows"), countsJson(keyRowNames(), s.rows));
    o.insert(QStringLiteral("fingers"), countsJson(fingerNames(), s.fingers));
    o.insert(QStringLiteral("hands"), countsJson(handNames(), s.hands));
    o.insert(QStringLiteral("bias"), biasText(s));
    o.insert(QStringLiteral("pairs"), countsJson(pairClassNames(), s.pairs));
    o.insert(QStringLiteral("pinkyInterference"), double(s.pinkyInterference));
    o.insert(QStringLiteral("rowJumps"), double(s.rowJumps));
    o.insert(QStringLiteral("alternations"), double(s.alternations));
    o.insert(QStringLiteral("runs"), countsJson(runClassNames(), s.runs));
    return o;
}

QString keyStatsText(const QString &heading, const KeyStats &s)
{
    // Computed once, because each is both the base of the shares on its line and a figure printed
    // in that line.
    const qint64 pairs = s.pairCount();
    const qint64 windows = s.windowCount();
    QStringList runs;
    // A run class shows as its name, 连 and its count, with no share, since runs have no base here.
    for (int i = 0; i < kRunClassCount; ++i)
        runs << QStringLiteral("%1连 %2").arg(runClassNames().at(i)).arg(s.runs[size_t(i)]);
    QString text = heading + QLatin1Char('\n');
    text += QStringLiteral("键数：%1\n").arg(s.keys);
    text +=
        QStringLiteral("各排：") + countsLine(keyRowNames(), s.rows, s.keys) + QLatin1Char('\n');
    text +=
        QStringLiteral("手指：") + countsLine(fingerNames(), s.fingers, s.keys) + QLatin1Char('\n');
    text += QStringLiteral("双手：") + countsLine(handNames(), s.hands, s.keys) +
            QStringLiteral("  偏倚率 %1\n").arg(biasText(s));
    text += QStringLiteral("键对（%1）：").arg(pairs) +
            countsLine(pairClassNames(), s.pairs, pairs) + QLatin1Char('\n');
    // Both counts are labelled as within same-hand, different-finger pairs, but their shares are
    // taken of all pairs.
    text += QStringLiteral("同手异指中：小指干扰 %1（%2）  异指跨排 %3（%4）\n")
                .arg(s.pinkyInterference)
                .arg(shareText(s.pinkyInterference, pairs))
                .arg(s.rowJumps)
                .arg(shareText(s.rowJumps, pairs));
    text += QStringLiteral("左右互击：%1（%2，共 %3 个三键窗口）\n")
                .arg(s.alternations)
                .arg(shareText(s.alternations, windows))
                .arg(windows);
    text += QStringLiteral("同键连击：") + runs.join(QStringLiteral("  ")) + QLatin1Char('\n');
    return text;
}

} // namespace lingbo
