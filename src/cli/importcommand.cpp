// lingbo-cli import: other input methods' tables as plain source tables.
#include <QDir>
#include <QFileInfo>

#include "cli.h"
#include "formats/extlibs/tableimport.h"
#include "formats/qtcore/importedtable.h"
#include "race/codetable.h"
#include "settings/datafolders.h"
#include "text/filewrite.h"
#include "tools/converter.h"

namespace lingbo::cli
{

namespace
{

// Imports another input method's table as a plain source table. The order matters: every output
// path is fixed and checked against every input before anything is read. The source is then
// imported and symbol-typed entries are optionally dropped. Finally the plain table (to --out or
// standard output) and the converted race table (with --convert) are written.
int runImport(const Args &a)
{
    int status = Ok;
    AppSettings s;
    // Settings are needed only for the converter options used with --convert, but a bad --set
    // stops the run before anything else.
    if (!settingsOfArgs(a, s, status))
        return status;
    const QString source = a.positional().first();
    // Checked before any other file is opened; a refused source exits Usage.
    if (!refuseIrregular(source))
        return Usage;
    const QString outPath = a.value(QStringLiteral("out"));
    const bool convert = a.has(QStringLiteral("convert"));

    CodeTable symbols;
    // Empty when the option is absent. It is still handed to the clash check below, alongside the
    // source and the dictionary.
    const QString symbolPath = a.value(QStringLiteral("drop-symbol-words"));
    // The symbol table is loaded before the import, so an unreadable symbol file stops the run
    // without reading SOURCE.
    if (a.has(QStringLiteral("drop-symbol-words")) && !CodeTable::load(symbolPath, symbols)) {
        err(QStringLiteral("%1: cannot be read (--drop-symbol-words)\n").arg(symbolPath));
        return Usage;
    }

    ImportOptions options;
    if (!parseImportOptions(a, options, status))
        return status;
    // Both outputs are known before anything is read: neither may replace an input,
    // nor the race table the plain one.
    QString fileName, target;
    if (convert) {
        // The race table's file name derives from --out's path when given, otherwise from the name
        // importedTableFileName gives SOURCE. It is then passed through convertedFileName.
        fileName = convertedFileName(outPath.isEmpty() ? importedTableFileName(source) : outPath);
        // The race table always lands in the contestant folder under the data root, whatever
        // folder --out names.
        target = inDataRoot(kContestantFolder + QLatin1Char('/') + fileName);
    }
    QStringList outputs;
    if (!outPath.isEmpty())
        outputs.append(outPath);
    if (convert)
        outputs.append(target);
    // With neither --out nor --convert the list is empty: the table goes to standard output, and
    // there is nothing to clash.
    if (!refuseOutputClash(outputs, {source, symbolPath, options.dictionary}))
        return Refused;
    // Notes are printed before the error check, so warnings gathered during a failed import still
    // reach standard error.
    ImportResult r = importTable(source, options);
    for (const QString &note : r.notes)
        err(note + QLatin1Char('\n'));
    if (!r.ok()) {
        err(r.error + QLatin1Char('\n'));
        return Refused;
    }
    // dropSymbolWords changes `r` in place and returns how many entries it removed. Without the
    // option the count is 0 and `r` stays as imported.
    const int dropped =
        a.has(QStringLiteral("drop-symbol-words")) ? dropSymbolWords(r, symbols) : 0;
    // Counts go to standard error, keeping standard output for the table itself when no --out is
    // given.
    err(QStringLiteral("%1: %2 entries, %3 skipped\n").arg(source).arg(r.entries).arg(r.skipped));
    if (a.has(QStringLiteral("drop-symbol-words")))
        err(QStringLiteral("%1: %2 entries left out: their words are typed through %3\n")
                .arg(source)
                .arg(dropped)
                .arg(symbolPath));

    const InterruptDeferred writing; // a Ctrl-C now waits until the files are whole
    // Standard output gets the table only when no file is requested. With --convert alone nothing
    // is printed there, as the --convert help states.
    if (outPath.isEmpty() && !convert)
        out(r.text);
    // The plain table and the race table are written together or not at all.
    FileBatch batch;
    if (!outPath.isEmpty())
        batch.addNamed(outPath, convertedTableBytes(r.text));
    if (convert) {
        // The contestant folder, with any missing parents, is created before the batch writes the
        // race table into it.
        QDir().mkpath(inDataRoot(kContestantFolder));
        batch.add(target,
                  convertedTableBytes(convertTable(r.text, ConverterOptions::fromSettings(s))));
    }
    QString failed;
    // The batch commits both files together; on failure `failed` names the file that could not be
    // written, and the run exits Usage.
    if (!batch.commit(&failed)) {
        err(QStringLiteral("%1: cannot be written\n").arg(failed));
        return Usage;
    }
    // Without --convert there is no race table to announce.
    if (!convert)
        return Ok;
    // Tells where the race table went and the contestant name it appears under.
    err(QStringLiteral("%1: contestant %2\n").arg(target, convertedTableName(fileName)));
    return Ok;
}

} // namespace

// Registers import with one SOURCE. Its options are --out, --convert, a repeatable --set, the
// shared import options and --drop-symbol-words.
const Command importCommand{
    QStringLiteral("import"),
    QStringLiteral("SOURCE"),
    Positionals::One,
    QStringLiteral("read another input method's table (text, fcitx, Rime, ibus)"),
    QStringLiteral(
        "Reads another input method's table and writes it as a plain source table, one\n"
        "\"word<TAB>code\" line per entry, the candidates of each code in their order, as\n"
        "the converter (赛码格式转换) takes it. The format is told by the file's content\n"
        "and name (--format overrides it):\n"
        "  text    plain text in any encoding (byte-order mark, UTF-8 or GBK): word TAB\n"
        "          code, code TAB word, word SPACE code, code SPACE word, or \"code w1\n"
        "          w2 ...\" listing a code's candidates in order. The column made of keys\n"
        "          (ASCII without blanks) is the code; when both could be, --layout says\n"
        "  fcitx   fcitx 4 / libime text: KEY=VALUE header, [Data], \"code word\" lines;\n"
        "          Pinyin, Prompt and ConstructPhrase lines are left out and counted\n"
        "  mb      fcitx 4 binary table (.mb)\n"
        "  libime  fcitx 5 binary table (.main.dict), read with libime\n"
        "  rime    Rime dictionary (.dict.yaml): columns from its columns: list, the\n"
        "          candidates of a code by weight; import_tables read from its folder\n"
        "  schema  Rime schema (.schema.yaml): its translator's dictionary, each\n"
        "          syllable spelled by the speller's algebra (双拼 and the like)\n"
        "  ibus    ibus-table database (.db, SQLite, opened read-only): candidates by\n"
        "          freq, then user_freq\n"
        "Entries whose word or code holds white space cannot be table lines and are\n"
        "skipped; so are phrases a Rime dictionary leaves to its encoder. Both are counted.\n"),
    QVector<Option>{
        {QStringLiteral("out"), QStringLiteral("FILE"),
         QStringLiteral("write the plain table to FILE (UTF-8 with a byte-order mark) instead of "
                        "standard output; nothing is written on an error. A link, FIFO or device "
                        "(/dev/stdout) is written where it leads, as sort -o does; FILE may not "
                        "be SOURCE itself")},
        {QStringLiteral("convert"), QString(),
         QStringLiteral("also convert it into a race table 参赛输入法/NAME.txt in the current "
                        "directory, as the 转换 button does, with the converter options of "
                        "CONFIG/settings.ini (Bpx Hpx Hx Kq Sp Kq2 Dp); NAME is FILE's name, or "
                        "SOURCE's without its format's ending. With --convert the plain table is "
                        "written only when --out is given")},
        {QStringLiteral("set"), QStringLiteral("KEY=VALUE"),
         QStringLiteral("override a setting for this run, e.g. --set Kq2=false"),
         Option::Repeatable}} +
        importOptions() +
        QVector<Option>{
            {QStringLiteral("drop-symbol-words"), QStringLiteral("SYMBOLFILE"),
             QStringLiteral("leave out the entries whose word consists only of characters "
                            "SYMBOLFILE types (the full-width punctuation many tables list under "
                            "helper codes), so the race types them through the symbol file as on "
                            "a real keyboard; says how many it left out")}},
    QString(),
    QStringLiteral("a source that is malformed (the message names the file and the line or "
                   "offset) or an output that would replace an input or the other output"),
    {},
    false,
    runImport};

} // namespace lingbo::cli
