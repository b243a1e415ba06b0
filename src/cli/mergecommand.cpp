// lingbo-cli merge: the --json outputs of race or keystats over consecutive parts of
// one corpus, combined into the output of one run over the whole.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <limits>

#include "corpus/piecerace.h"
#include "keystats/keystatsreport.h"
#include "league/leaguereport.h"
#include "limit/equivalents.h"
#include "limitshardjson.h"
#include "racejson.h"
#include "shardjson.h"

namespace lingbo::cli
{

namespace
{

struct Shard {
    QString path;
    QJsonObject json;
    QJsonObject shard;
};

const char *const kSides[] = {"champion", "challenger"};

bool refuse(const QString &text, int &status)
{
    err(text + QLatin1Char('\n'));
    status = Refused;
    return false;
}

// Everything that decides whether the shards are parts of one run.
bool agree(const QVector<Shard> &shards, int &status)
{
    const QJsonObject first = shards.first().shard.value(QStringLiteral("setup")).toObject();
    const QString kind = first.value(QStringLiteral("kind")).toString();
    for (const Shard &s : shards) {
        const QJsonObject setup = s.shard.value(QStringLiteral("setup")).toObject();
        QStringList keys = first.keys() + setup.keys();
        keys.removeDuplicates();
        for (const QString &key : keys)
            if (setup.value(key) != first.value(key))
                return refuse(QStringLiteral("cannot merge %1 with %2: their setups differ in "
                                             "\"%3\"")
                                  .arg(shown(s.path), shown(shards.first().path), key),
                              status);
        if (!setup.value(QStringLiteral("other")).toArray().isEmpty())
            return refuse(QStringLiteral("%1 was made with --other, whose views do not merge: "
                                         "race the parts without it")
                              .arg(shown(s.path)),
                          status);
        if (kind == QLatin1String("keystats") &&
            setup.value(QStringLiteral("route")).toString() != QLatin1String("race"))
            return refuse(QStringLiteral("%1 describes the route %2 of the theoretical limit, "
                                         "which does not merge: merge the race's keys")
                              .arg(shown(s.path), setup.value(QStringLiteral("route")).toString()),
                          status);
        if (kind == QLatin1String("league")) {
            if (s.json.value(QStringLiteral("cancelled")).toBool())
                return refuse(QStringLiteral("%1: its league was cancelled before the end")
                                  .arg(shown(s.path)),
                              status);
            continue;
        }
        for (const char *side : kSides)
            if (!s.shard.value(QLatin1String(side))
                     .toObject()
                     .value(QStringLiteral("finished"))
                     .toBool())
                return refuse(QStringLiteral("%1: the %2's race stopped before its figures; it "
                                             "cannot be merged")
                                  .arg(shown(s.path), QLatin1String(side)),
                              status);
    }
    // A league's parts are whole articles: nothing is cut between them.
    if (shards.size() == 1 || kind == QLatin1String("league"))
        return true;
    for (int i = 0; i < shards.size(); ++i) {
        const QJsonObject &sh = shards[i].shard;
        if (sh.value(QStringLiteral("spoiled")).toBool())
            return refuse(QStringLiteral("%1: its article holds a table word that can match "
                                         "inside codes, so it races only whole and cannot be "
                                         "merged with others")
                              .arg(shown(shards[i].path)),
                          status);
        if (i > 0 && !sh.value(QStringLiteral("startsSafe")).toBool())
            return refuse(QStringLiteral("%1: its article does not begin at a safe place, so a "
                                         "word may span the cut before it; cut the corpus with "
                                         "lingbo-cli split")
                              .arg(shown(shards[i].path)),
                          status);
    }
    return true;
}

TallyList tallyOf(const QJsonValue &v)
{
    TallyList list;
    for (const QJsonValue &e : v.toArray())
        list.append({e.toArray().at(0).toString(), e.toArray().at(1).toInt()});
    return list;
}

template <size_t N> void countsOf(const QJsonValue &v, std::array<qint32, N> &counts)
{
    const QJsonArray a = v.toArray();
    for (size_t i = 0; i < N; ++i)
        counts[i] = a.at(int(i)).toInt();
}

RaceTally raceTallyOf(const QJsonObject &o)
{
    RaceTally t;
    auto text = [&o](const char *key) { return o.value(QLatin1String(key)).toString(); };
    auto number = [&o](const char *key) { return o.value(QLatin1String(key)).toInt(); };
    t.keySequence = text("keySequence");
    t.nonHanzi = text("nonHanzi");
    t.missingChars = text("missingChars");
    t.allCodes = tallyOf(o.value(QStringLiteral("allCodes")));
    t.selections = tallyOf(o.value(QStringLiteral("selections")));
    t.words = tallyOf(o.value(QStringLiteral("words")));
    for (int n = 1; n <= 5; ++n)
        t.codesOfLength(n) = tallyOf(o.value(QStringLiteral("codes%1").arg(n)));
    t.codesOther = tallyOf(o.value(QStringLiteral("codesOther")));
    t.selectionCount = number("selectionCount");
    t.selectionChars = number("selectionChars");
    t.wordCount = number("wordCount");
    t.wordChars = number("wordChars");
    countsOf(o.value(QStringLiteral("codeUses")), t.codeUses);
    countsOf(o.value(QStringLiteral("codeChars")), t.codeChars);
    countsOf(o.value(QStringLiteral("selectionsByCodeLength")), t.selectionsByCodeLength);
    countsOf(o.value(QStringLiteral("selectionCharsByCodeLength")), t.selectionCharsByCodeLength);
    countsOf(o.value(QStringLiteral("wordsByLength")), t.wordsByLength);
    countsOf(o.value(QStringLiteral("wordCharsByLength")), t.wordCharsByLength);
    t.spaceCount = number("spaceCount");
    t.keyCount = number("keyCount");
    return t;
}

TableState tableStateOfText(const QString &text)
{
    for (TableState s :
         {TableState::Ok, TableState::Unreadable, TableState::Empty, TableState::Binary})
        if (tableStateText(s) == text)
            return s;
    return TableState::Ok;
}

// The part of the setup the figures and the verdict are made from.
RaceSetup raceSetupOf(const QJsonObject &setup)
{
    RaceSetup r;
    for (Side side : {Side::Champion, Side::Challenger}) {
        const QString key = QLatin1String(kSides[side == Side::Champion ? 0 : 1]);
        Entrant &e = r.entrant(side);
        e.name = setup.value(key).toString();
        e.state = tableStateOfText(setup.value(key + QStringLiteral("State")).toString());
        const QJsonObject options = setup.value(key + QStringLiteral("Options")).toObject();
        e.options.singleCharOnly = options.value(QStringLiteral("singleCharOnly")).toBool();
        e.options.selectionKeys = options.value(QStringLiteral("selectionKeys")).toBool();
        e.keyMethod = options.value(QStringLiteral("keyMethod")).toString();
    }
    r.rate = setup.value(QStringLiteral("rate")).toDouble();
    r.judge = setup.value(QStringLiteral("judge")).toBool();
    r.fingering = setup.value(QStringLiteral("fingering")).toBool();
    return r;
}

bool mergeRaces(const QVector<Shard> &shards, int &status)
{
    const QJsonObject setupJson = shards.first().shard.value(QStringLiteral("setup")).toObject();
    const RaceSetup setup = raceSetupOf(setupJson);
    qint64 total = 0;
    for (const Shard &s : shards)
        total += s.json.value(QStringLiteral("articleLength")).toInt();
    if (total > std::numeric_limits<int>::max())
        return refuse(QStringLiteral("the merged article would have more than %1 characters, "
                                     "more than one race can hold")
                          .arg(std::numeric_limits<int>::max()),
                      status);
    std::array<SideResult, 2> merged;
    QJsonObject shardOut;
    for (size_t i = 0; i < 2; ++i) {
        const QLatin1String key(kSides[i]);
        QHash<QString, int> ranks;
        for (const Shard &s : shards) {
            const QJsonObject r =
                s.shard.value(key).toObject().value(QStringLiteral("ranks")).toObject();
            for (auto it = r.begin(); it != r.end(); ++it)
                ranks.insert(it.key(), it.value().toInt());
        }
        SideMerger merger(ranks, true);
        for (const Shard &s : shards) {
            SideResult piece;
            piece.tally = raceTallyOf(s.json.value(key).toObject());
            merger.add(piece, s.json.value(QStringLiteral("articleLength")).toInt());
        }
        merged[i] = merger.result(int(total), setup.rate);
        QJsonObject rankJson;
        for (auto it = ranks.begin(); it != ranks.end(); ++it)
            rankJson.insert(it.key(), it.value());
        shardOut.insert(key, QJsonObject{{QStringLiteral("finished"), true},
                                         {QStringLiteral("ranks"), rankJson}});
    }
    shardOut.insert(QStringLiteral("setup"), setupJson);
    shardOut.insert(QStringLiteral("startsSafe"),
                    shards.first().shard.value(QStringLiteral("startsSafe")).toBool());
    shardOut.insert(QStringLiteral("spoiled"),
                    shards.first().shard.value(QStringLiteral("spoiled")).toBool());
    const RaceOutcome race =
        finishRace(setup, int(total), std::move(merged[0]), std::move(merged[1]));
    JsonOut json;
    json.print(raceJson(setup, int(total), race, {}, shardOut, &json));
    return true;
}

template <size_t N>
void countsOf(const QJsonValue &v, const QStringList &names, std::array<qint64, N> &counts)
{
    const QJsonObject o = v.toObject();
    for (size_t i = 0; i < N; ++i)
        counts[i] = qint64(o.value(names.at(int(i))).toDouble());
}

KeyStatsPiece keyStatsPieceOf(const QJsonObject &stats, const QJsonObject &ends)
{
    KeyStatsPiece p;
    KeyStats &s = p.stats;
    s.keys = qint64(stats.value(QStringLiteral("keys")).toDouble());
    countsOf(stats.value(QStringLiteral("rows")), keyRowNames(), s.rows);
    countsOf(stats.value(QStringLiteral("fingers")), fingerNames(), s.fingers);
    countsOf(stats.value(QStringLiteral("hands")), handNames(), s.hands);
    countsOf(stats.value(QStringLiteral("pairs")), pairClassNames(), s.pairs);
    countsOf(stats.value(QStringLiteral("runs")), runClassNames(), s.runs);
    s.pinkyInterference = qint64(stats.value(QStringLiteral("pinkyInterference")).toDouble());
    s.rowJumps = qint64(stats.value(QStringLiteral("rowJumps")).toDouble());
    s.alternations = qint64(stats.value(QStringLiteral("alternations")).toDouble());
    const QJsonObject perKey = ends.value(QStringLiteral("perKey")).toObject();
    for (auto it = perKey.begin(); it != perKey.end(); ++it)
        if (it.key().size() == 1)
            s.perKey.insert(it.key().at(0), qint64(it.value().toDouble()));
    p.head = ends.value(QStringLiteral("head")).toString().left(2);
    p.tail = ends.value(QStringLiteral("tail")).toString().right(2);
    p.headRun = qint64(ends.value(QStringLiteral("headRun")).toDouble());
    p.tailRun = qint64(ends.value(QStringLiteral("tailRun")).toDouble());
    // A stream of keys has its ends; anything else is no output of keystats.
    if (s.keys > 0 && (p.head.isEmpty() || p.tail.isEmpty()))
        s.keys = -1;
    return p;
}

bool mergeKeyStats(const QVector<Shard> &shards, int &status)
{
    std::array<KeyStatsPiece, 2> sides;
    QJsonObject o;
    for (size_t i = 0; i < 2; ++i) {
        const QLatin1String key(kSides[i]);
        for (const Shard &s : shards) {
            const KeyStatsPiece p =
                keyStatsPieceOf(s.json.value(key).toObject(), s.shard.value(key).toObject());
            if (p.stats.keys < 0)
                return refuse(QStringLiteral("%1: the %2's key stream has no ends recorded")
                                  .arg(shown(s.path), key),
                              status);
            joinKeyStats(sides[i], p);
        }
        o.insert(
            key,
            keyStatsJson(
                shards.first().json.value(key).toObject().value(QStringLiteral("name")).toString(),
                sides[i].stats));
    }
    const QJsonObject &first = shards.first().shard;
    o.insert(QStringLiteral("shard"),
             keyStatsShardJson(first.value(QStringLiteral("setup")).toObject(),
                               first.value(QStringLiteral("startsSafe")).toBool(),
                               first.value(QStringLiteral("spoiled")).toBool(), sides,
                               {{true, true}}));
    out(QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Indented)));
    return true;
}

