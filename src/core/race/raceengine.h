#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <vector>

#include "racetally.h"

namespace lingbo
{

class CodeTable;
class WordTrie;

// A key text longer than this (in UTF-16 units, 512 MB) is no race any machine
// could show; a table with huge codes could otherwise exhaust memory.
constexpr qint64 kMaxKeySequence = qint64(1) << 28;

// The two race options of one side.
struct SideOptions {
    bool singleCharOnly = false; // 只测单字: only table rows whose word is one character
    bool selectionKeys = false;  // ;'选二三重: selection digits 2 and 3 typed as ; and '
};

// Tables' tries built beforehand, for many passes with the same tables (the pieces
// of a long article); a pass builds what is null for its own article. Each is the
// trie of its table as the pass reads it: the side's table under its 只测单字.
struct PreparedWords {
    const WordTrie *forced = nullptr;
    const WordTrie *table = nullptr;
    const WordTrie *symbols = nullptr;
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
    bool recordSplit = false; // fill SideResult::split
    // False: the key sequence, 非汉字 and 缺字 need only be counted (SideResult::counted).
    bool keepTexts = true;
    PreparedWords words;
    // The pass stops before the key sequence grows past this. Only a run that tries
    // the bound itself at a small scale (the differential fuzzing) lowers it.
    qint64 keyBound = kMaxKeySequence;

    // Fills the compiled-in forced table and character set.
    static SideInput withResources();
};

enum class Engine {
    Fast,    // indexed: cost grows with table size plus article size
    Literal, // the row-by-row replacement itself, kept as the reference
};

// How far a pass got: Figures means the figures were computed and the panel is
// refreshed; anything less leaves them as reset. KeySequenceTooLong: a conversion
// would have grown the key sequence past SideInput::keyBound; the pass stopped before
// it with the key sequence and the figures empty.
enum class PassEnd { NoForcedTable, NoSymbols, NoHanziSet, KeySequenceTooLong, Figures };

// One stretch of the article as the finished key sequence holds it.
struct RacedPiece {
    enum Kind : char {
        Converted, // one row's word replaced by its code, untouched since
        Kept,      // a character no row converted, left as itself
        Missing,   // a character no row converted, dropped as missing
        // Not what one row makes of its word: a later row matched inside codes
        // inserted earlier, or a missing character was dropped from inside the code.
        Altered,
    };
    int start = 0;
    int length = 1;
    int text = -1; // in RaceSplit::texts for Converted and Altered
    Kind kind = Kept;
};

} // namespace lingbo
Q_DECLARE_TYPEINFO(lingbo::RacedPiece, Q_PRIMITIVE_TYPE);
namespace lingbo
{

// The race's own conversions, in article order and covering it whole: the keys of
// the pieces are exactly the keys of the key sequence.
struct RaceSplit {
    QVector<RacedPiece> pieces;
    // What a piece left in the key sequence, without the blank before it.
    QStringList texts;
};

struct SideResult {
    RaceTally tally;
    PassEnd end = PassEnd::Figures;
    RaceSplit split; // with SideInput::recordSplit and the figures reached
    // Whether rows went through the row-by-row replacement, whose cost grows with
    // rows times article length: the fast engine does so only when it must.
    bool literalRows = false;
    // The key sequence, 非汉字 and 缺字 were only counted: the tally's texts are
    // empty, its keys and spaces are right, and these are the texts' sizes.
    bool counted = false;
    int nonHanziCount = 0;
    int missingCount = 0;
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
// speed and the selection and word rates, over the characters actually typed. The
// keys are those the key sequence shows.
void computeFigures(RaceTally &t, int articleLength, double rate);
// The same for a key count already known: the sum over the pieces of one article.
void setFigures(RaceTally &t, int articleLength, qint32 keyCount, double rate);
// The same with the blanks ("_") and missing characters counted already.
void setCountedFigures(RaceTally &t, int articleLength, int missing, qint32 keyCount, qint32 spaces,
                       double rate);
// The blank before the first code only separates it from nothing.
void dropLeadingBlank(QString &keySequence);

// Where each character of a key text being replaced row by row came from, so that the
// finished text can be cut into the article stretches it types.
class SplitTracker
{
public:
    // Every character of the article its own stretch, none converted.
    explicit SplitTracker(const QString &article);
    // The state of a pass that converted stretches already: `startCode[p]` is the
    // index in `codes` of the code converting the stretch starting at p, or -1.
    SplitTracker(const QString &article, const std::vector<int> &startCode,
                 const QStringList &codes, const std::vector<int> &codeWordLength);
    // To be called before keys.replace(word, blank + code), on the same keys.
    void replace(const QString &keys, const QString &word, int codeLength);
    // The stretches of the finished text (before the missing characters are dropped).
    RaceSplit finish(const QString &keys, const QString &missingChars) const;

private:
    std::vector<int> m_origin;    // per character of the text: article position of its stretch
    std::vector<char> m_inserted; // per character of the text: a blank or code character
    std::vector<char> m_altered;  // per article position
    int m_articleLength = 0;
};
qint32 add32(qint32 a, qint64 b);
// Non-overlapping occurrences of `word` in `text`, as QString::replace finds them.
qint64 replacements(const QString &text, const QString &word);
// text.replace(word, with) in time linear in the texts, however many the matches.
void replaceAll(QString &text, const QString &word, const QString &with);

// Rows of one table from `from` on, as a pass reads them: table rows under the
// side's options, plain ones (the forced table, the symbol file) without.
struct RowSpan {
    const CodeTable *rows = nullptr;
    bool tableRows = false;
    int from = 0;
};
// For a row whose word is one blank and which converts (now.from), with the key
// sequence and the untyped rest as they stand: follows the run of such rows through
// `now` and then `then` (may have no rows) up to the first row that may convert
// another word. False when a row of the run would pass `bound`, with the
// rows before it counted into `t`: the pass stops as the bound would stop it there,
// without building the text. `checkedTo` gets the row of `now` where the run ends.
bool blankRunFits(RaceTally &t, const QString &remaining, const QString &keys,
                  const SideOptions &opt, qint64 bound, RowSpan now, RowSpan then, int &checkedTo);
} // namespace detail

SideResult runSideLiteral(const SideInput &input);
SideResult runSideFast(const SideInput &input);

} // namespace lingbo
