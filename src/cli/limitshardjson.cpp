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
    QJsonArray a{s.missing, double(s.tenths), double(s.keys)};
    if (withKey)
        a.prepend(s.key);
    return a;
}

// Whole numbers only: anything else is no state of a carry.
bool stateOf(const QJsonArray &a, LimitCarry::State &s, int at)
{
    double v[4];
    for (int i = 0; i < 4; ++i) {
        const QJsonValue x = a.at(at + i);
        if (!x.isDouble() || x.toDouble() != std::floor(x.toDouble()))
            return false;
        v[i] = x.toDouble();
    }
    s = {int(v[0]), int(v[1]), qint64(v[2]), qint64(v[3])};
    return true;
}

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

bool transferOf(const QJsonObject &o, LimitTransfer &t)
{
    for (const QJsonValue &c : o.value(QStringLiteral("ends")).toArray()) {
        LimitCarry carry;
        for (const QJsonValue &s : c.toArray()) {
            carry.states.emplace_back();
            if (s.toArray().size() != 4 || !stateOf(s.toArray(), carry.states.back(), 0))
                return false;
        }
        t.ends.push_back(std::move(carry));
    }
    for (const QJsonValue &v : o.value(QStringLiteral("from")).toArray()) {
        const QJsonArray a = v.toArray();
        LimitCarry::State add;
        if (a.size() != 5 || !stateOf(a, add, 1))
            return false;
        // add.key holds the end: the first two numbers are key and end.
        const int key = a.at(0).toInt(), end = a.at(1).toInt();
        if (end < 0 || end >= int(t.ends.size()) || (!t.from.empty() && t.from.back().key >= key))
            return false;
        t.from.push_back({key, end, {0, add.missing, add.tenths, add.keys}});
    }
    return !t.from.empty();
}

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
        into.insert(QString::number(it.key()), pairs);
    }
    o.insert(QStringLiteral("pairsInto"), into);
    return o;
}

bool limitShardOf(const QJsonObject &o, LimitShard &shard)
{
    shard.setup = o.value(QStringLiteral("setup")).toObject();
    shard.startsSafe = o.value(QStringLiteral("startsSafe")).toBool();
    shard.spoiled = o.value(QStringLiteral("spoiled")).toBool();
    for (Side side : {Side::Champion, Side::Challenger}) {
        const QJsonObject so = o.value(sideKey(side)).toObject();
        LimitShardSide &s = shard.sides[side == Side::Champion ? 0 : 1];
        s.finished = so.value(QStringLiteral("finished")).toBool();
        s.raceTenths = qint64(so.value(QStringLiteral("raceTenths")).toDouble());
        s.minKeysTenths = qint64(so.value(QStringLiteral("minKeysTenths")).toDouble());
        const QJsonArray race = so.value(QStringLiteral("raceEnds")).toArray();
        const QJsonArray keys = so.value(QStringLiteral("minKeysEnds")).toArray();
        if (race.size() != 2 || keys.size() != 2)
            return false;
        s.raceFirst = race.at(0).toInt(-1);
        s.raceLast = race.at(1).toInt(-1);
        s.minKeysFirst = keys.at(0).toInt(-1);
        s.minKeysLast = keys.at(1).toInt(-1);
        s.hasTransfer = so.contains(QStringLiteral("carry"));
        if (s.hasTransfer && !transferOf(so.value(QStringLiteral("carry")).toObject(), s.transfer))
            return false;
    }
    const QJsonObject into = o.value(QStringLiteral("pairsInto")).toObject();
    for (auto it = into.begin(); it != into.end(); ++it) {
        QVector<QPair<int, int>> pairs;
        for (const QJsonValue &p : it.value().toArray())
            pairs.append({p.toArray().at(0).toInt(), p.toArray().at(1).toInt()});
        shard.into.insert(it.key().toInt(), pairs);
    }
    return true;
}

} // namespace lingbo::cli
