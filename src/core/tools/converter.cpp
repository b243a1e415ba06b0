/*
 * Turns a word-and-code source text into a race table in three stages. sourceEntries keeps each
 * line that has a word and a code. numbered gives every occurrence of a code its candidate suffix
 * and, when Kq is set, passes the lines through uniquecode::apply. ordered sorts the entries and
 * writes one word TAB code LF line for each. The three public convert functions differ only in the
 * Strategy they hand to uniquecode::apply, and the remaining functions derive the stored name, the
 * announced name and the written bytes.
 */
#include "converter.h"

#include <QHash>
#include <QVector>

#include <algorithm>

#include "text/filewrite.h"
#include "text/linepieces.h"
#include "uniquecoderule.h"

namespace lingbo
{

namespace
{

const QChar kSpaceKey = QLatin1Char('_');

struct Entry {
    QString word;
    QString code; // with its selection suffix once numbered
};

// The length boxes hold free text: anything that is not a decimal integer is 0.
int lengthOption(const QString &text)
{
    bool ok = false;
    // " 4 " gives 4 after trimming; "4a", an empty box or anything else toInt rejects gives 0.
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : 0;
}

// Source lines that have a code, in order. A line with nothing after its word
// (or an empty line) gives the race no keys to type, so it is left out.
QVector<Entry> sourceEntries(const QString &text)
{
    QVector<Entry> out;
    const QStringView all(text);
    int start = 0;
    while (start < all.size()) {
        int end = text.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = int(all.size());
        // Only the first two pieces are used, so anything after the code is ignored. A line that
        // starts with whitespace yields an empty word and takes its next piece as the code.
        const LinePieces p = firstTwoPieces(all.mid(start, end - start));
        // "w de" gives one entry. "w" alone has count 1 and "w " has an empty second piece, so
        // both are skipped.
        if (p.count == 2 && !p.second.isEmpty())
            out.append({p.first.toString(), p.second.toString()});
        // start moves past the LF; a text that ends in LF stops the loop without an empty last
        // line.
        start = end + 1;
    }
    return out;
}

// Candidate n of its code: "_" (the space key) for the first, or nothing when the
// code is long enough to commit itself; then 2..9, "0" for the tenth, "11", ...
QString suffixFor(int n, int codeLength, bool topScreen, int topScreenLength)
{
    // codeLength is the bare code, so with Kq2 on and Dp 4 the first "abcd" gets no suffix while
    // the first "abc" gets "_".
    if (n == 1)
        return topScreen && codeLength >= topScreenLength ? QString() : QString(kSpaceKey);
    if (n == 10)
        return QStringLiteral("0");
    // Numbers above 10 are written in full, 11 giving "11".
    return QString::number(n);
}

QVector<QString> numberCandidates(const QVector<Entry> &src, const ConverterOptions &o)
{
    const int dp = lengthOption(o.Dp);
    QHash<QString, int> seen;
    QVector<QString> suffixes;
    suffixes.reserve(src.size());
    for (const Entry &e : src)
        suffixes.append(suffixFor(++seen[e.code], int(e.code.size()), o.Kq2, dp));
    return suffixes;
}

// Numbers the candidates and applies the unique-code rule when it is on.
QVector<Entry> numbered(const QString &sourceText, const ConverterOptions &o,
                        uniquecode::Strategy strategy)
{
    const QVector<Entry> src = sourceEntries(sourceText);
    const QVector<QString> suffixes = numberCandidates(src, o);
    QVector<Entry> out;
    out.reserve(src.size());
    // With Kq off, the suffix is simply appended to each code.
    if (!o.Kq) {
        for (int i = 0; i < src.size(); ++i)
            out.append({src.at(i).word, src.at(i).code + suffixes.at(i)});
        return out;
    }
    QVector<uniquecode::Line> lines;
    lines.reserve(src.size());
    for (int i = 0; i < src.size(); ++i)
        lines.append({src.at(i).word, src.at(i).code, suffixes.at(i)});
    // uniquecode::apply receives the word, bare code and suffix of every line together with the Sp
    // length; the word-code pairs it returns become the entries, in its order.
    for (const auto &l : uniquecode::apply(lines, lengthOption(o.Sp), strategy))
        out.append({l.first, l.second});
    return out;
}

bool endsWithDigit(const QString &code)
{
    if (code.isEmpty())
        return false;
    const QChar c = code.at(code.size() - 1);
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

QString ordered(QVector<Entry> entries, const ConverterOptions &o)
{
    // The passes run in this order and each later one is stable, so the last one decides first.
    // Codes not ending in a digit come first; within each group longer words come first, and among
    // equal word lengths shorter codes come first.
    if (o.Bpx) {
        std::stable_sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
            return a.code.size() < b.code.size();
        });
    }
    if (o.Hpx) {
        std::stable_sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
            return a.word.size() > b.word.size();
        });
    }
    if (o.Hx) {
        std::stable_partition(entries.begin(), entries.end(),
                              [](const Entry &e) { return !endsWithDigit(e.code); });
    }
    QString out;
    qsizetype size = 0;
    for (const Entry &e : entries)
        size += e.word.size() + e.code.size() + 2;
    out.reserve(int(size));
    for (const Entry &e : entries) {
        out += e.word;
        out += QLatin1Char('\t');
        out += e.code;
        out += QLatin1Char('\n');
    }
    return out;
}

} // namespace

ConverterOptions ConverterOptions::fromSettings(const AppSettings &s)
{
    ConverterOptions o;
    o.Bpx = s.Bpx;
    o.Hpx = s.Hpx;
    o.Hx = s.Hx;
    o.Kq = s.Kq;
    o.Sp = s.Sp;
    o.Kq2 = s.Kq2;
    o.Dp = s.Dp;
    return o;
}

QString convertTable(const QString &sourceText, const ConverterOptions &o)
{
    return ordered(numbered(sourceText, o, uniquecode::Strategy::Auto), o);
}

QString convertTableIndexed(const QString &sourceText, const ConverterOptions &o)
{
    return ordered(numbered(sourceText, o, uniquecode::Strategy::Indexed), o);
}

QString convertTableLiteral(const QString &sourceText, const ConverterOptions &o)
{
    return ordered(numbered(sourceText, o, uniquecode::Strategy::Literal), o);
}

QString convertedFileName(const QString &sourcePath)
{
    // lastIndexOf gives -1 when there is no "/", so the whole path is returned.
    return sourcePath.mid(sourcePath.lastIndexOf(QLatin1Char('/')) + 1);
}

QString convertedTableName(const QString &fileName)
{
    // Every occurrence is removed, not only a final one: "a.txt.txt" gives "a".
    return QString(fileName).remove(QStringLiteral(".txt"));
}

QByteArray convertedTableBytes(const QString &text)
{
    // The three bytes in front are the UTF-8 byte-order mark that hasByteOrderMark recognises.
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

bool writeConvertedTable(const QString &path, const QString &text)
{
    return writeFileWhole(path, convertedTableBytes(text));
}

} // namespace lingbo
