#include <QCoreApplication>
#include <QGuiApplication>

#include <cstring>
#include <memory>
#include <new>

#include "cli.h"
#include "settings/userdata.h"
#include "settings/version.h"
#include "shardjson.h"

// Written by cmake/version.cmake at every build, changed only with the version.
#include "lingbo_version.h"

using namespace lingbo::cli;

namespace
{

const char *const kHelp =
    "usage: lingbo-cli COMMAND [ARGS]\n"
    "\n"
    "The headless face of 凌波键台: race two input methods' code tables on an article\n"
    "and run the program's tools from scripts. Paths are relative to the current\n"
    "directory, which is meant to be the program's folder (参赛输入法, 自带文本, CONFIG).\n"
    "Installed, a command run outside such a folder takes its defaults (settings,\n"
    "tables, symbol file, the league's folders) from the user's data folder,\n"
    "$XDG_DATA_HOME/lingbo or ~/.local/share/lingbo, filled from the installed sample\n"
    "data on first use.\n"
    "\n"
    "commands:\n"
    "  race ARTICLE        race the champion against the challenger\n"
    "  convert SOURCE      turn a plain table (or any format import reads) into a race\n"
    "                      table\n"
    "  table-stats TABLE   statistics of a code table\n"
    "  freq ARTICLE        coverage by the 1500 most common characters\n"
    "  sort-freq ARTICLE   the article's characters by descending frequency\n"
    "  import SOURCE       read another input method's table (text, fcitx, Rime, ibus)\n"
    "  limit ARTICLE       the theoretical limit of both sides and where keys are lost\n"
    "  keystats ARTICLE    statistics of both sides' key streams\n"
    "  heatmap ARTICLE     keyboard heat maps and load charts as PNG\n"
    "  report ARTICLE      one picture of the race to share, PNG or SVG\n"
    "  league              every contestant over every article\n"
    "  evaluate TABLE      a code table judged on its own, weighted by frequency\n"
    "  split ARTICLE       cut a corpus into files at places no word spans\n"
    "  merge SHARD.json... the --json outputs of race or keystats over those files,\n"
    "                      combined into the output of one run over the whole\n"
    "\n"
    "lingbo-cli COMMAND --help describes each command's options, lingbo-cli --version\n"
    "prints the version. \"--\" ends the options: what follows is a file name even\n"
    "when it starts with \"--\". Ctrl-C stops any command at once with exit status\n"
    "130: nothing is printed, no file is left half-written.\n";

// Commands that draw pictures: QPainter's text needs a QGuiApplication.
bool drawsPictures(int argc, char **argv)
{
    static const char *const commands[] = {"heatmap", "report"};
    for (const char *c : commands)
        if (argc > 1 && std::strcmp(argv[1], c) == 0)
            return true;
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    std::unique_ptr<QCoreApplication> app;
    if (drawsPictures(argc, argv)) {
        // A script has no display to offer; pictures draw the same off screen.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    lingbo::setProgramVersion(QStringLiteral(LINGBO_FULL_VERSION));
    installInterruptHandler();
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty() || args.first() == QLatin1String("--help") ||
        args.first() == QLatin1String("-h") || args.first() == QLatin1String("help")) {
        (args.isEmpty() ? err : out)(QString::fromUtf8(kHelp));
        return args.isEmpty() ? Usage : Ok;
    }
    if (args.first() == QLatin1String("--version")) {
        out(QStringLiteral("lingbo-cli %1\n").arg(lingbo::programVersion()));
        return Ok;
    }
    const QString command = args.takeFirst();
    // Installed, the defaults (settings, tables, symbol file) come from the user's data
    // folder, made on first use; the files a command is named stay relative to here.
    if (!args.contains(QLatin1String("--help"))) {
        const lingbo::DataPlaceChoice place = lingbo::chooseDataPlace(lingbo::dataPlaceInputs());
        lingbo::useDataPlace(place, false);
        for (const QString &note : place.notes)
            err(QStringLiteral("lingbo-cli: %1: %2\n").arg(place.userFolder, note));
        err(lingbo::dataPlaceWarning(place, QStringLiteral("lingbo-cli")));
    }
    struct Command {
        const char *name;
        int (*run)(const QStringList &);
    };
    static const Command commands[] = {
        {"race", runRace},     {"convert", runConvert},    {"table-stats", runTableStats},
        {"freq", runFreq},     {"sort-freq", runSortFreq}, {"import", runImport},
        {"limit", runLimit},   {"keystats", runKeyStats},  {"heatmap", runHeatmap},
        {"league", runLeague}, {"evaluate", runEvaluate},  {"merge", runMerge},
        {"split", runSplit}};
    if (command == QLatin1String("report"))
        return runReport(args);
    for (const Command &c : commands) {
        if (command != QLatin1String(c.name))
            continue;
        try {
            return c.run(args);
        } catch (const std::bad_alloc &) {
            // Every reader caps its input; this is what a cap cannot foresee.
            err(QStringLiteral("lingbo-cli %1: out of memory\n").arg(command));
            return Refused;
        }
    }
    err(QStringLiteral("unknown command \"%1\"\n\n").arg(command) + QString::fromUtf8(kHelp));
    return Usage;
}
