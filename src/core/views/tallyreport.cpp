/*
 * Turns tally lists into ranked text reports and stores them under a fixed set of slot names,
 * which the view builders read back with reportLines.
 */
#include "tallyreport.h"

#include <algorithm>

namespace lingbo
{

QString rankedTallyReport(TallyList list)
{
    // stable_sort keeps equal counts in list order: counts 3, 5, 3 for a, b, c rank b, a, c.
    std::stable_sort(list.begin(), list.end(),
                     [](const TallyEntry &a, const TallyEntry &b) { return a.count > b.count; });
    QString out;
    for (const TallyEntry &e : qAsConst(list)) {
        if (e.text.isEmpty())
            continue;
        out += e.text;
        out += QLatin1Char('\t');
        out += QString::number(e.count);
        out += QLatin1Char('\n');
    }
    return out;
}

bool ReportSlots::isKey(const QString &key)
{
    // Built on the first call; buildTallyReport ignores any key outside these 23 names.
    static const QStringList keys = {
        QStringLiteral("zzcp"), QStringLiteral("zxc"), QStringLiteral("zdc"),
        QStringLiteral("z1"),   QStringLiteral("z2"),  QStringLiteral("z3"),
        QStringLiteral("z4"),   QStringLiteral("z5"),  QStringLiteral("z6"),
        QStringLiteral("kzcp"), QStringLiteral("kxc"), QStringLiteral("kdc"),
        QStringLiteral("k1"),   QStringLiteral("k2"),  QStringLiteral("k3"),
        QStringLiteral("k4"),   QStringLiteral("k5"),  QStringLiteral("k6"),
        QStringLiteral("bm"),   QStringLiteral("bm2"), QStringLiteral("qw"),
        QStringLiteral("mb"),   QStringLiteral("mb2")};
    return keys.contains(key);
}

void ReportSlots::buildTallyReport(const TallyList &list, const QString &key)
{
    if (!isKey(key))
        return;
    m_slots.insert(key, rankedTallyReport(list));
}

} // namespace lingbo
