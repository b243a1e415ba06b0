// lingbo-cli merge: the --json outputs of race or keystats over consecutive parts of
// one corpus, combined into the output of one run over the whole.
#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <limits>

#include "corpus/piecerace.h"
#include "corpus/shardnumbers.h"
#include "corpus/splitmanifest.h"
#include "keystats/keystatsreport.h"
#include "league/leaguereport.h"
#include "limit/equivalents.h"
#include "limitshardjson.h"
#include "racejson.h"
#include "shardjson.h"
#include "shardread.h"

namespace lingbo::cli
{

namespace
{

// One input file as merging sees it: the path given on the command line, the whole parsed output,
// its "shard" member (the machine-readable state the merge works from) and the corpus span read
// from that member. runMerge builds these, puts them in order, passes them to agree and then to
// the merge function of their kind.
struct Shard {
    QString path;
    QJsonObject json;
    QJsonObject shard;
    CorpusSpan span;
};

// Index 0 is the champion and 1 the challenger throughout this file: the loops over i < 2 use
// these strings as JSON keys, and raceSetupOf maps Side to an index the same way.
const char *const kSides[] = {"champion", "challenger"};

// Prints the message with a newline, sets the exit status to Refused and returns false, so that a
// caller can refuse and leave in one `return refuse(...)`.
bool refuse(const QString &text, int &status)
{
    err(text + QLatin1Char('\n'));
    status = Refused;
    return false;
}

// Everything that decides whether the shards are parts of one run.
bool agree(const QVector<Shard> &shards, int &status)
{
    // The first shard's setup is the reference that every shard, the first one included, is
    // compared with. Its kind decides which of the kind-specific checks below apply.
    const QJsonObject first = shards.first().shard.value(QStringLiteral("setup")).toObject();
    const QString kind = first.value(QStringLiteral("kind")).toString();
    for (const Shard &s : shards) {
        const QJsonObject setup = s.shard.value(QStringLiteral("setup")).toObject();
        // The union of both key sets is compared, so a key present in only one setup also counts
        // as a difference: the missing side yields an undefined QJsonValue, which never equals a
        // present value.
        QStringList keys = first.keys() + setup.keys();
        keys.removeDuplicates();
        for (const QString &key : keys)
            if (setup.value(key) != first.value(key))
                return refuse(QStringLiteral("cannot merge %1 with %2: their setups differ in "
                                             "\"%3\"")
                                  .arg(shown(s.path), shown(shards.first().path), key),
                              status);
        // A non-empty "other" array in any part refuses the whole merge.
        if (!setup.value(QStringLiteral("other")).toArray().isEmpty())
            return refuse(QStringLiteral("%1 was made with --other, whose views do not merge: "
                                         "race the parts without it")
                              .arg(shown(s.path)),
                          status);
        // For keystats only the "race" route merges; any other route string, an absent one
        // included, is refused.
        if (kind == QLatin1String("keystats") &&
            setup.value(QStringLiteral("route")).toString() != QLatin1String("race"))
            return refuse(QStringLiteral("%1 describes the route %2 of the theoretical limit, "
                                         "which does not merge: merge the race's keys")
                              .arg(shown(s.path), setup.value(QStringLiteral("route")).toString()),
                          status);
        // League parts skip the per-side "finished" test below, because a league shard has no
        // champion or challenger objects; only its "cancelled" flag matters.
        if (kind == QLatin1String("league")) {
            if (s.json.value(QStringLiteral("cancelled")).toBool())
                return refuse(QStringLiteral("%1: its league was cancelled before the end")
                                  .arg(shown(s.path)),
                              status);
            continue;
        }
        // Both sides of every race, keystats or limit part must carry shard.<side>.finished true;
        // a missing flag reads as false and refuses.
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
    // The cut checks: any spoiled part refuses, and each part after the first must start at a safe
    // place. The first part may start anywhere, because nothing is joined before it.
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

// Maps a state's text back to its TableState by comparing it with tableStateText of each of the
// four states in turn. Text that matches none of them, an absent member included, falls back to
// Ok.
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
    // Rebuilds the setup from the members <side>, <side>State and <side>Options of the shard's
    // setup. An absent member reads as an empty string or false, so two setups that agree() has
    // already passed always give the same RaceSetup.
    RaceSetup r;
    for (Side side : {Side::Champion, Side::Challenger}) {
        // Side::Champion takes "champion"; any other side takes "challenger".
        const QString key = QLatin1String(kSides[side == Side::Champion ? 0 : 1]);
        Entrant &e = r.entrant(side);
        e.name = setup.value(key).toString();
        e.state = tableStateOfText(setup.value(key + QStringLiteral("State")).toString());
        const QJsonObject options = setup.value(key + QStringLiteral("Options")).toObject();
        e.options.singleCharOnly = options.value(QStringLiteral("singleCharOnly")).toBool();
        e.options.selectionKeys = options.value(QStringLiteral("selectionKeys")).toBool();
        e.keyMethod = options.value(QStringLiteral("keyMethod")).toString();
    }
    // As the commands that made it clamp it: a forged rate cannot leave that range.
    r.rate = clampRate(setup.value(QStringLiteral("rate")).toDouble());
    // As with every member here, an absent "judge" or "fingering" reads as false.
    r.judge = setup.value(QStringLiteral("judge")).toBool();
    r.fingering = setup.value(QStringLiteral("fingering")).toBool();
    return r;
}

// The "corpus" member a merged shard carries: the parts it was made from, none for
// the whole.
QJsonObject withSpan(QJsonObject shard, const CorpusSpan &span)
{
    // Any "corpus" member copied from the first part is dropped first. The merged span is written
    // only while it is still a part, so merging every part of a split gives output that, like a
    // run over the whole, has no "corpus" member.
    shard.remove(QStringLiteral("corpus"));
    if (span.isPart())
        shard.insert(QStringLiteral("corpus"), corpusSpanJson(span));
    return shard;
}

// Refuses with the message the failed ShardNumbers gathered, which names the file and the field.
bool refuseNumbers(const ShardNumbers &n, int &status)
{
    return refuse(n.error(), status);
}

// The articles' lengths and their sum, which one race must be able to hold.
bool articleLengths(const QVector<Shard> &shards, QVector<int> &lengths, qint64 &total, int &status)
{
    // Each file gets its own ShardNumbers, named after its path, to check its articleLength as a
    // 32-bit count. The shared sums adds the lengths into total under kMost32. The lengths are
    // appended in shard order, which callers index by the same k as the shards.
    ShardNumbers sums;
    total = 0;
    for (const Shard &s : shards) {
        ShardNumbers n(shown(s.path));
        lengths.append(n.count32(s.json.value(QStringLiteral("articleLength")),
                                 QStringLiteral("articleLength")));
        if (!n.ok())
            return refuseNumbers(n, status);
        // An overflow here is reported by the message below rather than by sums' own error,
        // because the limit is one race's capacity and not a malformed file.
        sums.add(total, lengths.last(), QStringLiteral("articleLength"), ShardNumbers::kMost32);
    }
    if (!sums.ok())
        return refuse(QStringLiteral("the merged article would have more than %1 characters, "
                                     "more than one race can hold")
                          .arg(std::numeric_limits<int>::max()),
                      status);
    return true;
}

bool mergeRaces(const QVector<Shard> &shards, const CorpusSpan &span, int &status)
{
    // The first shard's setup stands for all of them, since agree() has already refused any part
    // whose setup differs in any key.
    const QJsonObject setupJson = shards.first().shard.value(QStringLiteral("setup")).toObject();
    const RaceSetup setup = raceSetupOf(setupJson);
    QVector<int> lengths;
    qint64 total = 0;
    if (!articleLengths(shards, lengths, total, status))
        return false;
    // Every shard's numbers first: nothing is merged from a forged one.
    std::array<QVector<RaceTally>, 2> tallies;
    std::array<QHash<QString, int>, 2> ranks;
    ShardNumbers sums;
    for (size_t i = 0; i < 2; ++i) {
        const QLatin1String key(kSides[i]);
        // checked feeds each tally into the shared sums, whose ok() is tested once both sides are
        // read. A sum that would overflow therefore refuses before any tally is merged.
        RaceSums checked(sums);
        for (const Shard &s : shards) {
            ShardNumbers n(shown(s.path));
            const QJsonObject side = n.object(s.json.value(key), key);
            tallies[i].append(raceTallyOf(side, key, n));
            const QJsonObject r =
                n.object(n.object(s.shard.value(key), QStringLiteral("shard.") + key)
                             .value(QStringLiteral("ranks")),
                         QStringLiteral("shard.%1.ranks").arg(key));
            // Reading stops at the first bad rank, because n.ok() ends the loop, and the refusal
            // below then reports that rank.
            for (auto it = r.begin(); it != r.end() && n.ok(); ++it)
                ranks[i].insert(it.key(),
                                n.count32(it.value(), QStringLiteral("shard.%1.ranks").arg(key)));
            if (!n.ok())
                return refuseNumbers(n, status);
            checked.add(tallies[i].last(), key);
        }
    }
    if (!sums.ok())
        return refuseNumbers(sums, status);
    std::array<SideResult, 2> merged;
    QJsonObject shardOut;
    for (size_t i = 0; i < 2; ++i) {
        const QLatin1String key(kSides[i]);
        // Each shard's tally is moved into the merger together with that shard's article length,
        // in corpus order. The tallies are not read again after this, so moving them costs
        // nothing. The result uses the whole length and the clamped rate.
        SideMerger merger(ranks[i], true);
        for (int k = 0; k < shards.size(); ++k) {
            SideResult piece;
            piece.tally = std::move(tallies[i][k]);
            merger.add(piece, lengths[k]);
        }
        merged[i] = merger.result(int(total), setup.rate);
        QJsonObject rankJson;
        for (auto it = ranks[i].begin(); it != ranks[i].end(); ++it)
            rankJson.insert(it.key(), it.value());
        // The merged shard records each side as finished, with the gathered ranks, so its output
        // passes agree() if it is merged again.
        shardOut.insert(key, QJsonObject{{QStringLiteral("finished"), true},
                                         {QStringLiteral("ranks"), rankJson}});
    }
    shardOut.insert(QStringLiteral("setup"), setupJson);
    // startsSafe of the first part describes where the whole begins. spoiled is copied the same
    // way: it can only be true when the part is merged alone, because agree() refuses spoiled
    // parts when there are two or more.
    shardOut.insert(QStringLiteral("startsSafe"),
                    shards.first().shard.value(QStringLiteral("startsSafe")).toBool());
    shardOut.insert(QStringLiteral("spoiled"),
                    shards.first().shard.value(QStringLiteral("spoiled")).toBool());
    // int(total) cannot truncate: articleLengths has already refused any total above kMost32,
    // whose message gives int's maximum.
    const RaceOutcome race =
        finishRace(setup, int(total), std::move(merged[0]), std::move(merged[1]));
    JsonOut json;
    json.print(raceJson(setup, int(total), race, {}, withSpan(shardOut, span), &json));
    return true;
}

bool mergeKeyStats(const QVector<Shard> &shards, const CorpusSpan &span, int &status)
{
    // Per side, the parts' key statistics are joined in corpus order by joinKeyStats, so each
    // part's head and tail meet the ends of its neighbours.
    std::array<KeyStatsPiece, 2> sides;
    QJsonObject o;
    ShardNumbers sums;
    for (size_t i = 0; i < 2; ++i) {
        const QLatin1String key(kSides[i]);
        KeyStatsSums checked(sums);
        for (const Shard &s : shards) {
            ShardNumbers n(shown(s.path));
            const KeyStatsPiece p = keyStatsPieceOf(
                n.object(s.json.value(key), key),
                n.object(s.shard.value(key), QStringLiteral("shard.") + key), key, n);
            if (!n.ok())
                return refuseNumbers(n, status);
            // A stream of keys has its ends, and its runs lie within it; anything else is
            // no output of keystats.
            if ((p.stats.keys > 0 && (p.head.isEmpty() || p.tail.isEmpty())) ||
                p.headRun > p.stats.keys || p.tailRun > p.stats.keys)
                return refuse(QStringLiteral("%1: the %2's key stream has no ends recorded")
                                  .arg(shown(s.path), key),
                              status);
            // Overflow is checked after each part, before that part is joined, so sides[i] never
            // holds a sum that overflowed.
            checked.add(p.stats, key);
            if (!sums.ok())
                return refuseNumbers(sums, status);
            joinKeyStats(sides[i], p);
        }
        o.insert(
            key,
            keyStatsJson(
                shards.first().json.value(key).toObject().value(QStringLiteral("name")).toString(),
                sides[i].stats));
    }
    const QJsonObject &first = shards.first().shard;
    // The merged shard takes its setup, startsSafe and spoiled from the first part, with the
    // joined sides, and gets the merged span like the race output.
    o.insert(QStringLiteral("shard"),
             withSpan(keyStatsShardJson(first.value(QStringLiteral("setup")).toObject(),
                                        first.value(QStringLiteral("startsSafe")).toBool(),
                                        first.value(QStringLiteral("spoiled")).toBool(), sides,
                                        {{true, true}}),
                      span));
    out(QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Indented)));
    return true;
}

// Leagues over disjoint sets of articles: every result as it was, ranked within its
// article as before, and the overall ranking from the sums of all of them.
bool mergeLeagues(const QVector<Shard> &shards, int &status)
{
    // The league setup is rebuilt from the first shard's table list: one LeagueTable per entry,
    // with its name and state. A league made with --limit gets the built-in equivalents.
    const QJsonObject setupJson = shards.first().shard.value(QStringLiteral("setup")).toObject();
    LeagueSetup setup;
    for (const QJsonValue &t : setupJson.value(QStringLiteral("tables")).toArray()) {
        LeagueTable table;
        table.entrant.name = t.toObject().value(QStringLiteral("name")).toString();
        table.state = tableStateOfText(t.toObject().value(QStringLiteral("state")).toString());
        setup.tables.append(table);
    }
    setup.base.rate = clampRate(setupJson.value(QStringLiteral("rate")).toDouble());
    const bool limit = setupJson.value(QStringLiteral("limit")).toBool();
    if (limit)
        setup.equivalents = &Equivalents::builtIn();
    LeagueOutcome outcome;
    outcome.withLimit = limit;
    // A running count of the articles already taken, used as the offset for each shard's article
    // indexes. For example, if the first shard's highest article index is 2, articles becomes 3,
    // so the second shard's article 0 becomes article 3.
    int articles = 0;
    ShardNumbers totals;
    // One triple per table: limitKeys, streamKeys, raceTenths. These sums are written only below,
    // where totals checks that none of the per-table totals overflows.
    QVector<std::array<qint64, 3>> limitSums(setup.tables.size());
    for (const Shard &s : shards) {
        ShardNumbers n(shown(s.path));
        const QJsonArray rows =
            n.array(s.json.value(QStringLiteral("results")), QStringLiteral("results"));
        const QJsonArray sums =
            n.array(s.shard.value(QStringLiteral("results")), QStringLiteral("shard.results"));
        if (!n.ok())
            return refuseNumbers(n, status);
        // Each row of "results" needs its matching sum array at the same index in shard.results.
        if (sums.size() != rows.size())
            return refuse(
                QStringLiteral("%1: its results and their sums do not match").arg(shown(s.path)),
                status);
        // An article has a result per table: no index can pass the number of rows.
        const qint64 mostArticle = std::max(0, int(rows.size()) - 1);
        const qint64 mostTable = std::max(0, int(setup.tables.size()) - 1);
        // This shard's highest article index. It stays -1 when the shard has no rows, which then
        // adds no articles.
        int most = -1;
        for (int i = 0; i < rows.size(); ++i) {
            const QJsonObject o = n.object(rows.at(i), QStringLiteral("results"));
            // Seven numbers per result, read by position: article, table, selectionChars,
            // wordChars, limitKeys, streamKeys, raceTenths.
            const QJsonArray sum = n.array(sums.at(i), QStringLiteral("shard.results"), 7);
            const QString field = QStringLiteral("shard.results");
            LeagueResult r;
            const int article =
                int(n.count(sum.at(0), field + QStringLiteral("[article]"), mostArticle));
            r.table = int(n.count(sum.at(1), field + QStringLiteral("[table]"), mostTable));
            // With no tables, mostTable is 0 and a table index of 0 passes the count check, yet
            // setup.tables.at(0) below would not exist. This refusal keeps that lookup in range.
            if (n.ok() && setup.tables.isEmpty())
                return refuse(
                    QStringLiteral("%1: a result names no table of the league").arg(shown(s.path)),
                    status);
            r.article = articles + article;
            most = std::max(most, article);
            r.tableName = o.value(QStringLiteral("table")).toString();
            r.articleName = o.value(QStringLiteral("article")).toString();
            r.articleLength = n.count32(o.value(QStringLiteral("articleLength")),
                                        QStringLiteral("results.articleLength"));
            r.keyCount =
                n.count32(o.value(QStringLiteral("keyCount")), QStringLiteral("results.keyCount"));
            r.spaceCount = n.count32(o.value(QStringLiteral("spaceCount")),
                                     QStringLiteral("results.spaceCount"));
            // Missing characters are bounded by the result's own article length, which was read
            // just before.
            r.missing = int(n.count(o.value(QStringLiteral("missing")),
                                    QStringLiteral("results.missing"), r.articleLength));
            r.selectionChars = n.count32(sum.at(2), field + QStringLiteral("[selectionChars]"));
            r.wordChars = n.count32(sum.at(3), field + QStringLiteral("[wordChars]"));
            r.limitKeys = n.count(sum.at(4), field + QStringLiteral("[limitKeys]"));
            r.streamKeys = n.count(sum.at(5), field + QStringLiteral("[streamKeys]"));
            r.raceTenths = n.count(sum.at(6), field + QStringLiteral("[raceTenths]"));
            if (!n.ok())
                return refuseNumbers(n, status);
            // The state comes from the league's table, not from the row. A result carries the
            // limit only when the league had --limit and its table read correctly.
            r.state = setup.tables.at(r.table).state;
            r.speedText = o.value(QStringLiteral("speedText")).toString();
            r.codeLengthText = o.value(QStringLiteral("codeLengthText")).toString();
            r.selectionRateText = o.value(QStringLiteral("selectionRateText")).toString();
            r.wordRateText = o.value(QStringLiteral("wordRateText")).toString();
            r.withLimit = limit && r.state == TableState::Ok;
            r.limitCodeLengthText = o.value(QStringLiteral("limitCodeLengthText")).toString();
            r.perKeyText = o.value(QStringLiteral("perKeyEquivalentText")).toString();
            // The overall ranking adds these up per table.
            std::array<qint64, 3> &t = limitSums[r.table];
            totals.add(t[0], r.limitKeys, QStringLiteral("limitKeys"));
            totals.add(t[1], r.streamKeys, QStringLiteral("streamKeys"));
            totals.add(t[2], r.raceTenths, QStringLiteral("raceTenths"));
            if (!totals.ok())
                return refuseNumbers(totals, status);
            outcome.results.append(r);
        }
        ShardNumbers count;
        qint64 next = articles;
        // Adds most + 1 articles under kMost32. For example, most = 4 advances the offset by 5. A
        // shard with no rows adds 0.
        count.add(next, qint64(most) + 1, QStringLiteral("articles"), ShardNumbers::kMost32);
        if (!count.ok())
            return refuseNumbers(count, status);
        articles = int(next);
    }
    // Ranking runs once over the results of every shard, after all of them are read, and the
    // overall ranking is computed from the same list.
    rankResults(outcome.results);
    outcome.overall = overallOf(setup, outcome.results);
    QJsonObject o = leagueJson(outcome);
    // A league's shard gets no corpus span, because its parts are whole articles.
    o.insert(QStringLiteral("shard"), leagueShardJson(setupJson, outcome));
    out(QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Indented)));
    return true;
}

