// lingbo-cli limit: each side's race beside the cheapest ways to type the same
// article with the same codes, and where the race loses keys.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <future>

#include "cli.h"
#include "corpus/piecerace.h"
#include "corpus/piecestream.h"
#include "corpusoptions.h"
#include "jsonout.h"
#include "limit/equivalents.h"
#include "limit/limitreport.h"
#include "limit/limitshard.h"
#include "limitshardjson.h"
#include "race/article.h"
#include "shardjson.h"
#include "text/textdecode.h"

namespace lingbo::cli
{

namespace
{

// A route too long for one string (codes of millions of keys) is left out.
QJsonValue routeJson(const Route &r, JsonOut &json)
{
    // A route longer than kMaxKeySequence prints as null, so the key stays present in the object.
    if (r.textLength() > kMaxKeySequence)
        return QJsonValue(QJsonValue::Null);
    return json.text(r.text());
}

double tenthsNumber(qint64 tenths)
{
    // Figures are kept in tenths. For example, 125 tenths prints as 12.5.
    return double(tenths) / 10;
}

// A top below zero lists every lost-keys entry. figuresOnly leaves out both routes and the lost
// keys.
QJsonObject sideJson(const SideLimit &s, int top, bool figuresOnly, JsonOut &json)
{
    QJsonObject o;
    o.insert(QStringLiteral("name"), s.name);
    o.insert(QStringLiteral("raceFinished"), s.raceFinished);
    o.insert(QStringLiteral("typedChars"), s.typedChars);
    o.insert(QStringLiteral("raceKeys"), s.raceKeys);
    o.insert(QStringLiteral("raceMissing"), s.raceMissing);
    o.insert(QStringLiteral("raceRaced"), s.raceRaced);
    o.insert(QStringLiteral("raceEquivalent"), tenthsNumber(s.raceTenths));
    o.insert(QStringLiteral("minKeys"), s.minKeys.keys);
    o.insert(QStringLiteral("minKeysMissing"), s.minKeys.missing);
    o.insert(QStringLiteral("minKeysEquivalent"), tenthsNumber(s.minKeys.tenths));
    if (!figuresOnly)
        o.insert(QStringLiteral("minKeysRoute"), routeJson(s.minKeys, json));
    o.insert(QStringLiteral("minEquivalent"), tenthsNumber(s.minEquivalent.tenths));
    o.insert(QStringLiteral("minEquivalentKeys"), s.minEquivalent.keys);
    o.insert(QStringLiteral("minEquivalentMissing"), s.minEquivalent.missing);
    if (!figuresOnly)
        o.insert(QStringLiteral("minEquivalentRoute"), routeJson(s.minEquivalent, json));
    // Efficiency is the fewest keys over the race's keys: 900 over 1000 gives 0.9. A race with no
    // keys gives 0 rather than dividing by zero.
    o.insert(QStringLiteral("efficiency"),
             s.raceKeys > 0 ? double(s.minKeys.keys) / double(s.raceKeys) : 0.0);
    QJsonObject pairs;
    for (auto it = s.uncoveredPairs.begin(); it != s.uncoveredPairs.end(); ++it)
        pairs.insert(it.key(), it.value());
    o.insert(QStringLiteral("uncoveredPairs"), pairs);
    QJsonArray lost;
    // top 0 lists none, and a negative top lists all.
    for (int i = 0; i < s.lostKeys.size() && (top < 0 || i < top); ++i) {
        const LostKeys &k = s.lostKeys[i];
        lost.append(QJsonObject{{QStringLiteral("text"), k.text},
                                {QStringLiteral("raceCodes"), k.raceCodes},
                                {QStringLiteral("limitCodes"), k.limitCodes},
                                {QStringLiteral("count"), k.count},
                                {QStringLiteral("keysLost"), k.keysLost},
                                {QStringLiteral("firstPosition"), k.firstPosition}});
    }
    // The lost array is built either way but is only inserted when routes are wanted.
    if (!figuresOnly)
        o.insert(QStringLiteral("lostKeys"), lost);
    return o;
}

// Unlike sideJson, this reads top as a count with no "all" case. runLimit replaces an absent --top
// (-1) with 20 before calling it.
QString sideText(const QString &role, const SideLimit &s, int articleLength, int top,
                 bool figuresOnly)
{
    QString t = role + QLatin1Char(' ') + s.name + QLatin1Char('\n');
    for (const LimitFigureRow &row : limitFigureRows(s, articleLength)) {
        // Labels padded to four characters' width.
        const QString label = row.label + QString(2 * (4 - row.label.size()), QLatin1Char(' '));
        const TypingFigures &f = row.figures;
        // The six figure strings fill %1 to %6 in one arg call, and the missing count fills %7 in
        // a second.
        t += QStringLiteral("  %1  键数 %2  码长 %3  当量 %4  字均当量 %5  码均当量 %6  缺字 %7\n")
                 .arg(label, f.keys, f.codeLength, f.equivalent, f.perChar, f.perKey)
                 .arg(row.missing);
    }
    t += QStringLiteral("  效率 %1（最少键数 / 赛码键数）\n").arg(efficiencyText(s));
    // The uncovered-pairs and raced notes each get a line only when they are not empty.
    for (const QString &note : {uncoveredNote(s), racedNote(s)}) {
        if (!note.isEmpty())
            t += QStringLiteral("  ") + note + QLatin1Char('\n');
    }
    if (figuresOnly)
        return t;
    // Lost keys are compared only against a race that finished. The figures above are printed
    // either way.
    if (!s.raceFinished) {
        t += QStringLiteral("  赛码没有算完，不比较失分点\n");
        return t;
    }
    if (s.lostKeys.isEmpty()) {
        t += QStringLiteral("  失分点：无\n");
        return t;
    }
    t += QStringLiteral("  失分点（文字\t赛码编码\t极限编码\t次数\t失键）：\n");
    for (int i = 0; i < s.lostKeys.size() && i < top; ++i) {
        const LostKeys &k = s.lostKeys[i];
        const QChar tab(QLatin1Char('\t'));
        t += QStringLiteral("  ") + k.text + tab + k.raceCodes + tab + k.limitCodes + tab +
             QString::number(k.count) + tab + QString::number(k.keysLost) + QLatin1Char('\n');
    }
    return t;
}

// One side's figures over pieces, and what merging them with other parts' needs.
struct SideRun {
    // Each side keeps its own figures and transfer run. The two sides are added on different
    // threads, so they share no state.
    SideRun(const Equivalents &eq, const QString &name, bool withShard)
        : figures(eq, name), transfer(eq), withShard(withShard)
    {
    }

