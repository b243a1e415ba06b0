// lingbo-cli league: every table over every article, ranked.
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>

#include <unistd.h>

#include "cli.h"
#include "corpusoptions.h"
#include "formats/extlibs/anytable.h"
#include "formats/qtcore/importedtable.h"
#include "league/league.h"
#include "league/leaguereport.h"
#include "league/leaguesetup.h"
#include "limit/equivalents.h"
#include "race/article.h"
#include "settings/datafolders.h"
#include "shardjson.h"
#include "text/textdecode.h"

namespace lingbo::cli
{

namespace
{

// Any table format: a race text as it is, others imported with the converter's
// defaults. A file no importer reads is left to the league's own marks.
LeagueTable openAnyLeagueTable(const QString &path)
{
    // Not even sniffed when it is no regular file: opening a FIFO waits for a writer.
    const AnyTable any = QFileInfo(path).isFile() ? readAnyTable(path) : AnyTable();
    // A table that readAnyTable did not import is opened as a race text by openLeagueTable, which
    // puts its own mark on an unreadable file. An imported table is rebuilt from the converted
    // text instead.
    LeagueTable t;
    if (!any.imported) {
        t = openLeagueTable(path);
        // A file the importer could not read, and that it did not take for plain text, adds the
        // importer's reason to the notes. runLeague prints each table's notes on stderr, so the
        // reason shows beside the league's mark.
        if (!any.readable && any.format != TableFormat::Text)
            t.notes.append(any.error);
    } else {
        // The converted table takes the name the converter would give its output file. The
        // importer's notes replace whatever notes leagueTableFromText left.
        t = leagueTableFromText(convertedTableName(importedTableFileName(path)), any.text);
        t.notes = any.notes;
    }
    // The entrant's name goes through shown, as every other name and path printed by this command
    // does.
    t.entrant.name = shown(t.entrant.name);
    return t;
}

// The *.txt entries of a folder (ordered as the selectors list them), or the path
// itself. Folders named *.txt are kept: they show as unreadable tables.
QStringList expand(const QString &path)
{
    // Anything that is not a directory is returned unchanged, even a path that does not exist, so
    // the setup decides what becomes of it.
    if (!QFileInfo(path).isDir())
        return {path};
    QStringList files;
    const QDir dir(path);
    // The name filter also matches folders called *.txt. The case-insensitive name sort puts
    // a.txt, B.txt and c.txt in that order rather than B.txt first.
    for (const QString &name :
         dir.entryList({QStringLiteral("*.txt")}, QDir::NoFilter, QDir::Name | QDir::IgnoreCase))
        files << dir.filePath(name);
    return files;
}

// The named paths, or every *.txt of the default folder when none is named (none
// at all when that folder is missing).
QStringList expandAll(const QStringList &paths, const QString &folder)
{
    // With no --tables or --articles given, the default data folder is used, and a missing folder
    // yields an empty list. That empty list later ends the run as Refused.
    if (paths.isEmpty())
        return QFileInfo(folder).isDir() ? expand(folder) : QStringList();
    QStringList files;
    // Paths are expanded in the order given and duplicates are kept, so a file named twice is
    // listed twice.
    for (const QString &p : paths)
        files << expand(p);
    return files;
}

int runLeague(const Args &a)
{
    int status = Ok;
    AppSettings settings;
    // settingsOfArgs sets status on failure, and that status becomes the exit code.
    if (!settingsOfArgs(a, settings, status))
        return status;
    LeagueFormat format = LeagueFormat::Text;
    // --format is optional. Without it the report is text, and an unknown name is a usage error.
    if (a.has(QStringLiteral("format")) &&
        !leagueFormatFromName(a.value(QStringLiteral("format")), format)) {
        err(QStringLiteral("--format wants text, csv, json or markdown\n"));
        return Usage;
    }
    LeagueControl control;
    // The jobs count is parsed into control first because the request copies it from there below.
    if (!parseJobs(a, control.jobs, status))
        return status;

    LeagueRequest request;
    request.settings = settings;
    if (!parseRate(a, request.rate, status))
        return status;
    // rateGiven tells an explicit --rate apart from the value parseRate left when the option is
    // absent.
    request.rateGiven = a.has(QStringLiteral("rate"));
    request.limit = a.has(QStringLiteral("limit"));
    request.symbolsPath = a.value(QStringLiteral("symbols"));
    request.tablePaths =
        expandAll(a.values(QStringLiteral("tables")), inDataRoot(kContestantFolder));
    request.articlePaths =
        expandAll(a.values(QStringLiteral("articles")), inDataRoot(kArticleFolder));
    request.jobs = control.jobs;
    // The setup opens every table through openAnyLeagueTable, so tables in any importable format
    // race alongside plain race texts.
    request.open = openAnyLeagueTable;
    QStringList notes;
    const LeagueSetup setup = buildLeagueSetup(request, &notes);
    // An unreadable --symbols file only warns, and the league races without symbols.
    if (a.has(QStringLiteral("symbols")) && !setup.base.symbolsOpen)
        err(QStringLiteral("cannot read %1 (--symbols): racing without it\n")
                .arg(shown(request.symbolsPath)));
    // Per-table notes are printed first, then the setup's own notes, all before the emptiness
    // check, so a run that is refused still explains its tables.
    for (const LeagueTable &t : setup.tables) {
        for (const QString &note : t.notes)
            err(note + QLatin1Char('\n'));
    }
    for (const QString &note : notes)
        err(note + QLatin1Char('\n'));
    // Tables are checked first: when both lists are empty, the message is "no table to race".
    if (setup.tables.isEmpty() || setup.articles.isEmpty()) {
        err(setup.tables.isEmpty() ? QStringLiteral("no table to race\n")
                                   : QStringLiteral("no article to race\n"));
        return Refused;
    }
    // This comes after the refusal, so a refused run gets no symbol warning.
    warnIfNoDefaultSymbols(a.has(QStringLiteral("symbols")), setup.base.symbolsOpen);

    // Progress is shown only when stderr is a terminal. Each update starts with \r and overwrites
    // the same line, and the newline after the run ends that line before any output.
    const bool terminal = isatty(STDERR_FILENO);
    if (terminal) {
        control.progress = [](int done, int total) {
            err(QStringLiteral("\r联赛 %1/%2").arg(done).arg(total));
        };
    }
    // Ctrl-C ends the command wherever it is (see installInterruptHandler).
    const LeagueOutcome outcome = runLeague(setup, control);
    if (terminal)
        err(QStringLiteral("\n"));
    // Only an uncancelled JSON run adds the shard. A cancelled run falls through to leagueText
    // with the chosen format.
    if (format == LeagueFormat::Json && !outcome.cancelled) {
        QJsonObject o = leagueJson(outcome);
        // The shard pairs this setup's JSON with the outcome.
        o.insert(QStringLiteral("shard"), leagueShardJson(leagueSetupJson(setup), outcome));
        out(QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Indented)));
        return Ok;
    }
    out(leagueText(outcome, format));
    return Ok;
}

} // namespace

