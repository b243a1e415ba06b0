// lingbo-cli keystats: how each side's keys fall on the keyboard.
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include "cli.h"
#include "corpusoptions.h"
#include "keystats/keystats.h"
#include "keystats/keystatsreport.h"
#include "keystatsroute.h"
#include "shardjson.h"

namespace lingbo::cli
{

namespace
{

// In JSON mode each side's object is inserted into `o`, so extra keys passed in, such as route and
// shard, travel with them. A side key equal to an extra key would replace it. In text mode `o` is
// ignored and the reports are joined by newlines.
void print(const QVector<QPair<QString, QJsonObject>> &json, const QStringList &texts, bool asJson,
           QJsonObject o = {})
{
    if (asJson) {
        for (const auto &side : json)
            o.insert(side.first, side.second);
        out(QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Indented)));
    } else {
        out(texts.join(QLatin1Char('\n')));
    }
}

// Describes a recorded key stream from --keys FILE instead of racing. It rejects ARTICLE, any race
// option and --route, because none of them applies.
int recorded(const Args &a)
{
    // A recorded stream has no race: race options with it are a mistake worth hearing of.
    bool raceOption = false;
    for (const Option &option : raceOptions())
        raceOption = raceOption || a.has(option.name);
    if (!a.positional().isEmpty() || raceOption || a.has(QStringLiteral("route"))) {
        err(QStringLiteral("--keys takes the place of ARTICLE and the race options\n\n") +
            helpText(a.command()));
        return Usage;
    }
    const QString path = a.value(QStringLiteral("keys"));
    QString text;
    QString why;
    if (!readInput(path, text, &why)) {
        err(QStringLiteral("cannot read the key stream %1: %2\n").arg(path, why));
        return Usage;
    }
    // Standard input gets no name: the text heading then reads 键流, and the JSON name stays empty.
    const QString name = path == QLatin1String("-") ? QString() : shown(QFileInfo(path).fileName());
    const KeyStats stats = keyStats(recordedKeyStream(text));
    print({{QStringLiteral("recorded"), keyStatsJson(name, stats)}},
          {keyStatsText(name.isEmpty() ? QStringLiteral("键流") : name, stats)},
          a.has(QStringLiteral("json")));
    return Ok;
}