// Leagues over disjoint sets of articles: every result as it was, ranked within its
// article as before, and the overall ranking from the sums of all of them.
bool mergeLeagues(const QVector<Shard> &shards, int &status)
{
    const QJsonObject setupJson = shards.first().shard.value(QStringLiteral("setup")).toObject();
    LeagueSetup setup;
    for (const QJsonValue &t : setupJson.value(QStringLiteral("tables")).toArray()) {
        LeagueTable table;
        table.entrant.name = t.toObject().value(QStringLiteral("name")).toString();
        table.state = tableStateOfText(t.toObject().value(QStringLiteral("state")).toString());
        setup.tables.append(table);
    }
    setup.base.rate = setupJson.value(QStringLiteral("rate")).toDouble();
    const bool limit = setupJson.value(QStringLiteral("limit")).toBool();
    if (limit)
        setup.equivalents = &Equivalents::builtIn();
    LeagueOutcome outcome;
    outcome.withLimit = limit;
    int articles = 0;
    for (const Shard &s : shards) {
        const QJsonArray rows = s.json.value(QStringLiteral("results")).toArray();
        const QJsonArray sums = s.shard.value(QStringLiteral("results")).toArray();
        if (sums.size() != rows.size())
            return refuse(
                QStringLiteral("%1: its results and their sums do not match").arg(shown(s.path)),
                status);
        int most = -1;
        for (int i = 0; i < rows.size(); ++i) {
            const QJsonObject o = rows.at(i).toObject();
            const QJsonArray sum = sums.at(i).toArray();
            LeagueResult r;
            r.article = articles + sum.at(0).toInt();
            r.table = sum.at(1).toInt();
            if (r.table < 0 || r.table >= setup.tables.size() || sum.at(0).toInt() < 0)
                return refuse(
                    QStringLiteral("%1: a result names no table of the league").arg(shown(s.path)),
                    status);
            most = std::max(most, sum.at(0).toInt());
            r.tableName = o.value(QStringLiteral("table")).toString();
            r.articleName = o.value(QStringLiteral("article")).toString();
            r.state = setup.tables.at(r.table).state;
            r.articleLength = o.value(QStringLiteral("articleLength")).toInt();
            r.keyCount = o.value(QStringLiteral("keyCount")).toInt();
            r.spaceCount = o.value(QStringLiteral("spaceCount")).toInt();
            r.missing = o.value(QStringLiteral("missing")).toInt();
            r.selectionChars = sum.at(2).toInt();
            r.wordChars = sum.at(3).toInt();
            r.speedText = o.value(QStringLiteral("speedText")).toString();
            r.codeLengthText = o.value(QStringLiteral("codeLengthText")).toString();
            r.selectionRateText = o.value(QStringLiteral("selectionRateText")).toString();
            r.wordRateText = o.value(QStringLiteral("wordRateText")).toString();
            r.withLimit = limit && r.state == TableState::Ok;
            r.limitKeys = qint64(sum.at(4).toDouble());
            r.streamKeys = qint64(sum.at(5).toDouble());
            r.raceTenths = qint64(sum.at(6).toDouble());
            r.limitCodeLengthText = o.value(QStringLiteral("limitCodeLengthText")).toString();
            r.perKeyText = o.value(QStringLiteral("perKeyEquivalentText")).toString();
            outcome.results.append(r);
        }
        articles += most + 1;
    }
    rankResults(outcome.results);
    outcome.overall = overallOf(setup, outcome.results);
    QJsonObject o = leagueJson(outcome);
    o.insert(QStringLiteral("shard"), leagueShardJson(setupJson, outcome));
    out(QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Indented)));
    return true;
}

