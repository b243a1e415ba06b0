#include "uniquecoderule.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace lingbo::uniquecode
{

namespace
{

const QChar kSpaceKey = QLatin1Char('_');
// ☆ a first candidate still alone on its code, ★ one whose code has turned out
// to have a second candidate.
const QChar kAlone = QChar(0x2606);
const QChar kShared = QChar(0x2605);

bool isMark(QChar c)
{
    return c == kSpaceKey || c == kAlone;
}

// Which mark of its code a line turns into which; false when it changes nothing.
bool step(const Line &l, int sp, QChar &from, QChar &to)
{
    if (l.code.size() < sp)
        return false;
    if (l.suffix == QString(kSpaceKey)) {
        from = kSpaceKey;
        to = kAlone;
        return true;
    }
    if (l.suffix == QLatin1String("2")) {
        from = kAlone;
        to = kShared;
        return true;
    }
    return false;
}

// Replaces the non-overlapping occurrences from left to right, as QString::replace
// does, for a replacement of the same length, in linear time whatever the text (a
// Boyer-Moore search goes quadratic on long runs of one character). Returns
// whether anything was replaced.
bool replaceAll(QString &text, const QString &before, const QString &after)
{
    const int m = before.size();
    if (m == 0 || text.size() < m)
        return false;
    QVector<int> border(m, 0);
    for (int i = 1, k = 0; i < m; ++i) {
        while (k > 0 && before.at(i) != before.at(k))
            k = border.at(k - 1);
        if (before.at(i) == before.at(k))
            ++k;
        border[i] = k;
    }
    bool replaced = false;
    const QChar *t = text.constData();
    for (int i = 0, k = 0; i < text.size(); ++i) {
        while (k > 0 && t[i] != before.at(k))
            k = border.at(k - 1);
        if (t[i] == before.at(k))
            ++k;
        if (k == m) {
            // Only what has been read is written: later matches are unaffected.
            QChar *w = text.data();
            t = w;
            std::copy(after.begin(), after.end(), w + i - m + 1);
            replaced = true;
            k = 0;
        }
    }
    return replaced;
}

void resolve(QString &text)
{
    text.remove(kAlone);
    text.replace(kShared, kSpaceKey);
}

QVector<std::pair<QString, QString>> literal(const QVector<Line> &lines, int sp)
{
    QString text;
    for (const Line &l : lines) {
        text += l.word + QLatin1Char('\t') + l.code + l.suffix + QLatin1Char('\n');
        QChar from, to;
        if (step(l, sp, from, to))
            replaceAll(text, l.code + from, l.code + to);
    }
    resolve(text);
    QVector<std::pair<QString, QString>> out;
    out.reserve(lines.size());
    for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const int tab = line.indexOf(QLatin1Char('\t'));
        out.append({line.left(tab), line.mid(tab + 1)});
    }
    return out;
}

// Polynomial hashes modulo 2^64 of every prefix of a text, so that any window
// hashes in constant time. Collisions only add pieces to visit.
class WindowHash
{
public:
    quint64 of(QStringView s)
    {
        quint64 h = 0;
        for (QChar c : s)
            h = h * kBase + c.unicode() + 1;
        return key(h, int(s.size()));
    }
    void prepare(const QString &s)
    {
        m_prefix.resize(s.size() + 1);
        m_prefix[0] = 0;
        for (int i = 0; i < s.size(); ++i)
            m_prefix[i + 1] = m_prefix[i] * kBase + s.at(i).unicode() + 1;
        while (m_power.size() <= s.size())
            m_power.append(m_power.isEmpty() ? 1 : m_power.last() * kBase);
    }
    // The window [from, from + len) of the prepared text.
    quint64 window(int from, int len) const
    {
        return key(m_prefix[from + len] - m_prefix[from] * m_power[len], len);
    }

private:
    static constexpr quint64 kBase = 0x100000001b3ull;
    static quint64 key(quint64 h, int len) { return h ^ (quint64(len) * 0x9e3779b97f4a7c15ull); }
    QVector<quint64> m_prefix;
    QVector<quint64> m_power;
};

// Codes never hold whitespace, so "code_" can only occur inside one word or one
// code-with-suffix piece of the text, and a replacement keeps every length. Each
// piece is filed under the text right before each of its marks ("_" or "☆"), for
// every code length the rule acts on; a step visits only the pieces filed under
// its code. Replacing in those pieces gives the same text as replacing in all.
class Indexed
{
public:
    Indexed(const QVector<Line> &lines, int sp) : m_lines(lines), m_sp(sp)
    {
        QSet<int> lengths;
        for (const Line &l : lines) {
            if (l.code.size() >= sp)
                lengths.insert(int(l.code.size()));
        }
        m_lengths = QVector<int>(lengths.begin(), lengths.end());
        std::sort(m_lengths.begin(), m_lengths.end());
    }

    // How many (mark, length) pairs filing every piece once takes.
    qint64 filingCost() const
    {
        qint64 cost = 0;
        auto count = [&](const QString &s, int offset) {
            for (int k = 0; k < s.size(); ++k) {
                if (isMark(s.at(k)))
                    cost += std::upper_bound(m_lengths.begin(), m_lengths.end(), offset + k) -
                            m_lengths.begin();
            }
        };
        for (const Line &l : m_lines) {
            count(l.word, 0);
            count(l.code, 0);
            count(l.suffix, int(l.code.size()));
        }
        return cost;
    }

    QVector<std::pair<QString, QString>> run()
    {
        const int n = m_lines.size();
        m_pieces.reserve(n * 2);
        QVector<int> visitedBy(n * 2, -1);
        for (int i = 0; i < n; ++i) {
            const Line &l = m_lines.at(i);
            m_pieces.append(l.word);
            m_pieces.append(l.code + l.suffix);
            file(2 * i);
            file(2 * i + 1);
            QChar from, to;
            if (!step(l, m_sp, from, to))
                continue;
            const QString before = l.code + from;
            const QString after = l.code + to;
            const QVector<int> hits = m_index.value(m_hash.of(l.code));
            for (int id : hits) {
                if (visitedBy.at(id) == i)
                    continue;
                visitedBy[id] = i;
                QString &p = m_pieces[id];
                const QString old = p;
                if (replaceAll(p, before, after) && changesWindows(old, p))
                    file(id);
            }
        }
        QVector<std::pair<QString, QString>> out;
        out.reserve(n);
        for (int i = 0; i < n; ++i) {
            resolve(m_pieces[2 * i]);
            resolve(m_pieces[2 * i + 1]);
            out.append({m_pieces.at(2 * i), m_pieces.at(2 * i + 1)});
        }
        return out;
    }

private:
    void file(int id)
    {
        const QString &p = m_pieces.at(id);
        if (std::none_of(p.begin(), p.end(), isMark))
            return;
        m_hash.prepare(p);
        for (int k = 0; k < p.size(); ++k) {
            if (!isMark(p.at(k)))
                continue;
            for (int len : m_lengths) {
                if (len > k)
                    break;
                m_index[m_hash.window(k - len, len)].append(id);
            }
        }
    }

    // A changed character matters only inside the window before a later mark.
    bool changesWindows(const QString &old, const QString &now) const
    {
        const int longest = m_lengths.isEmpty() ? 0 : m_lengths.last();
        int lastChange = -1;
        for (int k = 0; k < now.size(); ++k) {
            if (lastChange >= 0 && isMark(now.at(k)) && k - lastChange <= longest)
                return true;
            if (old.at(k) != now.at(k))
                lastChange = k;
        }
        return false;
    }

    const QVector<Line> &m_lines;
    const int m_sp;
    QVector<int> m_lengths;
    QVector<QString> m_pieces;
    QHash<quint64, QVector<int>> m_index;
    WindowHash m_hash;
};

// Cost of replacing in the whole text: the text's length at every step.
qint64 literalCost(const QVector<Line> &lines, int sp)
{
    qint64 size = 0, cost = 0;
    for (const Line &l : lines) {
        size += l.word.size() + l.code.size() + l.suffix.size() + 2;
        QChar from, to;
        if (step(l, sp, from, to))
            cost += size;
    }
    return cost;
}

} // namespace

QVector<std::pair<QString, QString>> apply(const QVector<Line> &lines, int sp, Strategy s)
{
    if (s == Strategy::Literal)
        return literal(lines, sp);
    Indexed indexed(lines, sp);
    if (s == Strategy::Auto) {
        // Only sources crowded with marks ("_" inside words and codes) file more
        // than a few million windows; replacing in the text may then be cheaper.
        const qint64 filing = indexed.filingCost();
        if (filing > 4000000 && filing * 50 > literalCost(lines, sp))
            return literal(lines, sp);
    }
    return indexed.run();
}

} // namespace lingbo::uniquecode
