/*
 * Builds the "shard" JSON objects that race, keystats and league --json print, so that a merge of
 * a corpus's parts can check that the parts agree and then combine them. Tables and the symbol
 * file are named by a SHA-1 digest of their text, or by null when not open, instead of by their
 * contents. The setup objects are built first and are then placed under "setup" in the race,
 * keystats and league shard objects. withCorpus adds a split part's identity last.
 */
#include "shardjson.h"

#include <QCryptographicHash>
#include <QJsonArray>

#include "corpus/piecerace.h"
#include "corpus/splitmanifest.h"
#include "race/report.h"

namespace lingbo::cli
{

namespace
{

// Hashes the text's UTF-16 code units as they lie in memory, two bytes each, with no conversion to
// UTF-8. A 10-character table therefore hashes 20 bytes, and the result is 40 lowercase hex
// digits.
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

// keyMethod comes from the entrant itself; the other two values come from its options.
QJsonObject optionsJson(const Entrant &e)
{
    return {{QStringLiteral("singleCharOnly"), e.options.singleCharOnly},
            {QStringLiteral("selectionKeys"), e.options.selectionKeys},
            {QStringLiteral("keyMethod"), e.keyMethod}};
}

} // namespace

QJsonObject shardSetupJson(const RaceSetup &setup, const QString &kind, const QStringList &others,
                           KeyRoute route)
{
    QJsonObject o;
    o.insert(QStringLiteral("kind"), kind);
    // Each side writes four members under its side key used as a prefix: the key itself, then the
    // key plus "Table", "State" and "Options". The champion comes first.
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
    // Only the champion's options from the base setup are recorded. "limit" is true exactly when
    // equivalents were given.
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
    // Each result becomes a positional array in the order the header lists. The key counts are
    // cast to double because a QJsonValue holds numbers as doubles.
    for (const LeagueResult &r : outcome.results)
        results.append(QJsonArray{r.article, r.table, r.selectionChars, r.wordChars,
                                  double(r.limitKeys), double(r.streamKeys), double(r.raceTenths)});
    return {{QStringLiteral("setup"), setup}, {QStringLiteral("results"), results}};
}

QJsonObject raceShardJson(const RaceSetup &setup, const QString &article, const RaceOutcome &race,
                          const QStringList &others)
{
    QJsonObject o;
    o.insert(QStringLiteral("setup"), shardSetupJson(setup, QStringLiteral("race"), others));
    bool startsSafe = false;
    bool spoiled = false;
    // cutPlaces reports through the two flags whether the article starts at a safe place under
    // this setup's cut rule, and whether it holds a word that forbids cutting.
    cutPlaces(CutRule(setup), article, startsSafe, spoiled);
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
                // The word is the entry text before its first tab, so "ab\tx" gives "ab". With no
                // tab, indexOf gives -1 and left(-1) keeps the whole text.
                const QString word = e.text.left(e.text.indexOf(QLatin1Char('\t')));
                // Words missing from the side's row ranks get no rank. A word that appears in
                // several lists is inserted with the same rank each time.
                if (all.contains(word))
                    ranks.insert(word, all.value(word));
            }
        // A side counts as finished only when its pass ended at PassEnd::Figures.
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
    // Index 0 is the champion and 1 the challenger, in both arrays. Each per-key count is keyed by
    // its one-character key and written as a double.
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

// Takes the shard by value and returns it with or without "corpus". An article that is not a split
// part and was not changed passes through with no message.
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

} // namespace lingbo::cli
