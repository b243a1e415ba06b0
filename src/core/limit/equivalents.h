#pragma once

#include <QHash>
#include <QString>

#include <array>
#include <bitset>
#include <cstdint>
#include <vector>

namespace lingbo
{

// Key-pair speed equivalents (当量): how long the second key of a pair takes after the
// first, relative to the fastest pair. Kept in tenths so that sums are exact integers.
// Keys are those of keyStream(): a blank is the space bar.
class Equivalents
{
public:
    // What a pair the table does not list costs.
    static constexpr int kUncoveredTenths = 15;

    // The table shipped with the program (陈一凡, 张鹿, 周志农 1990).
    static const Equivalents &builtIn();

    // Lines "AB<TAB>value" (two keys, then the value with at most one decimal); blank
    // lines are skipped. False with a message naming the first bad line, whose number
    // also goes to `badLine` (0 when the file could not be read at all).
    bool parse(const QString &text, QString *error = nullptr, int *badLine = nullptr);
    // Reads a file of that format (any encoding the program reads).
    bool load(const QString &path, QString *error = nullptr, int *badLine = nullptr);

    bool covers(QChar first, QChar second) const { return find(first, second) >= 0; }
    // The pair's value in tenths, kUncoveredTenths when it is not listed.
    int tenths(QChar first, QChar second) const
    {
        const int v = find(first, second);
        return v >= 0 ? v : kUncoveredTenths;
    }
    // The same, -1 when it is not listed: one look-up where tenths() and covers() take two.
    int listedTenths(QChar first, QChar second) const { return find(first, second); }
    int size() const { return m_size; }
    // Every listed pair: first key, second key, tenths; by first key, then second.
    struct Pair {
        char16_t first, second;
        int tenths;
    };
    std::vector<Pair> pairs() const;
    // Whether a listed pair starts (ends) with the key. A key that starts no listed
    // pair costs kUncoveredTenths before any key, so all such keys cost alike.
    bool listsFirst(QChar key) const { return m_firsts.test(key.unicode()); }
    bool listsSecond(QChar key) const { return m_seconds.test(key.unicode()); }

private:
    int find(QChar first, QChar second) const
    {
        const char16_t a = first.unicode(), b = second.unicode();
        if (a < 128 && b < 128)
            return m_ascii[a * 128 + b];
        return m_other.value(quint32(a) << 16 | b, -1);
    }

    // Printable ASCII pairs, the usual case, in a flat array; -1 = not listed.
    std::array<std::int16_t, 128 * 128> m_ascii = filled();
    QHash<quint32, int> m_other;
    std::bitset<65536> m_firsts;
    std::bitset<65536> m_seconds;
    int m_size = 0;

    static std::array<std::int16_t, 128 * 128> filled()
    {
        std::array<std::int16_t, 128 * 128> a{};
        a.fill(-1);
        return a;
    }
};

// A sum of tenths as the figure users read, with one decimal ("1234.5").
QString tenthsText(qint64 tenths);

} // namespace lingbo
