#pragma once

#include <QString>

#include "settings/appsettings.h"

namespace lingbo
{

// How a plain word TAB code table becomes a race table.
struct ConverterOptions {
    bool Bpx = true; // stable sort by code-with-suffix length, shortest first
    bool Hpx = true; // then by word length, longest first
    bool Hx = true;  // first candidates (suffix not a digit) before the others
    bool Kq = false; // a first candidate alone on its code of at least Sp keys drops "_"
    QString Sp = QStringLiteral("4");
    bool Kq2 = true; // a first candidate of a code of at least Dp keys has no suffix
    QString Dp = QStringLiteral("4");

    static ConverterOptions fromSettings(const AppSettings &s);
};

// The race table for the source text (decoded, LF line ends): one line
// "word\tcode+suffix\n" per source line that has a code.
QString convertTable(const QString &sourceText, const ConverterOptions &o);
// The same with the unique-code rule done one way: by visiting only the lines a
// step can reach, or by replacing in the whole text after every line (quadratic,
// the reference). convertTable picks the cheaper for the source.
QString convertTableIndexed(const QString &sourceText, const ConverterOptions &o);
QString convertTableLiteral(const QString &sourceText, const ConverterOptions &o);

// The name the converted table is stored under: the part after the last "/".
QString convertedFileName(const QString &sourcePath);

// The contestant name announced for it: every ".txt" removed.
QString convertedTableName(const QString &fileName);

// The bytes of a written table: UTF-8 with a byte-order mark.
QByteArray convertedTableBytes(const QString &text);

// Writes UTF-8 with a byte-order mark, all or nothing, through FileBatch. Returns false when the
// file could not be written; an earlier file of that name is then left as it was.
bool writeConvertedTable(const QString &path, const QString &text);

} // namespace lingbo
