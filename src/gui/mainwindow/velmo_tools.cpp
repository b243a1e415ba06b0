// The article tools and the code-table statistics of the context menu.
#include "velmo.h"

#include "ui_velmo.h"

#include <QApplication>
#include <QClipboard>
#include <QTextEdit>

#include "dialogs/frmmessagebox2.h"
#include "settings/datafolders.h"
#include "tools/frequency.h"
#include "tools/shuffle.h"
#include "tools/tablestats.h"

using namespace lingbo;

namespace
{

const QString kEmptyArticle = QStringLiteral("赛文不能为空！");

} // namespace

void velmo::lxSlot()
{
    // The box as it stands, not the race article: line breaks move like the rest.
    const QString text = ui->txt1->toPlainText();
    if (text.isEmpty()) {
        informUser(kEmptyArticle);
        return;
    }
    const BusyCaption busy(this, QStringLiteral("乱序中……"));
    ui->txt1->setText(shuffleText(text));
}

void velmo::zpSlot()
{
    const bool hanziOnly = triggeringText() == QStringLiteral("字频统计(汉字)");
    if (m_raceArticle.isEmpty()) {
        informUser(kEmptyArticle);
        return;
    }
    BusyCaption busy(this, QStringLiteral("统计中……"));
    const QString report = coverageReport(m_raceArticle, hanziOnly);
    busy.end();
    frmMessageBox2 box;
    box.setContent(report, frmMessageBox2::FrequencyResult);
    if (box.exec() == 1)
        QApplication::clipboard()->setText(report);
}

void velmo::azpSlot()
{
    const bool hanziOnly = triggeringText() == QStringLiteral("按字频排序(汉字)");
    if (m_raceArticle.isEmpty()) {
        informUser(kEmptyArticle);
        return;
    }
    const BusyCaption busy(this, QStringLiteral("排序中……"));
    ui->txt1->setText(frequencySortText(m_raceArticle, hanziOnly));
}

void velmo::mbSlot()
{
    for (Side side : {Side::Champion, Side::Challenger}) {
        const Panel p = panel(side);
        const TableStatsResult stats = tableStatsOfFile(contestantPath(p.selector->currentText()));
        // A table that exists but cannot be read leaves its box as it was.
        if (stats.status != TableStatsResult::Unreadable)
            p.box->setText(stats.report);
    }
}
