/*
 * Picks a reader for a table file and returns its plain source table. detectFileFormat looks at up
 * to the first 64 KiB, checks for a libime binary table itself and otherwise leaves the choice to
 * detectFormat with the path and those bytes. importTable first refuses a missing path or one that
 * is not a regular file, then uses options.format unless it is Auto. The IbusDb, LibimeDict,
 * RimeSchema and RimeDict readers get the path and read the file themselves. Every other format
 * reads the whole file once: fcitx 4 binary tables parse the bytes, and the rest decode them to
 * text first.
 */
#include "tableimport.h"

#include <QFile>
#include <QFileInfo>

#include "formats/qtcore/fcitxmb.h"
#include "formats/qtcore/fcitxtext.h"
#include "formats/qtcore/rimedict.h"
#include "formats/qtcore/rimeschema.h"
#include "formats/qtcore/textlayout.h"
#include "ibusdb.h"
#include "libimedict.h"
#include "text/textdecode.h"

namespace lingbo
{

namespace
{

// The result carries only the error, so its text is empty and ok() is false.
ImportResult failure(const QString &text)
{
    ImportResult r;
    r.error = text;
    return r;
}

// Reads the whole file, or says why not.
bool readBytes(const QString &path, QByteArray &bytes, QString &error)
{
    QString why;
    if (readFileBytes(path, bytes, &why))
        return true;
    error = QStringLiteral("%1: cannot be read (%2)").arg(path, why);
    return false;
}

} // namespace

TableFormat detectFileFormat(const QString &path)
{
    // A path that cannot be opened comes back as Text; importTable then reaches readBytes, which
    // reports why it cannot be read.
    QFile file(path);
    // Opening a FIFO would wait for a writer; the readers refuse it by name.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return TableFormat::Text;
    // The libime test runs before detectFormat, so a file it accepts is never passed to
    // detectFormat.
    const QByteArray head = file.read(64 * 1024);
    if (looksLikeLibimeDict(head))
        return TableFormat::LibimeDict;
    return detectFormat(path, head);
}

ImportResult importTable(const QString &path, const ImportOptions &options)
{
    const QFileInfo info(path);
    if (!info.exists())
        return failure(QStringLiteral("%1: no such file").arg(path));
    // A folder, a FIFO or a device would block or mean nothing as a table.
    if (!info.isFile())
        return failure(QStringLiteral("%1: not a regular file").arg(path));
    const TableFormat format =
        options.format == TableFormat::Auto ? detectFileFormat(path) : options.format;
    const QString name = info.fileName();
    switch (format) {
    case TableFormat::IbusDb:
        return importIbusTable(path);
    case TableFormat::LibimeDict:
        return importLibimeDict(path);
    case TableFormat::RimeSchema:
        return importRimeSchema(path, options.dictionary);
    case TableFormat::RimeDict:
        return importRimeDict(path);
    // The remaining formats are parsed from bytes that are read here, once.
    default:
        break;
    }
    QByteArray bytes;
    QString error;
    if (!readBytes(path, bytes, error))
        return failure(error);
    if (format == TableFormat::FcitxMb)
        return importFcitxMb(bytes, path);
    const QString text = textOfBytes(bytes);
    if (format == TableFormat::FcitxText)
        return importFcitxText(text, path);
    // Everything else, Text included, goes to the generic reader along with the layout and
    // ambiguity options.
    return importTextTable(text, path, options.layout, options.whenAmbiguous);
}

} // namespace lingbo