// The pair across a cut, from the last key before it to the first after it, priced
// with the pairs the part after it lists into its first key.
struct Join {
    const QMap<int, QVector<QPair<int, int>>> &into;
    qint64 tenths = 0;
    QMap<QString, int> *uncovered = nullptr;
    int first = -1;
    int last = -1;

    void add(int partFirst, int partLast)
    {
        if (partFirst < 0)
            return;
        if (last >= 0) {
            int t = -1;
            for (const auto &[from, cost] : into.value(partFirst))
                if (from == last)
                    t = cost;
            tenths += t >= 0 ? t : Equivalents::kUncoveredTenths;
            if (t < 0 && uncovered)
                ++(*uncovered)[QString(QChar(last)) + QChar(partFirst)];
        }
        if (first < 0)
            first = partFirst;
        last = partLast;
    }
};

bool mergeLimits(const QVector<Shard> &shards, int &status)
{
    QVector<LimitShard> parts;
    for (const Shard &s : shards) {
        LimitShard part;
        if (!limitShardOf(s.shard, part))
            return refuse(QStringLiteral("%1: its shard object is damaged").arg(shown(s.path)),
                          status);
        if (!part.setup.value(QStringLiteral("figuresOnly")).toBool())
            return refuse(QStringLiteral("%1 holds routes and lost keys, which do not merge: run "
                                         "limit with --figures-only")
                              .arg(shown(s.path)),
                          status);
        for (const LimitShardSide &side : part.sides)
            if (!side.hasTransfer && shards.size() > 1)
                return refuse(QStringLiteral("%1 holds no state of the least-当量 search (its "
                                             "article read from standard input or without a "
                                             "safe place, or equivalents of more than %2 keys), "
                                             "so it merges only alone")
                                  .arg(shown(s.path))
                                  .arg(LimitTransferRun::kMaxKeys),
                              status);
        parts.append(part);
    }
    qint64 total = 0;
    for (const Shard &s : shards)
        total += s.json.value(QStringLiteral("articleLength")).toInt();
    if (total > std::numeric_limits<int>::max())
        return refuse(QStringLiteral("the merged article would have more than %1 characters")
                          .arg(std::numeric_limits<int>::max()),
                      status);
    QMap<int, QVector<QPair<int, int>>> into;
    for (const LimitShard &p : parts)
        for (auto it = p.into.begin(); it != p.into.end(); ++it)
            into.insert(it.key(), it.value());
    LimitOutcome limit;
    limit.articleLength = int(total);
    LimitShard merged;
    merged.setup = parts.first().setup;
    merged.startsSafe = parts.first().startsSafe;
    merged.spoiled = parts.first().spoiled; // of many parts, none is
    for (size_t i = 0; i < 2; ++i) {
        const QLatin1String key(kSides[i]);
        SideLimit &s = i == 0 ? limit.champion : limit.challenger;
        s.name = shards.first().json.value(key).toObject().value(QStringLiteral("name")).toString();
        Join race{into, 0, &s.uncoveredPairs}, keys{into};
        LimitCarry carry;
        carry.states.push_back({-1, 0, 0, 0});
        LimitTransfer transfer;
        for (int k = 0; k < shards.size(); ++k) {
            const QJsonObject o = shards[k].json.value(key).toObject();
            const LimitShardSide &p = parts[k].sides[i];
            s.raceKeys += qint64(o.value(QStringLiteral("raceKeys")).toDouble());
            s.raceMissing += o.value(QStringLiteral("raceMissing")).toInt();
            s.raceRaced += o.value(QStringLiteral("raceRaced")).toInt();
            s.minKeys.keys += qint64(o.value(QStringLiteral("minKeys")).toDouble());
            s.minKeys.missing += o.value(QStringLiteral("minKeysMissing")).toInt();
            const QJsonObject pairs = o.value(QStringLiteral("uncoveredPairs")).toObject();
            for (auto it = pairs.begin(); it != pairs.end(); ++it)
                s.uncoveredPairs[it.key()] += it.value().toInt();
            race.tenths += p.raceTenths;
            race.add(p.raceFirst, p.raceLast);
            keys.tenths += p.minKeysTenths;
            keys.add(p.minKeysFirst, p.minKeysLast);
            carry = p.transfer.after(carry);
            transfer = k == 0 ? p.transfer : chain(transfer, p.transfer);
        }
        s.typedChars = int(total) - s.raceMissing;
        s.raceTenths = race.tenths;
        s.minKeys.tenths = keys.tenths;
        s.minEquivalent = leastOf(carry);
        merged.sides[i] = {true,       race.tenths, keys.tenths, race.first, race.last,
                           keys.first, keys.last,   true,        transfer};
        // Alone without the search's state: its own figures.
        if (!parts.first().sides[i].hasTransfer) {
            const QJsonObject o = shards.first().json.value(key).toObject();
            s.minEquivalent.tenths =
                qRound64(o.value(QStringLiteral("minEquivalent")).toDouble() * 10);
            s.minEquivalent.keys = qint64(o.value(QStringLiteral("minEquivalentKeys")).toDouble());
            s.minEquivalent.missing = o.value(QStringLiteral("minEquivalentMissing")).toInt();
            merged.sides[i] = parts.first().sides[i];
        }
    }
    // The pairs into the whole's first keys, as its own run lists them.
    for (const LimitShardSide &side : merged.sides)
        for (int k : {side.raceFirst, side.minKeysFirst})
            if (k >= 0)
                merged.into.insert(k, into.value(k));
    JsonOut json;
    json.print(limitJson(limit, -1, true, json, limitShardJson(merged)));
    return true;
}

