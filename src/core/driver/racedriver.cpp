/*
 * Turns settings and file paths into a RaceSetup, runs the two passes of a race and assembles
 * their outcome. raceSetup, openEntrant and openSymbols fill the setup. PreparedRace builds each
 * table's trie once, so many raceSide calls can share them. runRace calls raceSide for each side
 * and hands both results to finishRace, which adds the fingering statistics, report lines, verdict
 * and closing message. The PreparedWords a pass receives point at tries owned by the PreparedRace,
 * so it must outlive every pass that uses it.
 */
#include "racedriver.h"

#include "race/article.h"
#include "race/wordindex.h"
#include "settings/appsettings.h"
#include "text/textdecode.h"
#include "views/fingering.h"

namespace lingbo
{

RaceSetup raceSetup(const AppSettings &s)
{
    // Copies the settings' side options, key methods, rate, verdict and fingering switches.
    // Article, tables, engine and the remaining switches keep their defaults.
    RaceSetup setup;
    setup.champion.options = {s.Zdz, s.Zxc};
    setup.champion.keyMethod = s.Zjf;
    setup.challenger.options = {s.Kdz, s.Kxc};
    setup.challenger.keyMethod = s.Kjf;
    setup.rate = s.Jj;
    setup.judge = s.Sf;
    setup.fingering = s.Zf;
    return setup;
}

Entrant openEntrant(const QString &path)
{
    Entrant e;
    e.name = contestantName(path);
    QByteArray bytes;
    // The table is built only from bytes that were read. The state is still worked out for an
    // unreadable file, so tableNote can say why that side types nothing.
    e.open = readFileBytes(path, bytes);
    if (e.open)
        e.table = CodeTable(textOfBytes(bytes));
    e.state = tableStateOf(e.open, bytes, e.table);
    return e;
}

void openSymbols(RaceSetup &setup, const QString &path)
{
    setup.symbolsOpen = CodeTable::load(path, setup.symbols);
}

QString tableNote(Side side, const Entrant &entrant)
{
    if (entrant.state == TableState::Ok)
        return {};
    // The role alone when the entrant has no name, otherwise the role, a colon and the name.
    const QString who =
        entrant.name.isEmpty() ? roleName(side) : roleName(side) + QLatin1Char(':') + entrant.name;
    return who + QLatin1Char(' ') + tableStateText(entrant.state);
}

PreparedRace::PreparedRace(const RaceSetup &setup)
{
    // Only the fast engine uses tries. For any other engine both PreparedWords stay default.
    if (setup.engine != Engine::Fast)
        return;
    // m_tries owns each trie. The raw pointer handed out stays valid while this object lives,
    // because a unique_ptr's object does not move when the vector grows.
    auto add = [this](const CodeTable &rows, bool singleCharOnly) {
        m_tries.push_back(std::make_unique<WordTrie>(rows, singleCharOnly));
        return m_tries.back().get();
    };
    // The forced table and the symbols are the same for both sides, so each gets one trie shared
    // by both.
    m_champion.forced = m_challenger.forced = add(forcedTable(), false);
    if (setup.symbolsOpen)
        m_champion.symbols = m_challenger.symbols = add(setup.symbols, false);
    for (Side side : kSides) {
        const Entrant &e = setup.entrant(side);
        if (e.open)
            bySide(side, m_champion, m_challenger).table = add(e.table, e.options.singleCharOnly);
    }
}

PreparedRace::~PreparedRace() = default;

SideResult raceSide(const RaceSetup &setup, Side side, const PreparedRace *prepared)
{
    const Entrant &e = setup.entrant(side);
    SideInput in = SideInput::withResources();
    in.article = setup.article;
    // A null table or symbols pointer stands for a file that could not be read.
    in.table = e.open ? &e.table : nullptr;
    in.symbols = setup.symbolsOpen ? &setup.symbols : nullptr;
    in.rate = setup.rate;
    in.options = e.options;
    in.recordSplit = setup.recordSplits;
    in.keepTexts = setup.keepTexts;
    if (prepared)
        in.words = prepared->words(side);
    return runSide(in, setup.engine);
}

RaceOutcome runRace(const RaceSetup &setup)
{
    // The two passes run one after the other on this thread, and the length given is that of the
    // whole article.
    return finishRace(setup, setup.article.size(), raceSide(setup, Side::Champion),
                      raceSide(setup, Side::Challenger));
}

RaceOutcome finishRace(const RaceSetup &setup, int articleLength, SideResult champion,
                       SideResult challenger)
{
    RaceOutcome o;
    // The results are taken by value, so they are moved in rather than copied again.
    o.champion = std::move(champion);
    o.challenger = std::move(challenger);
    // When a side typed nothing both fingering summaries stay empty.
    if (setup.fingering)
        o.fingeringViews =
            runFingering(o.champion.tally, o.challenger.tally, setup.champion.keyMethod,
                         setup.challenger.keyMethod, o.reports);
    const int length = articleLength;
    o.championLine = reportLine(Side::Champion, setup.champion.name, length, setup.rate,
                                o.champion.tally, setup.fingering);
    o.challengerLine = reportLine(Side::Challenger, setup.challenger.name, length, setup.rate,
                                  o.challenger.tally, setup.fingering);
    o.report = raceReport(o.championLine, o.challengerLine);
    o.verdict = verdictOf(o.champion.tally, o.challenger.tally);
    o.message = closingMessage(setup.judge, o.verdict, setup.champion.name, setup.challenger.name);
    const QString notes = tableNotesLine(tableNote(Side::Champion, setup.champion),
                                         tableNote(Side::Challenger, setup.challenger));
    // The notes line is added only when at least one side's table types nothing.
    if (!notes.isEmpty())
        o.message += QLatin1Char('\n') + notes;
    return o;
}

} // namespace lingbo
