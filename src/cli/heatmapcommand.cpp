// lingbo-cli heatmap: the keyboards and load charts of both sides as PNG.
#include <QDir>
#include <QSaveFile>

#include "analysis/keystats.h"
#include "analysis/keystream.h"
#include "cli.h"
#include "render/keystatspictures.h"

namespace lingbo::cli
{

namespace
{

const char *const kHeatmapHelp =
    "usage: lingbo-cli heatmap ARTICLE --out DIR [options]\n"
    "\n"
    "Races the champion's and the challenger's code tables on ARTICLE (a file, or -\n"
    "for standard input) as `race` does and draws each side's key stream for print\n"
    "(twice the screen size) into DIR, which is made if missing:\n"
    "  champion-heatmap.png    the champion's keyboard, each key by its share of keys\n"
    "  challenger-heatmap.png  the same for the challenger\n"
    "  difference-heatmap.png  the challenger's share minus the champion's\n"
    "  finger-load.png         each finger's share of keys, both sides\n"
    "  row-load.png            each row's share of keys, both sides\n"
    "and prints the paths written. Needs no display.\n"
    "\n"
    "  --out DIR           where the pictures go (required)\n" LINGBO_RACE_OPTIONS_HELP "\n"
    "Exit status: 0 on success, 1 for an empty article or a picture that cannot be\n"
    "written, 2 for bad usage or an unreadable article.\n";

bool writePng(const QImage &image, const QString &path)
{
    // Written whole or not at all: a half-written picture is worse than none.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (!image.save(&file, "PNG")) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace

int runHeatmap(const QStringList &args)
{
    const Args a(args, raceOptions() + QStringList{QStringLiteral("out")},
                 {QStringLiteral("help")});
    int status = Ok;
    AppSettings s;
    if (!parseCommand(a, kHeatmapHelp, QStringLiteral("ARTICLE"), status, &s))
        return status;
    const QString outDir = a.value(QStringLiteral("out"));
    if (outDir.isEmpty()) {
        err(QStringLiteral("needs --out DIR\n\n") + QString::fromUtf8(kHeatmapHelp));
        return Usage;
    }
    RaceSetup setup;
    if (!prepareRace(a, s, setup, status))
        return status;
    const RaceOutcome race = runRace(setup);

    NamedKeyStats sides[2];
    for (Side side : {Side::Champion, Side::Challenger}) {
        NamedKeyStats &n = sides[side == Side::Champion ? 0 : 1];
        n.role = side == Side::Champion ? QStringLiteral("擂主") : QStringLiteral("擂客");
        n.name = setup.entrant(side).name;
        n.stats = keyStats(keyStream(race.side(side).tally.keySequence));
    }
    if (!QDir().mkpath(outDir)) {
        err(QStringLiteral("cannot make the folder %1\n").arg(outDir));
        return Refused;
    }
    const QDir dir(outDir);
    const InterruptDeferred writing;
    for (const NamedPicture &picture :
         keyStatsPictures(sides[0], sides[1], PictureStyle::print())) {
        const QString path = dir.filePath(picture.fileName);
        if (!writePng(picture.image, path)) {
            err(QStringLiteral("cannot write %1\n").arg(path));
            return Refused;
        }
        out(path + QLatin1Char('\n'));
    }
    return Ok;
}

} // namespace lingbo::cli