// The league command takes no positional arguments. runLeague reads every choice from the options
// listed here.
const Command leagueCommand{
    QStringLiteral("league"),
    QString(),
    Positionals::None,
    QStringLiteral("every contestant over every article"),
    QStringLiteral(
        "Races every table on every article and ranks them: per article by 速度 (the\n"
        "verdict's figure) with 码长, 选重率, 打词率, 空格数 and 缺字; overall by the speed\n"
        "that follows from total keys over total characters typed. A side with missing\n"
        "characters (缺字) has \"*\" after its place and is marked 有缺字: its speed counts\n"
        "only what it typed. A table file that cannot be read, is empty or is not text\n"
        "is listed with that mark and not ranked. Every table races with the champion's\n"
        "options (Zdz, Zxc) and the symbol file.\n"),
    {{QStringLiteral("tables"), QStringLiteral("PATH"),
      QStringLiteral("a table file, or a folder whose *.txt files are tables (default: every "
                     "table of 参赛输入法/). Any format lingbo-cli import reads is imported on the "
                     "fly with the converter's defaults, saying so on stderr"),
      Option::Repeatable},
     {QStringLiteral("articles"), QStringLiteral("PATH"),
      QStringLiteral("an article file, or a folder of *.txt articles (default: every article of "
                     "自带文本/)"),
      Option::Repeatable},
     {QStringLiteral("symbols"), QStringLiteral("FILE"),
      QStringLiteral("the symbol file (default 参赛输入法/符号文件/符号文件.txt)")},
     {QStringLiteral("rate"), QStringLiteral("X"),
      QStringLiteral("keystrokes per second (default: the setting Jj)")},
     {QStringLiteral("set"), QStringLiteral("KEY=VALUE"),
      QStringLiteral("override a setting for this run"), Option::Repeatable},
     {QStringLiteral("jobs"), QStringLiteral("N"),
      QStringLiteral("races at once (default: the number of cores)")},
     {QStringLiteral("format"), QStringLiteral("F"),
      QStringLiteral("text (default), csv, json or markdown")},
     {QStringLiteral("limit"), QString(),
      QStringLiteral("also each race's theoretical limit: 理论码长 (the fewest keys that type the "
                     "same characters, per character typed) and 码均当量 (the race's key-pair 当量 "
                     "per key), with the built-in equivalents (see lingbo-cli limit); slower")}},
    QStringLiteral("Progress goes to standard error when it is a terminal; Ctrl-C stops cleanly\n"
                   "(exit status 130, nothing printed).\n"),
    QStringLiteral("no table or no article to race"),
    {},
    false,
    runLeague};

} // namespace lingbo::cli
