#pragma once

// The search behind the theoretical limit, shared by its files and nothing else.

#include <QString>
#include <QStringView>
#include <QVector>

#include <algorithm>
#include <bitset>
#include <memory>
#include <unordered_map>
#include <vector>

#include "equivalents.h"
#include "limit.h"
#include "race/wordindex.h"

namespace lingbo::detail
{

constexpr int kMissing = -2;
constexpr int kStart = -3;
constexpr int kNoKey = -1;
// Stands for every key that starts no listed pair: they all cost alike before any key.
constexpr int kOtherKey = 0x10000;

struct Code {
    // What the searches read, first: one cache line holds it.
    int length = 1; // characters of the article it types
    int keys = 0;
    int first = kNoKey;
    int last = kNoKey;
    qint64 inner = 0;  // 当量 within the code
    int firstIdx = -1; // numbered by numberKeys, for codes with keys
    int lastIdx = 0;
    // The first and last keys as far as the 当量 of neighbouring pairs can tell.
    int firstClass = kNoKey;
    int lastClass = kNoKey;
    bool alone = false; // the character pressed as itself
    bool raced = false; // what the race typed and the model cannot
};

// A word of one table with occurrences in the article.
struct Candidate {
    const WordIndex *index; // null: a word of one character, `word`
    int word;
    int length;
    std::vector<int> codes;  // the best code for each first and last key, in row order
    int fewestKeys;          // the code with fewest keys (first of equals)
    int raceCode;            // the code of the word's first row
    std::vector<int> firsts; // the dense first keys of its codes with keys
    // Those codes grouped by last key, the keys in the order the codes end in them first
    // (codes by first key, then by row): ends[lastStart[g] .. lastStart[g + 1]) end in
    // lasts[g], by least 当量 inside.
    struct End {
        int first;
        int keys;
        qint64 inner;
        int code;
        int row; // its place in that order
    };
    std::vector<End> ends;
    std::vector<int> lasts;
    std::vector<int> lastStart;
};

// What the searches read of a candidate at each of its places, packed: most words
// have one code, and their scattered vectors would cost a cache miss apiece.
struct CandidateHot {
    int length;
    int fewestCode;
    int fewestKeys;
    int first; // the dense first key of its one code, which has keys; -1 otherwise
    int last;
    int keys;
    int code;
    qint64 inner;
};

// Above these sizes the search's dense look-up tables give way to hashed and sorted
// ones, which grow only with what is used. Tests lower them, before any search runs,
// to cover both ways.
struct LookupCaps {
    size_t pairBits = size_t(1) << 26;
    size_t ringSlots = size_t(1) << 24;
    // The states of the search for figures only, packed: eight bytes a slot.
    size_t packedSlots = size_t(1) << 21;
    // The ways back a route search makes before it first frees those no state leads
    // through any more.
    size_t ways = size_t(1) << 22;
};
LookupCaps &lookupCaps();

// The listed pairs between the dense last keys states can hold and the dense first
// keys codes start with.
struct KeyPairs {
    int firstCount = 0;
    // Into each first key, cheapest first: in[inStart[f] .. inStart[f + 1]), (last, tenths).
    std::vector<int> inStart;
    std::vector<std::pair<int, int>> in;
    // Out of each last key, cheapest first: out[outStart[l] .. outStart[l + 1]), (first,
    // tenths).
    std::vector<int> outStart;
    std::vector<std::pair<int, int>> out;
    // Whether a pair is listed, as bits by last key then first key; when that would be
    // too large, the first keys out of each last key in order, beside `out`.
    std::vector<quint64> bits;
    std::vector<int> outFirsts;
    // Every pair's tenths, by last key then first key (the unlisted and those after
    // no key included), when small enough: few states before few first keys are
    // then priced outright.
    std::vector<qint16> cost;

