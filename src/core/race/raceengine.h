#pragma once

#include <QString>

#include "racetally.h"

namespace lingbo
{

class CodeTable;

// The two race options of one side.
struct SideOptions {
    bool singleCharOnly = false; // 只测单字: only table rows whose word is one character
    bool selectionKeys = false;  // ;'选二三重: selection digits 2 and 3 typed as ; and '
};

// What one side's pass reads. A null table means the side's table could not be
// opened; a null symbol file means it could not be opened (the pass then stops
// after the table); null resources stop the pass where they are needed.
struct SideInput {
    QString article; // the race article, whitespace already removed
    const CodeTable *table = nullptr;
    const CodeTable *symbols = nullptr;
    const CodeTable *forced = nullptr;
    const QString *hanziText = nullptr;
    double rate = 10.0; // keystrokes per second (击键)
    SideOptions options;

    // Fills the compiled-in forced table and character set.
    static SideInput withResources();
};

enum class Engine {
    Fast,    // indexed: cost grows with table size plus article size
    Literal, // the row-by-row replacement itself, kept as the reference
};

// How far a pass got: Figures means the figures were computed and the panel is
// refreshed; anything less leaves them as reset. KeySequenceTooLong: a conversion
// would have grown the key sequence past kMaxKeySequence; the pass stopped before
// it with the key sequence and the figures empty.
enum class PassEnd { NoForcedTable, NoSymbols, NoHanziSet, KeySequenceTooLong, Figures };

// A key text longer than this (in UTF-16 units, 512 MB) is no race any machine
// could show; a table with huge codes could otherwise exhaust memory.
constexpr qint64 kMaxKeySequence = qint64(1) << 28;

struct SideResult {
    RaceTally tally;
    PassEnd end = PassEnd::Figures;
    // Whether rows went through the row-by-row replacement, whose cost grows with
    // rows times article length: the fast engine does so only when it must.
    bool literalRows = false;
};

SideResult runSide(const SideInput &input, Engine engine = Engine::Fast);

// Keystroke rate as the spin box holds it: two decimals, 0 to 99999.
double clampRate(double rate);

namespace detail
{
// Bookkeeping shared by both engines; neither touches the text search.
bool isSelectionCode(const QString &code);
QString rewriteSelection(const QString &code, bool selectionKeys);
void countPlainRow(RaceTally &t, const QString &word, const QString &code, qint32 n);
void countTableRow(RaceTally &t, const QString &word, const QString &code, qint32 n,
                   bool selection);
// The figures that follow from the finished key sequence: spaces, keys, code length,
// speed and the selection and word rates, over the characters actually typed.
void computeFigures(RaceTally &t, int articleLength, int keyTextLength, double rate);
qint32 add32(qint32 a, qint64 b);
// Non-overlapping occurrences of `word` in `text`, as QString::replace finds them.
qint64 replacements(const QString &text, const QString &word);
} // namespace detail

SideResult runSideLiteral(const SideInput &input);
SideResult runSideFast(const SideInput &input);

} // namespace lingbo
