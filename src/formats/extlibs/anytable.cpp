/*
 * Turns a table file of any supported format into race-format text. Both entry points detect the
 * format, keep a plain text file when its column layout fits, and otherwise hand the file to
 * importTable and run its text through convertTable. readAnyTable uses a fitting text as it is and
 * reports through flags and notes; convertSource converts even that text and also picks the stored
 * file name.
 */
#include "anytable.h"

#include <QFileInfo>

#include "formats/qtcore/importedtable.h"
#include "formats/qtcore/textlayout.h"
#include "tableimport.h"
#include "text/textdecode.h"

namespace lingbo
{

namespace
{

QString describe(TableFormat format)
{
    // The phrase goes into readAnyTable's note; any format without a case reads as a plain text
    // table.
    switch (format) {
    case TableFormat::FcitxText:
        return QStringLiteral("an fcitx text table");
    case TableFormat::FcitxMb:
        return QStringLiteral("an fcitx 4 table (.mb)");
    case TableFormat::LibimeDict:
        return QStringLiteral("an fcitx 5 table (.main.dict)");
    case TableFormat::RimeDict:
        return QStringLiteral("a Rime dictionary");
    case TableFormat::RimeSchema:
        return QStringLiteral("a Rime schema");
    case TableFormat::IbusDb:
        return QStringLiteral("an ibus-table database");
    default:
        return QStringLiteral("a plain text table");
    }
}

} // namespace

AnyTable readAnyTable(const QString &path, const ConverterOptions &converter)
{
    AnyTable t;
    t.format = detectFileFormat(path);
    if (t.format == TableFormat::Text) {
        t.readable = readTextFile(path, t.text);
        if (!t.readable) {
            t.error = QStringLiteral("%1: cannot be read").arg(path);
            return t;
        }
        const TextLayout layout = detectTextLayout(t.text);
        // Only Auto and WordTabCode are used as read; word-space-code text, which convertSource
        // accepts, goes through the importer here.
        if (layout == TextLayout::Auto || layout == TextLayout::WordTabCode)
            return t;
        t.text.clear();
    }
    ImportOptions options;
    options.format = t.format;
    const ImportResult r = importTable(path, options);
    // Importer notes are kept even on failure, so the caller sees them beside the error.
    t.notes = r.notes;
    if (!r.ok()) {
        t.error = r.error;
        return t;
    }
    t.readable = true;
    t.imported = true;
    t.text = convertTable(r.text, converter);
    t.notes.append(QStringLiteral("%1: read as %2 (%3 entries) and converted with the "
                                  "converter's defaults")
                       .arg(path, describe(t.format))
                       .arg(r.entries));
    return t;
}

ConvertedSource convertSource(const QString &path, const ConverterOptions &converter,
                              const ImportOptions &options)
{
    ConvertedSource c;
    // An explicit format or layout in `options` overrides detection; Auto means detect.
    const TableFormat format =
        options.format == TableFormat::Auto ? detectFileFormat(path) : options.format;
    if (format == TableFormat::Text) {
        QString text;
        if (!readTextFile(path, text)) {
            c.error = QStringLiteral("%1: cannot be read").arg(path);
            return c;
        }
        const TextLayout layout =
            options.layout == TextLayout::Auto ? detectTextLayout(text) : options.layout;
        if (layout == TextLayout::Auto || layout == TextLayout::WordTabCode ||
            layout == TextLayout::WordSpaceCode) {
            c.fileName = convertedFileName(path);
            c.table = convertTable(text, converter);
            return c;
        }
    }
    // A copy carries the detected format to the importer without changing the caller's options.
    ImportOptions o = options;
    o.format = format;
    const ImportResult r = importTable(path, o);
    c.notes = r.notes;
    if (!r.ok()) {
        c.error = r.error;
        return c;
    }
    // Imported and plain text sources are stored under names from different helpers.
    c.fileName = importedTableFileName(path);
    c.table = convertTable(r.text, converter);
    return c;
}

} // namespace lingbo
