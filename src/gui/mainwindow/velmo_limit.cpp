// 更多分析 → 理论极限: opens its window on the last race's article.
#include "velmo.h"

#include "analysis/limitwindow.h"
#include "driver/racedriver.h"

using namespace lingbo;

void velmo::lljxSlot()
{
    if (!racedBefore())
        return;
    // The tables, names and article that raced; the window races them again beside
    // the limit, so its race and its limit always belong together.
    RaceSetup setup = *m_raced;
    setup.fingering = false;
    showAnalysis(Analysis::Limit, QString::number(m_raceNumber),
                 [&] { return new LimitWindow(std::move(setup)); });
}
