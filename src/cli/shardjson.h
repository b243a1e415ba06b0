// The "shard" objects of race, keystats and league --json: what merging the outputs of
// the parts of one corpus needs (lingbo-cli merge). The limit's is in limitshardjson.h.
#pragma once

#include <QJsonObject>
#include <QString>

#include <array>

#include "cli.h"
#include "keystats/keystatsides.h"
#include "keystats/keystatsjoin.h"
#include "league/league.h"

namespace lingbo::cli
{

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

// `shard` with the member "corpus" when the article at `articlePath` is a part of a
// split (listed in the split.manifest beside it, its bytes as split wrote them): the
// split's id, the part's index and the number of parts. A listed part whose bytes
// changed is named on standard error and gets none.
QJsonObject withCorpus(QJsonObject shard, const QString &articlePath);

} // namespace lingbo::cli
