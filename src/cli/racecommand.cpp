// lingbo-cli race: the race of the 开赛 button, headless.
#include <QFileInfo>
#include <QJsonDocument>

#include "cli.h"
#include "corpusoptions.h"
#include "driver/racedriver.h"
#include "race/article.h"
#include "race/codetable.h"
#include "race/report.h"
#include "racejson.h"
#include "shardjson.h"
#include "text/textdecode.h"
#include "views/otherstats.h"

namespace lingbo::cli
{

namespace
{

// Runs one race. Bad settings, an unknown engine or bad jobs end it early with the status those
// checks set; otherwise it prints either the two report lines and the message, or one JSON object,
// and returns Ok.
int runRace(const Args &a)
{
    int status = Ok;
    AppSettings s;
    // settingsOfArgs fills s, or sets status to the code to exit with and returns false; parseJobs
    // below follows the same pattern.
    if (!settingsOfArgs(a, s, status))
        return status;
    const QString engineName = a.value(QStringLiteral("engine"));
    if (!engineName.isEmpty() && engineName != QLatin1String("fast") &&
        engineName != QLatin1String("literal")) {
        err(QStringLiteral("--engine is fast or literal\n"));
        return Usage;
    }
    // Leaving --engine out means the fast engine.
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
    // A side stopped at kMaxKeySequence keys only gets a warning on standard error; the output is
    // still printed and the exit status stays Ok.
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
        // Each --other file is kept even when it cannot be read: readable stays false, and its
        // view becomes null in the JSON.
        for (const QString &path : a.values(QStringLiteral("other"))) {
            OtherFile f;
            f.name = otherStatsEntryName(QFileInfo(path).fileName());
            f.readable = readTextFile(path, f.text);
            others.append(f);
            otherNames.append(f.name);
        }
        JsonOut json;
        // The article's size is the length reported, and the shard JSON passes through withCorpus
        // together with the article argument as typed.
        json.print(raceJson(setup, setup.article.size(), race, others,
                            withCorpus(raceShardJson(setup, setup.article, race, otherNames),
                                       a.positional().first()),
                            &json));
        return Ok;
    }
    out(zLine + QLatin1Char('\n') + kLine + QLatin1Char('\n') + message + QLatin1Char('\n'));
    return Ok;
}

} // namespace

// Fields follow Command's declaration order: name, argument, positionals, summary, description,
// options, notes, refused, otherUsage, drawsPictures, run. With drawsPictures false, no
// QGuiApplication is needed.
const Command raceCommand{
    QStringLiteral("race"),
    QStringLiteral("ARTICLE"),
    Positionals::One,
    QStringLiteral("race the champion against the challenger"),
    QStringLiteral(
        "Races the champion's and the challenger's code tables on ARTICLE (a file, or -\n"
        "for standard input) and prints both report lines and the closing message.\n"
        "Settings come from CONFIG/settings.ini in the current directory (never written).\n"),
    raceOptions() +
        QVector<Option>{
            {QStringLiteral("json"), QString(),
             QStringLiteral("print one JSON object with every figure instead, and for each side "
                            "under \"views\" the text of every detail view (null where the "
                            "window would refuse it)")},
            {QStringLiteral("other"), QStringLiteral("FILE"),
             QStringLiteral("with --json, add the view \"other:NAME\" of the word-list file FILE "
                            "for each side (NAME: the file name with every \".txt\" removed; null "
                            "for a side the file does not switch on, or when FILE cannot be read)"),
             Option::Repeatable},
            {QStringLiteral("engine"), QStringLiteral("fast|literal"),
             QStringLiteral("the indexed engine (default) or the row-by-row reference")},
            jobsOption()},
    QStringLiteral("A missing table is not an error: its side types nothing.\n"),
    QStringLiteral("an empty article"),
    {},
    false,
    runRace};

} // namespace lingbo::cli
