// lingbo-cli import: other input methods' tables as plain source tables.
#include <QDir>
#include <QFileInfo>

#include "cli.h"
#include "race/codetable.h"
#include "race/datafolders.h"
#include "import/ibusdb.h"
#include "tools/converter.h"
#include "tools/importedtable.h"
#include "tools/rimedict.h"

namespace lingbo::cli
{

namespace
{

const char *const kImportHelp =
    "usage: lingbo-cli import SOURCE [--out FILE] [--convert] [--set KEY=VALUE]...\n"
    "                         [--drop-symbol-words SYMBOLFILE]\n"
    "\n"
    "Reads another input method's table and writes it as a plain source table, one\n"
    "\"word<TAB>code\" line per entry, the candidates of each code in their order, as\n"
    "the converter (赛码格式转换) takes it. SOURCE is either\n"
    "  - a Rime dictionary (.dict.yaml, UTF-8): header up to \"...\", columns from its\n"
    "    columns: list (text, code, weight by default), candidates of one code by\n"
    "    weight, highest first, equal weights in file order; tables named by\n"
    "    import_tables are read from the same folder; or\n"
    "  - an ibus-table database (.db, SQLite, opened read-only): its phrases table,\n"
    "    candidates of one code by freq, then user_freq, highest first.\n"
    "Entries whose word or code holds white space cannot be table lines and are\n"
    "skipped; so are phrases a Rime dictionary leaves to its encoder. Both are counted.\n"
    "\n"
    "  --out FILE          write the plain table to FILE (UTF-8 with a byte-order mark)\n"
    "                      instead of standard output; nothing is written on an error\n"
    "  --convert           also convert it into a race table 参赛输入法/NAME.txt in the\n"
    "                      current directory, as the 转换 button does, with the converter\n"
    "                      options of CONFIG/settings.ini (Bpx Hpx Hx Kq Sp Kq2 Dp); NAME\n"
    "                      is FILE's name, or SOURCE's without .dict.yaml or .db. With\n"
    "                      --convert the plain table is written only when --out is given\n"
    "  --set KEY=VALUE     override a setting for this run, e.g. --set Kq2=false\n"
    "  --drop-symbol-words SYMBOLFILE\n"
    "                      leave out the entries whose word consists only of\n"
    "                      characters SYMBOLFILE types (the full-width punctuation\n"
    "                      many tables list under helper codes), so the race types\n"
    "                      them through the symbol file as on a real keyboard; says\n"
    "                      how many it left out\n"
    "\n"
    "Exit status: 0 on success, 1 when SOURCE cannot be read or is malformed (the\n"
    "message names the file and line) or an output cannot be written, 2 for bad usage.\n";

} // namespace

int runImport(const QStringList &args)
{
    const Args a(
        args, {QStringLiteral("out"), QStringLiteral("set"), QStringLiteral("drop-symbol-words")},
        {QStringLiteral("convert"), QStringLiteral("help")});
    int status = Ok;
    AppSettings s;
    if (!parseCommand(a, kImportHelp, QStringLiteral("SOURCE"), status, &s))
        return status;
    const QString source = a.positional().first();
    const QString outPath = a.value(QStringLiteral("out"));
    const bool convert = a.has(QStringLiteral("convert"));

    CodeTable symbols;
    const QString symbolPath = a.value(QStringLiteral("drop-symbol-words"));
    if (a.has(QStringLiteral("drop-symbol-words")) && !CodeTable::load(symbolPath, symbols)) {
        err(QStringLiteral("%1: cannot be read (--drop-symbol-words)\n").arg(symbolPath));
        return Refused;
    }

    ImportResult r = isSqliteFile(source) ? importIbusTable(source) : importRimeDict(source);
    if (!r.ok()) {
        err(r.error + QLatin1Char('\n'));
        return Refused;
    }
    const int dropped =
        a.has(QStringLiteral("drop-symbol-words")) ? dropSymbolWords(r, symbols) : 0;
    err(QStringLiteral("%1: %2 entries, %3 skipped\n").arg(source).arg(r.entries).arg(r.skipped));
    if (a.has(QStringLiteral("drop-symbol-words")))
        err(QStringLiteral("%1: %2 entries left out: their words are typed through %3\n")
                .arg(source)
                .arg(dropped)
                .arg(symbolPath));

    if (!outPath.isEmpty()) {
        if (!writeConvertedTable(outPath, r.text)) {
            err(QStringLiteral("%1: cannot be written\n").arg(outPath));
            return Refused;
        }
    } else if (!convert) {
        out(r.text);
    }
    if (!convert)
        return Ok;

    const QString fileName =
        convertedFileName(outPath.isEmpty() ? importedTableFileName(source) : outPath);
    const QString target = kContestantFolder + QLatin1Char('/') + fileName;
    QDir().mkpath(QStringLiteral("参赛输入法"));
    if (!writeConvertedTable(target, convertTable(r.text, ConverterOptions::fromSettings(s)))) {
        err(QStringLiteral("%1: cannot be written\n").arg(target));
        return Refused;
    }
    err(QStringLiteral("%1: contestant %2\n").arg(target, convertedTableName(fileName)));
    return Ok;
}

} // namespace lingbo::cli
