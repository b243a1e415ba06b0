// 更多分析 → 联赛: opens its window, which races the article the main window shows
// whenever its 开赛 is pressed.
#include "velmo.h"

#include "analysis/leaguewindow.h"

void velmo::lsSlot()
{
    showAnalysis(Analysis::League, QString(), [this] {
        return new LeagueWindow(
            [window = QPointer<velmo>(this)] { return window ? window->article() : QString(); });
    });
}
