// The figure buttons of both panels: one handler, told the side and the view.
#include "velmo.h"

#include "ui_velmo.h"

#include <QTextEdit>

#include <optional>

#include "views/detailviews.h"

using namespace lingbo;

// Only AllCodes refuses an empty key sequence and shows the busy caption. The caption lives in an
// optional, so other details skip it, and it ends when the method returns.
void velmo::showDetail(Side side, Detail detail)
{
    std::optional<BusyCaption> busy;
    if (detail == Detail::AllCodes) {
        if (tally(side).keySequence.isEmpty()) {
            informUser(emptyCodesMessage());
            return;
        }
        busy.emplace(this, QStringLiteral("统计中……"));
    }
    const std::optional<QString> text =
        detailView(detail, tally(side), m_raceArticle.size(), m_slots, side);
    // When detailView gives nothing, the panel keeps its text.
    if (text)
        panel(side).box->showText(*text); // 非汉字 and 缺字 are one line each
}

// Defines one slot per button in the on_<name>_clicked form. For example, (zjsb, kjsb, Keys) makes
// on_zjsb_clicked for the champion and on_kjsb_clicked for the challenger, both showing
// Detail::Keys.
#define LINGBO_DETAIL_BUTTONS(championButton, challengerButton, detail)                            \
    void velmo::on_##championButton##_clicked()                                                    \
    {                                                                                              \
        showDetail(Side::Champion, Detail::detail);                                                \
    }                                                                                              \
    void velmo::on_##challengerButton##_clicked()                                                  \
    {                                                                                              \
        showDetail(Side::Challenger, Detail::detail);                                              \
    }

// Twelve pairs give the twenty-four figure-button slots.
LINGBO_DETAIL_BUTTONS(zjsb, kjsb, Keys)
LINGBO_DETAIL_BUTTONS(zfhb, kfhb, NonHanzi)
LINGBO_DETAIL_BUTTONS(zqzb, kqzb, Missing)
LINGBO_DETAIL_BUTTONS(zxcb, kxcb, Selections)
LINGBO_DETAIL_BUTTONS(zdcb, kdcb, Words)
LINGBO_DETAIL_BUTTONS(zyjb, kyjb, Codes1)
LINGBO_DETAIL_BUTTONS(zejb, kejb, Codes2)
LINGBO_DETAIL_BUTTONS(zsjb, ksjb, Codes3)
LINGBO_DETAIL_BUTTONS(zsijb, ksijb, Codes4)
LINGBO_DETAIL_BUTTONS(zwjb, kwjb, Codes5)
LINGBO_DETAIL_BUTTONS(zqyb, kqyb, CodesOther)
LINGBO_DETAIL_BUTTONS(lzzcp, lkzcp, AllCodes)

#undef LINGBO_DETAIL_BUTTONS