    void add(const RaceSetup &piece, const SideResult &pass, Side side, const CutRule &rule)
    {
        figures.add(piece, pass, side);
        // The transfer searches once per incoming key until done: short stretches, each
        // twice as long as the one before, keep that cheap.
        const LimitInput in = pieceInput(piece, pass, side);
        const int n = piece.article.size();
        // The transfer is fed only when a shard is wanted, and it stops once it reports done.
        // Example with n = 1000 and stretch 256: the first cut is nextCut at 256 (say 260) and
        // stretch becomes 512; from 260, 740 remain, so the cut is nextCut at 772 (say 775) and
        // stretch becomes 1024; then 225 remain, which is no more than 1024, so the last stretch
        // runs to n.
        for (int from = 0; from < n && withShard && !transfer.done();) {
            // nextCut returning -1 means no cut place is left, so the stretch runs to the end of
            // the piece.
            int to = n - from > stretch ? rule.nextCut(piece.article, from + stretch) : -1;
            to = to < 0 ? n : to;
            transfer.add(in, from, to);
            from = to;
            // The stretch is a member, so its growth carries over to later pieces. It is capped at
            // 2^20 characters.
            stretch = std::min(2 * stretch, 1 << 20);
        }
    }

    LimitShardSide shard(const SideLimit &s) const
    {
        LimitShardSide o;
        o.finished = s.raceFinished;
        o.raceTenths = s.raceTenths;
        o.minKeysTenths = s.minKeys.tenths;
        // A null QChar, meaning nothing was pressed, is stored as -1. Any other key is stored as
        // its UTF-16 code unit.
        const auto key = [](QChar k) { return k.isNull() ? -1 : int(k.unicode()); };
        o.raceFirst = key(figures.raceFirst());
        o.raceLast = key(figures.raceLast());
        o.minKeysFirst = key(figures.minKeysFirst());
        o.minKeysLast = key(figures.minKeysLast());
        o.hasTransfer = transfer.available();
        // The transfer result needs the figures' carry, and it is written only when the transfer
        // run can give one.
        if (o.hasTransfer)
            o.transfer = transfer.result(figures.carry());
        return o;
    }

