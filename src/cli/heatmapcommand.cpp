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

// Races both sides through the shared raceKeyStats pipeline and renders their pictures in print
// style. It checks that no output path would replace a race input before writing anything, then
// saves all pictures and prints their paths.
int runHeatmap(const Args &a)
{
    int status = Ok;
    AppSettings s;
    // Settings, with any overrides, come first because the race reads them; on failure `status`
    // already holds the exit code to return.
    if (!settingsOfArgs(a, s, status))
        return status;
    const QString outDir = a.value(QStringLiteral("out"));
    KeyStatsPair pair;
    if (!raceKeyStats(a, s, pair, status))
        return status;
    const QVector<NamedPicture> pictures = keyStatsPictures(pair, PictureStyle::print());
    QStringList paths;
    // The full output paths are built before writing, so the clash check sees exactly the files
    // savePictures will write.
    for (const NamedPicture &picture : pictures)
        paths.append(QDir(outDir).filePath(picture.fileName));
    // Nothing has been written at this point, so a refused clash leaves the output folder
    // untouched.
    if (!refuseOutputClash(paths, raceInputPaths(a, s)))
        return Refused;
    QString failed;
    const InterruptDeferred writing; // a Ctrl-C now waits until the pictures are whole
    if (savePictures(pictures, outDir, &failed)) {
        for (const NamedPicture &picture : pictures)
            out(QDir(outDir).filePath(picture.fileName) + QLatin1Char('\n'));
    } else {
        // savePictures reports either the folder it could not create or the picture it could not
        // write. Comparing with outDir picks the matching message, and both cases exit Usage.
        err((failed == outDir ? QStringLiteral("cannot make the folder %1\n")
                              : QStringLiteral("cannot write %1\n"))
                .arg(failed));
        return Usage;
    }
    return Ok;
}

} // namespace

// Registers heatmap with one ARTICLE and a required --out DIR, followed by the race options and
// --route.
const Command heatmapCommand{
    QStringLiteral("heatmap"),
    QStringLiteral("ARTICLE"),
    Positionals::One,
    QStringLiteral("keyboard heat maps and load charts as PNG"),
    QStringLiteral(
        "Races the champion's and the challenger's code tables on ARTICLE (a file, or -\n"
        "for standard input) as `race` does and draws each side's key stream for print\n"
        "(twice the screen size) into DIR, which is made if missing:\n"
        "  champion-heatmap.png    the champion's keyboard, each key by its share of keys\n"
        "  challenger-heatmap.png  the same for the challenger\n"
        "  difference-heatmap.png  the challenger's share minus the champion's\n"
        "  finger-load.png         each finger's share of keys, both sides\n"
        "  row-load.png            each row's share of keys, both sides\n"
        "and prints the paths written. Needs no display.\n"),
    QVector<Option>{{QStringLiteral("out"), QStringLiteral("DIR"),
                     QStringLiteral("where the pictures go"), Option::Required}} +
        raceOptions() + QVector<Option>{routeOption()},
    QString(),
    QStringLiteral("an empty article"),
    {},
    true,
    runHeatmap};

} // namespace lingbo::cli
