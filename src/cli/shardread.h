#pragma once

#include <QHash>
#include <QJsonObject>
#include <QString>

#include <array>

#include "corpus/shardnumbers.h"
#include "keystats/keystatsjoin.h"
#include "race/racetally.h"

namespace lingbo::cli
{

// The tallies of one side of a race --json output; every count through `n`, named
// "SIDE.FIELD".
RaceTally raceTallyOf(const QJsonObject &o, const QString &side, ShardNumbers &n);

// The sums a race merge makes, checked before the merge makes them: every count of a
// side, and each word's count in each list, must stay a count of 32 bits.
class RaceSums
{
public:
    explicit RaceSums(ShardNumbers &n) : m_n(n) {}
    void add(const RaceTally &t, const QString &side);

private:
    ShardNumbers &m_n;
    RaceTally m_sum;
    std::array<QHash<QString, qint64>, 9> m_lists;
};

// One side of a keystats --json output: its statistics and the ends of its stream.
KeyStatsPiece keyStatsPieceOf(const QJsonObject &stats, const QJsonObject &ends,
                              const QString &side, ShardNumbers &n);

// The sums of keystats merges stay far below 2^63, so that what joining adds across
// the cuts cannot overflow either.
class KeyStatsSums
{
public:
    static constexpr qint64 kMost = qint64(1) << 62;
    explicit KeyStatsSums(ShardNumbers &n) : m_n(n) {}
    void add(const KeyStats &s, const QString &side);

private:
    ShardNumbers &m_n;
    KeyStats m_sum;
};

} // namespace lingbo::cli