    LimitFigures figures;
    LimitTransferRun transfer;
    bool withShard; // the plain report has none
    // The stretch starts at 256 characters and doubles after each stretch fed to the transfer.
    int stretch = 256;
};

// Both sides' figures over a file read and raced piece by piece, cut at the race's
// safe places, with what merging them needs in `shard` when given. False (nothing
// printed, the setup's article left empty) when the file cannot be read that way: it
// is then computed whole.
bool streamFigures(const QString &path, RaceSetup &setup, const Equivalents &eq,
                   LimitOutcome &limit, LimitShard *shard)
{
    ArticleStream stream(path);
    const CutRule rule(setup);
    // Splits are recorded on setup itself, so both the counted copy and every per-piece copy made
    // from it record them.
    setup.recordSplits = true;
    const bool withShard = shard != nullptr;
    SideRun champion(eq, setup.champion.name, withShard),
        challenger(eq, setup.challenger.name, withShard);
    // For each piece, the challenger's figures are added on another thread while the champion's
    // are added on this one. get() waits for the challenger before the next piece, so `one` and
    // `passes` outlive both uses. passes[0] is the champion's and passes[1] the challenger's.
    const auto add = [&](const QString &piece, std::array<SideResult, 2> &passes) {
        RaceSetup one = setup;
        one.article = piece;
        auto other = std::async(std::launch::async,
                                [&] { challenger.add(one, passes[1], Side::Challenger, rule); });
        champion.add(one, passes[0], Side::Champion, rule);
        other.get();
    };
    // The figures read the race's pieces, not its texts.
    RaceSetup counted = setup;
    counted.keepTexts = false;
    // Any stream end other than Done gives up here, before the limit or the shard has been
    // touched.
    if (stream.race(counted, 1, rule, add) != StreamEnd::Done)
        return false;
    // The article length comes from the stream's running total, since setup holds no whole
    // article.
    limit.articleLength = int(stream.total());
    limit.champion = champion.figures.result();
    limit.challenger = challenger.figures.result();
    // Only startsSafe and the sides are set here, so spoiled keeps its default of false.
    if (shard) {
        shard->startsSafe = stream.startsSafe();
        shard->sides = {champion.shard(limit.champion), challenger.shard(limit.challenger)};
    }
    return true;
}

// Sides computed whole carry no transfer: such an output merges only alone.
LimitShardSide wholeShard(const SideLimit &s)
{
    // Ends stay -1 and hasTransfer stays false. Only the two tenths figures and the finished flag
    // are carried.
    LimitShardSide o;
    o.finished = s.raceFinished;
    o.raceTenths = s.raceTenths;
    o.minKeysTenths = s.minKeys.tenths;
    return o;
}

} // namespace

// The shard object is passed in already built, so the caller decides what it holds.
QJsonObject limitJson(const LimitOutcome &limit, int top, bool figuresOnly, JsonOut &json,
                      const QJsonObject &shard)
{
    QJsonObject o;
    o.insert(QStringLiteral("articleLength"), limit.articleLength);
    o.insert(QStringLiteral("champion"), sideJson(limit.champion, top, figuresOnly, json));
    o.insert(QStringLiteral("challenger"), sideJson(limit.challenger, top, figuresOnly, json));
    o.insert(QStringLiteral("shard"), shard);
    return o;
}

namespace
{

int runLimit(const Args &a)
{
    int status = Ok;
    AppSettings s;
    if (!settingsOfArgs(a, s, status))
        return status;
    // -1 means --top was not given. JSON then lists every lost key, while text falls back to 20.
    // Zero is accepted and lists none.
    int top = -1;
    if (a.has(QStringLiteral("top"))) {
        bool ok = false;
        top = a.value(QStringLiteral("top")).toInt(&ok);
        if (!ok || top < 0) {
            err(QStringLiteral("--top takes a whole number of lines\n"));
            return Usage;
        }
    }
    Equivalents custom;
    // The built-in equivalents are used unless --equivalents names a file. custom lives to the end
    // of runLimit, so eq stays valid throughout.
    const Equivalents *eq = &Equivalents::builtIn();
    if (a.has(QStringLiteral("equivalents"))) {
        // A file that cannot be read is the user's setup; one that reads but is no
        // equivalents table is a wrong input.
        const QString path = a.value(QStringLiteral("equivalents"));
        QString text, why;
        if (!readTextFile(path, text, &why)) {
            err(QStringLiteral("--equivalents: %1: %2\n").arg(shown(path), why));
            return Usage;
        }
        QString error;
        if (!custom.parse(text, &error)) {
            err(QStringLiteral("--equivalents: %1, %2\n").arg(shown(path), error));
            return Refused;
        }
        eq = &custom;
    }
    const bool figuresOnly = a.has(QStringLiteral("figures-only"));
    RaceSetup setup;
    LimitOutcome limit;
    LimitShard shard;
    bool streamed = false;
    // With --figures-only, the tables are opened before the article is read, so the article can be
    // streamed piece by piece. A shard is collected only for --json.
    if (figuresOnly) {
        if (!raceSetupOfArgs(a, s, setup, status))
            return status;
        openRaceTables(a, s, setup);
        streamed = streamFigures(a.positional().first(), setup, *eq, limit,
                                 a.has(QStringLiteral("json")) ? &shard : nullptr);
    }
    // When streaming failed, the article is read whole here. An empty article after
    // normaliseArticle is refused, as it is for a race.
    if (figuresOnly && !streamed) {
        // The tables are open already: read the article whole, as prepareRace would.
        const QString path = a.positional().first();
        QString text, why;
        if (!readInput(path, text, &why)) {
            err(QStringLiteral("cannot read the article %1: %2\n").arg(path, why));
            return Usage;
        }
        setup.article = normaliseArticle(text);
        if (setup.article.isEmpty()) {
            err(QStringLiteral("赛文不能为空！\n"));
            return Refused;
        }
    } else if (!streamed && !prepareRace(a, s, setup, status)) {
        return status;
    }
    if (!streamed) {
        setup.recordSplits = true;
        // The whole path either computes figures alone or runs the race and then its limit. The
        // shard's cut places come from the whole article.
        limit = figuresOnly ? limitFigures(setup, *eq) : raceLimit(setup, runRace(setup), *eq);
        // cutPlaces fills both startsSafe and spoiled. The streamed path sets only startsSafe.
        cutPlaces(CutRule(setup), setup.article, shard.startsSafe, shard.spoiled);
        // Sides computed whole carry no transfer.
        shard.sides = {wholeShard(limit.champion), wholeShard(limit.challenger)};
    }

    if (a.has(QStringLiteral("json"))) {
        // The setup digest and the pairs are added at print time, so both the streamed path and
        // the whole path get them.
        shard.setup = limitSetupJson(setup, *eq, figuresOnly);
        addPairsInto(shard, *eq);
        JsonOut json;
        // The shard is passed through withCorpus together with the article's path.
        json.print(limitJson(limit, top, figuresOnly, json,
                             withCorpus(limitShardJson(shard), a.positional().first())));
        return Ok;
    }
    // The text report defaults to 20 lost-keys lines per side.
    if (top < 0)
        top = 20;
    out(QStringLiteral("文章字数 %1\n").arg(limit.articleLength) +
        sideText(roleName(Side::Champion), limit.champion, limit.articleLength, top, figuresOnly) +
        sideText(roleName(Side::Challenger), limit.challenger, limit.articleLength, top,
                 figuresOnly));
    return Ok;
}

} // namespace

// The limit command takes exactly one positional argument, the article, and adds its own options
// to the race options.
const Command limitCommand{
    QStringLiteral("limit"),
    QStringLiteral("ARTICLE"),
    Positionals::One,
    QStringLiteral("the theoretical limit of both sides and where keys are lost"),
    QStringLiteral(
        "Races both sides on ARTICLE (a file, or - for standard input) as the race command\n"
        "does, then computes for each side the theoretical limit with the same table, side\n"
        "options, symbol file and forced table: the route with fewest keys and the route\n"
        "with least 当量 (key-pair speed equivalents), both exact. Prints the race beside\n"
        "both routes and the places where the race loses keys, largest loss first.\n"),
    raceOptions() +
        QVector<Option>{
            {QStringLiteral("equivalents"), QStringLiteral("FILE"),
             QStringLiteral("key-pair equivalents, lines \"AB<TAB>value\" (default: the table "
                            "compiled in, 陈一凡, 张鹿, 周志农 1990)")},
            {QStringLiteral("top"), QStringLiteral("N"),
             QStringLiteral("lost-keys lines per side (default 20; with --json, all unless "
                            "given)")},
            {QStringLiteral("json"), QString(), QStringLiteral("print one JSON object instead")},
            {QStringLiteral("figures-only"), QString(),
             QStringLiteral("the figures without routes and lost keys: a file is read and "
                            "computed piece by piece, cut where the race cuts, so memory does not "
                            "grow with the article")}},
    QString(),
    QStringLiteral("an empty article or a malformed equivalents file"),
    {},
    false,
    runLimit};

} // namespace lingbo::cli
