/*
 * Turns raw file bytes into text with LF line ends. A byte-order mark selects the matching UTF
 * codec. Otherwise the bytes are tried as UTF-8 and read as GB18030 if they are not valid UTF-8.
 * Whole files and devices follow that same path, and splitLines then cuts the text into lines.
 */
#include "textdecode.h"

#include <QFile>
#include <QTextCodec>

namespace lingbo
{

bool hasByteOrderMark(const QByteArray &b)
{
    auto u = [&](int i) { return static_cast<unsigned char>(b.at(i)); };
    // The UTF-8 mark comes first, then the UTF-16 ones, then big-endian UTF-32. A little-endian
    // UTF-32 mark begins with the UTF-16 little-endian one, so it is caught there.
    if (b.size() >= 3 && u(0) == 0xEF && u(1) == 0xBB && u(2) == 0xBF)
        return true;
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
    QString text = QTextCodec::codecForMib(106)->toUnicode(bytes.constData(), bytes.size(), &state);
    // The text is taken as UTF-8 only when no byte was invalid and no incomplete sequence was left
    // at the end.
    if (state.invalidChars == 0 && state.remainingChars == 0)
        return text;
    // Without a GB18030 codec, the UTF-8 text is returned, replacement characters included.
    if (QTextCodec *gb = QTextCodec::codecForName("GB18030"))
        return gb->toUnicode(bytes);
    return text;
}

QString normaliseLineEnds(QString text)
{
    if (!text.contains(QLatin1Char('\r')))
        return text;
    // CR LF is replaced first so a pair does not become two line ends, then each lone CR left
    // over.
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
    return textOfBytes(device.readAll());
}

bool readTextFile(const QString &path, QString &text)
{
    // Cleared first, so a file that fails to open leaves the text empty.
    text.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    text = readText(file);
    return true;
}

QStringList splitLines(const QString &text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    // Only one empty last line is dropped: "a\n\n" gives "a" and one empty line, and an empty text
    // gives no lines.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace lingbo
