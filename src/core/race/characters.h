#pragma once

#include <QHash>
#include <QStringView>
#include <QVector>

#include "racetally.h"

namespace lingbo
{

// Characters as a reader counts them: a surrogate pair is one character, and so
// is a lone surrogate half, which stands for nothing else.

// The number of UTF-16 units of the character starting at `i`: 2 or 1.
inline int characterSize(QStringView s, qsizetype i)
{
    return i + 1 < s.size() && s[i].isHighSurrogate() && s[i + 1].isLowSurrogate() ? 2 : 1;
}

// The number of characters of `s`.
int characterCount(QStringView s);

// Calls f(QStringView) with each character of `s` in turn.
template <class F> void forEachCharacter(QStringView s, F f)
{
    for (qsizetype i = 0; i < s.size();) {
        const int n = characterSize(s, i);
        f(s.mid(i, n));
        i += n;
    }
}

// Each distinct character once, in order of first sight, with its number of
// occurrences over everything added.
class CharacterTally
{
public:
    CharacterTally();
    void add(QStringView text);
    const TallyList &list() const { return m_list; }

private:
    QVector<int> m_bmp;          // index into m_list per UTF-16 unit, -1 while unseen
    QHash<char32_t, int> m_pair; // the same for characters beyond the BMP
    TallyList m_list;
};

} // namespace lingbo