// The pair across a cut, from the last key before it to the first after it, priced
// with the pairs the part after it lists into its first key.
struct Join {
    // Maps a key to the (previous key, cost in tenths) pairs listed into it. It is merged from
    // every part and shared by both joins of a side.
    const QMap<int, QVector<QPair<int, int>>> &into;
    qint64 tenths = 0;
    // When set, every pair across a cut that has no listed cost is counted here under its two
    // characters.
    QMap<QString, int> *uncovered = nullptr;
    int first = -1;
    // -1 means no key yet, for first as well as last.
    int last = -1;

    // A part with no keys (partFirst < 0) is skipped entirely, so last keeps the key before it and
    // the next cut bridges over the empty part. When several listed pairs start from last, the
    // later one's cost is used.
    void add(int partFirst, int partLast)
    {
        if (partFirst < 0)
            return;
        if (last >= 0) {
            int t = -1;
            for (const auto &[from, cost] : into.value(partFirst))
                if (from == last)
                    t = cost;
            // For example, last 'a' and partFirst 'b' with into['b'] holding ('a', 12) adds 12
            // tenths. Without such a pair it adds kUncoveredTenths and, when counting, increments
            // uncovered["ab"].
            tenths += t >= 0 ? t : Equivalents::kUncoveredTenths;
            if (t < 0 && uncovered)
                ++(*uncovered)[QString(QChar(last)) + QChar(partFirst)];
        }
        // first is set once, from the first part that has keys; last follows each part that has
        // keys.
        if (first < 0)
            first = partFirst;
        last = partLast;
    }
};

