// 更多分析 → 击键统计: opens its window on the last race's key sequences.
#include "velmo.h"

#include "analysis/keystatswindow.h"
#include "race/racedriver.h"

using lingbo::Side;

void velmo::jjtjSlot()
{
    if (!racedBefore() || !bothContestantsTyped())
        return;
    // Named after the tables that raced, whatever the selectors show now.
    const lingbo::RaceSetup &raced = *m_raced;
    auto side = [this, &raced](Side s) {
        return KeyStatsWindow::Side{lingbo::roleName(s), raced.entrant(s).name,
                                    tally(s).keySequence};
    };
    showAnalysis(Analysis::KeyStats, QString::number(m_raceNumber), [&] {
        return static_cast<QWidget *>(
            new KeyStatsWindow(side(Side::Champion), side(Side::Challenger)));
    });
}
