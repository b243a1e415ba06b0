#include <QCoreApplication>
#include <QGuiApplication>

#include <cstring>
#include <memory>
#include <new>

#include "cli.h"
#include "shardjson.h"

using namespace lingbo::cli;

namespace
{

const char *const kHelp =
    "usage: lingbo-cli COMMAND [ARGS]\n"
    "\n"
    "The headless face of 凌波键台: race two input methods' code tables on an article\n"
    "and run the program's tools from scripts. Paths are relative to the current\n"
    "directory, which is meant to be the program's folder (参赛输入法, 自带文本, CONFIG).\n"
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
    "lingbo-cli COMMAND --help describes each command's options. \"--\" ends the\n"
    "options: what follows is a file name even when it starts with \"--\". Ctrl-C stops\n"
    "any command at once with exit status 130: nothing is printed, no file is left\n"
    "half-written.\n";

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
    installInterruptHandler();
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty() || args.first() == QLatin1String("--help") ||
        args.first() == QLatin1String("-h") || args.first() == QLatin1String("help")) {
        (args.isEmpty() ? err : out)(QString::fromUtf8(kHelp));
        return args.isEmpty() ? Usage : Ok;
    }
    const QString command = args.takeFirst();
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
