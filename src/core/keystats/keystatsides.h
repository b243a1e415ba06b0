#pragma once

#include <QString>
#include <QVector>

#include "keystats.h"
#include "race/report.h"

namespace lingbo
{

struct RaceSetup;

// Which keys a side's statistics describe: the race's own, or one of the limit's
// cheapest routes, which show how the ideal typing of a table would load the hands.
enum class KeyRoute { Race, MinKeys, MinEquivalent };

// 赛码, 最少键数, 最少当量.
QString keyRouteName(KeyRoute route);
// race, min-keys, min-equivalent, as lingbo-cli takes them.
QString keyRouteOption(KeyRoute route);
bool keyRouteFromOption(const QString &option, KeyRoute &route);

// One side with its key statistics.
struct NamedKeyStats {
    QString role; // 擂主 or 擂客
    QString name; // the contestant
    KeyStats stats;
};

// Both sides of a race described on one article along one route: what the
// statistics window, lingbo-cli keystats and heatmap and the race report show.
struct KeyStatsPair {
    QString article; // what the article is called: its file name, or its opening words
    KeyRoute route = KeyRoute::Race;
    NamedKeyStats champion;
    NamedKeyStats challenger;

    const NamedKeyStats &side(Side s) const { return bySide(s, champion, challenger); }
};

// The keys one side presses along `route`, as keyStream() writes them: the race's
// key sequence for Race, otherwise the limit's route of the same setup (built-in
// equivalents), computed here.
QString routeKeyStream(const RaceSetup &setup, Side side, KeyRoute route,
                       const QString &raceKeySequence);

// Both sides' statistics: each side's keys along the route, then keyStats.
KeyStatsPair keyStatsPair(const RaceSetup &setup, const QString &article, KeyRoute route,
                          const QString &championKeySequence, const QString &challengerKeySequence);

// An article without a file is named by its opening words: 赛文“中国人民……”.
QString openingWordsName(const QString &article);

} // namespace lingbo

namespace lingbo
{

// One figure of both sides as the statistics' table shows it: count and share per
// side, and the challenger's share minus the champion's in percentage points.
struct KeyStatsRow {
    QString figure; // 键数, 数排, 左小指, 偏倚率, 异手, 2连 …
    QString champion;
    QString challenger;
    QString difference;
    double championShare = 0; // in percent, for sorting
    double challengerShare = 0;
};
QVector<KeyStatsRow> keyStatsRows(const KeyStatsPair &pair);
// The rows as tab-separated text with a header naming both sides.
QString keyStatsRowsText(const KeyStatsPair &pair);

} // namespace lingbo