int runMerge(const Args &a)
{
    QVector<Shard> shards;
    for (const QString &path : a.positional()) {
        QString text;
        QString why;
        if (!readInput(path, text, &why)) {
            err(QStringLiteral("cannot read %1: %2\n").arg(shown(path), why));
            return Usage;
        }
        if (text.startsWith(QChar(0xFEFF))) // a byte-order mark, not a string's
            text.remove(0, 1);
        QJsonParseError error;
        // Qt's parser drops a raw U+FEFF at the front of any string, key or value, as
        // if it were a byte-order mark; codes and words may begin with one. Outside
        // strings it is not JSON, so every one left is inside a string, where the
        // escape means the same character and survives.
        const QJsonDocument doc = QJsonDocument::fromJson(
            text.toUtf8().replace(QByteArrayLiteral("\xEF\xBB\xBF"), QByteArrayLiteral("\\ufeff")),
            &error);
        Shard s{path, doc.object(), doc.object().value(QStringLiteral("shard")).toObject()};
        const QString kind = s.shard.value(QStringLiteral("setup"))
                                 .toObject()
                                 .value(QStringLiteral("kind"))
                                 .toString();
        if (error.error != QJsonParseError::NoError || !doc.isObject() ||
            (kind != QLatin1String("race") && kind != QLatin1String("keystats") &&
             kind != QLatin1String("league") && kind != QLatin1String("limit"))) {
            err(QStringLiteral("%1 is no --json output of race, keystats, league or limit\n")
                    .arg(shown(path)));
            return Refused;
        }
        shards.append(s);
    }
    int status = Ok;
    if (!agree(shards, status))
        return status;
    const QString kind = shards.first()
                             .shard.value(QStringLiteral("setup"))
                             .toObject()
                             .value(QStringLiteral("kind"))
                             .toString();
    const bool merged = kind == QLatin1String("race")     ? mergeRaces(shards, status)
                        : kind == QLatin1String("league") ? mergeLeagues(shards, status)
                        : kind == QLatin1String("limit")  ? mergeLimits(shards, status)
                                                          : mergeKeyStats(shards, status);
    if (!merged)
        return status;
    return Ok;
}

} // namespace

const Command mergeCommand{
    QStringLiteral("merge"),
    QStringLiteral("SHARD.json..."),
    Positionals::OneOrMore,
    QStringLiteral("the --json outputs of race or keystats over those files, combined into the "
                   "output of one run over the whole"),
    QStringLiteral(
        "Combines the --json outputs of `race`, `keystats` or `limit` over the parts of one\n"
        "corpus, given in the corpus's order, into exactly the output of one run over the\n"
        "whole, and prints it. The parts must have been cut at safe places (lingbo-cli\n"
        "split cuts there) and raced with the same tables, symbol file, rate and options;\n"
        "race outputs made with --other and keystats outputs of another --route than race\n"
        "do not merge.\n"
        "\n"
        "`limit --json --figures-only` outputs merge like race outputs; limit outputs\n"
        "with routes and lost keys do not.\n"
        "\n"
        "`league --format json` outputs over sets of articles merge into the league over\n"
        "all of those articles, in the order given, when their tables, symbol file, rate,\n"
        "options and --limit agree.\n"),
    {},
    QString(),
    QStringLiteral("outputs that do not merge (the message says why)"),
    {},
    false,
    runMerge};

} // namespace lingbo::cli
