/*
 * Writes a JSON object to standard output without copying long strings into the document.
 * JsonOut::text returns short strings as they are. Longer ones are kept in a list, and a marker
 * string is returned instead, holding a random per-object prefix and the list index. print
 * serializes the document, finds each quoted marker and writes everything before it. It then
 * writes the kept text escaped slice by slice and continues after the marker. Markers are only
 * meaningful to the JsonOut that made them.
 */
#include "jsonout.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>

#include <cstdio>

namespace lingbo::cli
{

namespace
{

// Strings up to this many UTF-16 units go straight into the document.
constexpr int kShortText = 4096;
// 65536 UTF-16 units per escaped slice, bounding the temporary escaped copy.
constexpr int kSlice = 1 << 16;

void write(const char *data, qsizetype size)
{
    std::fwrite(data, 1, size_t(size), stdout);
}

} // namespace

QByteArray jsonEscaped(QStringView text)
{
    // Qt's own writer on an array of the one string: ["…"].
    const QByteArray a = QJsonDocument(QJsonArray{text.toString()}).toJson(QJsonDocument::Compact);
    // Drops the two leading and two trailing bytes, `["` and `"]`. For the text a"b, the document
    // ["a\"b"] yields a\"b.
    return a.mid(2, a.size() - 4);
}

JsonOut::JsonOut()
{
    const quint64 nonce = QRandomGenerator::system()->generate64();
    // QChar(1) opens the marker, and text() also closes each marker with it. The 64-bit nonce is
    // written as 16 hex digits, zero-padded.
    m_mark = QChar(1) + QStringLiteral("deferred-%1-").arg(nonce, 16, 16, QLatin1Char('0'));
    m_quoted = '"' + jsonEscaped(m_mark);
}

QJsonValue JsonOut::text(const QString &text)
{
    if (text.size() <= kShortText)
        return text;
    m_texts.append(text);
    // For example, the third long text becomes the mark followed by "2" and QChar(1).
    return m_mark + QString::number(m_texts.size() - 1) + QChar(1);
}

void JsonOut::print(const QJsonObject &o) const
{
    const QByteArray doc = QJsonDocument(o).toJson(QJsonDocument::Indented);
    // The escaped closing QChar(1) followed by the closing quote; the index sits between the
    // quoted mark and this.
    const QByteArray end = jsonEscaped(QString(QChar(1))) + '"';
    qsizetype from = 0;
    for (qsizetype at = doc.indexOf(m_quoted); at >= 0; at = doc.indexOf(m_quoted, from)) {
        write(doc.constData() + from, at - from + 1); // through the opening quote
        const qsizetype number = at + m_quoted.size();
        const qsizetype close = doc.indexOf(end, number);
        const int i = doc.mid(number, close - number).toInt();
        const QString &t = m_texts.at(i);
        // Slices end between characters, never inside a surrogate pair.
        for (int s = 0; s < t.size();) {
            int n = std::min(kSlice, int(t.size()) - s);
            // When a slice would end on a high surrogate, it takes one more unit, so the pair is
            // escaped whole.
            if (s + n < t.size() && t.at(s + n - 1).isHighSurrogate())
                ++n;
            const QByteArray e = jsonEscaped(QStringView(t).mid(s, n));
            write(e.constData(), e.size());
            s += n;
        }
        write("\"", 1);
        // Resumes after the marker's closing quote; the quote itself was already written above.
        from = close + end.size();
    }
    write(doc.constData() + from, doc.size() - from);
}

} // namespace lingbo::cli
