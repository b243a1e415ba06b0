#pragma once

#include <QString>

#include <memory>
#include <optional>

#include "race/codetable.h"
#include "race/raceengine.h"
#include "race/report.h"
#include "race/tablestate.h"
#include "views/tallyreport.h"
#include "views/viewcommon.h"

namespace lingbo
{

struct AppSettings;

// One contestant as a race reads it. Tables share their text, so copies are cheap
// and one table may serve races on several threads at once.
struct Entrant {
    QString name;
    CodeTable table;
    bool open = false;                 // false: the file could not be read; the side types nothing
    TableState state = TableState::Ok; // why a table read types nothing, if it does not
    SideOptions options;
    QString keyMethod; // 键法 of the fingering statistics
};

// Everything one race reads: the window's 开赛, lingbo-cli and the analyses built on
// the race all start here.
struct RaceSetup {
    QString article; // whitespace already removed
    Entrant champion;
    Entrant challenger;
    CodeTable symbols;
    bool symbolsOpen = false; // a symbol file that cannot be read ends each pass after the table
    double rate = 10.0;
    bool judge = true;      // name the faster side
    bool fingering = false; // fingering statistics after both passes
    Engine engine = Engine::Fast;
    bool recordSplits = false; // each side's SideResult::split, for the limit
    bool keepTexts = true;     // false: SideInput::keepTexts

    Entrant &entrant(Side side) { return bySide(side, champion, challenger); }
    const Entrant &entrant(Side side) const { return bySide(side, champion, challenger); }
};

// Side options, key methods, verdict and fingering switches from the settings;
// tables, article and rate are the caller's.
RaceSetup raceSetup(const AppSettings &settings);

// Reads a contestant's table; the name is the file name without ".txt".
Entrant openEntrant(const QString &path);
// Reads the symbol file into the setup.
void openSymbols(RaceSetup &setup, const QString &path);

// "擂主:甲 空码表" when the side's table types nothing; empty otherwise.
QString tableNote(Side side, const Entrant &entrant);

struct RaceOutcome {
    SideResult champion;
    SideResult challenger;
    QString championLine;
    QString challengerLine;
    QString report;  // both lines, as they go to the clipboard
    QString message; // the closing message, and a line naming an unusable table
    Verdict verdict = Verdict::Draw;
    // With fingering on and both sides typed: the fingering views and report slots.
    std::optional<ViewPair> fingeringViews;
    ReportSlots reports;

    SideResult &side(Side s) { return bySide(s, champion, challenger); }
    const SideResult &side(Side s) const { return bySide(s, champion, challenger); }
};

// The tries of a setup's tables, for racing many articles with it: the pieces of
// a long article, on any number of threads.
class PreparedRace
{
public:
    explicit PreparedRace(const RaceSetup &setup);
    ~PreparedRace();
    PreparedWords words(Side side) const { return bySide(side, m_champion, m_challenger); }

private:
    std::vector<std::unique_ptr<WordTrie>> m_tries;
    PreparedWords m_champion;
    PreparedWords m_challenger;
};

// One side's pass alone, exactly as runRace makes it; `prepared`, when not null,
// holds the tries of this setup's tables.
SideResult raceSide(const RaceSetup &setup, Side side, const PreparedRace *prepared = nullptr);

// Both passes, the fingering statistics if asked for, the report lines and the verdict.
// Reentrant: races on several threads at once need nothing but their own setups.
RaceOutcome runRace(const RaceSetup &setup);
// What runRace makes of the two passes once they are done, however they were run
// (the article may have been raced in pieces and no longer be in the setup).
RaceOutcome finishRace(const RaceSetup &setup, int articleLength, SideResult champion,
                       SideResult challenger);

} // namespace lingbo
