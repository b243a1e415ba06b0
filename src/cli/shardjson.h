#pragma once

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QVector>

#include <array>

#include "cli.h"
#include "corpus/shardnumbers.h"
#include "jsonout.h"
#include "keystats/keystatsides.h"
#include "keystats/keystatsjoin.h"
#include "league/league.h"
#include "limit/limitshard.h"

namespace lingbo::cli
{

// A word-list file of race --other, read once.
struct OtherFile {
    QString name;
    QString text;
    bool readable = false;
};

// The object race --json prints for a finished race of an article of
// `articleLength` characters; `shard` is what merging it with others needs. With
// `json`, the long texts go through it (print the object with it).
QJsonObject raceJson(const RaceSetup &setup, int articleLength, const RaceOutcome &race,
                     const QList<OtherFile> &others, const QJsonObject &shard,
                     JsonOut *json = nullptr);

// What every shard of one corpus must agree on to be merged: tables (names and a
// digest of their text), symbol file, rate, verdict and fingering switches, each
// side's options, the --other files and the key route. `kind` is race or keystats.
QJsonObject shardSetupJson(const RaceSetup &setup, const QString &kind,
                           const QStringList &others = {}, KeyRoute route = KeyRoute::Race);

// The "shard" object of race --json: the setup, whether the article begins at a
// safe place and holds no word that forbids cutting, and per side whether its race
// finished and the rank of each word in its tally lists (their merged order).
QJsonObject raceShardJson(const RaceSetup &setup, const QString &article, const RaceOutcome &race,
                          const QStringList &others);

// The "shard" object of keystats --json: per side the ends of its key stream.
QJsonObject keyStatsShardJson(const QJsonObject &setup, bool startsSafe, bool spoiled,
                              const std::array<KeyStatsPiece, 2> &sides,
                              const std::array<bool, 2> &finished);

// The "shard" object of league --format json: the setup every part must share
// (tables with a digest of their text and their state, symbol file, rate, options,
// whether the limit was computed) and per result, in the results' order, what the
// printed rows leave out: [article, table, selection characters, word characters,
// limit keys, keys of the key stream, 当量 in tenths].
QJsonObject leagueSetupJson(const LeagueSetup &setup);
QJsonObject leagueShardJson(const QJsonObject &setup, const LeagueOutcome &outcome);

// What merging limit --figures-only outputs needs of one side: the 当量 in tenths of
// the race and of the fewest-keys route, the first and last keys of their key streams
// (code units, -1 when nothing was pressed) and the transfer of the least-当量 search,
// absent when the article was read whole.
struct LimitShardSide {
    bool finished = true;
    qint64 raceTenths = 0;
    qint64 minKeysTenths = 0;
    int raceFirst = -1;
    int raceLast = -1;
    int minKeysFirst = -1;
    int minKeysLast = -1;
    bool hasTransfer = false;
    LimitTransfer transfer;
};

// The "shard" object of limit --json. `into` holds, for each first key of the sides,
// the listed pairs that end in it (their first key, tenths): a merge prices the pair
// across each cut with them.
struct LimitShard {
    QJsonObject setup;
    bool startsSafe = false;
    bool spoiled = false;
    std::array<LimitShardSide, 2> sides;
    QMap<int, QVector<QPair<int, int>>> into;
};
QJsonObject limitSetupJson(const RaceSetup &setup, const Equivalents &equivalents,
                           bool figuresOnly);
// Fills `into` for the sides' first keys.
void addPairsInto(LimitShard &shard, const Equivalents &equivalents);
QJsonObject limitShardJson(const LimitShard &shard);
// False when the object is no such shard; `n` then names the field when a number was
// refused. Every number is bounded so that merging any number of parts cannot
// overflow the search's figures.
bool limitShardOf(const QJsonObject &o, LimitShard &shard, ShardNumbers &n);

// The object limit --json prints.
QJsonObject limitJson(const LimitOutcome &limit, int top, bool figuresOnly, JsonOut &json,
                      const QJsonObject &shard);

// Whether an article begins at a safe place and whether it holds a word that forbids
// cutting it (see CutRule).
void cutPlaces(const RaceSetup &setup, const QString &article, bool &startsSafe, bool &spoiled);

// `shard` with the member "corpus" when the article at `articlePath` is a part of a
// split (listed in the split.manifest beside it, its bytes as split wrote them): the
// split's id, the part's index and the number of parts. A listed part whose bytes
// changed is named on standard error and gets none.
QJsonObject withCorpus(QJsonObject shard, const QString &articlePath);

int runMerge(const QStringList &args);
int runSplit(const QStringList &args);

} // namespace lingbo::cli
