// 更多分析 → 击键统计: opens its window on the last race's key sequences.
#include "velmo.h"

#include "analysis/keystatswindow.h"
#include "driver/racedriver.h"
#include "keystats/keystatsides.h"

using lingbo::Side;

void velmo::jjtjSlot()
{
    if (!racedBefore() || !bothContestantsTyped())
        return;
    // Named after the tables that raced, whatever the selectors show now; the limit's
    // routes are computed from the same setup.
    lingbo::RaceSetup raced = *m_raced;
    raced.fingering = false;
    const QString article = lingbo::openingWordsName(raced.article);
    showAnalysis(Analysis::KeyStats, QString::number(m_raceNumber), [&] {
        return static_cast<QWidget *>(new KeyStatsWindow(raced, tally(Side::Champion).keySequence,
                                                         tally(Side::Challenger).keySequence,
                                                         article));
    });
}
