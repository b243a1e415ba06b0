// lingbo-cli heatmap: the keyboards and load charts of both sides as PNG.
#include <QDir>

#include "cli.h"
#include "keystats/keystatsides.h"
#include "keystatsroute.h"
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
    "  --out DIR           where the pictures go (required)\n" LINGBO_RACE_OPTIONS_HELP
        KEY_ROUTE_HELP "\n"
    "Exit status: 0 on success, 1 for an empty article or a picture that cannot be\n"
    "written, 2 for bad usage or an unreadable article.\n";

} // namespace

int runHeatmap(const QStringList &args)
{
    const Args a(args, raceOptions() + QStringList{QStringLiteral("out"), QStringLiteral("route")},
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
    KeyStatsPair pair;
    if (!raceKeyStats(a, s, pair, status))
        return status;
    const QVector<NamedPicture> pictures = keyStatsPictures(pair, PictureStyle::print());
    QStringList paths;
    for (const NamedPicture &picture : pictures)
        paths.append(QDir(outDir).filePath(picture.fileName));
    if (!refuseOutputClash(paths, raceInputPaths(a, s)))
        return Refused;
    QString failed;
    const InterruptDeferred writing; // a Ctrl-C now waits until the pictures are whole
    if (savePictures(pictures, outDir, &failed)) {
        for (const NamedPicture &picture : pictures)
            out(QDir(outDir).filePath(picture.fileName) + QLatin1Char('\n'));
    } else {
        err((failed == outDir ? QStringLiteral("cannot make the folder %1\n")
                              : QStringLiteral("cannot write %1\n"))
                .arg(failed));
        return Refused;
    }
    return Ok;
}

} // namespace lingbo::cli
