/*
 * Builds the report of a finished race. It copies the race's report lines and verdict, then works
 * out each side's limit with the built-in equivalents. For each side it sets the race's figures
 * beside the limit's two cheapest routes, and closes with both sides' key statistics.
 */
#include "racereport.h"

#include "driver/racedriver.h"
#include "limit/equivalents.h"

namespace lingbo
{

RaceReport raceReport(const RaceSetup &setup, const RaceOutcome &race, const QString &article)
{
    RaceReport r;
    r.article = article;
    // The length comes from the setup's article text, while `article` is only its name.
    r.articleLength = setup.article.size();
    r.championLine = race.championLine;
    r.challengerLine = race.challengerLine;
    r.verdict = race.message;
    const LimitOutcome limit = raceLimit(setup, race, Equivalents::builtIn());
    for (Side side : {Side::Champion, Side::Challenger}) {
        const SideLimit &l = limit.side(side);
        ReportSide &s = bySide(side, r.champion, r.challenger);
        s.role = roleName(side);
        s.name = setup.entrant(side).name;
        // Figures count only the characters typed: an article of 500 with 3 missing gives 497.
        s.race = typingFigures(l.raceKeys, l.raceTenths, r.articleLength - l.raceMissing);
        s.minKeys =
            typingFigures(l.minKeys.keys, l.minKeys.tenths, r.articleLength - l.minKeys.missing);
        s.minEquivalent = typingFigures(l.minEquivalent.keys, l.minEquivalent.tenths,
                                        r.articleLength - l.minEquivalent.missing);
        s.raceKeys = l.raceKeys;
        s.minKeysKeys = l.minKeys.keys;
        s.minEquivalentKeys = l.minEquivalent.keys;
        // The limit's fewest keys against the keys raced, e.g. 400 against 500.
        s.efficiency = ratioText(double(l.minKeys.keys), double(l.raceKeys));
    }
    r.keys = keyStatsPair(setup, article, KeyRoute::Race, race.champion.tally.keySequence,
                          race.challenger.tally.keySequence);
    return r;
}

} // namespace lingbo