// Far beyond any article one race holds, and low enough that joining the parts'
// figures cannot overflow.
constexpr qint64 kMostFigures = qint64(1) << 61;

// What the limit's output says of one side, as merging adds it up.
struct SideFigures {
    // The limit's per-side counts of one part. Key counts are 64-bit and bounded by kMostFigures;
    // missing and raced counts are 32-bit.
    qint64 raceKeys = 0;
    qint32 raceMissing = 0;
    qint32 raceRaced = 0;
    qint64 minKeys = 0;
    qint32 minKeysMissing = 0;
    QMap<QString, qint64> uncovered;
    qint64 tenths = 0; // the sums' own: both 当量 of the parts

    // Adds every field except tenths, each under its own bound, with each uncovered pair's count
    // kept under half of kMost32. mergeLimits adds the tenths into the sum itself, from the parts'
    // shard members.
    void add(const SideFigures &f, const char *side, ShardNumbers &n)
    {
        const QString key = QLatin1String(side) + QLatin1Char('.');
        n.add(raceKeys, f.raceKeys, key + QStringLiteral("raceKeys"), kMostFigures);
        n.add(raceMissing, f.raceMissing, key + QStringLiteral("raceMissing"));
        n.add(raceRaced, f.raceRaced, key + QStringLiteral("raceRaced"));
        n.add(minKeys, f.minKeys, key + QStringLiteral("minKeys"), kMostFigures);
        n.add(minKeysMissing, f.minKeysMissing, key + QStringLiteral("minKeysMissing"));
        for (auto it = f.uncovered.begin(); it != f.uncovered.end(); ++it)
            n.add(uncovered[it.key()], it.value(), key + QStringLiteral("uncoveredPairs"),
                  ShardNumbers::kMost32 / 2);
    }
};

