#pragma once

#include <optional>

#include "tallyreport.h"
#include "viewcommon.h"

namespace lingbo
{

// The detail behind each figure button of a contestant panel.
enum class Detail {
    Keys,       // 键数: the key sequence
    NonHanzi,   // 非汉字
    Missing,    // 缺字
    Selections, // 选重: summary by code length and the ranked selections ("zxc"/"kxc")
    Words,      // 打词: summary by word length and the ranked words ("zdc"/"kdc")
    Codes1,     // 一键 .. 五键: the ranked codes of 1..5 keys ("z1".."z5"/"k1".."k5")
    Codes2,
    Codes3,
    Codes4,
    Codes5,
    CodesOther, // 其余键 ("z6"/"k6")
    AllCodes,   // 字词频统计: summary by code length and every conversion ("zzcp"/"kzcp")
};

// The text the side's result box shows after the button, computed from the side's
// tally right after a race. `articleLength` is the race article's length (R is taken
// from it). Writes the side's report slot of the view, if it has one.
//
// std::nullopt means the button's guard stopped it and nothing is shown:
// - Selections, Words and the code lists need a keyCount other than 0 (silent);
// - AllCodes needs a non-empty key sequence; the window then shows the
//   information box emptyCodesMessage().
// Keys, NonHanzi and Missing always give a text (empty before any race).
std::optional<QString> detailView(Detail which, const RaceTally &t, int articleLength,
                                  ReportSlots &reports, Side side);

// The same views by name.
std::optional<QString> selectionsView(const RaceTally &t, int articleLength, ReportSlots &reports,
                                      Side side);
std::optional<QString> wordsView(const RaceTally &t, int articleLength, ReportSlots &reports,
                                 Side side);
// `length` 1..5, anything else for the other lengths.
std::optional<QString> codesView(int length, const RaceTally &t, ReportSlots &reports, Side side);
std::optional<QString> allCodesView(const RaceTally &t, int articleLength, ReportSlots &reports,
                                    Side side);

} // namespace lingbo
