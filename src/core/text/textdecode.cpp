/*
 * Turns file and device bytes into text by one fixed rule, and guards every read. decodeText picks
 * a codec from a byte-order mark, or from whether a first decode reports no bad or leftover
 * characters. normaliseLineEnds makes every line end an LF, and textOfBytes chains the two.
 * readFileBytes and readTextLimited cap input at kMaxTextFileBytes through readBytesLimited, and
 * decodeGuarded turns an allocation failure while decoding into a false result with a reason.
 * escapeControls and splitLines prepare text for printing and for line-by-line use.
 */
#include "textdecode.h"

#include <QFile>
#include <QFileInfo>
#include <QTextCodec>

#include <new>

namespace lingbo
{

bool hasByteOrderMark(const QByteArray &b)
{
    // Bytes are compared as unsigned so that values such as 0xEF match; each test checks the size
    // before it indexes.
    auto u = [&](int i) { return static_cast<unsigned char>(b.at(i)); };
    if (b.size() >= 3 && u(0) == 0xEF && u(1) == 0xBB && u(2) == 0xBF)
        return true;
    // Either order of the two-byte mark matches here.
    if (b.size() >= 2 && ((u(0) == 0xFF && u(1) == 0xFE) || (u(0) == 0xFE && u(1) == 0xFF)))
        return true;
    return b.size() >= 4 && u(0) == 0 && u(1) == 0 && u(2) == 0xFE && u(3) == 0xFF;
}

QString decodeText(const QByteArray &bytes)
{
    if (hasByteOrderMark(bytes)) {
        // codecForUtfText also recognises UTF-32 LE, which starts like UTF-16 LE.
        QTextCodec *codec = QTextCodec::codecForUtfText(bytes, QTextCodec::codecForMib(106));
        QString text = codec->toUnicode(bytes);
        // The UTF codecs drop the mark themselves; make sure none survives.
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        return text;
    }
    QTextCodec::ConverterState state;
    // With no mark, the bytes are first decoded by the MIB-106 codec while the state counts bad
    // and unfinished sequences. Only a decode with neither is returned as it is.
    QString text = QTextCodec::codecForMib(106)->toUnicode(bytes.constData(), bytes.size(), &state);
    if (state.invalidChars == 0 && state.remainingChars == 0)
        return text;
    // Otherwise GB18030 reads the same bytes when that codec is available; without it, the first,
    // lossy decode is returned rather than nothing.
    if (QTextCodec *gb = QTextCodec::codecForName("GB18030"))
        return gb->toUnicode(bytes);
    return text;
}

QString normaliseLineEnds(QString text)
{
    // Text with no CR is returned untouched, which skips both replace passes.
    if (!text.contains(QLatin1Char('\r')))
        return text;
    // CR LF must become LF before lone CRs are replaced, or each CR LF would turn into two line
    // ends: "a\r\nb\rc" becomes "a\nb\nc".
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QString textOfBytes(const QByteArray &bytes)
{
    return normaliseLineEnds(decodeText(bytes));
}

QString readText(QIODevice &device)
{
    // Reads everything with no size cap; readTextLimited is the capped form.
    return textOfBytes(device.readAll());
}

namespace
{
QString tooBig()
{
    // Shifting the cap right by 20 gives whole MiB: 512 for a cap of 512 << 20.
    return QStringLiteral("bigger than %1 MiB, the most a text file may hold")
        .arg(kMaxTextFileBytes >> 20);
}
} // namespace

namespace
{

// The bytes of the device up to the cap, in chunks: a pipe that never ends must stop.
bool readBytesLimited(QIODevice &device, QByteArray &bytes, QString *why)
{
    bytes.clear();
    try {
        while (true) {
            // One MiB per read, so a source that never ends is stopped within one chunk of passing
            // the cap.
            const QByteArray chunk = device.read(qint64(1) << 20);
            if (chunk.isEmpty())
                break; // a blocking read returns nothing only at the end
            // The check comes before the append, so bytes never grows past the cap; a total
            // exactly equal to the cap is still accepted.
            if (bytes.size() + qint64(chunk.size()) > kMaxTextFileBytes) {
                // The partial bytes are dropped, so a caller never sees a truncated file.
                bytes.clear();
                if (why)
                    *why = tooBig();
                return false;
            }
            bytes += chunk;
        }
    } catch (const std::bad_alloc &) {
        // An allocation failure in the read or in the append lands here with the same empty
        // result.
        bytes.clear();
        if (why)
            *why = QStringLiteral("too big for the memory left");
        return false;
    }
    return true;
}

} // namespace

// Decodes, or says that the text does not fit in memory.
static bool decodeGuarded(const QByteArray &bytes, QString &text, QString *why)
{
    try {
        text = textOfBytes(bytes);
    } catch (const std::bad_alloc &) {
        text.clear();
        if (why)
            *why = QStringLiteral("too big for the memory left");
        return false;
    }
    return true;
}

bool readTextLimited(QIODevice &device, QString &text, QString *why)
{
    // text is emptied first so that a false return leaves it empty; decoding runs only once every
    // byte has been read.
    text.clear();
    QByteArray bytes;
    return readBytesLimited(device, bytes, why) && decodeGuarded(bytes, text, why);
}

bool readFileBytes(const QString &path, QByteArray &bytes, QString *why)
{
    bytes.clear();
    const QFileInfo info(path);
    auto refuse = [&](const QString &reason) {
        if (why)
            *why = reason;
        return false;
    };
    if (!info.exists())
        return refuse(QStringLiteral("no such file"));
    // Checked before opening: opening a FIFO for reading waits for a writer.
    if (!info.isFile())
        return refuse(info.isDir() ? QStringLiteral("a folder, not a file")
                                   : QStringLiteral("not a regular file (a FIFO, socket or "
                                                    "device)"));
    // The size is checked before opening, so a large file is refused without being read;
    // readBytesLimited still stops a file that grows past the cap while it is read.
    if (info.size() > kMaxTextFileBytes)
        return refuse(tooBig());
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refuse(QStringLiteral("cannot be opened"));
    return readBytesLimited(file, bytes, why);
}

bool readTextFile(const QString &path, QString &text, QString *why)
{
    text.clear();
    QByteArray bytes;
    return readFileBytes(path, bytes, why) && decodeGuarded(bytes, text, why);
}

QString escapeControls(const QString &text)
{
    QString shown;
    // The reserve fits text with no controls; each escape adds characters beyond it.
    shown.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        // C0, DEL and C1 controls, and the marks that reorder text on screen.
        const bool control = u < 0x20 || (u >= 0x7F && u <= 0x9F) || (u >= 0x202A && u <= 0x202E) ||
                             (u >= 0x2066 && u <= 0x2069);
        if (!control)
            shown += c;
        else if (u < 0x100)
            shown += QStringLiteral("\\x%1").arg(int(u), 2, 16, QLatin1Char('0'));
        else
            shown += QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0'));
    }
    return shown;
}

QStringList splitLines(const QString &text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    // Only one trailing empty piece is dropped: "a\nb\n" gives a and b, "a\n\n" gives a and an
    // empty line, and an empty text gives an empty list.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace lingbo
