// The race of the 开赛 button: both passes, the panels, the report and the verdict.
#include "velmo.h"

#include "ui_velmo.h"

#include <QApplication>
#include <QClipboard>
#include <QDebug>
#include <QElapsedTimer>
#include <QLineEdit>

#include "dialogs/frmmessagebox.h"
#include "driver/racedriver.h"
#include "mainwindow/longlinebox.h"
#include "race/codetable.h"
#include "settings/appsettings.h"
#include "settings/datafolders.h"
#include "text/textdecode.h"

using namespace lingbo;

// Empties both tallies and the report slots before a race, so no figures of the previous race
// reach the new reports.
void velmo::resetTallies()
{
    for (Contestant &c : m_sides)
        c.tally = RaceTally();
    m_slots.clear();
}

// Runs one race. It rejects an empty article, snapshots the article and setup, races both sides,
// and moves the tallies in. It fills only the panels whose pass reached its figures, keeps the
// reports for the statistics commands, and shows fingering when Zf is set. The verdict box comes
// last, and a result of 1 copies the report to the clipboard.
void velmo::on_run_clicked()
{
    if (m_article.isEmpty()) {
        informUser(QStringLiteral("赛文不能为空！"));
        return;
    }
    // Copied before currentSetup, which reads m_raceArticle into setup.article.
    m_raceArticle = m_article;
    QElapsedTimer clock;
    clock.start();
    BusyCaption busy(this, QStringLiteral("比赛中……"));
    resetTallies();

    const AppSettings &s = appSettings();
    // What raced stays with the tallies: the follow-up windows name these tables,
    // not whatever the selectors show later.
    m_raced = std::make_shared<RaceSetup>(currentSetup());
    // The limit and key-statistics windows are keyed by this number in showAnalysis. After a new
    // race, those commands open fresh windows instead of raising the old ones.
    ++m_raceNumber;
    RaceOutcome race = runRace(*m_raced);
    QVector<QPair<LongLineBox *, QString>> keySequences;
    for (Side side : {Side::Champion, Side::Challenger}) {
        SideResult &r = race.side(side);
        contestant(side).tally = std::move(r.tally);
        // A pass that stopped early leaves the previous race's figures in the panel.
        if (r.end == PassEnd::Figures) {
            fillPanel(side);
            keySequences.append({panel(side).box, tally(side).keySequence});
        }
    }
    // The key sequences of both panels are shown in one call.
    LongLineBox::showTexts(keySequences);
    m_slots = std::move(race.reports);
    if (s.Zf) {
        if (race.fingeringViews)
            showViews(*race.fingeringViews);
        else
            informUser(emptyCodesMessage());
    }
    // The caption ends before the timing line and the modal verdict. elapsed() is in milliseconds,
    // so 2350 prints as 2.35.
    busy.end();
    qDebug() << "load codes takes(s):" << clock.elapsed() / 1000.0 << "second";

    frmMessageBox box;
    box.setContent(race.message, frmMessageBox::RaceResult);
    if (box.exec() == 1)
        QApplication::clipboard()->setText(race.report);
}

// Starts from the settings, then sets the race article, the rate and, per side, the selector's
// name and the table as the file now holds it.
RaceSetup velmo::currentSetup()
{
    RaceSetup setup = raceSetup(appSettings());
    setup.article = m_raceArticle;
    setup.rate = ui->doubleSpinBox->value();
    for (Side side : {Side::Champion, Side::Challenger}) {
        Entrant &e = setup.entrant(side);
        e.name = panel(side).selector->currentText();
        // Read from the top every time, so edits made to the file since it was
        // opened count.
        Contestant &c = contestant(side);
        e.open = c.table.isOpen();
        // A closed table stays Unreadable with no table set.
        e.state = TableState::Unreadable;
        if (e.open) {
            c.table.seek(0);
            const QByteArray bytes = c.table.readAll();
            // A parse begun when the table was chosen is collected once and dropped, so later
            // races use c.parsed.
            if (c.parsing) { // waits for the parse begun when it was chosen
                c.parsed = c.parsing->result();
                c.parsing.reset();
            }
            // The table is parsed again only when the bytes differ from those last parsed; an
            // unchanged file reuses the parsed table.
            if (bytes != c.parsed.bytes)
                c.parsed = ParsedTable{bytes, CodeTable(textOfBytes(bytes))};
            e.table = c.parsed.table;
            e.state = tableStateOf(true, bytes, e.table);
        }
    }
    // The symbol file is added last, after both entrants are set.
    openSymbols(setup, symbolFilePath());
    return setup;
}

// Copies a side's figures into its widgets. For 非汉字 and 缺字, the counts shown are the sizes of the
// lists.
void velmo::fillPanel(Side side)
{
    const RaceTally &t = tally(side);
    const Panel p = panel(side);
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
    // Six code-use boxes read codeUses[0] to codeUses[5].
    for (int i = 0; i < 6; ++i)
        p.codeUses[i]->setText(QString::number(t.codeUses[i]));
}

// Shows a modal information box and returns once it is dismissed.
void velmo::informUser(const QString &message)
{
    frmMessageBox box;
    box.setContent(message, frmMessageBox::Information);
    box.exec();
}
