#pragma once

#include <QString>
#include <QStringList>

#include "driver/racedriver.h"
#include "formats/qtcore/tableformat.h"
#include "options.h"
#include "settings/appsettings.h"

namespace lingbo::cli
{

// Exit codes shared by every command (docs/cli.md): done; the input read but refused;
// bad usage or a file that cannot be read or written. Ctrl-C ends with 130.
enum Exit { Ok = 0, Refused = 1, Usage = 2, Interrupted = 130 };

void out(const QString &text);
void err(const QString &text);

// A file or table name as messages print it: control characters escaped.
QString shown(const QString &name);

// From here on Ctrl-C ends the command at once with exit status 130: nothing more is
// printed and no file is written. SIGTERM ends it the same way, then by the signal
// itself. Installed once, before any command runs.
void installInterruptHandler();

// Called by the handler before the command ends on SIGINT or SIGTERM, to remove what
// the command has made so far; null for none. It runs inside the signal handler, so
// it may only make async-signal-safe calls (unlink, rmdir) on paths prepared before.
void setInterruptCleanup(void (*cleanup)());

// While one lives, Ctrl-C and SIGTERM wait: the files being written are finished
// whole (never a half-written one or a stray temporary), then the command ends.
class InterruptDeferred
{
public:
    InterruptDeferred();
    ~InterruptDeferred();
    InterruptDeferred(const InterruptDeferred &) = delete;
    InterruptDeferred &operator=(const InterruptDeferred &) = delete;
};

// The settings of CONFIG/settings.ini with the command's --set options applied.
// Returns false with `status` set (after saying why) on a bad --set.
bool settingsOfArgs(const Args &a, AppSettings &settings, int &status);

// Says so and returns false when `path` names something other than a regular file:
// a FIFO or a device would block the command or never end.
bool refuseIrregular(const QString &path);

// Says so and returns false when one of `outputs` would replace one of `inputs` (the
// same file by any name) or lands where an earlier output does.
bool refuseOutputClash(const QStringList &outputs, const QStringList &inputs);

// The files a racing command reads: ARTICLE and the three tables as openRaceTables
// finds them.
QStringList raceInputPaths(const Args &a, const AppSettings &settings);

// Reads a whole file, or standard input for "-", decoded like every text file.
// Refuses what is not a regular file, more than kMaxTextFileBytes and what does not
// fit in memory; `why` (when given) then says which.
bool readInput(const QString &path, QString &text, QString *why = nullptr);

// A table argument in any format lingbo-cli import reads. Returns false (after
// saying why) when it is another format that cannot be imported; `imported` then
// tells whether `text` is a converted import (its notes are on standard error) or
// whether the caller reads the file as a race-format text itself.
bool readAnyTableArg(const QString &path, QString &text, bool &imported);

// --format, --layout and --dictionary, shared by import and convert.
QVector<Option> importOptions();
bool parseImportOptions(const Args &a, ImportOptions &options, int &status);

// Settings read (never written) from CONFIG/settings.ini in the current directory,
// then each --set KEY=VALUE applied. Returns false with a message on a bad --set.
bool loadCliSettings(const QStringList &sets, AppSettings &settings, QString &error);

// The options of every command that races: --champion, --challenger, --symbols,
// --rate and --set.
QVector<Option> raceOptions();
// Reads ARTICLE (the one positional argument), the rate and the three tables as the
// race command does, into a setup made from `settings`. A named table or symbol file
// that cannot be read still races (its side types nothing, as in the window) but is
// reported on standard error. Returns false with `status` set when the command stops.
bool prepareRace(const Args &a, const AppSettings &settings, RaceSetup &setup, int &status);
// --rate X into `rate`, left as it is without the option. False with `status` set
// when X is not a number; the caller limits it like the window's spin box.
bool parseRate(const Args &a, double &rate, int &status);
// The two halves of prepareRace for commands that read the article themselves: the
// setup with its rate, and the three tables.
bool raceSetupOfArgs(const Args &a, const AppSettings &settings, RaceSetup &setup, int &status);
void openRaceTables(const Args &a, const AppSettings &settings, RaceSetup &setup);
// Says on standard error that the default symbol file (not one named by --symbols)
// could not be read.
void warnIfNoDefaultSymbols(bool named, bool open);

// The commands, each declared beside its code.
extern const Command raceCommand, convertCommand, tableStatsCommand, freqCommand, sortFreqCommand,
    importCommand, limitCommand, keyStatsCommand, heatmapCommand, reportCommand, leagueCommand,
    evaluateCommand, splitCommand, mergeCommand;

} // namespace lingbo::cli
