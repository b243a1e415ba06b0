#pragma once

#include <QMap>
#include <QString>
#include <QVector>

#include <memory>
#include <vector>

#include "race/raceengine.h"
#include "race/report.h"

namespace lingbo
{

class CodeTable;
class Equivalents;
class HanziSet;
struct RaceSetup;
struct RaceOutcome;

// What one side could type the race article with: the race's own input.
struct LimitInput {
    QString article;                    // whitespace already removed
    const CodeTable *table = nullptr;   // null: the side's table could not be read
    const CodeTable *symbols = nullptr; // null: no symbol file
    const CodeTable *forced = nullptr;
    const HanziSet *hanzi = nullptr; // null: nothing counts as missing
    SideOptions options;
    // The race's own split of the article (null: no race to compare with). Its
    // pieces are pieces of every route too, so the limit never exceeds the race.
    const RaceSplit *race = nullptr;

    // The compiled-in forced table and character set.
    static LimitInput withResources();
};

// What LimitFigures::add searches for one piece of an article and its side's race pass.
LimitInput pieceInput(const RaceSetup &piece, const SideResult &pass, Side side);

// One stretch of the article typed with one code.
struct RoutePiece {
    enum Kind : char {
        Coded,   // a row's word, or a forced character, with its code
        Alone,   // a character no row types on its own, pressed as itself
        Missing, // a Chinese character no row types: no key
        // What the race typed there and no row, character or code of the model
        // does: a later row matched inside codes inserted earlier.
        Raced,
    };
    int start = 0;
    int length = 1;
    int keys = 0;
    Kind kind = Coded;
    int code = -1; // in Route::codes; -1 for Missing
};

} // namespace lingbo
Q_DECLARE_TYPEINFO(lingbo::RoutePiece, Q_PRIMITIVE_TYPE);
namespace lingbo
{

struct Route {
    QVector<RoutePiece> pieces; // in article order, covering it whole
    // Code texts as the text box writes them (for Alone the character itself),
    // shared by the routes of one computation.
    QVector<QString> codes;
    qint64 keys = 0;
    qint64 tenths = 0; // 当量 of the whole stream, pairs across pieces included
    int missing = 0;
    int raced = 0; // pieces of kind Raced

    QString code(const RoutePiece &p) const { return p.code >= 0 ? codes.at(p.code) : QString(); }
    // Codes separated by one blank, as the text box shows them; missing characters
    // and empty codes leave no trace.
    QString text() const { return text(0, pieces.size()); }
    QString text(int fromPiece, int toPiece) const;
    // The length text() would have, without building it.
    qint64 textLength() const;
    // The keys pressed, as keyStream() writes them.
    QString pressedKeys() const;
};

// Both cheapest routes and the race's own split of the article.
struct Routes {
    Route race;          // empty without LimitInput::race
    Route minKeys;       // fewest missing, then fewest keys
    Route minEquivalent; // fewest missing, then least 当量, then fewest keys
};

// Exact; linear in article times (pieces + keys) plus tables. Reentrant.
Routes cheapestRoutes(const LimitInput &input, const Equivalents &equivalents);

// The least-当量 search at a place no piece of any route spans: for each last key
// pressed (keys that start no listed pair counted as one), the best figures of the
// text before it. Empty: the start of the article.
struct LimitCarry {
    struct State {
        int key; // the key's code unit; -1 nothing pressed yet, 0x10000 the unlisted keys
        int missing;
        qint64 tenths;
        qint64 keys;
    };
    std::vector<State> states;
};

// The 当量 of a key stream in tenths; pairs the table does not list are counted
// into `uncovered` (two keys -> occurrences) when given.
qint64 streamTenths(const QString &keys, const Equivalents &equivalents,
                    QMap<QString, int> *uncovered = nullptr);

// The same over one piece of an article typed piece after piece: the least 当量 as
// figures only (no route), continuing from `carry` and leaving there its state at
// the piece's end.
Routes cheapestRoutes(const LimitInput &input, const Equivalents &equivalents, LimitCarry &carry);

// One kind of stretch where the race spends more keys than the cheapest route:
// between two places where both routes end a piece, the codes differ.
struct LostKeys {
    QString text;
    QString raceCodes;  // codes separated by one blank
    QString limitCodes; // codes separated by one blank
    int count = 0;
    qint64 keysLost = 0;   // over all `count` places
    int firstPosition = 0; // article position of the first place
};

// Groups equal stretches (text, race codes, limit codes), keeps those that lose
// keys and ranks them by keys lost in total, then by count.
QVector<LostKeys> lostKeys(const QString &article, const Route &race, const Route &limit);

// One side's race beside its limit.
struct SideLimit {
    QString name;
    // The race reached its figures; otherwise (no symbol file, a key sequence too
    // long to write) its figures are empty and nothing is compared with it.
    bool raceFinished = true;
    int typedChars = 0; // the race's characters typed (R)
    qint64 raceKeys = 0;
    qint64 raceTenths = 0;
    int raceMissing = 0;
    int raceRaced = 0; // stretches of the race no piece of the model types
    Route minKeys;
    Route minEquivalent;
    QMap<QString, int> uncoveredPairs; // of the race's key stream
    QVector<LostKeys> lostKeys;
};

struct LimitOutcome {
    int articleLength = 0;
    SideLimit champion;
    SideLimit challenger;

