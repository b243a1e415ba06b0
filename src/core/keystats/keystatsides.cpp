/*
 * Builds the key statistics that two sides are compared on. A route says where each side's keys
 * come from: the race's key sequence, or one of the limit's cheapest routes computed from the same
 * setup. routeKeyStream picks the keys and keyStatsPair runs keyStats on both sides. keyStatsRows
 * turns the pair into rows of counts, shares and differences, which keyStatsRowsText writes as
 * tab-separated text. keyRouteOption and keyRouteFromOption map routes to and from their option
 * strings.
 */
#include "keystatsides.h"

#include "driver/racedriver.h"
#include "limit/equivalents.h"
#include "limit/limit.h"
#include "race/keystream.h"

namespace lingbo
{

// Race leaves the switch, so it and any value outside the enum read as 赛码.
QString keyRouteName(KeyRoute route)
{
    switch (route) {
    case KeyRoute::MinKeys:
        return QStringLiteral("最少键数");
    case KeyRoute::MinEquivalent:
        return QStringLiteral("最少当量");
    case KeyRoute::Race:
        break;
    }
    return QStringLiteral("赛码");
}

QString keyRouteOption(KeyRoute route)
{
    switch (route) {
    case KeyRoute::MinKeys:
        return QStringLiteral("min-keys");
    case KeyRoute::MinEquivalent:
        return QStringLiteral("min-equivalent");
    case KeyRoute::Race:
        break;
    }
    return QStringLiteral("race");
}

// Each route's option string is tried for an exact, case-sensitive match; an unknown option
// returns false and leaves `route` untouched.
bool keyRouteFromOption(const QString &option, KeyRoute &route)
{
    for (KeyRoute r : {KeyRoute::Race, KeyRoute::MinKeys, KeyRoute::MinEquivalent})
        if (option == keyRouteOption(r)) {
            route = r;
            return true;
        }
    return false;
}

QString routeKeyStream(const RaceSetup &setup, Side side, KeyRoute route,
                       const QString &raceKeySequence)
{
    // Only the Race route reads raceKeySequence; the other routes compute their keys from the
    // setup and ignore it.
    if (route == KeyRoute::Race)
        return keyStream(raceKeySequence);
    // The limit's routes are its one input here: whatever else it computes stays there.
    const SideLimit limit = sideLimit(setup, side, Equivalents::builtIn());
    return (route == KeyRoute::MinKeys ? limit.minKeys : limit.minEquivalent).pressedKeys();
}

KeyStatsPair keyStatsPair(const RaceSetup &setup, const QString &article, KeyRoute route,
                          const QString &championKeySequence, const QString &challengerKeySequence)
{
    KeyStatsPair pair;
    pair.article = article;
    pair.route = route;
    // bySide gives the side's member of the pair; each side gets its role, its contestant's name
    // and its statistics.
    for (Side side : {Side::Champion, Side::Challenger}) {
        NamedKeyStats &n = bySide(side, pair.champion, pair.challenger);
        n.role = roleName(side);
        n.name = setup.entrant(side).name;
        n.stats = keyStats(
            routeKeyStream(setup, side, route,
                           side == Side::Champion ? championKeySequence : challengerKeySequence));
    }
    return pair;
}

QString openingWordsName(const QString &article)
{
    // An article longer than 8 characters is cut to its first 8 and closed with "……”"; an article
    // of exactly 8 shows whole, with no ellipsis.
    const int shown = 8;
    return QStringLiteral("赛文“") + article.left(shown) +
           (article.size() > shown ? QStringLiteral("……”") : QStringLiteral("”"));
}

} // namespace lingbo