// Reads one side's figures under the given bounds. Both missing counts are capped by this part's
// article length. Reading the uncovered pairs stops at the first bad count.
SideFigures sideFiguresOf(const QJsonObject &json, const char *side, int length, ShardNumbers &n)
{
    const QString key = QLatin1String(side);
    const QJsonObject o = n.object(json.value(key), key);
    auto field = [&key](const char *name) { return key + QLatin1Char('.') + QLatin1String(name); };
    SideFigures f;
    f.raceKeys = n.count(o.value(QStringLiteral("raceKeys")), field("raceKeys"), kMostFigures);
    f.raceMissing =
        qint32(n.count(o.value(QStringLiteral("raceMissing")), field("raceMissing"), length));
    f.raceRaced = n.count32(o.value(QStringLiteral("raceRaced")), field("raceRaced"));
    f.minKeys = n.count(o.value(QStringLiteral("minKeys")), field("minKeys"), kMostFigures);
    f.minKeysMissing =
        qint32(n.count(o.value(QStringLiteral("minKeysMissing")), field("minKeysMissing"), length));
    const QJsonObject pairs =
        n.object(o.value(QStringLiteral("uncoveredPairs")), field("uncoveredPairs"));
    for (auto it = pairs.begin(); it != pairs.end() && n.ok(); ++it)
        f.uncovered[it.key()] = n.count32(it.value(), field("uncoveredPairs"));
    return f;
}

