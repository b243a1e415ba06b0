// 更多分析 → 理论极限: opens its window on the last race's article.
#include "velmo.h"

#include <QComboBox>

#include "analysis/limitwindow.h"
#include "analysis/viewcommon.h"
#include "race/codetable.h"
#include "race/datafolders.h"
#include "race/racedriver.h"
#include "settings/appsettings.h"

using namespace lingbo;

void velmo::lljxSlot()
{
    if (m_raceArticle.isEmpty()) {
        informUser(emptyCodesMessage());
        return;
    }
    // The tables as they are now, read as the race reads them; the window races
    // them again beside the limit, so its race and its limit always belong together.
    RaceSetup setup = raceSetup(appSettings());
    setup.article = m_raceArticle;
    setup.rate = appSettings().Jj;
    setup.fingering = false;
    for (Side side : {Side::Champion, Side::Challenger}) {
        Entrant &e = setup.entrant(side);
        e.name = panel(side).selector->currentText();
        Contestant &c = contestant(side);
        e.open = c.table.isOpen();
        if (e.open) {
            c.table.seek(0);
            e.table = CodeTable::read(c.table);
        }
    }
    openSymbols(setup, symbolFilePath());
    auto *window = new LimitWindow(std::move(setup));
    window->show();
}
