#pragma once

#include <QString>

#include "racetally.h"

namespace lingbo
{

enum class Side { Champion, Challenger };

// "擂主" or "擂客": every text that names a side takes it from here.
QString roleName(Side side);
// "champion" or "challenger", as JSON and file names write a side.
QString sideKey(Side side);
// 0 for the champion, 1 for the challenger: the one place a side becomes an index.
constexpr int sideIndex(Side side)
{
    return side == Side::Champion ? 0 : 1;
}
// The champion's or the challenger's member of a pair of anything.
template <class T> constexpr T &bySide(Side side, T &champion, T &challenger)
{
    return side == Side::Champion ? champion : challenger;
}
// Both sides in their fixed order, for loops over a race's two contestants.
constexpr Side kSides[] = {Side::Champion, Side::Challenger};

// One side's line of the race report (the clipboard text), with the fingering
// part appended when `withFingering` is set.
QString reportLine(Side side, const QString &tableName, int articleLength, double rate,
                   const RaceTally &t, bool withFingering);
// The same line with 非汉字 and 缺字 given as counts, for a race whose texts were
// counted but not kept.
QString reportLine(Side side, const QString &tableName, int articleLength, double rate,
                   const RaceTally &t, bool withFingering, qint64 nonHanzi, qint64 missing);

// The two lines joined by one line feed, as they go to the clipboard.
QString raceReport(const QString &championLine, const QString &challengerLine);

enum class Verdict { Champion, Challenger, Draw };

// Compares the two speeds as their two-decimal texts (an empty text is 0).
Verdict verdictOf(const RaceTally &champion, const RaceTally &challenger);

// The closing message of a race; without `judge` it only says the race is over.
QString closingMessage(bool judge, Verdict verdict, const QString &championName,
                       const QString &challengerName);

// The line a closing message gets for each side whose table types nothing, so an
// empty or unreadable table is never mistaken for a result: "擂主:甲 空码表"; empty
// when both tables are usable.
QString tableNotesLine(const QString &championNote, const QString &challengerNote);

} // namespace lingbo
