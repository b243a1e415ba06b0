#pragma once

#include <optional>

#include "tallyreport.h"
#include "viewcommon.h"

namespace lingbo
{

// 其余统计: characters typed with codes that contain (or equal) the key sequences
// of a user's word-list file, 其余统计/<name>.txt.

// The menu entry of a file: its file name with every ".txt" removed.
QString otherStatsEntryName(const QString &fileName);
// The file an entry opens, relative to the current directory.
QString otherStatsPath(const QString &entryName);

// The switches of a word-list file, found anywhere in its text.
struct OtherStatsSwitches {
    bool champion = false;    // "擂主=是"
    bool challenger = false;  // "擂客=是"
    bool containment = false; // "完全匹配=否": a code matches a pattern it contains
    bool exact = false;       // "完全匹配=是": a code matches a pattern equal to it

    static OtherStatsSwitches of(const QString &fileText);
    bool analyses(Side side) const { return side == Side::Champion ? champion : challenger; }
};

// One contestant's view, whatever the side's switch: "<name>：<D>字 比率：<share>\n",
// the header, then every conversion whose code matches some line of the file (each
// once, largest count first, blanks removed). D counts the characters of those
// conversions and the share is over the characters typed (0.00% when none were).
// Rewrites the side's slot "zzcp"/"kzcp".
QString otherStatsView(const QString &name, const QString &fileText, const RaceTally &t,
                       int articleLength, ReportSlots &reports, Side side);

struct OtherStatsViews {
    std::optional<QString> champion; // absent when the file does not switch the side on
    std::optional<QString> challenger;
};

// The menu entry once the file was read (`fileText` its decoded content). The caller
// first checks bothTyped() (else emptyCodesMessage()) and leaves both boxes alone
// when the file cannot be read.
OtherStatsViews otherStatsViews(const QString &name, const QString &fileText,
                                const RaceTally &champion, const RaceTally &challenger,
                                int articleLength, ReportSlots &reports);

} // namespace lingbo
