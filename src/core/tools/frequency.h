#pragma once

#include <QString>

#include "race/racetally.h"

namespace lingbo
{

// The 1500 most common characters in three lists of 500: 0 the first, 1 the
// middle, 2 the last five hundred.
QString commonCharacters(int part);

// How much of the article the three lists cover, six lines joined by LF with no
// final line end. With `hanziOnly` the total counts only characters of the
// Chinese character set. A total of 0 gives every ratio as "0.00%".
QString coverageReport(const QString &raceArticle, bool hanziOnly);

// The article, or with `hanziOnly` only its characters of the Chinese set.
QString frequencySource(const QString &raceArticle, bool hanziOnly);

// One pair per distinct character of `source` (a surrogate pair is one) in order
// of first occurrence, with its number of occurrences.
TallyList characterTally(const QString &source);

// The article's characters by descending count, one "character TAB count LF" line
// each; equal counts keep the order of first occurrence.
QString frequencySortText(const QString &raceArticle, bool hanziOnly);

} // namespace lingbo
