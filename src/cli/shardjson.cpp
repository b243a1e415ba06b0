#include "shardjson.h"

#include <QCryptographicHash>
#include <QJsonArray>

#include <cmath>

#include "corpus/piecerace.h"
#include "corpus/splitmanifest.h"
#include "limit/equivalents.h"
#include "race/report.h"
#include "views/detailviews.h"
#include "views/fingering.h"
#include "views/keyusage.h"
#include "views/otherstats.h"

namespace lingbo::cli
{

namespace
{

QJsonArray tallyJson(const TallyList &list)
{
    QJsonArray a;
    for (const TallyEntry &e : list)
        a.append(QJsonArray{e.text, e.count});
    return a;
}

template <size_t N> QJsonArray countsJson(const std::array<qint32, N> &counts)
{
    QJsonArray a;
    for (qint32 c : counts)
        a.append(c);
    return a;
}

// A text as it goes into the document: through `json` when given.
QJsonValue textValue(const QString &text, JsonOut *json)
{
    return json ? json->text(text) : QJsonValue(text);
}

QJsonObject sideJson(const QString &name, const RaceTally &t, JsonOut *json)
{
    QJsonObject o;
    o.insert(QStringLiteral("name"), name);
    o.insert(QStringLiteral("keySequence"), textValue(t.keySequence, json));
    o.insert(QStringLiteral("nonHanzi"), textValue(t.nonHanzi, json));
    o.insert(QStringLiteral("missingChars"), textValue(t.missingChars, json));
    o.insert(QStringLiteral("allCodes"), tallyJson(t.allCodes));
    o.insert(QStringLiteral("selections"), tallyJson(t.selections));
    o.insert(QStringLiteral("words"), tallyJson(t.words));
    o.insert(QStringLiteral("codes1"), tallyJson(t.codes1));
    o.insert(QStringLiteral("codes2"), tallyJson(t.codes2));
    o.insert(QStringLiteral("codes3"), tallyJson(t.codes3));
    o.insert(QStringLiteral("codes4"), tallyJson(t.codes4));
    o.insert(QStringLiteral("codes5"), tallyJson(t.codes5));
    o.insert(QStringLiteral("codesOther"), tallyJson(t.codesOther));
    o.insert(QStringLiteral("selectionCount"), t.selectionCount);
    o.insert(QStringLiteral("selectionChars"), t.selectionChars);
    o.insert(QStringLiteral("wordCount"), t.wordCount);
    o.insert(QStringLiteral("wordChars"), t.wordChars);
    o.insert(QStringLiteral("codeUses"), countsJson(t.codeUses));
    o.insert(QStringLiteral("codeChars"), countsJson(t.codeChars));
    o.insert(QStringLiteral("selectionsByCodeLength"), countsJson(t.selectionsByCodeLength));
    o.insert(QStringLiteral("selectionCharsByCodeLength"),
             countsJson(t.selectionCharsByCodeLength));
    o.insert(QStringLiteral("wordsByLength"), countsJson(t.wordsByLength));
    o.insert(QStringLiteral("wordCharsByLength"), countsJson(t.wordCharsByLength));
    o.insert(QStringLiteral("spaceCount"), t.spaceCount);
    o.insert(QStringLiteral("keyCount"), t.keyCount);
    o.insert(QStringLiteral("codeLengthText"), t.codeLengthText);
    o.insert(QStringLiteral("speedText"), t.speedText);
    o.insert(QStringLiteral("selectionRateText"), t.selectionRateText);
    o.insert(QStringLiteral("wordRateText"), t.wordRateText);
    o.insert(QStringLiteral("fingeringText"), t.fingeringText);
    return o;
}

QJsonValue orNull(const std::optional<QString> &view, JsonOut *json = nullptr)
{
    return view ? textValue(*view, json) : QJsonValue(QJsonValue::Null);
}

// Every view of one side, as the result box shows it right after the race.
// `bothTyped` is the guard of the commands that analyse both contestants.
QJsonObject viewsJson(Side side, const RaceTally &t, bool bothTyped, int articleLength,
                      const QString &keyMethod, const QList<OtherFile> &others, JsonOut *json)
{
    ReportSlots reports;
    QJsonObject o;
    const std::pair<const char *, Detail> details[] = {{"keys", Detail::Keys},
                                                       {"nonHanzi", Detail::NonHanzi},
                                                       {"missing", Detail::Missing},
                                                       {"selections", Detail::Selections},
                                                       {"words", Detail::Words},
                                                       {"codes1", Detail::Codes1},
                                                       {"codes2", Detail::Codes2},
                                                       {"codes3", Detail::Codes3},
                                                       {"codes4", Detail::Codes4},
                                                       {"codes5", Detail::Codes5},
                                                       {"codesOther", Detail::CodesOther},
                                                       {"allCodes", Detail::AllCodes}};
    for (const auto &d : details)
        o.insert(QLatin1String(d.first),
                 orNull(detailView(d.second, t, articleLength, reports, side), json));
    auto guarded = [&](auto view) {
        return bothTyped ? std::optional<QString>(view()) : std::nullopt;
    };
    o.insert(QStringLiteral("keyUsageAll"),
             orNull(guarded([&] { return keyUsageView(t, false, reports, side); })));
    o.insert(QStringLiteral("keyUsageLetters"),
             orNull(guarded([&] { return keyUsageView(t, true, reports, side); })));
    o.insert(QStringLiteral("fingering"),
             orNull(guarded([&] { return computeFingering(t, keyMethod, reports, side).view; })));
    for (const OtherFile &f : others) {
        std::optional<QString> view;
        if (f.readable && bothTyped && OtherStatsSwitches::of(f.text).analyses(side))
            view = otherStatsView(f.name, f.text, t, articleLength, reports, side);
        o.insert(QStringLiteral("other:") + f.name, orNull(view));
    }
    return o;
}

QString digest(const CodeTable &table)
{
    const QString &text = table.text();
    return QString::fromLatin1(
        QCryptographicHash::hash(
            QByteArray::fromRawData(reinterpret_cast<const char *>(text.constData()),
                                    text.size() * 2),
            QCryptographicHash::Sha1)
            .toHex());
}

QJsonObject optionsJson(const Entrant &e)
{
    return {{QStringLiteral("singleCharOnly"), e.options.singleCharOnly},
            {QStringLiteral("selectionKeys"), e.options.selectionKeys},
            {QStringLiteral("keyMethod"), e.keyMethod}};
}

QJsonArray stateJson(const LimitCarry::State &s, bool withKey)
{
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
    s.key = int(n.whole(a.at(at), field, -1, 0x10000));
    s.missing = int(n.whole(a.at(at + 1), field, -kMostStateMissing, kMostStateMissing));
    s.tenths = n.whole(a.at(at + 2), field, -kMostStateFigure, kMostStateFigure);
    s.keys = n.whole(a.at(at + 3), field, -kMostStateFigure, kMostStateFigure);
    return n.ok();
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

bool transferOf(const QJsonObject &o, LimitTransfer &t, ShardNumbers &n, const QString &field)
{
    const QString ends = field + QStringLiteral(".ends");
    for (const QJsonValue &c : n.array(o.value(QStringLiteral("ends")), ends)) {
        LimitCarry carry;
        for (const QJsonValue &s : n.array(c, ends)) {
            carry.states.emplace_back();
            if (!stateOf(n.array(s, ends, 4), carry.states.back(), 0, n, ends))
                return false;
        }
        t.ends.push_back(std::move(carry));
    }
    const QString fromField = field + QStringLiteral(".from");
    for (const QJsonValue &v : n.array(o.value(QStringLiteral("from")), fromField)) {
        const QJsonArray a = n.array(v, fromField, 5);
        LimitCarry::State add;
        // The first two numbers are key and end; the state read from the end's place
        // takes it as its key, unused.
        if (!n.ok() || !stateOf(a, add, 1, n, fromField))
            return false;
        const int key = int(n.whole(a.at(0), fromField, -1, 0x10000));
        const int end = add.key;
        if (!n.ok() || end < 0 || end >= int(t.ends.size()) ||
            (!t.from.empty() && t.from.back().key >= key))
            return false;
        t.from.push_back({key, end, {0, add.missing, add.tenths, add.keys}});
    }
    return n.ok() && !t.from.empty();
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

QJsonObject raceJson(const RaceSetup &setup, int articleLength, const RaceOutcome &race,
                     const QList<OtherFile> &others, const QJsonObject &shard, JsonOut *json)
{
    const RaceTally &zt = race.champion.tally;
    const RaceTally &kt = race.challenger.tally;
    QJsonObject o;
    o.insert(QStringLiteral("articleLength"), articleLength);
    o.insert(QStringLiteral("report"), raceReport(race.championLine, race.challengerLine));
    o.insert(QStringLiteral("verdict"), race.message);
    const bool typed = bothTyped(zt, kt);
    QJsonObject zo = sideJson(setup.champion.name, zt, json);
    zo.insert(QStringLiteral("views"), viewsJson(Side::Champion, zt, typed, articleLength,
                                                 setup.champion.keyMethod, others, json));
    QJsonObject ko = sideJson(setup.challenger.name, kt, json);
    ko.insert(QStringLiteral("views"), viewsJson(Side::Challenger, kt, typed, articleLength,
                                                 setup.challenger.keyMethod, others, json));
    o.insert(QStringLiteral("champion"), zo);
    o.insert(QStringLiteral("challenger"), ko);
    o.insert(QStringLiteral("shard"), shard);
    return o;
}

QJsonObject shardSetupJson(const RaceSetup &setup, const QString &kind, const QStringList &others,
                           KeyRoute route)
{
    QJsonObject o;
    o.insert(QStringLiteral("kind"), kind);
    for (Side side : {Side::Champion, Side::Challenger}) {
        const Entrant &e = setup.entrant(side);
        const QString key = sideKey(side);
        o.insert(key, e.name);
        o.insert(key + QStringLiteral("Table"),
                 e.open ? QJsonValue(digest(e.table)) : QJsonValue(QJsonValue::Null));
        o.insert(key + QStringLiteral("State"), tableStateText(e.state));
        o.insert(key + QStringLiteral("Options"), optionsJson(e));
    }
    o.insert(QStringLiteral("symbols"),
             setup.symbolsOpen ? QJsonValue(digest(setup.symbols)) : QJsonValue(QJsonValue::Null));
    o.insert(QStringLiteral("rate"), setup.rate);
    o.insert(QStringLiteral("judge"), setup.judge);
    o.insert(QStringLiteral("fingering"), setup.fingering);
    o.insert(QStringLiteral("other"), QJsonArray::fromStringList(others));
    o.insert(QStringLiteral("route"), keyRouteOption(route));
    return o;
}

QJsonObject leagueSetupJson(const LeagueSetup &setup)
{
    QJsonArray tables;
    for (const LeagueTable &t : setup.tables)
        tables.append(QJsonObject{
            {QStringLiteral("name"), t.entrant.name},
            {QStringLiteral("table"),
             t.entrant.open ? QJsonValue(digest(t.entrant.table)) : QJsonValue(QJsonValue::Null)},
            {QStringLiteral("state"), tableStateText(t.state)}});
    return {{QStringLiteral("kind"), QStringLiteral("league")},
            {QStringLiteral("tables"), tables},
            {QStringLiteral("symbols"), setup.base.symbolsOpen
                                            ? QJsonValue(digest(setup.base.symbols))
                                            : QJsonValue(QJsonValue::Null)},
            {QStringLiteral("rate"), setup.base.rate},
            {QStringLiteral("options"), optionsJson(setup.base.champion)},
            {QStringLiteral("limit"), setup.equivalents != nullptr}};
}

QJsonObject leagueShardJson(const QJsonObject &setup, const LeagueOutcome &outcome)
{
    QJsonArray results;
    for (const LeagueResult &r : outcome.results)
        results.append(QJsonArray{r.article, r.table, r.selectionChars, r.wordChars,
                                  double(r.limitKeys), double(r.streamKeys), double(r.raceTenths)});
    return {{QStringLiteral("setup"), setup}, {QStringLiteral("results"), results}};
}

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

bool limitShardOf(const QJsonObject &o, LimitShard &shard, ShardNumbers &n)
{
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
        s.raceFirst = int(n.whole(race.at(0), raceEnds, -1, 0xFFFF));
        s.raceLast = int(n.whole(race.at(1), raceEnds, -1, 0xFFFF));
        s.minKeysFirst = int(n.whole(keys.at(0), keysEnds, -1, 0xFFFF));
        s.minKeysLast = int(n.whole(keys.at(1), keysEnds, -1, 0xFFFF));
        s.hasTransfer = so.contains(QStringLiteral("carry"));
        if (!n.ok())
            return false;
        if (s.hasTransfer && !transferOf(so.value(QStringLiteral("carry")).toObject(), s.transfer,
                                         n, field + QStringLiteral(".carry")))
            return false;
    }
    const QJsonObject into =
        n.object(o.value(QStringLiteral("pairsInto")), QStringLiteral("shard.pairsInto"));
    for (auto it = into.begin(); it != into.end() && n.ok(); ++it) {
        const QString field = QStringLiteral("shard.pairsInto");
        bool isKey = false;
        const int key = it.key().toInt(&isKey);
        if (!isKey || key < 0 || key > 0xFFFF)
            return false;
        QVector<QPair<int, int>> pairs;
        for (const QJsonValue &p : n.array(it.value(), field)) {
            const QJsonArray pair = n.array(p, field, 2);
            pairs.append({int(n.whole(pair.at(0), field, 0, 0xFFFF)),
                          int(n.count(pair.at(1), field, ShardNumbers::kMost32))});
        }
        shard.into.insert(key, pairs);
    }
    return n.ok();
}

QJsonObject withCorpus(QJsonObject shard, const QString &articlePath)
{
    bool changed = false;
    const CorpusSpan part = corpusPartOf(articlePath, &changed);
    if (part.isPart())
        shard.insert(QStringLiteral("corpus"), corpusSpanJson(part));
    else if (changed)
        err(QStringLiteral("%1 is not what split wrote (its digest differs from %2's): its "
                           "output says no part of the split\n")
                .arg(shown(articlePath), splitManifestName()));
    return shard;
}

void cutPlaces(const RaceSetup &setup, const QString &article, bool &startsSafe, bool &spoiled)
{
    const CutRule rule(setup);
    startsSafe = !article.isEmpty() && rule.safeBefore(article.at(0));
    spoiled = rule.spoiledBy(article);
}

QJsonObject raceShardJson(const RaceSetup &setup, const QString &article, const RaceOutcome &race,
                          const QStringList &others)
{
    QJsonObject o;
    o.insert(QStringLiteral("setup"), shardSetupJson(setup, QStringLiteral("race"), others));
    bool startsSafe = false;
    bool spoiled = false;
    cutPlaces(setup, article, startsSafe, spoiled);
    o.insert(QStringLiteral("startsSafe"), startsSafe);
    o.insert(QStringLiteral("spoiled"), spoiled);
    for (Side side : {Side::Champion, Side::Challenger}) {
        const SideResult &r = race.side(side);
        const QHash<QString, int> all = rowRanks(setup, side);
        QJsonObject ranks;
        const RaceTally &t = r.tally;
        for (const TallyList *list : {&t.allCodes, &t.selections, &t.words, &t.codes1, &t.codes2,
                                      &t.codes3, &t.codes4, &t.codes5, &t.codesOther})
            for (const TallyEntry &e : *list) {
                const QString word = e.text.left(e.text.indexOf(QLatin1Char('\t')));
                if (all.contains(word))
                    ranks.insert(word, all.value(word));
            }
        o.insert(sideKey(side), QJsonObject{{QStringLiteral("finished"), r.end == PassEnd::Figures},
                                            {QStringLiteral("ranks"), ranks}});
    }
    return o;
}

QJsonObject keyStatsShardJson(const QJsonObject &setup, bool startsSafe, bool spoiled,
                              const std::array<KeyStatsPiece, 2> &sides,
                              const std::array<bool, 2> &finished)
{
    QJsonObject o;
    o.insert(QStringLiteral("setup"), setup);
    o.insert(QStringLiteral("startsSafe"), startsSafe);
    o.insert(QStringLiteral("spoiled"), spoiled);
    for (int i = 0; i < 2; ++i) {
        const KeyStatsPiece &p = sides[size_t(i)];
        QJsonObject perKey;
        for (auto it = p.stats.perKey.begin(); it != p.stats.perKey.end(); ++it)
            perKey.insert(QString(it.key()), double(it.value()));
        o.insert(sideKey(i == 0 ? Side::Champion : Side::Challenger),
                 QJsonObject{{QStringLiteral("finished"), finished[size_t(i)]},
                             {QStringLiteral("head"), p.head},
                             {QStringLiteral("tail"), p.tail},
                             {QStringLiteral("headRun"), double(p.headRun)},
                             {QStringLiteral("tailRun"), double(p.tailRun)},
                             {QStringLiteral("perKey"), perKey}});
    }
    return o;
}

} // namespace lingbo::cli
