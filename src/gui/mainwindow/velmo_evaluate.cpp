// 更多分析 → 码表评测: opens its window for the chosen contestants, weighted by the
// article box.
#include "velmo.h"

#include "ui_velmo.h"

#include "analysis/evaluatewindow.h"
#include "settings/datafolders.h"

void velmo::mbpcSlot()
{
    const QString champion = ui->comboBox_2->currentText();
    const QString challenger = ui->comboBox_3->currentText();
    // Judges the tables the selectors show, so a new choice opens a new window.
    const QString shows = champion + QLatin1Char('\t') + challenger + QLatin1Char('\t') + article();
    EvaluateWindow *made = nullptr;
    showAnalysis(Analysis::Evaluate, shows, [&] {
        made = new EvaluateWindow({champion, lingbo::contestantPath(champion)},
                                  {challenger, lingbo::contestantPath(challenger)}, article());
        return made;
    });
    if (made)
        made->evaluate();
}
