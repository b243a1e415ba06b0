#pragma once

#include <optional>

#include "tallyreport.h"
#include "viewcommon.h"

namespace lingbo
{

// 编码统计: how often each key character occurs in what a contestant typed.

// The menu entry that keeps letters only; any other entry ("全部编码") keeps every key.
inline bool isLettersEntry(const QString &entryText)
{
    return entryText == QStringLiteral("字母");
}

// The key-usage list of a key sequence: each character once, in order of first
// appearance, with its number of occurrences (case-sensitive; a surrogate pair is
// one character).
// Blanks are never listed; with `lettersOnly` only ASCII letters are.
TallyList keyUsageList(const QString &keySequence, bool lettersOnly);

// One contestant's view: "编码\t次数\t比率\n", then one line per key, largest count
// first (ties in order of first appearance): key TAB count TAB share over keyCount.
// Rewrites the side's slot "bm" (champion) or "bm2" (challenger). The share over a
// keyCount of 0 reads 0.00%.
QString keyUsageView(const RaceTally &t, bool lettersOnly, ReportSlots &reports, Side side);

// The command for both contestants. std::nullopt when either key sequence is empty:
// nothing is computed and the window shows emptyCodesMessage().
std::optional<ViewPair> keyUsageViews(const RaceTally &champion, const RaceTally &challenger,
                                      bool lettersOnly, ReportSlots &reports);

} // namespace lingbo