int runKeyStats(const Args &a)
{
    // --keys is handled before the ARTICLE count check, because a recorded stream takes no ARTICLE
    // at all.
    if (a.has(QStringLiteral("keys")))
        return recorded(a);
    // The command declares Positionals::Own, so the count is checked here rather than by the
    // argument parser.
    if (a.positional().size() != 1) {
        err(QStringLiteral("needs exactly one ARTICLE\n\n") + helpText(a.command()));
        return Usage;
    }
    int status = Ok;
    AppSettings s;
    if (!settingsOfArgs(a, s, status))
        return status;
    // The route is read here to choose between the streamed race and the whole-article race.
    // raceKeyStats parses it again on its own.
    KeyRoute route = KeyRoute::Race;
    if (a.has(QStringLiteral("route")) &&
        !keyRouteFromOption(a.value(QStringLiteral("route")), route)) {
        err(QStringLiteral("--route takes race, min-keys or min-equivalent, not \"%1\"\n")
                .arg(a.value(QStringLiteral("route"))));
        return Usage;
    }
    KeyStatsPair pair;
    QJsonObject shard;
    // Only the race route streams the article piece by piece. The other routes need the whole
    // article in memory through raceKeyStats.
    if (route == KeyRoute::Race) {
        // The race's own keys stream: memory stays flat however long the article.
        int jobs = 1;
        // Jobs are parsed only on this branch; raceKeyStats parses its own --jobs.
        if (!parseJobs(a, jobs, status))
            return status;
        RaceSetup setup;
        StreamedKeyStats streamed;
        if (!streamKeyStats(a, s, jobs, setup, streamed, status))
            return status;
        // A side whose key sequence would pass kMaxKeySequence keys has no stats, but the run goes
        // on and reports both sides. Index 0 is the champion and 1 the challenger throughout
        // StreamedKeyStats.
        for (size_t i = 0; i < 2; ++i)
            if (!streamed.finished[i])
                err(QStringLiteral("%1: the key sequence would pass %2 keys; this side's race "
                                   "stopped there and its stream is empty\n")
                        .arg(setup.entrant(i == 0 ? Side::Champion : Side::Challenger).name)
                        .arg(kMaxKeySequence));
        // `opening` holds the first piece's first 9 characters, which name an article read from
        // standard input.
        pair.article = articleName(a.positional().value(0), streamed.opening);
        for (Side side : {Side::Champion, Side::Challenger}) {
            NamedKeyStats &n = side == Side::Champion ? pair.champion : pair.challenger;
            n.role = roleName(side);
            n.name = setup.entrant(side).name;
            n.stats = streamed.sides[side == Side::Champion ? 0 : 1].stats;
        }
        // The shard keeps the streamed run's cut state and per-side pieces with their finished
        // flags.
        shard = keyStatsShardJson(shardSetupJson(setup, QStringLiteral("keystats"), {}, route),
                                  streamed.startsSafe, streamed.spoiled, streamed.sides,
                                  streamed.finished);
    } else {
        RaceSetup setup;
        if (!raceKeyStats(a, s, pair, status, &setup))
            return status;
        // A route other than race does not stream, so the shard records no safe starts, no
        // spoiling, no pieces and both sides finished.
        shard = keyStatsShardJson(shardSetupJson(setup, QStringLiteral("keystats"), {}, route),
                                  false, false, {}, {{true, true}});
    }

    QVector<QPair<QString, QJsonObject>> json;
    QStringList texts;
    // A route other than the race's says so in each heading.
    const QString routeNote = pair.route == KeyRoute::Race
                                  ? QString()
                                  : QStringLiteral("（%1路线）").arg(keyRouteName(pair.route));
    for (Side side : {Side::Champion, Side::Challenger}) {
        const NamedKeyStats &n = pair.side(side);
        json.append({sideKey(side), keyStatsJson(n.name, n.stats)});
        texts.append(keyStatsText(n.role + QLatin1Char(' ') + n.name + routeNote, n.stats));
    }
    QJsonObject extra;
    if (pair.route != KeyRoute::Race)
        extra.insert(QStringLiteral("route"), keyRouteOption(pair.route));
    // print uses `extra` only for JSON, so the corpus path is added to the shard only when --json
    // is given.
    extra.insert(QStringLiteral("shard"),
                 a.has(QStringLiteral("json")) ? withCorpus(shard, a.positional().first()) : shard);
    print(json, texts, a.has(QStringLiteral("json")), extra);
    return Ok;
}

} // namespace

// Registers keystats with Positionals::Own, so ARTICLE may be left out when --keys is given. The
// extra usage line shows that form.
const Command keyStatsCommand{
    QStringLiteral("keystats"),
    QStringLiteral("ARTICLE"),
    Positionals::Own,
    QStringLiteral("statistics of both sides' key streams"),
    QStringLiteral(
        "Races the champion's and the challenger's code tables on ARTICLE (a file, or -\n"
        "for standard input) as `race` does and describes each side's key stream (its key\n"
        "sequence without the blanks between codes, _ as the space bar) on a US keyboard\n"
        "typed with ten fingers: keys per row, finger and hand, the hands' bias, adjacent\n"
        "key pairs by class, left-right alternations and runs of one key.\n"),
    raceOptions() +
        QVector<Option>{
            routeOption(),
            jobsOption(),
            {QStringLiteral("keys"), QStringLiteral("FILE"),
             QStringLiteral("describe a recorded key stream instead of racing: each character is "
                            "one key, a blank or _ the space bar, line breaks are ignored; - reads "
                            "standard input; takes no ARTICLE and no race option")},
            {QStringLiteral("json"), QString(),
             QStringLiteral("one JSON object: \"champion\" and \"challenger\" (with --keys: "
                            "\"recorded\"), each with name, keys, rows, fingers, hands, bias, "
                            "pairs, pinkyInterference, rowJumps, alternations, runs")}},
    QString(),
    QStringLiteral("an empty article"),
    {QStringLiteral("--keys FILE [--json]")},
    false,
    runKeyStats};

} // namespace lingbo::cli
