// lingbo-cli report: the picture of a race to share (战报).
#include "cli.h"
#include "keystatsroute.h"
#include "render/racereportpicture.h"

namespace lingbo::cli
{

namespace
{

// Races the article as the other race commands do and draws the outcome as one picture. The exit
// status is whichever failing step set it, or Ok once the path is printed.
int runReport(const Args &a)
{
    int status = Ok;
    AppSettings s;
    if (!settingsOfArgs(a, s, status))
        return status;
    const QString path = a.value(QStringLiteral("out"));
    // The output path is checked against the race's inputs before any racing, so a FILE that would
    // replace the article or a table is refused and nothing is written.
    if (!refuseOutputClash({path}, raceInputPaths(a, s)))
        return Refused;
    KeyStatsPair pair;
    RaceSetup setup;
    RaceOutcome race;
    // Fills the key statistics pair, the setup and the outcome together. On failure it has already
    // set `status`, which is returned unchanged.
    if (!raceKeyStats(a, s, pair, status, &setup, &race))
        return status;
    const RaceReport report = raceReport(setup, race, pair.article);
    const InterruptDeferred writing; // a Ctrl-C now waits until the picture is whole
    if (!saveRaceReport(report, path, PictureStyle::print())) {
        err(QStringLiteral("cannot write %1\n").arg(path));
        // A picture that cannot be written counts as a usage error, not as a refusal.
        return Usage;
    }
    out(path + QLatin1Char('\n'));
    return Ok;
}

} // namespace

const Command reportCommand{
    QStringLiteral("report"),
    QStringLiteral("ARTICLE"),
    Positionals::One,
    QStringLiteral("one picture of the race to share, PNG or SVG"),
    QStringLiteral(
        "Races the champion's and the challenger's code tables on ARTICLE (a file, or -\n"
        "for standard input) as `race` does and draws one picture of it for print (black\n"
        "on white): both report lines, the verdict, each side's race beside its\n"
        "theoretical limit (built-in equivalents), both keyboards' heat maps on one scale\n"
        "and the finger load. FILE ending in .svg is written as SVG (sharp at any size,\n"
        "its text kept as text), anything else as PNG at twice the screen size. Prints\n"
        "the path written. Needs no display. A FILE that is a link, a FIFO or a device\n"
        "(/dev/stdout) is written where it leads, as sort -o does.\n"),
    QVector<Option>{{QStringLiteral("out"), QStringLiteral("FILE"),
                     QStringLiteral("the picture (.png or .svg)"), Option::Required}} +
        raceOptions(),
    QString(),
    QStringLiteral("an empty article or a FILE that would replace one of its inputs"),
    {},
    true,
    runReport};

} // namespace lingbo::cli
