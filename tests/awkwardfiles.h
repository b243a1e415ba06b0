#pragma once

// One small table and article saved every way users' tools save text: UTF-16 with
// 不 (U+4E0D, whose low byte is a carriage return), UTF-8 with and without a mark,
// GBK, CR-only and CR LF line ends, and a last line without a line end. Every
// reader of the program must see the same table in each.

#include <QByteArray>
#include <QString>
#include <QTextCodec>
#include <QVector>

namespace lingbo::test
{

struct AwkwardFile {
    const char *name;
    QByteArray bytes;
};

// The table: a word first, then its characters; the article types 6 keys.
inline QString awkwardTableText()
{
    return QStringLiteral("不是人\tbsr\n不\tgi\n是\tj\n人\tw\n");
}

inline QString awkwardArticleText()
{
    return QStringLiteral("不是人\n是不\n");
}

inline QVector<AwkwardFile> awkwardVariants(const QString &text)
{
    QString crlf = text;
    crlf.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    QString cr = text;
    cr.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    QString open = text;
    open.chop(1);
    auto utf16 = [](const QString &t, bool le) {
        QByteArray b = le ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
        for (QChar c : t) {
            const char lo = char(c.unicode() & 0xFF), hi = char(c.unicode() >> 8);
            b.append(le ? lo : hi);
            b.append(le ? hi : lo);
        }
        return b;
    };
    return {
        {"utf8", text.toUtf8()},
        {"utf8-bom", "\xEF\xBB\xBF" + text.toUtf8()},
        {"utf16le-bom-crlf", utf16(crlf, true)},
        {"utf16be-bom", utf16(text, false)},
        {"gbk-crlf", QTextCodec::codecForName("GBK")->fromUnicode(crlf)},
        {"cr-only", cr.toUtf8()},
        {"crlf", crlf.toUtf8()},
        {"no-final-line-end", open.toUtf8()},
    };
}

} // namespace lingbo::test