    const SideLimit &side(Side s) const { return bySide(s, champion, challenger); }
};

// One side of a finished race: the same article, table, options and symbol file.
SideLimit sideLimit(const RaceSetup &setup, const RaceOutcome &race, Side side,
                    const Equivalents &equivalents);
// The same, running the side's race pass first.
SideLimit sideLimit(const RaceSetup &setup, Side side, const Equivalents &equivalents);
// Both sides, the second on a thread of its own.
LimitOutcome raceLimit(const RaceSetup &setup, const RaceOutcome &race,
                       const Equivalents &equivalents);

namespace detail
{
struct FiguresWork;
}

// sideLimit's figures (not the routes, not the lost keys) over an article cut at
// CutRule's safe places, piece by piece in order: memory that of one piece.
//
// Why the figures are those of the whole. At a safe place no piece of any route
// spans the cut: a table or symbol word across it would contain the barrier
// character, which no word but its own one-character rows contains; forced,
// missing and lone characters are one character long; and the race's own pieces
// do not span it (see CutRule). Every route of the whole is therefore a route of
// the text before the cut followed by one of the text after it, and
// - the fewest keys (missing, then keys) add up; the search relaxes in position
//   order with strict improvements only, so adding the same figures to every
//   position after the cut changes none of its choices: its route is the pieces'
//   routes joined, whose 当量 is theirs plus the pair across each cut;
// - the least-当量 search, at the cut, holds final figures for the cut's position
//   and nothing for any later one (no piece spans it): its whole state is the best
//   (missing, tenths, keys) per last key pressed. Starting the next piece's search
//   from exactly those states, keyed by last key so that the pair across the cut
//   is priced when the next key is pressed, repeats the whole search;
// - the race's keys, missing characters and stretches add up, and its key stream
//   is the pieces' streams joined, so its 当量 and unlisted pairs are the pieces'
//   plus the pair across each cut.
class LimitFigures
{
public:
    LimitFigures(const Equivalents &equivalents, const QString &name);
    // The next piece: its setup (the article being the piece) and its side's race
    // pass, recorded with its split.
    void add(const RaceSetup &piece, const SideResult &pass, Side side);
    // The figures so far; routes and lost keys left empty.
    SideLimit result() const;
    // Where the least-当量 search stands, and the first and last keys of the race and
    // of the fewest-keys route (null before any): what merging these figures with
    // those of the text around them needs.
    const LimitCarry &carry() const { return m_carry; }
    QChar raceFirst() const { return m_raceFirst; }
    QChar raceLast() const { return m_raceLast; }
    QChar minKeysFirst() const { return m_minKeysFirst; }
    QChar minKeysLast() const { return m_minKeysLast; }

private:
    // The search's buffers and the tables' tries, kept from piece to piece; a copy
    // makes its own.
    struct Work {
        Work();
        Work(const Work &);
        Work &operator=(const Work &);
        ~Work();
        std::unique_ptr<detail::FiguresWork> p;
    };

    const Equivalents &m_eq;
    Work m_work;
    SideLimit m_side;
    LimitCarry m_carry;
    QChar m_raceFirst;
    QChar m_raceLast;
    QChar m_minKeysFirst;
    QChar m_minKeysLast;
    int m_length = 0;
};

// Both sides' figures of the whole article, as LimitFigures gives them for one piece:
// no route is kept, so no place's states outlive the search.
LimitOutcome limitFigures(const RaceSetup &setup, const Equivalents &equivalents);

} // namespace lingbo
