#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QIODevice;

namespace lingbo
{

// Decodes a text file's bytes, the same on every machine: a Unicode byte-order mark
// selects UTF-8, UTF-16 or UTF-32 (and is dropped); otherwise UTF-8 when the bytes
// are valid UTF-8, else GB18030 (which reads GBK and GB2312), as the tables made on
// Chinese Windows systems are saved.
QString decodeText(const QByteArray &bytes);

// Whether the bytes start with a UTF-8, UTF-16 or UTF-32 byte-order mark.
bool hasByteOrderMark(const QByteArray &bytes);

// Text as a file opened in text mode reads: CR LF becomes LF. A lone CR also ends
// a line, so files from old Mac editors do not collapse into one line.
QString normaliseLineEnds(QString text);

// The one way every text file is read: decoded as above, then LF, CR LF and a lone
// CR all end a line. Never through text mode, which drops every 0x0D byte and so
// breaks UTF-16 text holding a character such as 不 (U+4E0D).
QString textOfBytes(const QByteArray &bytes);

// Reads the device from its current position to the end, as textOfBytes.
QString readText(QIODevice &device);

// No text anyone races or converts comes near this; more is a mistaken file (a disk
// image, /dev/zero behind a pipe) that would only exhaust memory.
constexpr qint64 kMaxTextFileBytes = qint64(512) << 20;

// Reads the device to its end like readText, but gives up past kMaxTextFileBytes or
// when memory runs out, saying why in `why`.
bool readTextLimited(QIODevice &device, QString &text, QString *why = nullptr);

// The bytes of a whole regular file, with the checks of readTextFile.
bool readFileBytes(const QString &path, QByteArray &bytes, QString *why = nullptr);

// Reads a whole regular file; returns false (and leaves `text` empty) when it cannot
// be opened, is not a regular file (a FIFO or a device would block or never end), is
// bigger than kMaxTextFileBytes or does not fit in memory. `why` then says which.
bool readTextFile(const QString &path, QString &text, QString *why = nullptr);

// A name or excerpt made safe to print: control characters, which could drive the
// terminal, become escapes such as \x1b or \u202e.
QString escapeControls(const QString &text);

// Splits at LF; a final line end does not produce an empty last line.
QStringList splitLines(const QString &text);

} // namespace lingbo
