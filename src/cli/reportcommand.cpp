// lingbo-cli report: the picture of a race to share (战报).
#include "cli.h"
#include "keystatsroute.h"
#include "render/racereportpicture.h"

namespace lingbo::cli
{

namespace
{

const char *const kReportHelp =
    "usage: lingbo-cli report ARTICLE --out FILE [options]\n"
    "\n"
    "Races the champion's and the challenger's code tables on ARTICLE (a file, or -\n"
    "for standard input) as `race` does and draws one picture of it for print (black\n"
    "on white): both report lines, the verdict, each side's race beside its\n"
    "theoretical limit (built-in equivalents), both keyboards' heat maps on one scale\n"
    "and the finger load. FILE ending in .svg is written as SVG (sharp at any size,\n"
    "its text kept as text), anything else as PNG at twice the screen size. Prints\n"
    "the path written. Needs no display. A FILE that is a link, a FIFO or a device\n"
    "(/dev/stdout) is written where it leads, as sort -o does.\n"
    "\n"
    "  --out FILE          the picture (required; .png or .svg)\n" LINGBO_RACE_OPTIONS_HELP "\n"
    "Exit status: 0 on success, 1 for an empty article or a picture that cannot be\n"
    "written, 2 for bad usage or an unreadable article.\n";

} // namespace

int runReport(const QStringList &args)
{
    const Args a(args, raceOptions() + QStringList{QStringLiteral("out")},
                 {QStringLiteral("help")});
    int status = Ok;
    AppSettings s;
    if (!parseCommand(a, kReportHelp, QStringLiteral("ARTICLE"), status, &s))
        return status;
    const QString path = a.value(QStringLiteral("out"));
    if (path.isEmpty()) {
        err(QStringLiteral("needs --out FILE\n\n") + QString::fromUtf8(kReportHelp));
        return Usage;
    }
    if (!refuseOutputClash({path}, raceInputPaths(a, s)))
        return Refused;
    KeyStatsPair pair;
    RaceSetup setup;
    RaceOutcome race;
    if (!raceKeyStats(a, s, pair, status, &setup, &race))
        return status;
    const RaceReport report = raceReport(setup, race, pair.article);
    const InterruptDeferred writing; // a Ctrl-C now waits until the picture is whole
    if (!saveRaceReport(report, path, PictureStyle::print())) {
        err(QStringLiteral("cannot write %1\n").arg(path));
        return Refused;
    }
    out(path + QLatin1Char('\n'));
    return Ok;
}

} // namespace lingbo::cli
