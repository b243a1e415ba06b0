// 更多分析 → 理论极限: opens its window on the last race's article.
#include "velmo.h"

#include "analysis/limitwindow.h"
#include "analysis/viewcommon.h"
#include "race/racedriver.h"

using namespace lingbo;

void velmo::lljxSlot()
{
    if (m_raceArticle.isEmpty()) {
        informUser(emptyCodesMessage());
        return;
    }
    // The tables as they are now, read as the race reads them; the window races
    // them again beside the limit, so its race and its limit always belong together.
    RaceSetup setup = currentSetup();
    setup.fingering = false;
    auto *window = new LimitWindow(std::move(setup));
    window->show();
}
