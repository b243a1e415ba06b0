#include <QCoreApplication>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>

#include <cstring>
#include <memory>
#include <new>

#include "cli.h"
#include "settings/userdata.h"
#include "settings/version.h"

// Written by cmake/version.cmake at every build, changed only with the version.
#include "lingbo_version.h"

using namespace lingbo::cli;

namespace
{

// In the order lingbo-cli --help lists them.
const Command *const kCommands[] = {
    &raceCommand,   &convertCommand,  &tableStatsCommand, &freqCommand,    &sortFreqCommand,
    &importCommand, &limitCommand,    &keyStatsCommand,   &heatmapCommand, &reportCommand,
    &leagueCommand, &evaluateCommand, &splitCommand,      &mergeCommand};

const Command *commandNamed(const QString &name)
{
    for (const Command *c : kCommands)
        if (c->name == name)
            return c;
    return nullptr;
}

QString programHelp()
{
    QVector<QPair<QString, QString>> commands;
    for (const Command *c : kCommands)
        commands.append({(c->name + QLatin1Char(' ') + c->argument).trimmed(), c->summary});
    return QStringLiteral(
               "usage: lingbo-cli COMMAND [ARGS]\n"
               "\n"
               "The headless face of 凌波键台: race two input methods' code tables on an article\n"
               "and run the program's tools from scripts. Paths are relative to the current\n"
               "directory, which is meant to be the program's folder (参赛输入法, 自带文本, "
               "CONFIG).\n"
               "Installed, a command run outside such a folder takes its defaults (settings,\n"
               "tables, symbol file, the league's folders) from the user's data folder,\n"
               "$XDG_DATA_HOME/lingbo or ~/.local/share/lingbo, filled from the installed sample\n"
               "data on first use.\n"
               "\n"
               "commands:\n") +
           entryLines(commands) +
           QStringLiteral(
               "\n"
               "lingbo-cli COMMAND --help describes each command's options, lingbo-cli --version\n"
               "prints the version. \"--\" ends the options: what follows is a file name even\n"
               "when it starts with \"-\". Exit status: 0 on success, 1 when the input is read "
               "but\n"
               "refused, 2 for bad usage or a file that cannot be read or written, 130 when\n"
               "interrupted: Ctrl-C stops any command at once, nothing is printed, no file is "
               "left\n"
               "half-written.\n");
}

// Every declaration, for the man pages and the shell completion made from them.
QString declarationsJson()
{
    QJsonArray commands;
    for (const Command *c : kCommands)
        commands.append(commandJson(*c));
    const QJsonObject o{{QStringLiteral("program"), QStringLiteral("lingbo-cli")},
                        {QStringLiteral("commands"), commands}};
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Indented));
}

QStringList argumentsOf(int argc, char **argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    return args;
}

// Whether the command is to run: neither its help nor a usage error.
bool runs(const Args &a)
{
    return a.ok() && !a.has(QStringLiteral("help"));
}

} // namespace

int main(int argc, char **argv)
{
    lingbo::setProgramVersion(QStringLiteral(LINGBO_FULL_VERSION));
    installInterruptHandler();
    const Command *command = argc > 1 ? commandNamed(QString::fromUtf8(argv[1])) : nullptr;
    // QPainter's text needs a QGuiApplication, whose platform may say things as it
    // starts: made only when pictures are to be drawn, not for help or a usage error.
    // (The command's names are ASCII, so this look needs no decoding of the rest.)
    std::unique_ptr<QCoreApplication> app;
    if (command && command->drawsPictures && runs(Args(*command, argumentsOf(argc, argv).mid(1)))) {
        // A script has no display to offer; pictures draw the same off screen.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty() || args.first() == QLatin1String("--help") ||
        args.first() == QLatin1String("-h") || args.first() == QLatin1String("help")) {
        const Command *about = args.size() == 2 ? commandNamed(args.at(1)) : nullptr;
        if (about) {
            out(helpText(*about));
            return Ok;
        }
        (args.isEmpty() ? err : out)(programHelp());
        return args.isEmpty() ? Usage : Ok;
    }
    if (args.first() == QLatin1String("--version")) {
        out(QStringLiteral("lingbo-cli %1\n").arg(lingbo::programVersion()));
        return Ok;
    }
    if (args.first() == QLatin1String("--help-json")) {
        out(declarationsJson());
        return Ok;
    }
    const QString name = args.takeFirst();
    if (!command) {
        err(QStringLiteral("unknown command \"%1\"\n\n").arg(name) + programHelp());
        return Usage;
    }
    const Args a(*command, args);
    if (a.ok() && a.has(QStringLiteral("help"))) {
        out(helpText(*command));
        return Ok;
    }
    if (!a.ok()) {
        err(a.error() + QStringLiteral("\n\n") + helpText(*command));
        return Usage;
    }
    // Installed, the defaults (settings, tables, symbol file) come from the user's data
    // folder, made on first use; the files a command is named stay relative to here.
    const lingbo::DataPlaceChoice place = lingbo::chooseDataPlace(lingbo::dataPlaceInputs());
    lingbo::useDataPlace(place, false);
    for (const QString &note : place.notes)
        err(QStringLiteral("lingbo-cli: %1: %2\n").arg(place.userFolder, note));
    err(lingbo::dataPlaceWarning(place, QStringLiteral("lingbo-cli")));
    try {
        return command->run(a);
    } catch (const std::bad_alloc &) {
        // Every reader caps its input; this is what a cap cannot foresee.
        err(QStringLiteral("lingbo-cli %1: out of memory\n").arg(name));
        return Refused;
    }
}
