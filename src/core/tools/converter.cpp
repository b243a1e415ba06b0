#include "converter.h"

#include <QHash>
#include <QSaveFile>
#include <QSet>
#include <QVector>

#include "tools/linepieces.h"

#include <algorithm>

namespace lingbo {

namespace {

const QChar kSpaceKey = QLatin1Char('_');
// Working marks of the unique-code rule: ☆ a first candidate still alone on its
// code, ★ one whose code has turned out to have a second candidate.
const QChar kAlone = QChar(0x2606);
const QChar kShared = QChar(0x2605);

struct Entry {
    QString word;
    QString code; // with its selection suffix once numbered
};

// The length boxes hold free text: anything that is not a decimal integer is 0.
int lengthOption(const QString &text)
{
    bool ok = false;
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
        const LinePieces p = firstTwoPieces(all.mid(start, end - start));
        if (p.count == 2 && !p.second.isEmpty())
            out.append({p.first.toString(), p.second.toString()});
        start = end + 1;
    }
    return out;
}

// Candidate n of its code: "_" (the space key) for the first, or nothing when the
// code is long enough to commit itself; then 2..9, "0" for the tenth, "11", ...
QString suffixFor(int n, int codeLength, bool topScreen, int topScreenLength)
{
    if (n == 1)
        return topScreen && codeLength >= topScreenLength ? QString() : QString(kSpaceKey);
    if (n == 10)
        return QStringLiteral("0");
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

// The mark step of the unique-code rule for an entry: which mark of its code
// becomes which. False when the entry changes nothing.
bool markStep(const Entry &e, const QString &suffix, int sp, QChar &from, QChar &to)
{
    if (e.code.size() < sp)
        return false;
    if (suffix == QString(kSpaceKey)) {
        from = kSpaceKey;
        to = kAlone;
        return true;
    }
    if (suffix == QLatin1String("2")) {
        from = kAlone;
        to = kShared;
        return true;
    }
    return false;
}

void resolveMarks(QString &text)
{
    text.remove(kAlone);
    text.replace(kShared, kSpaceKey);
}

// Codes with suffix never hold whitespace, so "code_" can only occur inside one
// word or one code piece of the text. Each piece is indexed by the text right
// before each of its marks ("_" or "☆"), for every code length the rule acts on;
// a step then visits only the pieces filed under its code, and re-files a piece
// it changed. The result is the same as replacing in the whole text each time.
QVector<Entry> markedFast(const QVector<Entry> &src, const QVector<QString> &suffixes, int sp)
{
    QVector<QString> pieces;
    pieces.reserve(src.size() * 2);
    QSet<int> lengthSet;
    for (const Entry &e : src) {
        if (e.code.size() >= sp)
            lengthSet.insert(int(e.code.size()));
    }
    QVector<int> lengths(lengthSet.begin(), lengthSet.end());
    std::sort(lengths.begin(), lengths.end());

    QHash<QString, QVector<int>> index;
    auto file = [&](int id) {
        const QString &p = pieces.at(id);
        for (int k = 0; k < p.size(); ++k) {
            if (p.at(k) != kSpaceKey && p.at(k) != kAlone)
                continue;
            for (int len : lengths) {
                if (len > k)
                    break;
                index[p.mid(k - len, len)].append(id);
            }
        }
    };

    QVector<int> visitedBy(src.size() * 2, -1);
    for (int i = 0; i < src.size(); ++i) {
        const Entry &e = src.at(i);
        pieces.append(e.word);
        pieces.append(e.code + suffixes.at(i));
        file(2 * i);
        file(2 * i + 1);
        QChar from, to;
        if (!markStep(e, suffixes.at(i), sp, from, to))
            continue;
        const QString before = e.code + from;
        const QString after = e.code + to;
        const QVector<int> hits = index.value(e.code);
        for (int id : hits) {
            if (visitedBy.at(id) == i)
                continue;
            visitedBy[id] = i;
            QString &p = pieces[id];
            if (!p.contains(before))
                continue;
            p.replace(before, after);
            file(id);
        }
    }

    QVector<Entry> out;
    out.reserve(src.size());
    for (int i = 0; i < src.size(); ++i) {
        Entry e{pieces.at(2 * i), pieces.at(2 * i + 1)};
        resolveMarks(e.word);
        resolveMarks(e.code);
        out.append(e);
    }
    return out;
}

QVector<Entry> numberedPlain(const QVector<Entry> &src, const QVector<QString> &suffixes)
{
    QVector<Entry> out;
    out.reserve(src.size());
    for (int i = 0; i < src.size(); ++i)
        out.append({src.at(i).word, src.at(i).code + suffixes.at(i)});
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
    const QVector<Entry> src = sourceEntries(sourceText);
    const QVector<QString> suffixes = numberCandidates(src, o);
    return ordered(
        o.Kq ? markedFast(src, suffixes, lengthOption(o.Sp)) : numberedPlain(src, suffixes), o);
}

QString convertTableLiteral(const QString &sourceText, const ConverterOptions &o)
{
    const QVector<Entry> src = sourceEntries(sourceText);
    const QVector<QString> suffixes = numberCandidates(src, o);
    const int sp = lengthOption(o.Sp);
    QString text;
    for (int i = 0; i < src.size(); ++i) {
        const Entry &e = src.at(i);
        text += QStringLiteral("%1\t%2%3").arg(e.word, e.code, suffixes.at(i));
        text += QLatin1Char('\n');
        QChar from, to;
        if (o.Kq && markStep(e, suffixes.at(i), sp, from, to))
            text.replace(e.code + from, e.code + to);
    }
    if (o.Kq)
        resolveMarks(text);
    QVector<Entry> entries;
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        const QStringList f = line.split(QLatin1Char('\t'));
        entries.append({f.value(0), f.value(1)});
    }
    return ordered(entries, o);
}

QString convertedFileName(const QString &sourcePath)
{
    return sourcePath.mid(sourcePath.lastIndexOf(QLatin1Char('/')) + 1);
}

QString convertedTableName(const QString &fileName)
{
    return QString(fileName).remove(QStringLiteral(".txt"));
}

bool writeConvertedTable(const QString &path, const QString &text)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    const QByteArray bytes = QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

} // namespace lingbo
