// lingbo-cli league: every table over every article, ranked.
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QThread>

#include <unistd.h>

#include "cli.h"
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

const char *const kLeagueHelp =
    "usage: lingbo-cli league [--tables PATH]... [--articles PATH]... [--symbols FILE]\n"
    "                         [--rate X] [--set KEY=VALUE]... [--jobs N]\n"
    "                         [--format text|csv|json|markdown] [--limit]\n"
    "\n"
    "Races every table on every article and ranks them: per article by 速度 (the\n"
    "verdict's figure) with 码长, 选重率, 打词率, 空格数 and 缺字; overall by the speed\n"
    "that follows from total keys over total characters typed. A side with missing\n"
    "characters (缺字) has \"*\" after its place and is marked 有缺字: its speed counts\n"
    "only what it typed. A table file that cannot be read, is empty or is not text\n"
    "is listed with that mark and not ranked. Every table races with the champion's\n"
    "options (Zdz, Zxc) and the symbol file.\n"
    "\n"
    "  --tables PATH       a table file, or a folder whose *.txt files are tables;\n"
    "                      repeatable (default: every table of 参赛输入法/). Any\n"
    "                      format lingbo-cli import reads is imported on the fly\n"
    "                      with the converter's defaults, saying so on stderr\n"
    "  --articles PATH     an article file, or a folder of *.txt articles; repeatable\n"
    "                      (default: every article of 自带文本/)\n"
    "  --symbols FILE      the symbol file (default 参赛输入法/符号文件/符号文件.txt)\n"
    "  --rate X            keystrokes per second (default: the setting Jj)\n"
    "  --set KEY=VALUE     override a setting for this run\n"
    "  --jobs N            races at once (default: the number of cores)\n"
    "  --format F          text (default), csv, json or markdown\n"
    "  --limit             also each race's theoretical limit: 理论码长 (the fewest\n"
    "                      keys that type the same characters, per character typed)\n"
    "                      and 码均当量 (the race's key-pair 当量 per key), with the\n"
    "                      built-in equivalents (see lingbo-cli limit); slower\n"
    "\n"
    "Progress goes to standard error when it is a terminal; Ctrl-C stops cleanly\n"
    "(exit status 130, nothing printed). Exit status: 0, 1 when there is no table or\n"
    "no article to race, 2 for bad usage.\n";

// Any table format: a race text as it is, others imported with the converter's
// defaults. A file no importer reads is left to the league's own marks.
LeagueTable openAnyLeagueTable(const QString &path)
{
    // Not even sniffed when it is no regular file: opening a FIFO waits for a writer.
    const AnyTable any = QFileInfo(path).isFile() ? readAnyTable(path) : AnyTable();
    LeagueTable t;
    if (!any.imported) {
        t = openLeagueTable(path);
        if (!any.readable && any.format != TableFormat::Text)
            t.notes.append(any.error);
    } else {
        t = leagueTableFromText(convertedTableName(importedTableFileName(path)), any.text);
        t.notes = any.notes;
    }
    t.entrant.name = shown(t.entrant.name);
    return t;
}

// The *.txt entries of a folder (ordered as the selectors list them), or the path
// itself. Folders named *.txt are kept: they show as unreadable tables.
QStringList expand(const QString &path)
{
    if (!QFileInfo(path).isDir())
        return {path};
    QStringList files;
    const QDir dir(path);
    for (const QString &name :
         dir.entryList({QStringLiteral("*.txt")}, QDir::NoFilter, QDir::Name | QDir::IgnoreCase))
        files << dir.filePath(name);
    return files;
}

// The named paths, or every *.txt of the default folder when none is named (none
// at all when that folder is missing).
QStringList expandAll(const QStringList &paths, const QString &folder)
{
    if (paths.isEmpty())
        return QFileInfo(folder).isDir() ? expand(folder) : QStringList();
    QStringList files;
    for (const QString &p : paths)
        files << expand(p);
    return files;
}

} // namespace

int runLeague(const QStringList &args)
{
    const Args a(args,
                 {QStringLiteral("tables"), QStringLiteral("articles"), QStringLiteral("symbols"),
                  QStringLiteral("rate"), QStringLiteral("set"), QStringLiteral("jobs"),
                  QStringLiteral("format")},
                 {QStringLiteral("help"), QStringLiteral("limit")});
    if (a.has(QStringLiteral("help"))) {
        out(QString::fromUtf8(kLeagueHelp));
        return Ok;
    }
    if (!a.ok() || !a.positional().isEmpty()) {
        err((a.ok() ? QStringLiteral("league takes no positional argument") : a.error()) +
            QStringLiteral("\n\n") + QString::fromUtf8(kLeagueHelp));
        return Usage;
    }
    AppSettings settings;
    QString error;
    if (!loadCliSettings(a.values(QStringLiteral("set")), settings, error)) {
        err(error);
        return Usage;
    }
    LeagueFormat format = LeagueFormat::Text;
    if (a.has(QStringLiteral("format")) &&
        !leagueFormatFromName(a.value(QStringLiteral("format")), format)) {
        err(QStringLiteral("--format wants text, csv, json or markdown\n"));
        return Usage;
    }
    int status = Ok;
    LeagueControl control;
    control.jobs = QThread::idealThreadCount();
    if (a.has(QStringLiteral("jobs"))) {
        bool ok = false;
        control.jobs = a.value(QStringLiteral("jobs")).toInt(&ok);
        if (!ok || control.jobs < 1 || control.jobs > 256) {
            err(QStringLiteral("--jobs wants a number from 1 to 256\n"));
            return Usage;
        }
    }

    LeagueRequest request;
    request.settings = settings;
    if (!parseRate(a, request.rate, status))
        return status;
    request.rateGiven = a.has(QStringLiteral("rate"));
    request.limit = a.has(QStringLiteral("limit"));
    request.symbolsPath = a.value(QStringLiteral("symbols"));
    request.tablePaths =
        expandAll(a.values(QStringLiteral("tables")), inDataRoot(kContestantFolder));
    request.articlePaths =
        expandAll(a.values(QStringLiteral("articles")), inDataRoot(kArticleFolder));
    request.jobs = control.jobs;
    request.open = openAnyLeagueTable;
    QStringList notes;
    const LeagueSetup setup = buildLeagueSetup(request, &notes);
    if (a.has(QStringLiteral("symbols")) && !setup.base.symbolsOpen)
        err(QStringLiteral("cannot read %1 (--symbols): racing without it\n")
                .arg(shown(request.symbolsPath)));
    for (const LeagueTable &t : setup.tables) {
        for (const QString &note : t.notes)
            err(note + QLatin1Char('\n'));
    }
    for (const QString &note : notes)
        err(note + QLatin1Char('\n'));
    if (setup.tables.isEmpty() || setup.articles.isEmpty()) {
        err(setup.tables.isEmpty() ? QStringLiteral("no table to race\n")
                                   : QStringLiteral("no article to race\n"));
        return Refused;
    }
    warnIfNoDefaultSymbols(a.has(QStringLiteral("symbols")), setup.base.symbolsOpen);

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
    if (format == LeagueFormat::Json && !outcome.cancelled) {
        QJsonObject o = leagueJson(outcome);
        o.insert(QStringLiteral("shard"), leagueShardJson(leagueSetupJson(setup), outcome));
        out(QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Indented)));
        return Ok;
    }
    out(leagueText(outcome, format));
    return Ok;
}

} // namespace lingbo::cli
