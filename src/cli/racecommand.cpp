// lingbo-cli race: the race of the 开赛 button, headless.
#include <QFileInfo>
#include <QJsonDocument>

#include "cli.h"
#include "corpusoptions.h"
#include "driver/racedriver.h"
#include "race/article.h"
#include "race/codetable.h"
#include "race/report.h"
#include "shardjson.h"
#include "text/textdecode.h"
#include "views/otherstats.h"

namespace lingbo::cli
{

namespace
{

const char *const kRaceHelp =
    "usage: lingbo-cli race ARTICLE [options]\n"
    "\n"
    "Races the champion's and the challenger's code tables on ARTICLE (a file, or -\n"
    "for standard input) and prints both report lines and the closing message.\n"
    "Settings come from CONFIG/settings.ini in the current directory (never written).\n"
    "\n" LINGBO_RACE_OPTIONS_HELP
    "  --json              print one JSON object with every figure instead, and for\n"
    "                      each side under \"views\" the text of every detail view\n"
    "                      (null where the window would refuse it)\n"
    "  --other FILE        with --json, add the view \"other:NAME\" of the word-list\n"
    "                      file FILE for each side (NAME: the file name with every\n"
    "                      \".txt\" removed; null for a side the file does not switch\n"
    "                      on, or when FILE cannot be read); repeatable\n"
    "  --engine fast|literal  the indexed engine (default) or the row-by-row "
    "reference\n" LINGBO_JOBS_HELP "\n"
    "Exit status: 0 on success, 1 for an empty article, 2 for bad usage or an\n"
    "unreadable article. A missing table is not an error: its side types nothing.\n";

} // namespace

int runRace(const QStringList &args)
{
    const Args a(args,
                 raceOptions() + QStringList{QStringLiteral("engine"), QStringLiteral("other"),
                                             QStringLiteral("jobs")},
                 {QStringLiteral("json"), QStringLiteral("help")});
    int status = Ok;
    AppSettings s;
    if (!parseCommand(a, kRaceHelp, QStringLiteral("ARTICLE"), status, &s))
        return status;
    const QString engineName = a.value(QStringLiteral("engine"));
    if (!engineName.isEmpty() && engineName != QLatin1String("fast") &&
        engineName != QLatin1String("literal")) {
        err(QStringLiteral("--engine is fast or literal\n"));
        return Usage;
    }
    const Engine engine = engineName == QLatin1String("literal") ? Engine::Literal : Engine::Fast;
    int jobs = 1;
    if (!parseJobs(a, jobs, status))
        return status;
    RaceSetup setup;
    RaceOutcome race;
    // Only the report lines need no key: those races stream their article.
    if (!a.has(QStringLiteral("json")) && !s.Zf && a.positional().value(0) != QLatin1String("-")) {
        if (!streamRace(a, s, jobs, engine, setup, race, status))
            return status;
    } else {
        if (!prepareRace(a, s, setup, status))
            return status;
        setup.engine = engine;
        race = raceArticle(setup, jobs);
    }
    for (Side side : {Side::Champion, Side::Challenger})
        if (race.side(side).end == PassEnd::KeySequenceTooLong)
            err(QStringLiteral("%1: the key sequence would pass %2 keys; this side's race "
                               "stopped there and its figures are empty\n")
                    .arg(setup.entrant(side).name)
                    .arg(kMaxKeySequence));
    const QString &zLine = race.championLine;
    const QString &kLine = race.challengerLine;
    const QString &message = race.message;

    if (a.has(QStringLiteral("json"))) {
        QList<OtherFile> others;
        QStringList otherNames;
        for (const QString &path : a.values(QStringLiteral("other"))) {
            OtherFile f;
            f.name = otherStatsEntryName(QFileInfo(path).fileName());
            f.readable = readTextFile(path, f.text);
            others.append(f);
            otherNames.append(f.name);
        }
        JsonOut json;
        json.print(raceJson(setup, setup.article.size(), race, others,
                            withCorpus(raceShardJson(setup, setup.article, race, otherNames),
                                       a.positional().first()),
                            &json));
        return Ok;
    }
    out(zLine + QLatin1Char('\n') + kLine + QLatin1Char('\n') + message + QLatin1Char('\n'));
    return Ok;
}

} // namespace lingbo::cli