    int outCount(int last) const { return outStart[size_t(last) + 1] - outStart[size_t(last)]; }
    bool listed(int last, int first) const
    {
        if (!bits.empty()) {
            const size_t bit = size_t(last) * size_t(firstCount) + size_t(first);
            return bits[bit / 64] >> (bit % 64) & 1;
        }
        const auto b = outFirsts.begin() + outStart[size_t(last)];
        return std::binary_search(b, b + outCount(last), first);
    }
};

// What starts at one place of the article, as the searches read it.
struct Place {
    // Pieces pressing no key, in the order met (a missing character or a code of no
    // keys), and the codes with keys outside the candidates: (code, where it ends).
    std::vector<std::pair<int, int>> keyless;
    std::vector<std::pair<int, int>> keyed;
    const int *candBegin = nullptr; // the candidates starting there
    const int *candEnd = nullptr;
    // The dense first keys asked for, every one when `all`; askedAt[f] is f's place
    // in `firsts`, -1 when it is not asked for.
    std::vector<int> firsts;
    bool all = false;
    std::vector<int> askedAt;
    std::vector<int> allFirsts;

    const std::vector<int> &asked() const { return all ? allFirsts : firsts; }
};

// What the figures of one piece need, without any route.
struct PieceFigures {
    int raced = 0; // the race's pieces the model does not type
    qint64 minKeys = 0;
    int minKeysMissing = 0;
    qint64 minKeysTenths = 0;  // pairs inside the piece only
    int minKeysFirst = kNoKey; // the first and last keys its route presses
    int minKeysLast = kNoKey;
    qint64 minEquivalentKeys = 0;
    int minEquivalentMissing = 0;
    qint64 minEquivalentTenths = 0;
};

// The race's keys in one piece, priced as it pressed them: what its key sequence
// would give, read off its pieces' codes instead.
struct RaceKeys {
    qint64 tenths = 0; // the pairs inside the piece
    int first = kNoKey;
    int last = kNoKey;
    // Its unlisted pairs: (first key << 16 | second key, how often).
    std::vector<std::pair<quint32, qint64>> unlisted;
};

// One search at a time; its buffers kept from one article to the next, so that
// the pieces of a long one do not each pay for fresh pages.
class Solver
{
public:
    explicit Solver(const Equivalents &eq) : m_eq(eq) {}
    Solver(const LimitInput &in, const Equivalents &eq) : m_eq(eq) { reset(in); }
    // The next article; `in` must outlive the search.
    void reset(const LimitInput &in);
    // With a carry: the least 当量 as figures only, continuing from it.
    Routes run(LimitCarry *carry = nullptr);
    // The figures only, continuing from the carry; the tries, when given, are those
    // of the input's table and symbols.
    PieceFigures figures(LimitCarry &carry, const WordTrie *table, const WordTrie *symbols);
    // After figures(), with the input's race.
    const RaceKeys &raceKeys() const { return m_raceKeys; }

private:
    void prepare(const WordTrie *tableTrie, const WordTrie *symbolTrie);
    int addCode(QStringView text, int length);
    void addForced();
    void addRows(const CodeTable &rows, const WordIndex &index, bool tableRows);
    void indexPositions();
    void addRace();
    void countRaceUnlisted();
    bool modelled(int p, int code);
    Route raceRoute() const;
    // The fewest keys' search, leaving its choices in m_fewest; also run position by
    // position inside the least 当量's.
    void searchMinKeys();
    void startMinKeys();
    void readyMinKeys(int upTo);
    void relaxMinKeys(int p);
    Route minKeysRoute();
    void numberKeys(const LimitCarry *from);
    // Without keepRoute only the figures: no memory per position.
    Route minEquivalentRoute(bool keepRoute, const LimitCarry *from, LimitCarry *to,
                             bool withMinKeys = false);
    // The same figures, packed, when they fit: no route, so no tie between equals
    // matters. packedFigures is false, leaving `to` as it was, when a figure outgrew
    // its room after all.
    bool packs(size_t ringSize, int longest) const;
    bool packedFigures(const LimitCarry *from, LimitCarry *to, bool withMinKeys, int longest,
                       size_t ringSize, Route &r);
    Route routeOf(const std::vector<int> &codesBackwards) const;
    // Ready for this article's first keys, then what starts at p.
    void startPlaces(Place &place) const;
    void readPlace(int p, Place &place) const;
    // The codes with keys starting at p, as the searches offer them: one alone,
    // one(first, last, inner, keys, code, to), or a word's codes ending in one last key,
    // group(ends, endsEnd, last, to), cheapest inside first.
    template <typename One, typename Group>
    void eachEnding(int p, const Place &place, One &&one, Group &&group) const
    {
        // In locals: the offers' stores cannot be taken to change them.
        const Code *codes = m_codes.data();
        const CandidateHot *hot = m_hot.data();
        const Candidate *cands = m_cands.data();
        for (const auto &[code, to] : place.keyed) {
            const Code &c = codes[size_t(code)];
            one(c.firstIdx, c.lastIdx, c.inner, c.keys, code, to);
        }
        for (const int *ci = place.candBegin; ci != place.candEnd; ++ci) {
            if (const CandidateHot &h = hot[size_t(*ci)]; h.first >= 0) {
                one(h.first, h.last, h.inner, h.keys, h.code, p + h.length);
                continue;
            }
            const Candidate &c = cands[size_t(*ci)];
            const Candidate::End *ends = c.ends.data();
            const int *lastStart = c.lastStart.data();
            const int *lasts = c.lasts.data();
            const int to = p + c.length;
            for (size_t g = 0, groups = c.lasts.size(); g < groups; ++g)
                group(ends + lastStart[g], ends + lastStart[g + 1], lasts[g], to);
        }
    }
    // The dense last key of a key carried in, as numberKeys numbered it.
    int lastIndex(int key) const
    {
        return int(std::find(m_lastClasses.begin(), m_lastClasses.end(), key) -
                   m_lastClasses.begin());
    }
    // The code typing the character at `p` alone, or kMissing.
    int aloneAt(int p) const;

