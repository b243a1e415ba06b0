/*
 * Tallies how often each key occurs in a race's key sequence and shows the counts as a table for
 * each side. keyUsageList counts the keys in order of first sight. keyUsageView passes that list
 * to the report slot named for its side, then reads the slot's lines back and appends each key's
 * share of the side's key count. keyUsageViews produces both sides, but only when bothTyped
 * accepts them.
 */
#include "keyusage.h"

#include <vector>

namespace lingbo
{

namespace
{
bool isAsciiLetter(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}
} // namespace

TallyList keyUsageList(const QString &keySequence, bool lettersOnly)
{
    // One pass over the sequence: a count per code unit and the order of first sight.
    std::vector<qint32> counts(65536, 0);
    QVector<ushort> order;
    for (QChar c : keySequence) {
        // The counts are indexed by UTF-16 code unit. The post-increment returns 0 only on a
        // unit's first sight, so order records each unit exactly once.
        if (counts[c.unicode()]++ == 0)
            order.append(c.unicode());
    }
    TallyList list;
    for (ushort u : qAsConst(order)) {
        const QChar c(u);
        // Spaces are always dropped. With lettersOnly, everything except a–z and A–Z is dropped as
        // well, but the counts themselves are unaffected.
        if (c == QLatin1Char(' ') || (lettersOnly && !isAsciiLetter(c)))
            continue;
        list.append({QString(c), counts[u]});
    }
    return list;
}

QString keyUsageView(const RaceTally &t, bool lettersOnly, ReportSlots &reports, Side side)
{
    const QString key = side == Side::Champion ? QStringLiteral("bm") : QStringLiteral("bm2");
    // The slot is first built from an empty list, then from the real one. The rows read back come
    // from that slot, not straight from keyUsageList.
    reports.buildTallyReport({}, key);
    reports.buildTallyReport(keyUsageList(t.keySequence, lettersOnly), key);
    QString text = QStringLiteral("编码\t次数\t比率\n");
    for (const QString &line : reportLines(reports.slot(key))) {
        // Field 1 of each line is taken as the count and divided by t.keyCount, so the ratios use
        // every pressed key as the total, including the keys filtered out above.
        text += line + QLatin1Char('\t') +
                shareOrZero(tabField(line, 1).toString().toInt(), t.keyCount) + QLatin1Char('\n');
    }
    return text;
}

std::optional<ViewPair> keyUsageViews(const RaceTally &champion, const RaceTally &challenger,
                                      bool lettersOnly, ReportSlots &reports)
{
    if (!bothTyped(champion, challenger))
        return std::nullopt;
    ViewPair v;
    v.champion = keyUsageView(champion, lettersOnly, reports, Side::Champion);
    v.challenger = keyUsageView(challenger, lettersOnly, reports, Side::Challenger);
    return v;
}

} // namespace lingbo