// The least-当量 search adds each part's figures to the carry and takes differences of
// them: bounded by the parts' largest figures added up, which must leave room for that.
bool carriesFit(const QVector<Shard> &shards, const QVector<LimitShard> &parts, int &status)
{
    // Per side, each part contributes the largest absolute missing count, and the largest absolute
    // tenths or keys, found across its carry end states. To these it adds the largest amount that
    // its transfer's from entries add. The contributions are summed across parts under a quarter
    // of each bound. For example, carries of 100 and 50 with additions of 10 and 5 give 165.
    ShardNumbers n;
    for (size_t i = 0; i < 2; ++i) {
        qint64 missing = 0, figures = 0;
        // n is shared by both sides, so an overflow stops every later loop, and its refusal names
        // the last file given.
        for (int k = 0; k < parts.size() && n.ok(); ++k) {
            const LimitTransfer &t = parts[k].sides[i].transfer;
            qint64 m = 0, f = 0;
            for (const LimitCarry &c : t.ends)
                for (const LimitCarry::State &s : c.states) {
                    m = std::max<qint64>(m, std::abs(qint64(s.missing)));
                    f = std::max({f, std::abs(s.tenths), std::abs(s.keys)});
                }
            qint64 addM = 0, addF = 0;
            for (const LimitTransfer::From &from : t.from) {
                addM = std::max<qint64>(addM, std::abs(qint64(from.add.missing)));
                addF = std::max({addF, std::abs(from.add.tenths), std::abs(from.add.keys)});
            }
            n.add(missing, m + addM, QStringLiteral("carry"), ShardNumbers::kMost32 / 4);
            n.add(figures, f + addF, QStringLiteral("carry"), kMostFigures / 4);
        }
        if (!n.ok())
            return refuse(QStringLiteral("%1: the least-当量 search's figures of the parts would "
                                         "overflow when joined; they are no output of limit")
                              .arg(shown(shards.last().path)),
                          status);
    }
    return true;
}

