// The JSON of lingbo-cli limit: the object it prints and its "shard" object, which
// merging limit --figures-only outputs reads back.
#pragma once

#include <QJsonObject>
#include <QMap>
#include <QPair>
#include <QVector>

#include <array>

#include "cli.h"
#include "corpus/shardnumbers.h"
#include "jsonout.h"
#include "limit/limitshard.h"

namespace lingbo::cli
{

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

} // namespace lingbo::cli