namespace lingbo
{

namespace
{

// A share in percent, 0 for an empty base.
double percent(qint64 count, qint64 base)
{
    return base > 0 ? double(count) * 100 / double(base) : 0.0;
}

// A difference in percentage points with its sign; anything that rounds to zero, such as -0.001,
// prints as an unsigned "0.00%".
QString points(double d)
{
    const QString t = QString::number(d, 'f', 2);
    if (t == QLatin1String("0.00") || t == QLatin1String("-0.00"))
        return QStringLiteral("0.00%");
    return (d > 0 ? QStringLiteral("+") : QString()) + t + QLatin1Char('%');
}

} // namespace

// Rows in order: key count, 6 rows, 10 fingers, 2 hands, bias, 9 pair classes, pinky interference,
// row jumps, alternations and 4 run lengths. Row, finger and hand shares are over keys, pair
// figures over keys − 1, and alternations over keys − 2.
QVector<KeyStatsRow> keyStatsRows(const KeyStatsPair &pair)
{
    const KeyStats &z = pair.champion.stats;
    const KeyStats &k = pair.challenger.stats;
    QVector<KeyStatsRow> rows;
    // count / base on both sides; base picks keys, pairs or three-key windows.
    auto add = [&rows](const QString &name, qint64 zc, qint64 zb, qint64 kc, qint64 kb) {
        KeyStatsRow r;
        r.figure = name;
        r.championShare = percent(zc, zb);
        r.challengerShare = percent(kc, kb);
        r.champion = QStringLiteral("%1（%2）").arg(zc).arg(shareText(zc, zb));
        r.challenger = QStringLiteral("%1（%2）").arg(kc).arg(shareText(kc, kb));
        r.difference = points(r.challengerShare - r.championShare);
        rows.append(r);
    };
    // Counts without a base: the difference is in counts too.
    auto count = [&rows](const QString &name, qint64 zc, qint64 kc) {
        KeyStatsRow r;
        r.figure = name;
        r.champion = QString::number(zc);
        r.challenger = QString::number(kc);
        // "+" only when the challenger has more; a negative difference keeps the sign
        // QString::number writes.
        r.difference = (kc > zc ? QStringLiteral("+") : QString()) + QString::number(kc - zc);
        // Count rows store raw counts in the share fields, so sorting compares counts.
        r.championShare = double(zc);
        r.challengerShare = double(kc);
        rows.append(r);
    };
    count(QStringLiteral("键数"), z.keys, k.keys);
    for (int i = 0; i < kKeyRowCount; ++i)
        add(keyRowNames().at(i), z.rows[size_t(i)], z.keys, k.rows[size_t(i)], k.keys);
    for (int i = 0; i < kFingerCount; ++i)
        add(fingerNames().at(i), z.fingers[size_t(i)], z.keys, k.fingers[size_t(i)], k.keys);
    for (int i = 0; i < 2; ++i)
        add(handNames().at(i), z.hands[size_t(i)], z.keys, k.hands[size_t(i)], k.keys);
    KeyStatsRow bias;
    bias.figure = QStringLiteral("偏倚率");
    bias.champion = biasText(z);
    bias.challenger = biasText(k);
    // The bias share is read back from its text without the trailing '%', so it is already
    // rounded: "12.50%" gives 12.5.
    bias.championShare = bias.champion.chopped(1).toDouble();
    bias.challengerShare = bias.challenger.chopped(1).toDouble();
    bias.difference = points(bias.challengerShare - bias.championShare);
    rows.append(bias);
    for (int i = 0; i < kPairClassCount; ++i)
        add(QStringLiteral("键对 ") + pairClassNames().at(i), z.pairs[size_t(i)], z.pairCount(),
            k.pairs[size_t(i)], k.pairCount());
    add(QStringLiteral("小指干扰"), z.pinkyInterference, z.pairCount(), k.pinkyInterference,
        k.pairCount());
    add(QStringLiteral("异指跨排"), z.rowJumps, z.pairCount(), k.rowJumps, k.pairCount());
    add(QStringLiteral("左右互击"), z.alternations, z.windowCount(), k.alternations,
        k.windowCount());
    // Run labels read like 同键2连 through 同键5+连.
    for (int i = 0; i < kRunClassCount; ++i)
        count(QStringLiteral("同键%1连").arg(runClassNames().at(i)), z.runs[size_t(i)],
              k.runs[size_t(i)]);
    return rows;
}

// A header line of 项目, each side's role and name, and the difference label, then one line per row;
// the text ends with a newline.
QString keyStatsRowsText(const KeyStatsPair &pair)
{
    QStringList lines{QStringList{QStringLiteral("项目"),
                                  pair.champion.role + QLatin1Char(' ') + pair.champion.name,
                                  pair.challenger.role + QLatin1Char(' ') + pair.challenger.name,
                                  QStringLiteral("差（擂客−擂主）")}
                          .join(QLatin1Char('\t'))};
    for (const KeyStatsRow &r : keyStatsRows(pair))
        lines << QStringList{r.figure, r.champion, r.challenger, r.difference}.join(
            QLatin1Char('\t'));
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace lingbo