// Every part is checked before anything is summed: its shard must parse into a LimitShard, it must
// have been made with --figures-only, and with two or more parts each side must carry the search's
// transfer.
bool mergeLimits(const QVector<Shard> &shards, const CorpusSpan &span, int &status)
{
    QVector<LimitShard> parts;
    for (const Shard &s : shards) {
        LimitShard part;
        ShardNumbers n(shown(s.path));
        // limitShardOf failing while n is still ok means the structure was damaged rather than a
        // number out of range, hence the two messages.
        if (!limitShardOf(s.shard, part, n))
            return n.ok()
                       ? refuse(
                             QStringLiteral("%1: its shard object is damaged").arg(shown(s.path)),
                             status)
                       : refuseNumbers(n, status);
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
    QVector<int> lengths;
    qint64 total = 0;
    // The lengths bound the missing counts read below, and carriesFit must pass before the
    // transfers are chained.
    if (!articleLengths(shards, lengths, total, status) || !carriesFit(shards, parts, status))
        return false;
    // Every side's figures, checked before anything is added up.
    std::array<QVector<SideFigures>, 2> figures;
    ShardNumbers totals;
    for (size_t i = 0; i < 2; ++i) {
        SideFigures sum;
        for (int k = 0; k < shards.size(); ++k) {
            ShardNumbers n(shown(shards[k].path));
            const SideFigures f = sideFiguresOf(shards[k].json, kSides[i], lengths[k], n);
            if (!n.ok())
                return refuseNumbers(n, status);
            sum.add(f, kSides[i], totals);
            totals.add(sum.tenths, parts[k].sides[i].raceTenths,
                       QLatin1String(kSides[i]) + QStringLiteral(".raceTenths"), kMostFigures);
            totals.add(sum.tenths, parts[k].sides[i].minKeysTenths,
                       QLatin1String(kSides[i]) + QStringLiteral(".minKeysTenths"), kMostFigures);
            if (!totals.ok())
                return refuseNumbers(totals, status);
            figures[i].append(f);
        }
    }
    // Every part's pairs go into one map. A key listed by several parts keeps the later part's
    // list, since QMap::insert replaces.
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
        // Only the race route's join counts uncovered pairs across cuts, into the side's
        // uncoveredPairs; the least-keys route's join counts none.
        Join race{into, 0, &s.uncoveredPairs}, keys{into};
        LimitCarry carry;
        // The carry starts with one state and is passed through each part's transfer in corpus
        // order. leastOf then takes the side's least 当量 from the final carry.
        carry.states.push_back({-1, 0, 0, 0});
        LimitTransfer transfer;
        for (int k = 0; k < shards.size(); ++k) {
            const SideFigures &f = figures[i][k];
            const LimitShardSide &p = parts[k].sides[i];
            s.raceKeys += f.raceKeys;
            s.raceMissing += f.raceMissing;
            s.raceRaced += f.raceRaced;
            s.minKeys.keys += f.minKeys;
            s.minKeys.missing += f.minKeysMissing;
            for (auto it = f.uncovered.begin(); it != f.uncovered.end(); ++it)
                s.uncoveredPairs[it.key()] += it.value();
            race.tenths += p.raceTenths;
            race.add(p.raceFirst, p.raceLast);
            keys.tenths += p.minKeysTenths;
            keys.add(p.minKeysFirst, p.minKeysLast);
            carry = p.transfer.after(carry);
            // The first part's transfer is taken as it is; each later one is chained after the
            // transfers before it, in order.
            transfer = k == 0 ? p.transfer : chain(transfer, p.transfer);
        }
        // Typed characters are the whole article's length less the race's missing characters,
        // summed over the parts.
        s.typedChars = int(total) - s.raceMissing;
        s.raceTenths = race.tenths;
        s.minKeys.tenths = keys.tenths;
        s.minEquivalent = leastOf(carry);
        merged.sides[i] = {true,       race.tenths, keys.tenths, race.first, race.last,
                           keys.first, keys.last,   true,        transfer};
        // Alone without the search's state: its own figures.
        if (!parts.first().sides[i].hasTransfer) {
            // Only a lone part can lack the transfer, given the refusal above. Its minimum is read
            // from its own output: for example, a minEquivalent of 123.4 becomes 1234 tenths. Its
            // shard side is copied unchanged.
            const QJsonObject o = shards.first().json.value(key).toObject();
            ShardNumbers n(shown(shards.first().path));
            const QString field = key + QStringLiteral(".minEquivalent");
            s.minEquivalent.tenths = qRound64(
                n.real(o.value(QStringLiteral("minEquivalent")), field, double(kMostFigures) / 10) *
                10);
            s.minEquivalent.keys = n.count(o.value(QStringLiteral("minEquivalentKeys")),
                                           field + QStringLiteral("Keys"));
            s.minEquivalent.missing =
                int(n.count(o.value(QStringLiteral("minEquivalentMissing")),
                            field + QStringLiteral("Missing"), lengths.first()));
            if (!n.ok())
                return refuseNumbers(n, status);
            merged.sides[i] = parts.first().sides[i];
        }
    }
    // The pairs into the whole's first keys, as its own run lists them.
    for (const LimitShardSide &side : merged.sides)
        for (int k : {side.raceFirst, side.minKeysFirst})
            if (k >= 0)
                merged.into.insert(k, into.value(k));
    JsonOut json;
    json.print(limitJson(limit, -1, true, json, withSpan(limitShardJson(merged), span)));
    return true;
}

