// 更多分析 → 击键统计: opens its window on the last race's key sequences.
#include "velmo.h"

#include <QComboBox>

#include "analysis/keystatswindow.h"

using lingbo::Side;

void velmo::jjtjSlot()
{
    if (!bothContestantsTyped())
        return;
    auto side = [this](Side s) {
        return KeyStatsWindow::Side{s == Side::Champion ? QStringLiteral("擂主")
                                                        : QStringLiteral("擂客"),
                                    panel(s).selector->currentText(), tally(s).keySequence};
    };
    auto *window = new KeyStatsWindow(side(Side::Champion), side(Side::Challenger));
    window->show();
}
