#pragma once

// The search behind the theoretical limit, shared by its files and nothing else.

#include <QString>
#include <QVector>

#include <memory>
#include <unordered_map>
#include <vector>

#include "analysis/equivalents.h"
#include "analysis/limit.h"
#include "race/wordindex.h"

namespace lingbo::detail
{

constexpr int kMissing = -2;
constexpr int kStart = -3;
constexpr int kNoKey = -1;
// Stands for every key that starts no listed pair: they all cost alike before any key.
constexpr int kOtherKey = 0x10000;

struct Code {
    QString text;
    int length = 1; // characters of the article it types
    int keys = 0;
    int first = kNoKey;
    int last = kNoKey;
    // The first and last keys as far as the 当量 of neighbouring pairs can tell.
    int firstClass = kNoKey;
    int lastClass = kNoKey;
    qint64 inner = 0;   // 当量 within the code
    bool alone = false; // the character pressed as itself
    bool raced = false; // what the race typed and the model cannot
    int firstIdx = -1;  // numbered by numberKeys, for codes with keys
    int lastIdx = 0;
};

// A word of one table with occurrences in the article.
struct Candidate {
    const WordIndex *index;
    int word;
    int length;
    std::vector<int> codes;  // the best code for each first and last key, in row order
    int fewestKeys;          // the code with fewest keys (first of equals)
    int raceCode;            // the code of the word's first row
    std::vector<int> firsts; // the dense first keys of its codes with keys
    // Those codes, compact and grouped by first key: ends[groupStart[g] .. groupStart[g+1])
    // start with firsts[g].
    struct End {
        int last;
        int keys;
        qint64 inner;
        int code;
    };
    std::vector<End> ends;
    std::vector<int> groupStart;
    bool distinctLasts = true; // no two codes end in the same key
};

class Solver
{
public:
    Solver(const LimitInput &in, const Equivalents &eq) : m_in(in), m_eq(eq), m_n(in.article.size())
    {
    }
    // With a carry: the least 当量 as figures only, continuing from it.
    Routes run(LimitCarry *carry = nullptr);

private:
    int addCode(const QString &text, int length);
    void addForced();
    void addRows(const CodeTable &rows, const WordIndex &index, bool tableRows);
    void indexPositions();
    void addRace();
    Route raceRoute() const;
    Route minKeysRoute() const;
    void numberKeys(const LimitCarry *from);
    // Without keepRoute only the figures: no memory per position.
    Route minEquivalentRoute(bool keepRoute, const LimitCarry *from, LimitCarry *to);
    Route routeOf(const std::vector<int> &codesBackwards) const;
    // The code typing the character at `p` alone, or kMissing.
    int aloneAt(int p) const;

    const LimitInput &m_in;
    const Equivalents &m_eq;
    const int m_n;
    std::vector<Code> m_codes;
    QVector<QString> m_codeTexts; // the same texts, handed to the routes
    std::vector<int> m_forcedAt;  // code id per position, -1 when not forced
    std::vector<char> m_forcedMask;
    std::unique_ptr<WordIndex> m_tableIndex;
    std::unique_ptr<WordIndex> m_symbolIndex;
    std::vector<Candidate> m_cands;
    // Candidates in the order of their first rows: the order the race converts them.
    std::vector<int> m_raceOrder;
    std::unordered_map<quint64, int> m_byEnds; // (candidate, first, last key) -> in codes
    // Candidates starting at each position: m_posCand[m_posStart[p] .. m_posStart[p+1]).
    std::vector<int> m_posStart;
    std::vector<int> m_posCand;
    std::vector<char> m_ownRow; // a row types the character at the position on its own
    std::vector<int> m_aloneCode;
    // The race's piece starting at each position (a code, or kMissing), -1 elsewhere.
    std::vector<int> m_raceAt;
    std::vector<int> m_raceCodes; // the race's pieces in order
    int m_raceUnexpressed = 0;
    std::vector<int> m_lastClasses; // dense last key -> key class; 0 is no key yet
    int m_firstCount = 0;
    // Listed pairs into each dense first key, cheapest first:
    // m_inEdges[m_inStart[f] .. m_inStart[f+1]), (dense last key, tenths). Out of each
    // dense last key, the first keys in order: m_outEdges[m_outStart[l] .. ).
    // (dense last key, tenths).
    std::vector<int> m_inStart;
    std::vector<std::pair<int, int>> m_inEdges;
    std::vector<int> m_outStart;
    std::vector<int> m_outEdges;
    bool listed(int last, int first) const
    {
        const auto b = m_outEdges.begin() + m_outStart[size_t(last)];
        const auto e = m_outEdges.begin() + m_outStart[size_t(last) + 1];
        return std::binary_search(b, e, first);
    }
};

} // namespace lingbo::detail
