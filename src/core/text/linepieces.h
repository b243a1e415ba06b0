#pragma once

#include <QStringView>

namespace lingbo
{

// The first two pieces of a line split at every run of whitespace, empty pieces
// kept: a line that starts with whitespace has an empty first piece. `count` is 1
// when the line holds no whitespace at all (a word without a code), otherwise 2.
struct LinePieces {
    QStringView first;
    QStringView second;
    int count = 1;
};

inline LinePieces firstTwoPieces(QStringView line)
{
    LinePieces p;
    const int n = int(line.size());
    int i = 0;
    while (i < n && !line.at(i).isSpace())
        ++i;
    p.first = line.left(i);
    if (i == n)
        return p;
    p.count = 2;
    while (i < n && line.at(i).isSpace())
        ++i;
    int j = i;
    while (j < n && !line.at(j).isSpace())
        ++j;
    p.second = line.mid(i, j - i);
    return p;
}

} // namespace lingbo