    const LimitInput *m_in = nullptr;
    const Equivalents &m_eq;
    int m_n = 0;
    bool m_keepTexts = true; // the codes' texts, for routes
    std::vector<Code> m_codes;
    QVector<QString> m_codeTexts; // by code, for routes only (m_keepTexts)
    std::vector<int> m_forcedAt;  // code id per position, -1 when not forced
    std::vector<char> m_forcedMask;
    std::unique_ptr<WordIndex> m_tableIndex;
    std::unique_ptr<WordIndex> m_symbolIndex;
    std::vector<Candidate> m_cands;
    std::vector<Candidate> m_spareCands; // those of an earlier article, their vectors kept
    std::vector<CandidateHot> m_hot;     // by candidate
    std::vector<int> m_candOf[2];        // per word of the table's and symbols' index, or -1
    std::bitset<65536> m_present;        // the characters at places not forced
    std::vector<int> m_singleOf[2];      // by character: its word's candidate, table and symbols
    // Candidates in the order of their first rows: the order the race converts them.
    std::vector<int> m_raceOrder;
    std::unordered_map<quint64, int> m_byEnds; // (candidate, first, last key) -> in codes
    // Candidates starting at each position: m_posCand[m_posStart[p] .. m_posStart[p+1]).
    std::vector<int> m_posStart;
    std::vector<int> m_posCand;
    std::vector<char> m_ownRow; // a row types the character at the position on its own
    std::vector<int> m_aloneCode;
    std::vector<int> m_codeOfChar; // by code unit, this article's codes; -1 for none
    // The race's piece starting at each position (a code, or kMissing), -1 elsewhere.
    std::vector<int> m_raceAt;
    std::vector<int> m_raceCodes;                  // the race's pieces in order
    std::vector<std::pair<int, int>> m_raceCodeOf; // by the race's text: (length, code)
    std::vector<int> m_modelledBy; // by the race's code: a candidate offering it, or -1
    int m_raceUnexpressed = 0;
    RaceKeys m_raceKeys;
    // Each code's unlisted pairs inside it: m_innerUnlisted from m_codeUnlisted[code] on.
    std::vector<int> m_codeUnlisted;
    std::vector<quint32> m_innerUnlisted;
    std::vector<qint64> m_raceUses; // by code, in the race's pieces
    // The race's unlisted pairs between codes: of ASCII keys counted in place.
    std::vector<qint64> m_asciiUnlisted;
    std::vector<quint32> m_raceOtherUnlisted;
    // The fewest keys' search, by position: the best figures and the code reaching it.
    struct Fewest {
        qint64 keys;
        int missing;
        int via;
        int length; // of the piece of `via`: the walk back needs no code
    };
    std::vector<Fewest> m_fewest;
    int m_fewestReady = 0;          // positions before it filled
    std::vector<int> m_lastClasses; // dense last key -> key class; 0 is no key yet
    std::vector<int> m_lastOf, m_firstOf;
    KeyPairs m_pairs;
};

} // namespace lingbo::detail
