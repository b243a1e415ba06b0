/*
 * Holds the shared race-and-describe step of keystats, heatmap and report. routeOption defines
 * --route, and articleName derives the article's display name. raceKeyStats parses the route,
 * prepares the race and parses --jobs. It then races the whole article in memory, warns about
 * overlong sides and builds both sides' key statistics along the route. On request it also hands
 * back the setup and the race outcome.
 */
#include "keystatsroute.h"

#include <QFileInfo>

#include "corpusoptions.h"

namespace lingbo::cli
{

Option routeOption()
{
    return {
        QStringLiteral("route"), QStringLiteral("R"),
        QStringLiteral("whose keys: race (the race's, default), min-keys or min-equivalent (the "
                       "theoretical limit's cheapest routes, built-in equivalents)")};
}

QString articleName(const QString &path, const QString &article)
{
    // For standard input the name comes from the article's opening words. For a file it is the
    // name without its last suffix: "news.big.txt" gives "news.big".
    if (path == QLatin1String("-"))
        return openingWordsName(article);
    return QFileInfo(path).completeBaseName();
}

bool raceKeyStats(const Args &a, const AppSettings &settings, KeyStatsPair &pair, int &status,
                  RaceSetup *setupOut, RaceOutcome *raceOut)
{
    KeyRoute route = KeyRoute::Race;
    // The route is validated before prepareRace, so a bad value stops the run before the article
    // or tables are read.
    if (a.has(QStringLiteral("route")) &&
        !keyRouteFromOption(a.value(QStringLiteral("route")), route)) {
        err(QStringLiteral("--route takes race, min-keys or min-equivalent, not \"%1\"\n")
                .arg(a.value(QStringLiteral("route"))));
        status = Usage;
        return false;
    }
    RaceSetup setup;
    if (!prepareRace(a, settings, setup, status))
        return false;
    int jobs = 1;
    if (!parseJobs(a, jobs, status))
        return false;
    const RaceOutcome race = raceArticle(setup, jobs);
    // Warns only; the pair is still built, with an empty stream for the side that stopped.
    for (Side side : {Side::Champion, Side::Challenger})
        if (race.side(side).end == PassEnd::KeySequenceTooLong)
            err(QStringLiteral("%1: the key sequence would pass %2 keys; this side's race "
                               "stopped there and its stream is empty\n")
                    .arg(setup.entrant(side).name)
                    .arg(kMaxKeySequence));
    pair = keyStatsPair(setup, articleName(a.positional().value(0), setup.article), route,
                        race.champion.tally.keySequence, race.challenger.tally.keySequence);
    // The setup and the outcome are copied out only when the caller asks for them.
    if (setupOut)
        *setupOut = setup;
    if (raceOut)
        *raceOut = race;
    return true;
}

} // namespace lingbo::cli
