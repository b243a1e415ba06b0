// lingbo-cli convert, table-stats, freq and sort-freq: the article and code-table
// tools, headless.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <limits>

#include "cli.h"
#include "corpus/articlereader.h"
#include "corpusoptions.h"
#include "formats/extlibs/anytable.h"
#include "race/article.h"
#include "settings/datafolders.h"
#include "text/textdecode.h"
#include "tools/converter.h"
#include "tools/frequency.h"
#include "tools/tablestats.h"

namespace lingbo::cli
{

namespace
{

// The article as the race would take it; false with `status` set when refused.
bool readArticle(const QString &path, QString &article, int &status)
{
    // A path that cannot be read is treated as a usage error, and readInput's reason is appended
    // to the message.
    QString boxText;
    QString why;
    if (!readInput(path, boxText, &why)) {
        err(QStringLiteral("cannot read the article %1: %2\n").arg(path, why));
        status = Usage;
        return false;
    }
    // An article that normalises to nothing, such as one made only of whitespace, is refused with
    // Refused rather than Usage.
    article = normaliseArticle(boxText);
    if (article.isEmpty()) {
        err(QStringLiteral("赛文不能为空！\n"));
        status = Refused;
        return false;
    }
    return true;
}

// The article's characters counted: a regular file block by block, in the memory of
// its distinct characters; anything else read whole. False with `status` set when
// refused.
bool countArticle(const QString &path, FrequencyCounter &counter, int &status)
{
    // The fallback goes through readArticle, which already refuses an empty article. It therefore
    // returns before the checks below, which only the streamed path needs.
    QFile file(path);
    if (!openForStreaming(path, file)) {
        QString article;
        if (!readArticle(path, article, status))
            return false;
        counter.add(article);
        return true;
    }
    ArticleReader reader(file);
    QString block;
    // The body runs once more after readMore reports that nothing is left, so the final block is
    // still added. Clearing the block keeps each add() from seeing the previous block's text.
    for (bool more = true; more;) {
        more = reader.readMore(block);
        counter.add(block);
        block.clear();
    }
    // Emptiness can only be judged after the last block, because an early block may be empty while
    // later ones are not.
    if (counter.characters() == 0) {
        err(QStringLiteral("赛文不能为空！\n"));
        status = Refused;
        return false;
    }
    // A character count above int's maximum is refused with Usage, not Refused. The message prints
    // that maximum.
    if (counter.characters() > std::numeric_limits<int>::max()) {
        err(QStringLiteral("the article %1 has more than %2 characters\n")
                .arg(shown(path))
                .arg(std::numeric_limits<int>::max()));
        status = Usage;
        return false;
    }
    return true;
}

// The order of steps matters. Settings and import options are parsed before converting. Notes are
// printed even when the conversion fails. The output directory is created only after a successful
// conversion.
int runConvert(const Args &a)
{
    int status = Ok;
    AppSettings s;
    if (!settingsOfArgs(a, s, status))
        return status;
    const QString source = a.positional().first();
    // A missing source and an empty argument both give the same 码表不能为空！ message with Usage, as the
    // help text promises.
    if (source.isEmpty() || !QFileInfo::exists(source)) {
        err(QStringLiteral("码表不能为空！\n"));
        return Usage;
    }
    if (!refuseIrregular(source))
        return Usage;
    ImportOptions options;
    if (!parseImportOptions(a, options, status))
        return status;
    const ConvertedSource converted =
        convertSource(source, ConverterOptions::fromSettings(s), options);
    // Notes go to standard error before the ok() check, so warnings appear whether or not the
    // conversion succeeded.
    for (const QString &note : converted.notes)
        err(note + QLatin1Char('\n'));
    if (!converted.ok()) {
        err(converted.error + QLatin1Char('\n'));
        return Refused;
    }
    // --out-dir wins over the default folder under the data root. mkpath creates the directory
    // when it is missing. An empty file name, an empty directory or a failed mkpath all give
    // Usage.
    const QString dir = a.has(QStringLiteral("out-dir")) ? a.value(QStringLiteral("out-dir"))
                                                         : inDataRoot(kContestantFolder);
    const QString name = converted.fileName;
    if (name.isEmpty() || dir.isEmpty() || !QDir().mkpath(dir)) {
        err(QStringLiteral("cannot write into %1\n").arg(dir));
        return Usage;
    }
    const QString target = QDir(dir).filePath(name);
    // The target may not be the source or the dictionary named in the import options. A clash
    // returns Refused, which matches the command's description of an output that would replace its
    // source.
    if (!refuseOutputClash({target}, {source, options.dictionary}))
        return Refused;
    // The guard is held from here until the return, so it spans both the write and the printed
    // path.
    const InterruptDeferred writing;
    if (!writeConvertedTable(target, converted.table)) {
        err(QStringLiteral("cannot write %1\n").arg(target));
        return Usage;
    }
    // Only the written path goes to standard output; every message goes to standard error.
    out(shown(target) + QLatin1Char('\n'));
    return Ok;
}

int runTableStats(const Args &a)
{
    const QString path = a.positional().first();
    QString imported;
    bool wasImported = false;
    // A table in another format is imported first. A failed import returns Refused, and the
    // imported text is reported without reading the file again.
    if (!readAnyTableArg(path, imported, wasImported))
        return Refused;
    if (wasImported) {
        out(tableStatsReport(imported));
        return Ok;
    }
    const TableStatsResult r = tableStatsOfFile(path);
    // For a plain table, an unreadable file gives Usage. A missing file still prints the all-zero
    // report, with a note on standard error, and returns Ok.
    if (r.status == TableStatsResult::Unreadable) {
        err(QStringLiteral("cannot read the table %1\n").arg(path));
        return Usage;
    }
    if (r.status == TableStatsResult::Missing)
        err(QStringLiteral("no table at %1: every count is 0\n").arg(path));
    out(r.report);
    return Ok;
}

int runFreq(const Args &a)
{
    int status = Ok;
    // With --hanzi, the counter restricts its total to Chinese characters. The flag is fixed when
    // the counter is constructed, so it applies to every block.
    FrequencyCounter counter(a.has(QStringLiteral("hanzi")));
    if (!countArticle(a.positional().first(), counter, status))
        return status;
    out(counter.coverage() + QLatin1Char('\n'));
    return Ok;
}

int runSortFreq(const Args &a)
{
    int status = Ok;
    FrequencyCounter counter(a.has(QStringLiteral("hanzi")));
    if (!countArticle(a.positional().first(), counter, status))
        return status;
    // The sorted text is printed as it is, with no newline added, unlike the coverage line printed
    // by runFreq.
    out(counter.sorted());
    return Ok;
}

} // namespace

// The fields follow the Command layout: name, argument name, positional count, summary, help,
// options, then the refusal description and the runner. The options are the import options plus
// out-dir and a repeatable set.
const Command convertCommand{
    QStringLiteral("convert"),
    QStringLiteral("SOURCE"),
    Positionals::One,
    QStringLiteral("turn a plain table (or any format import reads) into a race table"),
    QStringLiteral(
        "Turns a plain table of word TAB code lines (candidates of one code in order)\n"
        "into a race table, as the 转换 button of 赛码格式转换 does: numbers the\n"
        "candidates (_ 2..9 0 11 ...), applies the top-screen and unique-code rules and\n"
        "the three orderings, and writes DIR/<file name of SOURCE> as UTF-8 with a\n"
        "byte-order mark, replacing a table of that name (never SOURCE itself:\n"
        "converting a table inside DIR is refused). Prints the path it wrote.\n"
        "Lines without a code are left out. Any other format lingbo-cli import reads\n"
        "(see its help) is imported first, as the window does; its table is stored\n"
        "under SOURCE's name without the format's ending, plus .txt. A SOURCE that does\n"
        "not exist gives 码表不能为空！.\n"),
    importOptions() +
        QVector<Option>{
            {QStringLiteral("out-dir"), QStringLiteral("DIR"),
             QStringLiteral("where to write (default 参赛输入法, created if missing)")},
            {QStringLiteral("set"), QStringLiteral("KEY=VALUE"),
             QStringLiteral(
                 "override a setting for this run; the converter reads Bpx Hpx Hx "
                 "(orderings), Kq Sp (unique code commits itself, minimum length) and "
                 "Kq2 Dp (top screen, minimum length) from CONFIG/settings.ini, which is "
                 "never written"),
             Option::Repeatable}},
    QString(),
    QStringLiteral("a source that cannot be converted or an output that would replace it"),
    {},
    false,
    runConvert};

// table-stats takes no options of its own. Any format handling happens in readAnyTableArg inside
// runTableStats.
const Command tableStatsCommand{
    QStringLiteral("table-stats"),
    QStringLiteral("TABLE"),
    Positionals::One,
    QStringLiteral("statistics of a code table"),
    QStringLiteral(
        "Prints the statistics report of a code table (码表统计): entries, words and\n"
        "keys, average code length, the keys used and how often, entries by code length,\n"
        "selections and words by length. A missing TABLE gives the report with every\n"
        "count 0 (and a note on standard error). Lines without a code are not counted.\n"
        "TABLE may be in any format lingbo-cli import reads.\n"),
    {},
    QString(),
    QStringLiteral("a table in another format that cannot be imported"),
    {},
    false,
    runTableStats};

// freq and sort-freq count the article through the same countArticle, so the empty-article refusal
// named here applies to both.
const Command freqCommand{
    QStringLiteral("freq"),
    QStringLiteral("ARTICLE"),
    Positionals::One,
    QStringLiteral("coverage by the 1500 most common characters"),
    QStringLiteral(
        "Prints how much of ARTICLE (a file, or - for standard input; whitespace removed\n"
        "as in the article box) the 500, 500 and 500 most common characters cover.\n"),
    {{QStringLiteral("hanzi"), QString(),
      QStringLiteral("count only Chinese characters in the total (字频统计(汉字))")}},
    QString(),
    QStringLiteral("an empty article (赛文不能为空！)"),
    {},
    false,
    runFreq};

const Command sortFreqCommand{
    QStringLiteral("sort-freq"),
    QStringLiteral("ARTICLE"),
    Positionals::One,
    QStringLiteral("the article's characters by descending frequency"),
    QStringLiteral("Prints every distinct character of ARTICLE (a file, or - for standard input;\n"
                   "whitespace removed as in the article box) with its count, one per line, most\n"
                   "frequent first; equal counts keep the order of first occurrence.\n"),
    {{QStringLiteral("hanzi"), QString(),
      QStringLiteral("only Chinese characters (按字频排序(汉字))")}},
    QString(),
    QStringLiteral("an empty article (赛文不能为空！)"),
    {},
    false,
    runSortFreq};

} // namespace lingbo::cli
