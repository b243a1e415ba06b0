#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QIODevice;

namespace lingbo
{

// Decodes a text file's bytes: a Unicode byte-order mark selects UTF-8, UTF-16 or
// UTF-32 (and is dropped); otherwise the local 8-bit encoding. Tables are made on
// Chinese systems in GBK, so where the local encoding is UTF-8 and the bytes are
// not valid UTF-8 they are read as GB18030 rather than as replacement characters.
QString decodeText(const QByteArray &bytes);

// Text as a file opened in text mode reads: CR LF becomes LF. A lone CR also ends
// a line, so files from old Mac editors do not collapse into one line.
QString normaliseLineEnds(QString text);

// Reads the device from its current position to the end, decoded and with
// normalised line ends.
QString readText(QIODevice &device);

// Reads a whole file; returns false (and leaves `text` empty) when it cannot be opened.
bool readTextFile(const QString &path, QString &text);

// Splits at LF; a final line end does not produce an empty last line.
QStringList splitLines(const QString &text);

} // namespace lingbo
