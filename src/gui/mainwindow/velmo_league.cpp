// 更多分析 → 联赛: opens its window on the current article.
#include "velmo.h"

#include "analysis/leaguewindow.h"

void velmo::lsSlot()
{
    auto *window = new LeagueWindow(article());
    window->show();
}