int runMerge(const Args &a)
{
    // The digests run parallel to the shards, so a repeated digest's index also gives the earlier
    // file for the message.
    QVector<Shard> shards;
    QVector<QByteArray> digests;
    for (const QString &path : a.positional()) {
        QString text;
        QString why;
        // A file that cannot be read is a usage error (status 2); a file that is read but not
        // accepted is refused (status 1).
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
        // The Shard is built before the parse is checked; a failed parse is refused just below,
        // before the Shard is kept.
        Shard s{path, doc.object(), doc.object().value(QStringLiteral("shard")).toObject(), {}};
        const QString kind = s.shard.value(QStringLiteral("setup"))
                                 .toObject()
                                 .value(QStringLiteral("kind"))
                                 .toString();
        // Refused on a parse error, on a document that is not an object, or on a shard whose setup
        // kind is none of the four that merge.
        if (error.error != QJsonParseError::NoError || !doc.isObject() ||
            (kind != QLatin1String("race") && kind != QLatin1String("keystats") &&
             kind != QLatin1String("league") && kind != QLatin1String("limit"))) {
            err(QStringLiteral("%1 is no --json output of race, keystats, league or limit\n")
                    .arg(shown(path)));
            return Refused;
        }
        // One output given twice would count its article twice; told by its content,
        // whatever its name or layout.
        const QByteArray digest = QCryptographicHash::hash(
            QJsonDocument(s.json).toJson(QJsonDocument::Compact), QCryptographicHash::Sha256);
        const int twice = digests.indexOf(digest);
        if (twice >= 0) {
            err(QStringLiteral("%1 is the same output as %2: each output merges once\n")
                    .arg(shown(path), shown(shards[twice].path)));
            return Refused;
        }
        digests.append(digest);
        ShardNumbers n(shown(path));
        // The span comes from shard.corpus. A number in it that is malformed refuses the merge.
        s.span = corpusSpanOf(s.shard, n);
        if (!n.ok()) {
            err(n.error() + QLatin1Char('\n'));
            return Refused;
        }
        shards.append(s);
    }
    // The parts of a split merge in the order of their indexes, without a gap or a
    // part twice.
    QVector<CorpusSpan> spans;
    QStringList names;
    for (const Shard &s : shards) {
        spans.append(s.span);
        names.append(shown(s.path));
    }
    // orderShards checks the spans as a set and may return a different order. When it does, the
    // shards are reordered by index and the order used is reported on standard error; this is not
    // a failure.
    const ShardOrder order = orderShards(spans, names);
    if (!order.error.isEmpty()) {
        err(order.error + QLatin1Char('\n'));
        return Refused;
    }
    if (order.sorted) {
        QVector<Shard> sorted;
        QStringList given;
        for (int i : order.order) {
            sorted.append(shards[i]);
            given.append(names[i]);
        }
        shards = sorted;
        err(QStringLiteral("the parts were not given in their order: merging them by index, as "
                           "%1\n")
                .arg(given.join(QLatin1Char(' '))));
    }
    int status = Ok;
    // agree() runs after ordering, because its startsSafe test exempts only the part that ends up
    // first.
    if (!agree(shards, status))
        return status;
    const QString kind = shards.first()
                             .shard.value(QStringLiteral("setup"))
                             .toObject()
                             .value(QStringLiteral("kind"))
                             .toString();
    const CorpusSpan &span = order.merged;
    // The kind has already been limited to four values, so anything that is not race, league or
    // limit here is keystats.
    const bool merged = kind == QLatin1String("race")     ? mergeRaces(shards, span, status)
                        : kind == QLatin1String("league") ? mergeLeagues(shards, status)
                        : kind == QLatin1String("limit")  ? mergeLimits(shards, span, status)
                                                          : mergeKeyStats(shards, span, status);
    if (!merged)
        return status;
    return Ok;
}

} // namespace

// The command's declaration, listed in main's kCommands: one or more shard paths, with help and
// summary text for --help and --help-json. After main has parsed the arguments, it returns
// runMerge's status.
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
        "do not merge. Outputs of the parts of a split (which say so under shard.corpus)\n"
        "merge in the order of their indexes, which merge says when it differs from the\n"
        "order given; a gap, a part twice, a part of another split and a run that is no\n"
        "part mixed with parts are refused, as is any output given twice. Every count must\n"
        "be a whole number from 0 that fits its field, and so must every sum.\n"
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
