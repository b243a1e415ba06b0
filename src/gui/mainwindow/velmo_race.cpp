// The race of the 开赛 button: both passes, the panels, the report and the verdict.
#include "ui_velmo.h"
#include "velmo.h"

#include <QApplication>
#include <QClipboard>
#include <QDebug>
#include <QElapsedTimer>
#include <QLineEdit>

#include "dialogs/frmmessagebox.h"
#include "race/codetable.h"
#include "race/raceengine.h"
#include "settings/appsettings.h"

using namespace lingbo;

namespace
{

const QString kSymbolFile = QStringLiteral("参赛输入法/符号文件/符号文件.txt");

} // namespace

void velmo::resetTallies()
{
    for (Contestant &c : m_sides)
        c.tally = RaceTally();
    m_slots.clear();
}

void velmo::on_run_clicked()
{
    if (m_article.isEmpty()) {
        informUser(QStringLiteral("赛文不能为空！"));
        return;
    }
    m_raceArticle = m_article;
    QElapsedTimer clock;
    clock.start();
    showBusyCaption(QStringLiteral("比赛中……"));
    resetTallies();

    CodeTable symbols;
    const bool symbolsOpen = CodeTable::load(kSymbolFile, symbols);
    for (Side side : {Side::Champion, Side::Challenger})
        raceSide(side, symbolsOpen ? &symbols : nullptr);

    const AppSettings &s = appSettings();
    if (s.Zf)
        zfSlot();
    restoreCaption();
    qDebug() << "load codes takes(s):" << clock.elapsed() / 1000.0 << "second";

    const double rate = ui->doubleSpinBox->value();
    auto lineOf = [&](Side side) {
        return reportLine(side, panel(side).selector->currentText(), m_raceArticle.size(), rate,
                          tally(side), s.Zf);
    };
    const QString report = raceReport(lineOf(Side::Champion), lineOf(Side::Challenger));
    const QString message =
        closingMessage(s.Sf, verdictOf(tally(Side::Champion), tally(Side::Challenger)),
                       ui->comboBox_2->currentText(), ui->comboBox_3->currentText());

    frmMessageBox box;
    box.setContent(message, 3);
    if (box.exec() == 1)
        QApplication::clipboard()->setText(report);
}

void velmo::raceSide(Side side, const CodeTable *symbols)
{
    Contestant &c = contestant(side);
    // Read from the top at every race, so edits made to the file since it was opened count.
    CodeTable table;
    const bool open = c.table.isOpen();
    if (open) {
        c.table.seek(0);
        table = CodeTable::read(c.table);
    }
    const AppSettings &s = appSettings();
    SideInput input = SideInput::withResources();
    input.article = m_raceArticle;
    input.table = open ? &table : nullptr;
    input.symbols = symbols;
    input.rate = ui->doubleSpinBox->value();
    input.options = side == Side::Champion ? SideOptions{s.Zdz, s.Zxc} : SideOptions{s.Kdz, s.Kxc};
    SideResult result = runSide(input);
    c.tally = std::move(result.tally);
    // A pass that stopped early leaves the previous race's figures in the panel.
    if (result.end == PassEnd::Figures)
        fillPanel(side);
}

void velmo::fillPanel(Side side)
{
    const RaceTally &t = tally(side);
    const Panel p = panel(side);
    p.box->setText(t.keySequence);
    p.speed->setText(t.speedText);
    p.keys->setText(QString::number(t.keyCount));
    p.codeLength->setText(t.codeLengthText);
    p.selections->setText(QString::number(t.selectionCount));
    p.selectionRate->setText(t.selectionRateText);
    p.words->setText(QString::number(t.wordCount));
    p.wordRate->setText(t.wordRateText);
    p.spaces->setText(QString::number(t.spaceCount));
    p.nonHanzi->setText(QString::number(t.nonHanzi.size()));
    p.missing->setText(QString::number(t.missingChars.size()));
    for (int i = 0; i < 6; ++i)
        p.codeUses[i]->setText(QString::number(t.codeUses[i]));
}

void velmo::informUser(const QString &message)
{
    frmMessageBox box;
    box.setContent(message, 0);
    box.exec();
}
