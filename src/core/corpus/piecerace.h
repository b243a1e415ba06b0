#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVector>

#include <array>
#include <atomic>
#include <bitset>
#include <functional>
#include <optional>

#include "driver/racedriver.h"

namespace lingbo
{

// Where a race article may be cut so that racing the pieces one by one gives,
// once merged, exactly the figures of the whole.
//
// A side's applicable rows, in pass order: the forced table's rows with a word and
// a code; its own table's rows with a word (one character only under 只测单字) when
// it is open; the symbol file's rows with a word and a code. A table or symbol word
// holding a character the forced table converts is left out: that character is
// gone from the untyped rest before those passes, so the row never converts.
// A character x is a barrier of the side when some applicable row's word is x, no
// other applicable word contains x, and x is no surrogate half. A cut before a
// character that is a barrier of both sides is safe, provided that for both sides
// no applicable word holds a blank or a character of an earlier applicable row's
// code (as inserted, after ;' 选二三重), no applicable code holds a character
// of the 汉字 set, and the symbol file is open; otherwise nothing is cut. A word
// without a blank that holds a character of an earlier code (a table's row for
// "↓", which the forced table writes around ; and ') spoils nothing while the
// article does not contain it: without a blank it can only be found in the rest
// where it stands in the article, so it never converts. Such words are left out
// of the rows above (and their codes with them) and kept as spoilers: an article
// containing one races whole.
//
// Why the pieces then race as the whole does. A row looks for its word in the
// untyped rest and, if it is there, replaces it in the key text (leftmost
// non-overlapping matches) and counts it in the rest. A match in the key text
// that touched an inserted blank or code would put into the word a blank or a
// character of an earlier code, so matches in the key text are exactly those in
// the rest: a row converts in a piece exactly when its word is in that piece's
// rest, whatever the other pieces hold. At the cut, before the first applicable
// row of x a match across it would contain x, so it would be x itself, one
// character; that row turns every x into a blank and x's code, nothing later turns
// the blank back, and a match across the cut would then contain that blank. No
// match ever spans the cut, so a left-to-right replacement of the whole makes on
// each side of the cut exactly the replacements it makes on the piece alone, and
// each piece evolves as if alone. Hence:
// - every count is the sum of the pieces' counts; a row that converts anything in
//   a piece is there the first applicable row of its word (without blanks a word
//   once converted never reappears in the rest), so every tally list is the
//   pieces' lists merged in the order of those rows, counts summed;
// - 非汉字 and 缺字 are the pieces' texts joined (a missing character is an untyped
//   character of the 汉字 set, which depends on its own position only);
// - the key text is the pieces' texts joined; the whole removes its missing
//   characters as a set from the key sequence, which equals removing each piece's
//   own set because no code holds such a character; and the race drops the first
//   character of the whole sequence only, while every piece after the first starts
//   with its barrier's blank, which its own race dropped and the join puts back;
// - 空格 and 键数 are sums, and 码长, 速度 and the rates follow from the sums.
// The one difference: each piece's key sequence is checked against the length
// bound by itself, so a whole article whose sequence would pass the bound races in
// pieces where no single piece passes it.
class CutRule
{
public:
    explicit CutRule(const RaceSetup &setup);
    // False when no place of any article is safe: the article races whole.
    bool any() const { return m_any; }
    bool safeBefore(QChar c) const { return m_any && m_barrier.test(c.unicode()); }
    // The first safe cut at or after `from` (never 0), or -1.
    int nextCut(QStringView text, int from) const;
    // Whether `text` contains a spoiler; the cuts are only safe for articles that
    // do not. A spoiler across two pieces lies within the last spoilerReach() - 1
    // characters of the one and the first of the next.
    bool spoiledBy(QStringView text) const;
    int spoilerReach() const;

private:
    static constexpr int kMaxSpoilers = 64;
    QStringList m_spoilers;
    std::bitset<65536> m_barrier;
    bool m_any = false;
};

// Whether an article begins at a safe place and whether it holds a word that
// forbids cutting it: what merging its race with the races of the parts around it
// needs to know.
void cutPlaces(const CutRule &rule, QStringView article, bool &startsSafe, bool &spoiled);

// The starts of the pieces: 0, then the first safe cut at or after each start plus
// `target` characters. A piece grows past `target` until a safe cut comes.
QVector<int> pieceStarts(QStringView article, const CutRule &rule, int target);

// Folds the passes of one side over consecutive pieces, in article order, into the
// pass over the whole. Without `keepTexts` the key sequence, 非汉字 and 缺字 are
// only counted, so the memory stays that of the tally lists (bounded by the tables).
class SideMerger
{
public:
    SideMerger(const RaceSetup &setup, Side side, bool keepTexts = true);
    // The same without the tables, from the ranks of rowRanks(): what merging the
    // --json outputs of shards has.
    SideMerger(QHash<QString, int> ranks, bool keepTexts);
    // The pass over the next piece, of `length` characters.
    void add(const SideResult &piece, int length);
    // The merged pass, figures computed for an article of `articleLength`.
    SideResult result(int articleLength, double rate) const;
    qint64 nonHanziCount() const { return m_nonHanzi; }
    qint64 missingCount() const { return m_missing; }

private:
    struct Entry {
        int rank;
        int seen;
        QString text;
        qint32 count;
    };
    struct List {
        QHash<QString, int> index;
        QVector<Entry> entries;
    };
    void mergeList(List &into, const TallyList &from);
    // The lists' entries ranked by the setup's rows, for the words they hold only.
    void rankBySetup(std::array<List, 9> &lists) const;
    static TallyList ordered(const List &list);

    QHash<QString, int> m_rank; // word → its first applicable row
    // Without ranks given, the rows they come from: ranked at the end.
    std::optional<RaceSetup> m_setup;
    Side m_side = Side::Champion;
    bool m_keepTexts;
    int m_pieces = 0;
    bool m_started = false; // the whole's sequence has had its first character
    PassEnd m_end = PassEnd::Figures;
    RaceTally m_sum;
    std::array<List, 9> m_lists; // allCodes, selections, words, codes1..5, codesOther
    qint64 m_keyCount = 0;
    qint64 m_spaces = 0;
    qint64 m_nonHanzi = 0;
    qint64 m_missing = 0;
};

// The first applicable row of every word the side can convert, in pass order: the
// order of the merged tally lists.
QHash<QString, int> rowRanks(const RaceSetup &setup, Side side);

// Races pieces on `jobs` threads (1: on the calling one) and hands each piece's two
// passes to `done` in piece order on the calling thread. `next` supplies the pieces
// in order on the calling thread (false: no more), one piece ahead of the races. At
// most `jobs` pieces are in the air at once. Stops early, returning false, when
// `cancel` becomes true. Races of more than one piece share the tables' tries.
using PieceSource = std::function<bool(QString &piece)>;
using PieceSink = std::function<void(const QString &piece, std::array<SideResult, 2> &passes)>;
bool racePieces(const RaceSetup &setup, int jobs, const PieceSource &next, const PieceSink &done,
                const std::atomic<bool> *cancel = nullptr);

// The race of runRace(setup), with the article cut at safe places into pieces of
// about `pieceChars` characters raced on `jobs` threads. The outcome is runRace's
// whatever `jobs` and `pieceChars` are.
RaceOutcome runPieceRace(const RaceSetup &setup, int jobs, int pieceChars = 1 << 20);

} // namespace lingbo
