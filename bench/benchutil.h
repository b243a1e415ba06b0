#pragma once

// What the benchmarks share for generating their inputs.

#include <QString>

#include <random>

namespace lingbo::bench
{

// n random lower-case letters: a code.
inline QString letters(std::mt19937 &rng, int n)
{
    static const char keys[] = "abcdefghijklmnopqrstuvwxyz";
    QString s;
    for (int i = 0; i < n; ++i)
        s += QLatin1Char(keys[rng() % 26]);
    return s;
}

} // namespace lingbo::bench
