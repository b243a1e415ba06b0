// The menu's statistics over both contestants' last race: key usage, fingering and
// the user's own word lists.
#include "velmo.h"

#include "ui_velmo.h"

#include <QAction>
#include <QTextEdit>

#include "settings/appsettings.h"
#include "text/textdecode.h"
#include "views/fingering.h"
#include "views/keyusage.h"
#include "views/otherstats.h"

using namespace lingbo;

// The champion's view goes to txt2 and the challenger's to txt3. menu1ActionClick fills the same
// two boxes, but one side at a time.
void velmo::showViews(const ViewPair &views)
{
    ui->txt2->setText(views.champion);
    ui->txt3->setText(views.challenger);
}

// Returns true when bothTyped accepts both sides' tallies. Otherwise it shows the empty-codes
// message and returns false, so every caller simply returns.
bool velmo::bothContestantsTyped()
{
    if (bothTyped(tally(Side::Champion), tally(Side::Challenger)))
        return true;
    informUser(emptyCodesMessage());
    return false;
}

void velmo::bmSlot()
{
    // The two 编码统计 entries share this slot, and the entry's text picks whether only letters are
    // counted.
    const bool letters = isLettersEntry(triggeringText());
    if (!bothContestantsTyped())
        return;
    const BusyCaption busy(this, QStringLiteral("统计中……"));
    // When keyUsageViews gives no views, both boxes keep what they showed.
    if (const auto views =
            keyUsageViews(tally(Side::Champion), tally(Side::Challenger), letters, m_slots))
        showViews(*views);
}

void velmo::zfSlot()
{
    if (!bothContestantsTyped())
        return;
    const BusyCaption busy(this, QStringLiteral("统计中……"));
    const AppSettings &s = appSettings();
    // The Zjf setting goes with the champion's tally and Kjf with the challenger's.
    if (const auto views = runFingering(contestant(Side::Champion).tally,
                                        contestant(Side::Challenger).tally, s.Zjf, s.Kjf, m_slots))
        showViews(*views);
}

void velmo::menu1ActionClick(QAction *action)
{
    if (!bothContestantsTyped())
        return;
    const BusyCaption busy(this, QStringLiteral("统计中……"));
    // The entry's text is the list's name, and it also locates the list's file through
    // otherStatsPath.
    m_otherStatsName = action->text();
    QString text;
    if (readTextFile(otherStatsPath(m_otherStatsName), text)) {
        m_otherStatsText = text;
        const OtherStatsViews views =
            otherStatsViews(m_otherStatsName, m_otherStatsText, tally(Side::Champion),
                            tally(Side::Challenger), m_raceArticle.size(), m_slots);
        // Each box changes only when that side has a view; a side without one keeps its box as it
        // was.
        if (views.champion)
            ui->txt2->setText(*views.champion);
        if (views.challenger)
            ui->txt3->setText(*views.challenger);
    }
}
