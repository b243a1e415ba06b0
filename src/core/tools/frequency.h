#pragma once

#include <QString>

#include "race/characters.h"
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

// Both reports over an article handed over in pieces cut anywhere, even inside a
// surrogate pair: the counts of the pieces joined, in the memory of the distinct
// characters.
class FrequencyCounter
{
public:
    explicit FrequencyCounter(bool hanziOnly);
    void add(QStringView piece);
    QString coverage() const; // coverageReport of the whole
    QString sorted() const;   // frequencySortText of the whole
    qint64 characters() const { return m_units + (m_high.isNull() ? 0 : 1); } // UTF-16 units

private:
    void count(QStringView text);
    bool m_hanziOnly;
    qint64 m_units = 0;
    qint64 m_inList[4] = {0, 0, 0, 0};
    qint64 m_total = 0;
    CharacterTally m_tally;
    QChar m_high; // a high surrogate that ended the last piece, still unpaired
};

} // namespace lingbo
