/*
 * Turns the figures that a limit run needs for merging into JSON, and reads them back with every
 * number checked against bounds. Each side is written with its two tenths figures, the first and
 * last keys of its race and of its fewest-keys route, and, for streamed runs, a transfer: arrays
 * of carried states plus a sorted list of entries pointing into them. Reading goes through
 * ShardNumbers, which collects the first refused field. Each reader stops with false as soon as
 * ShardNumbers reports a failure. The setup records a SHA-1 digest of the equivalents pairs, and
 * pairsInto lists the pairs that end in each side's first key.
 */
#include "limitshardjson.h"

#include <QCryptographicHash>
#include <QJsonArray>

#include <cmath>

#include "limit/equivalents.h"
#include "race/report.h"
#include "shardjson.h"

namespace lingbo::cli
{

namespace
{

QJsonArray stateJson(const LimitCarry::State &s, bool withKey)
{
    // A state is written as [missing, tenths, keys], with its key first when asked. Figures within
    // 2^46 are whole numbers a double holds exactly.
    QJsonArray a{s.missing, double(s.tenths), double(s.keys)};
    if (withKey)
        a.prepend(s.key);
    return a;
}

// The bounds of a carry's figures: far beyond any article one race holds, and low
// enough that the search's sums over every part of a merge stay within their types.
constexpr qint64 kMostStateMissing = qint64(1) << 28;
constexpr qint64 kMostStateFigure = qint64(1) << 46;

// Whole numbers within the bounds only: anything else is no state of a carry.
bool stateOf(const QJsonArray &a, LimitCarry::State &s, int at, ShardNumbers &n,
             const QString &field)
{
    // The four numbers are read from positions at to at+3. A refused number marks n, and the
    // state's fields are then not to be trusted.
    s.key = int(n.whole(a.at(at), field, -1, 0x10000));
    s.missing = int(n.whole(a.at(at + 1), field, -kMostStateMissing, kMostStateMissing));
    s.tenths = n.whole(a.at(at + 2), field, -kMostStateFigure, kMostStateFigure);
    s.keys = n.whole(a.at(at + 3), field, -kMostStateFigure, kMostStateFigure);
    // n.ok() also reflects any failure from an earlier field, so one bad number fails every later
    // state too.
    return n.ok();
}

// Each end is an array of [key, missing, tenths, keys] states. Each from entry is [key, end,
// missing, tenths, keys].
QJsonObject transferJson(const LimitTransfer &t)
{
    QJsonArray ends;
    for (const LimitCarry &c : t.ends) {
        QJsonArray states;
        for (const LimitCarry::State &s : c.states)
            states.append(stateJson(s, true));
        ends.append(states);
    }
    QJsonArray from;
    for (const LimitTransfer::From &f : t.from) {
        QJsonArray a = stateJson(f.add, false);
        a.prepend(f.end);
        a.prepend(f.key);
        from.append(a);
    }
    return {{QStringLiteral("ends"), ends}, {QStringLiteral("from"), from}};
}

bool transferOf(const QJsonObject &o, LimitTransfer &t, ShardNumbers &n, const QString &field)
{
    const QString ends = field + QStringLiteral(".ends");
    for (const QJsonValue &c : n.array(o.value(QStringLiteral("ends")), ends)) {
        LimitCarry carry;
        for (const QJsonValue &s : n.array(c, ends)) {
            carry.states.emplace_back();
            // Every state must be an array of exactly four numbers.
            if (!stateOf(n.array(s, ends, 4), carry.states.back(), 0, n, ends))
                return false;
        }
        t.ends.push_back(std::move(carry));
    }
    const QString fromField = field + QStringLiteral(".from");
    for (const QJsonValue &v : n.array(o.value(QStringLiteral("from")), fromField)) {
        // A from entry is five numbers. stateOf starts at the second, so it reads the end index
        // into add.key.
        const QJsonArray a = n.array(v, fromField, 5);
        LimitCarry::State add;
        // The first two numbers are key and end; the state read from the end's place
        // takes it as its key, unused.
        if (!n.ok() || !stateOf(a, add, 1, n, fromField))
            return false;
        const int key = int(n.whole(a.at(0), fromField, -1, 0x10000));
        const int end = add.key;
        // end must index a carry that was already read. Keys must strictly increase, so [97, …]
        // followed by [97, …] is refused.
        if (!n.ok() || end < 0 || end >= int(t.ends.size()) ||
            (!t.from.empty() && t.from.back().key >= key))
            return false;
        // The key of the added state is stored as 0. Only its missing, tenths and keys are used.
        t.from.push_back({key, end, {0, add.missing, add.tenths, add.keys}});
    }
    // A transfer with no from entries is not accepted.
    return n.ok() && !t.from.empty();
}

// Each pair becomes the line "first second tenths", in the order pairs() gives them. The same
// pairs in the same order therefore give the same hex digest.
QString equivalentsDigest(const Equivalents &eq)
{
    QByteArray bytes;
    for (const Equivalents::Pair &p : eq.pairs())
        bytes += QByteArray::number(p.first) + ' ' + QByteArray::number(p.second) + ' ' +
                 QByteArray::number(p.tenths) + '\n';
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
}

} // namespace

QJsonObject limitSetupJson(const RaceSetup &setup, const Equivalents &equivalents, bool figuresOnly)
{
    QJsonObject o = shardSetupJson(setup, QStringLiteral("limit"));
    o.insert(QStringLiteral("equivalents"), equivalentsDigest(equivalents));
    o.insert(QStringLiteral("figuresOnly"), figuresOnly);
    return o;
}

void addPairsInto(LimitShard &shard, const Equivalents &equivalents)
{
    // Only the race's and the fewest-keys route's first keys get an entry, and -1 (nothing
    // pressed) gets none. For example, a side whose race starts with b (98) gets into[98]; a pair
    // a→b worth 15 tenths then adds (97, 15) to it.
    shard.into.clear();
    for (const LimitShardSide &s : shard.sides)
        for (int key : {s.raceFirst, s.minKeysFirst})
            if (key >= 0)
                shard.into.insert(key, {});
    for (const Equivalents::Pair &p : equivalents.pairs()) {
        auto it = shard.into.find(p.second);
        if (it != shard.into.end())
            it->append({p.first, p.tenths});
    }
}

QJsonObject limitShardJson(const LimitShard &shard)
{
    QJsonObject o;
    o.insert(QStringLiteral("setup"), shard.setup);
    o.insert(QStringLiteral("startsSafe"), shard.startsSafe);
    o.insert(QStringLiteral("spoiled"), shard.spoiled);
    for (Side side : {Side::Champion, Side::Challenger}) {
        const LimitShardSide &s = shard.sides[side == Side::Champion ? 0 : 1];
        // Ends are written as [first, last] pairs. The carry key appears only when the side has a
        // transfer.
        QJsonObject so{{QStringLiteral("finished"), s.finished},
                       {QStringLiteral("raceTenths"), double(s.raceTenths)},
                       {QStringLiteral("minKeysTenths"), double(s.minKeysTenths)},
                       {QStringLiteral("raceEnds"), QJsonArray{s.raceFirst, s.raceLast}},
                       {QStringLiteral("minKeysEnds"), QJsonArray{s.minKeysFirst, s.minKeysLast}}};
        if (s.hasTransfer)
            so.insert(QStringLiteral("carry"), transferJson(s.transfer));
        o.insert(sideKey(side), so);
    }
    QJsonObject into;
    for (auto it = shard.into.begin(); it != shard.into.end(); ++it) {
        QJsonArray pairs;
        for (const auto &[first, tenths] : *it)
            pairs.append(QJsonArray{first, tenths});
        // JSON object keys are strings, so each key code is written in decimal, for example "98".
        into.insert(QString::number(it.key()), pairs);
    }
    o.insert(QStringLiteral("pairsInto"), into);
    return o;
}

bool limitShardOf(const QJsonObject &o, LimitShard &shard, ShardNumbers &n)
{
    // setup, startsSafe, spoiled and finished are read without checks. When absent they become
    // empty or false.
    shard.setup = o.value(QStringLiteral("setup")).toObject();
    shard.startsSafe = o.value(QStringLiteral("startsSafe")).toBool();
    shard.spoiled = o.value(QStringLiteral("spoiled")).toBool();
    for (Side side : {Side::Champion, Side::Challenger}) {
        const QString field = QStringLiteral("shard.") + sideKey(side);
        const QJsonObject so = n.object(o.value(sideKey(side)), field);
        LimitShardSide &s = shard.sides[side == Side::Champion ? 0 : 1];
        s.finished = so.value(QStringLiteral("finished")).toBool();
        s.raceTenths = n.count(so.value(QStringLiteral("raceTenths")),
                               field + QStringLiteral(".raceTenths"), kMostStateFigure);
        s.minKeysTenths = n.count(so.value(QStringLiteral("minKeysTenths")),
                                  field + QStringLiteral(".minKeysTenths"), kMostStateFigure);
        const QString raceEnds = field + QStringLiteral(".raceEnds");
        const QString keysEnds = field + QStringLiteral(".minKeysEnds");
        const QJsonArray race = n.array(so.value(QStringLiteral("raceEnds")), raceEnds, 2);
        const QJsonArray keys = n.array(so.value(QStringLiteral("minKeysEnds")), keysEnds, 2);
        // Each end must be a whole number from -1 to 0xFFFF, the range that shard() writes.
        s.raceFirst = int(n.whole(race.at(0), raceEnds, -1, 0xFFFF));
        s.raceLast = int(n.whole(race.at(1), raceEnds, -1, 0xFFFF));
        s.minKeysFirst = int(n.whole(keys.at(0), keysEnds, -1, 0xFFFF));
        s.minKeysLast = int(n.whole(keys.at(1), keysEnds, -1, 0xFFFF));
        s.hasTransfer = so.contains(QStringLiteral("carry"));
        // A bad number is caught here, before the carry is read.
        if (!n.ok())
            return false;
        if (s.hasTransfer && !transferOf(so.value(QStringLiteral("carry")).toObject(), s.transfer,
                                         n, field + QStringLiteral(".carry")))
            return false;
    }
    const QJsonObject into =
        n.object(o.value(QStringLiteral("pairsInto")), QStringLiteral("shard.pairsInto"));
    // The loop stops at the first refused number. Each key must be a decimal string from 0 to
    // 0xFFFF.
    for (auto it = into.begin(); it != into.end() && n.ok(); ++it) {
        const QString field = QStringLiteral("shard.pairsInto");
        bool isKey = false;
        const int key = it.key().toInt(&isKey);
        if (!isKey || key < 0 || key > 0xFFFF)
            return false;
        QVector<QPair<int, int>> pairs;
        for (const QJsonValue &p : n.array(it.value(), field)) {
            const QJsonArray pair = n.array(p, field, 2);
            // Each pair is [first key, tenths]. The tenths must fit kMost32.
            pairs.append({int(n.whole(pair.at(0), field, 0, 0xFFFF)),
                          int(n.count(pair.at(1), field, ShardNumbers::kMost32))});
        }
        shard.into.insert(key, pairs);
    }
    return n.ok();
}

} // namespace lingbo::cli
