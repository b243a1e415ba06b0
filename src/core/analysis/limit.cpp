// The cheapest ways to type a race article with one side's codes. Every place in the
// article offers the pieces that start there (forced character, row words found by
// the word index, the character alone, the race's own piece); both minima are
// shortest paths over article positions. For the 当量 the state also carries the last
// key pressed, kept sparse: only the last keys some route can actually end with at a
// position, and keys that start no listed pair counted as one. The pair cost is split
// off: at each position the best state before each first key is found once, and every
// piece then only adds what lies inside it.
#include "limit.h"

#include <algorithm>
#include <future>
#include <limits>
#include <memory>
#include <tuple>
#include <unordered_map>

#include "analysis/equivalents.h"
#include "analysis/keystream.h"
#include "race/article.h"
#include "race/codetable.h"
#include "race/racedriver.h"
#include "race/wordindex.h"

namespace lingbo
{

LimitInput LimitInput::withResources()
{
    LimitInput in;
    in.forced = &forcedTable();
    in.hanzi = &hanziSet();
    return in;
}

QString Route::text(int fromPiece, int toPiece) const
{
    QString s;
    for (int i = fromPiece; i < toPiece; ++i) {
        const RoutePiece &p = pieces[i];
        if (p.code < 0 || codes.at(p.code).isEmpty())
            continue;
        if (!s.isEmpty())
            s += QLatin1Char(' ');
        s += codes.at(p.code);
    }
    return s;
}

qint64 Route::textLength() const
{
    qint64 n = 0;
    for (const RoutePiece &p : pieces) {
        if (p.code >= 0 && !codes.at(p.code).isEmpty())
            n += codes.at(p.code).size() + 1;
    }
    return std::max<qint64>(0, n - 1);
}

QString Route::pressedKeys() const
{
    QString s;
    s.reserve(int(std::min<qint64>(keys, kMaxKeySequence)));
    for (const RoutePiece &p : pieces) {
        if (p.code >= 0)
            s += keyStream(codes.at(p.code));
    }
    return s;
}

qint64 streamTenths(const QString &keys, const Equivalents &eq, QMap<QString, int> *uncovered)
{
    qint64 sum = 0;
    for (int i = 1; i < keys.size(); ++i) {
        sum += eq.tenths(keys[i - 1], keys[i]);
        if (uncovered && !eq.covers(keys[i - 1], keys[i]))
            ++(*uncovered)[keys.mid(i - 1, 2)];
    }
    return sum;
}

namespace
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

int Solver::addCode(const QString &text, int length)
{
    Code c;
    c.text = text;
    c.length = length;
    const QString keys = keyStream(text);
    c.keys = keys.size();
    if (!keys.isEmpty()) {
        c.first = keys.front().unicode();
        c.last = keys.back().unicode();
        c.inner = streamTenths(keys, m_eq);
        c.firstClass = m_eq.listsSecond(keys.front()) ? c.first : kOtherKey;
        c.lastClass = m_eq.listsFirst(keys.back()) ? c.last : kOtherKey;
    }
    m_codes.push_back(c);
    return int(m_codes.size()) - 1;
}

// A character the forced table converts is converted before anything else, so no
// word can contain it.
void Solver::addForced()
{
    m_forcedAt.assign(size_t(m_n), -1);
    m_forcedMask.assign(size_t(m_n), 0);
    if (!m_in.forced)
        return;
    std::vector<int> codeOf(65536, -1);
    const CodeTable &f = *m_in.forced;
    for (int r = 0; r < f.size(); ++r) {
        const QStringView w = f.word(r);
        if (w.size() != 1 || f.code(r).isEmpty() || codeOf[w[0].unicode()] >= 0)
            continue;
        codeOf[w[0].unicode()] = addCode(f.code(r).toString(), 1);
    }
    const QChar *a = m_in.article.constData();
    for (int p = 0; p < m_n; ++p) {
        m_forcedAt[size_t(p)] = codeOf[a[p].unicode()];
        m_forcedMask[size_t(p)] = m_forcedAt[size_t(p)] >= 0;
    }
}

void Solver::addRows(const CodeTable &rows, const WordIndex &index, bool tableRows)
{
    std::vector<int> candOf(size_t(index.wordCount()), -1);
    for (int r = 0; r < rows.size(); ++r) {
        const int w = index.rowWord(r);
        if (w < 0 || index.occurrencesBegin(w) == index.occurrencesEnd(w))
            continue;
        // The race skips symbol rows without a code; table rows without one type
        // their word for nothing.
        if (!tableRows && rows.code(r).isEmpty())
            continue;
        QString code = rows.code(r).toString();
        if (tableRows && detail::isSelectionCode(code))
            code = detail::rewriteSelection(code, m_in.options.selectionKeys);
        int &cand = candOf[size_t(w)];
        const bool first = cand < 0;
        if (first) {
            cand = int(m_cands.size());
            m_cands.push_back({&index, w, int(rows.word(r).size()), {}, -1, -1, {}, {}, {}, true});
        }
        Candidate &c = m_cands[size_t(cand)];
        const int id = addCode(code, c.length);
        const Code &added = m_codes[size_t(id)];
        // The race converts every occurrence with the word's first row: later rows of
        // the same word find nothing left.
        if (first) {
            c.raceCode = id;
            m_raceOrder.push_back(cand);
        }
        if (c.fewestKeys < 0 || added.keys < m_codes[size_t(c.fewestKeys)].keys)
            c.fewestKeys = id;
        // Of codes whose first and last keys cost the same next to any key, the one
        // with least 当量 inside (then fewest keys) is never worse.
        const quint64 ends = quint64(cand) << 34 | quint64(added.firstClass + 1) << 17 |
                             quint64(added.lastClass + 1);
        const auto [it, isNew] = m_byEnds.try_emplace(ends, int(c.codes.size()));
        if (isNew) {
            c.codes.push_back(id);
            continue;
        }
        const Code &kept = m_codes[size_t(c.codes[size_t(it->second)])];
        if (std::make_pair(added.inner, added.keys) < std::make_pair(kept.inner, kept.keys))
            c.codes[size_t(it->second)] = id;
    }
}

void Solver::indexPositions()
{
    m_posStart.assign(size_t(m_n) + 1, 0);
    for (const Candidate &c : m_cands) {
        for (const int *p = c.index->occurrencesBegin(c.word); p != c.index->occurrencesEnd(c.word);
             ++p)
            ++m_posStart[size_t(*p) + 1];
    }
    for (int p = 0; p < m_n; ++p)
        m_posStart[size_t(p) + 1] += m_posStart[size_t(p)];
    m_posCand.resize(size_t(m_posStart[size_t(m_n)]));
    std::vector<int> fill(m_posStart.begin(), m_posStart.end() - 1);
    m_ownRow.assign(size_t(m_n), 0);
    for (int ci = 0; ci < int(m_cands.size()); ++ci) {
        const Candidate &c = m_cands[size_t(ci)];
        for (const int *p = c.index->occurrencesBegin(c.word); p != c.index->occurrencesEnd(c.word);
             ++p) {
            m_posCand[size_t(fill[size_t(*p)]++)] = ci;
            if (c.length == 1)
                m_ownRow[size_t(*p)] = 1;
        }
    }
    // A character pressed as itself costs one key, whatever it is.
    m_aloneCode.assign(size_t(m_n), kMissing);
    std::vector<int> codeOfChar(65536, -1);
    const QChar *a = m_in.article.constData();
    for (int p = 0; p < m_n; ++p) {
        if (m_forcedAt[size_t(p)] >= 0 || (m_in.hanzi && m_in.hanzi->contains(a[p])))
            continue;
        int &id = codeOfChar[a[p].unicode()];
        if (id < 0) {
            id = addCode(QString(a[p]), 1);
            m_codes[size_t(id)].alone = true;
        }
        m_aloneCode[size_t(p)] = id;
    }
}

int Solver::aloneAt(int p) const
{
    return m_aloneCode[size_t(p)];
}

// The race's pieces join the model's: a piece the model has anyway costs nothing
// more, and one it has not keeps the limit from exceeding the race.
void Solver::addRace()
{
    m_raceAt.assign(size_t(m_n), -1);
    if (!m_in.race)
        return;
    const QChar *a = m_in.article.constData();
    std::unordered_map<quint64, int> codeOf; // (text, length) -> code
    for (const RacedPiece &piece : m_in.race->pieces) {
        const int p = piece.start;
        int code = kMissing;
        bool expressed = true;
        switch (piece.kind) {
        case RacedPiece::Missing:
            expressed = aloneAt(p) == kMissing && !m_ownRow[size_t(p)];
            break;
        case RacedPiece::Kept:
            code = aloneAt(p);
            expressed = code >= 0 && !m_ownRow[size_t(p)];
            if (!expressed) {
                code = addCode(QString(a[p]), 1);
                m_codes[size_t(code)].alone = true;
            }
            break;
        case RacedPiece::Converted:
        case RacedPiece::Altered: {
            expressed = piece.kind == RacedPiece::Converted;
            const quint64 key = quint64(piece.text) << 32 | quint32(piece.length);
            const auto [it, isNew] = codeOf.try_emplace(key, -1);
            if (isNew) {
                it->second = addCode(m_in.race->texts.at(piece.text), piece.length);
                m_codes[size_t(it->second)].raced = !expressed;
            }
            code = it->second;
            break;
        }
        }
        if (!expressed) {
            ++m_raceUnexpressed;
            if (code >= 0)
                m_codes[size_t(code)].raced = true;
        }
        Q_ASSERT(code == kMissing || m_codes[size_t(code)].length == piece.length);
        m_raceAt[size_t(p)] = code;
        m_raceCodes.push_back(code);
    }
}

Route Solver::raceRoute() const
{
    if (!m_in.race)
        return Route{};
    std::vector<int> backwards(m_raceCodes.rbegin(), m_raceCodes.rend());
    Route r = routeOf(backwards);
    r.raced = m_raceUnexpressed;
    return r;
}

Route Solver::routeOf(const std::vector<int> &codesBackwards) const
{
    Route r;
    r.codes = m_codeTexts;
    r.pieces.resize(int(codesBackwards.size()));
    RoutePiece *piece = r.pieces.data();
    int p = 0;
    int lastKey = kNoKey;
    for (auto it = codesBackwards.rbegin(); it != codesBackwards.rend(); ++it, ++piece) {
        piece->start = p;
        if (*it == kMissing) {
            piece->length = 1;
            piece->keys = 0;
            piece->code = -1;
            piece->kind = RoutePiece::Missing;
            ++r.missing;
            ++p;
            continue;
        }
        const Code &c = m_codes[size_t(*it)];
        piece->length = c.length;
        piece->keys = c.keys;
        piece->code = *it;
        piece->kind = c.raced ? RoutePiece::Raced : c.alone ? RoutePiece::Alone : RoutePiece::Coded;
        r.raced += c.raced;
        r.keys += c.keys;
        if (c.keys > 0) {
            if (lastKey != kNoKey)
                r.tenths += m_eq.tenths(QChar(lastKey), QChar(c.first));
            r.tenths += c.inner;
            lastKey = c.last;
        }
        p += c.length;
    }
    return r;
}

Route Solver::minKeysRoute() const
{
    constexpr int kUnreached = std::numeric_limits<int>::max();
    std::vector<int> missing(size_t(m_n) + 1, kUnreached);
    std::vector<qint64> keys(size_t(m_n) + 1, 0);
    std::vector<int> via(size_t(m_n) + 1, kStart);
    missing[0] = 0;
    auto relax = [&](int from, int to, int code, int addMissing, int addKeys) {
        const int m = missing[size_t(from)] + addMissing;
        const qint64 k = keys[size_t(from)] + addKeys;
        if (m < missing[size_t(to)] || (m == missing[size_t(to)] && k < keys[size_t(to)])) {
            missing[size_t(to)] = m;
            keys[size_t(to)] = k;
            via[size_t(to)] = code;
        }
    };
    for (int p = 0; p < m_n; ++p) {
        if (const int code = m_raceAt[size_t(p)]; code >= 0)
            relax(p, p + m_codes[size_t(code)].length, code, 0, m_codes[size_t(code)].keys);
        else if (code == kMissing)
            relax(p, p + 1, kMissing, 1, 0);
        if (m_forcedAt[size_t(p)] >= 0) {
            relax(p, p + 1, m_forcedAt[size_t(p)], 0, m_codes[size_t(m_forcedAt[size_t(p)])].keys);
            continue;
        }
        if (!m_ownRow[size_t(p)]) {
            const int a = aloneAt(p);
            relax(p, p + 1, a, a == kMissing, a == kMissing ? 0 : 1);
        }
        for (int i = m_posStart[size_t(p)]; i < m_posStart[size_t(p) + 1]; ++i) {
            const Candidate &c = m_cands[size_t(m_posCand[size_t(i)])];
            relax(p, p + c.length, c.fewestKeys, 0, m_codes[size_t(c.fewestKeys)].keys);
        }
    }
    std::vector<int> backwards;
    for (int p = m_n; p > 0;) {
        const int code = via[size_t(p)];
        backwards.push_back(code);
        p -= code >= 0 ? m_codes[size_t(code)].length : 1;
    }
    return routeOf(backwards);
}

// Keys told apart only as far as pair costs can tell, numbered densely, so that the
// search's states and the pairs between them live in plain arrays.
void Solver::numberKeys(const LimitCarry *from)
{
    std::vector<int> lastOf(0x10002, -1), firstOf(0x10002, -1);
    m_lastClasses.assign(1, kNoKey);
    lastOf[0] = 0;
    auto number = [](std::vector<int> &of, std::vector<int> &classes, int key) {
        int &d = of[size_t(key + 1)];
        if (d < 0) {
            d = int(classes.size());
            classes.push_back(key);
        }
        return d;
    };
    std::vector<int> firstClasses;
    if (from) {
        for (const LimitCarry::State &s : from->states)
            number(lastOf, m_lastClasses, s.key);
    }
    for (Code &c : m_codes) {
        if (c.keys == 0)
            continue;
        c.firstIdx = number(firstOf, firstClasses, c.firstClass);
        c.lastIdx = number(lastOf, m_lastClasses, c.lastClass);
    }
    m_firstCount = int(firstClasses.size());
    // Listed pairs between a last key some state can hold and a first key some code
    // starts with, by first key.
    m_inStart.assign(size_t(m_firstCount) + 1, 0);
    std::vector<std::pair<int, int>> edges; // (first, last)
    std::vector<int> tenths;
    for (const Equivalents::Pair &pair : m_eq.pairs()) {
        const int l = lastOf[size_t(pair.first) + 1], f = firstOf[size_t(pair.second) + 1];
        if (l < 0 || f < 0)
            continue;
        edges.emplace_back(f, l);
        tenths.push_back(pair.tenths);
        ++m_inStart[size_t(f) + 1];
    }
    for (int f = 0; f < m_firstCount; ++f)
        m_inStart[size_t(f) + 1] += m_inStart[size_t(f)];
    m_inEdges.resize(edges.size());
    std::vector<int> fill(m_inStart.begin(), m_inStart.end() - 1);
    for (size_t e = 0; e < edges.size(); ++e)
        m_inEdges[size_t(fill[size_t(edges[e].first)]++)] = {edges[e].second, tenths[e]};
    for (int f = 0; f < m_firstCount; ++f)
        std::sort(m_inEdges.begin() + m_inStart[size_t(f)],
                  m_inEdges.begin() + m_inStart[size_t(f) + 1],
                  [](const auto &x, const auto &y) { return x.second < y.second; });
    const int lastCount = int(m_lastClasses.size());
    m_outStart.assign(size_t(lastCount) + 1, 0);
    for (const auto &[f, l] : edges)
        ++m_outStart[size_t(l) + 1];
    for (int l = 0; l < lastCount; ++l)
        m_outStart[size_t(l) + 1] += m_outStart[size_t(l)];
    m_outEdges.resize(edges.size());
    fill.assign(m_outStart.begin(), m_outStart.end() - 1);
    for (const auto &[f, l] : edges)
        m_outEdges[size_t(fill[size_t(l)]++)] = f;
    for (int l = 0; l < lastCount; ++l)
        std::sort(m_outEdges.begin() + m_outStart[size_t(l)],
                  m_outEdges.begin() + m_outStart[size_t(l) + 1]);
    for (Candidate &c : m_cands) {
        std::stable_sort(c.codes.begin(), c.codes.end(), [&](int x, int y) {
            return m_codes[size_t(x)].firstIdx < m_codes[size_t(y)].firstIdx;
        });
        c.firsts.clear();
        c.ends.clear();
        c.groupStart.clear();
        std::vector<int> lasts;
        for (int code : c.codes) {
            const Code &k = m_codes[size_t(code)];
            if (k.keys == 0)
                continue;
            if (c.firsts.empty() || c.firsts.back() != k.firstIdx) {
                c.firsts.push_back(k.firstIdx);
                c.groupStart.push_back(int(c.ends.size()));
            }
            c.ends.push_back({k.lastIdx, k.keys, k.inner, code});
            lasts.push_back(k.lastIdx);
        }
        c.groupStart.push_back(int(c.ends.size()));
        std::sort(lasts.begin(), lasts.end());
        c.distinctLasts = std::adjacent_find(lasts.begin(), lasts.end()) == lasts.end();
    }
}

Route Solver::minEquivalentRoute(bool keepRoute, const LimitCarry *from, LimitCarry *to)
{
    numberKeys(from);
    struct State {
        int key; // dense last key
        int missing;
        qint64 tenths;
        qint64 keys;
        int prev; // entry of the state this one came from
        int code;
    };
    struct Entry {
        int prev;
        int code;
    };
    auto rank = [](const State &s) { return std::make_tuple(s.missing, s.tenths, s.keys); };
    int longest = 1;
    for (const Code &c : m_codes)
        longest = std::max(longest, c.length);
    // States of the positions still ahead, in a ring: a piece spans at most `longest`.
    // A slot may hold several states of one key until its position comes.
    std::vector<std::vector<State>> ring(size_t(longest) + 1);
    std::vector<Entry> entries;
    if (keepRoute)
        entries.reserve(size_t(m_n) * 2 + 1);
    if (from && !from->states.empty()) {
        for (const LimitCarry::State &s : from->states) {
            const int key = int(std::find(m_lastClasses.begin(), m_lastClasses.end(), s.key) -
                                m_lastClasses.begin());
            ring[0].push_back({key, s.missing, s.tenths, s.keys, -1, kStart});
        }
    } else {
        ring[0].push_back({0, 0, 0, 0, -1, kStart});
    }

    const int lastCount = int(m_lastClasses.size());
    std::vector<State> states;
    std::vector<int> where(size_t(lastCount), -1); // dense last key -> in states
    std::vector<int> entryOf;
    std::vector<std::pair<int, int>> keyed; // (code, to)
    std::vector<int> firsts;
    std::vector<int> firstSlot(size_t(m_firstCount), -1); // dense first key -> in firsts
    std::vector<int> best;                                // per first key: state, pair added
    std::vector<qint64> bestTenths;
    std::vector<int> order;
    struct Pending {
        int missing;
        qint64 tenths;
        qint64 keys;
        int first; // in firsts
        int code;
        int last;
    };
    std::vector<Pending> acc;
    std::vector<int> accAt(size_t(lastCount), -1);

    auto reduce = [&](std::vector<State> &slot) {
        for (const State &s : states)
            where[size_t(s.key)] = -1;
        states.clear();
        for (const State &s : slot) {
            int &w = where[size_t(s.key)];
            if (w < 0) {
                w = int(states.size());
                states.push_back(s);
            } else if (rank(s) < rank(states[size_t(w)])) {
                states[size_t(w)] = s;
            }
        }
        slot.clear();
    };
    auto entry = [&](int i) {
        if (!keepRoute)
            return -1;
        int &e = entryOf[size_t(i)];
        if (e < 0) {
            e = int(entries.size());
            entries.push_back({states[size_t(i)].prev, states[size_t(i)].code});
        }
        return e;
    };
    // Before a pressed code, the state to press it after, its pair added.
    auto stateBefore = [&](const Code &c) {
        const int f = firstSlot[size_t(c.firstIdx)];
        const State &s = states[size_t(best[size_t(f)])];
        return State{c.lastIdx,
                     s.missing,
                     bestTenths[size_t(f)] + c.inner,
                     s.keys + c.keys,
                     entry(best[size_t(f)]),
                     -1};
    };

    for (int p = 0; p < m_n; ++p) {
        reduce(ring[size_t(p) % ring.size()]);
        entryOf.assign(states.size(), -1);

        keyed.clear();
        auto offer = [&](int code, int to) {
            if (code == kMissing || m_codes[size_t(code)].keys == 0) {
                // Nothing pressed: every state goes on with its last key.
                for (int i = 0; i < int(states.size()); ++i) {
                    State t = states[size_t(i)];
                    t.prev = entry(i);
                    t.code = code;
                    if (code == kMissing)
                        ++t.missing;
                    ring[size_t(to) % ring.size()].push_back(t);
                }
                return;
            }
            keyed.emplace_back(code, to);
        };
        if (const int code = m_raceAt[size_t(p)]; code >= 0)
            offer(code, p + m_codes[size_t(code)].length);
        else if (code == kMissing)
            offer(kMissing, p + 1);
        const int *candBegin = m_posCand.data() + m_posStart[size_t(p)];
        const int *candEnd = m_posCand.data() + m_posStart[size_t(p) + 1];
        if (m_forcedAt[size_t(p)] >= 0) {
            offer(m_forcedAt[size_t(p)], p + 1);
            candEnd = candBegin;
        } else if (!m_ownRow[size_t(p)]) {
            offer(aloneAt(p), p + 1);
        }

        firsts.clear();
        auto need = [&](int code) {
            const Code &c = m_codes[size_t(code)];
            if (c.keys > 0 && firstSlot[size_t(c.firstIdx)] < 0) {
                firstSlot[size_t(c.firstIdx)] = int(firsts.size());
                firsts.push_back(c.firstIdx);
            }
        };
        for (const auto &[code, to] : keyed)
            need(code);
        for (const int *ci = candBegin; ci != candEnd; ++ci) {
            const Candidate &c = m_cands[size_t(*ci)];
            for (int f : c.firsts) {
                if (firstSlot[size_t(f)] < 0) {
                    firstSlot[size_t(f)] = int(firsts.size());
                    firsts.push_back(f);
                }
            }
            if (int(c.firsts.size()) < int(c.codes.size())) {
                for (int code : c.codes) {
                    if (m_codes[size_t(code)].keys == 0)
                        offer(code, p + c.length);
                }
            }
        }

        if (!firsts.empty() && !states.empty()) {
            // Pairs not listed all cost alike, so for each first key the best state
            // whose pair is not listed is among the best few in that order: a first
            // key has at most its listed pairs' count of states to skip.
            int skips = 0;
            for (int f : firsts)
                skips = std::max(skips, m_inStart[size_t(f) + 1] - m_inStart[size_t(f)]);
            const int k = std::min(int(states.size()), skips + 1);
            order.resize(states.size());
            for (int i = 0; i < int(states.size()); ++i)
                order[size_t(i)] = i;
            std::partial_sort(order.begin(), order.begin() + k, order.end(), [&](int x, int y) {
                const State &a = states[size_t(x)], &b = states[size_t(y)];
                const int ta = a.key == 0 ? 0 : Equivalents::kUncoveredTenths;
                const int tb = b.key == 0 ? 0 : Equivalents::kUncoveredTenths;
                return std::make_tuple(a.missing, a.tenths + ta, a.keys) <
                       std::make_tuple(b.missing, b.tenths + tb, b.keys);
            });
            // The least (missing, tenths) of any state: no listed pair after it can
            // reach a best once its own cost alone lifts it above.
            const State *least = &states.front();
            for (const State &t : states) {
                if (std::make_pair(t.missing, t.tenths) <
                    std::make_pair(least->missing, least->tenths))
                    least = &t;
            }
            best.assign(firsts.size(), -1);
            bestTenths.assign(firsts.size(), 0);
            for (int fi = 0; fi < int(firsts.size()); ++fi) {
                const int f = firsts[size_t(fi)];
                int &b = best[size_t(fi)];
                qint64 &bt = bestTenths[size_t(fi)];
                auto consider = [&](int i, int tenths) {
                    const State &s = states[size_t(i)];
                    if (b < 0 || std::make_tuple(s.missing, s.tenths + tenths, s.keys) <
                                     std::make_tuple(states[size_t(b)].missing, bt,
                                                     states[size_t(b)].keys)) {
                        b = i;
                        bt = s.tenths + tenths;
                    }
                };
                for (int j = 0; j < k; ++j) {
                    const int i = order[size_t(j)];
                    const int last = states[size_t(i)].key;
                    if (last != 0 && listed(last, f))
                        continue;
                    consider(i, last == 0 ? 0 : Equivalents::kUncoveredTenths);
                    break;
                }
                for (int e = m_inStart[size_t(f)]; e < m_inStart[size_t(f) + 1]; ++e) {
                    const auto [last, tenths] = m_inEdges[size_t(e)];
                    if (b >= 0 && std::make_pair(least->missing, least->tenths + tenths) >
                                      std::make_pair(states[size_t(b)].missing, bt))
                        break;
                    if (const int i = where[size_t(last)]; i >= 0)
                        consider(i, tenths);
                }
            }
            for (const auto &[code, to] : keyed) {
                State t = stateBefore(m_codes[size_t(code)]);
                t.code = code;
                ring[size_t(to) % ring.size()].push_back(t);
            }
            for (const int *ci = candBegin; ci != candEnd; ++ci) {
                const Candidate &c = m_cands[size_t(*ci)];
                std::vector<State> &there = ring[size_t(p + c.length) % ring.size()];
                // Only the best per last key goes on: of codes ending alike, one.
                for (int g = 0; g + 1 < int(c.groupStart.size()); ++g) {
                    const int fi = firstSlot[size_t(c.firsts[size_t(g)])];
                    const State &s = states[size_t(best[size_t(fi)])];
                    const qint64 base = bestTenths[size_t(fi)];
                    const auto *e = c.ends.data() + c.groupStart[size_t(g)];
                    const auto *end = c.ends.data() + c.groupStart[size_t(g) + 1];
                    if (c.distinctLasts) {
                        const int prev = entry(best[size_t(fi)]);
                        for (; e != end; ++e)
                            there.push_back({e->last, s.missing, base + e->inner, s.keys + e->keys,
                                             prev, e->code});
                        continue;
                    }
                    for (; e != end; ++e) {
                        const Pending t{s.missing, base + e->inner, s.keys + e->keys,
                                        fi,        e->code,         e->last};
                        int &w = accAt[size_t(e->last)];
                        if (w < 0) {
                            w = int(acc.size());
                            acc.push_back(t);
                        } else if (std::make_tuple(t.missing, t.tenths, t.keys) <
                                   std::make_tuple(acc[size_t(w)].missing, acc[size_t(w)].tenths,
                                                   acc[size_t(w)].keys)) {
                            acc[size_t(w)] = t;
                        }
                    }
                }
                for (const Pending &t : acc) {
                    accAt[size_t(t.last)] = -1;
                    there.push_back({t.last, t.missing, t.tenths, t.keys,
                                     entry(best[size_t(t.first)]), t.code});
                }
                acc.clear();
            }
            for (int f : firsts)
                firstSlot[size_t(f)] = -1;
        }
    }
    reduce(ring[size_t(m_n) % ring.size()]);
    const State *bestEnd = &states.front();
    for (const State &s : states) {
        if (rank(s) < rank(*bestEnd))
            bestEnd = &s;
    }
    if (to) {
        to->states.clear();
        for (const State &s : states)
            to->states.push_back({m_lastClasses[size_t(s.key)], s.missing, s.tenths, s.keys});
    }
    Route r;
    if (keepRoute) {
        std::vector<int> backwards;
        for (Entry e{bestEnd->prev, bestEnd->code}; e.code != kStart; e = entries[size_t(e.prev)])
            backwards.push_back(e.code);
        r = routeOf(backwards);
    }
    r.missing = bestEnd->missing;
    r.tenths = bestEnd->tenths;
    r.keys = bestEnd->keys;
    return r;
}

Routes Solver::run(LimitCarry *carry)
{
    addForced();
    const bool tableRows = m_in.table && !m_in.article.isEmpty();
    if (tableRows) {
        m_tableIndex = std::make_unique<WordIndex>(
            *m_in.table, m_in.article, m_in.options.singleCharOnly, m_forcedMask.data());
        addRows(*m_in.table, *m_tableIndex, true);
    }
    if (m_in.symbols) {
        m_symbolIndex =
            std::make_unique<WordIndex>(*m_in.symbols, m_in.article, false, m_forcedMask.data());
        addRows(*m_in.symbols, *m_symbolIndex, false);
    }
    indexPositions();
    addRace();
    m_codeTexts.reserve(int(m_codes.size()));
    for (const Code &c : m_codes)
        m_codeTexts.append(c.text);
    Routes routes;
    routes.race = raceRoute();
    routes.minKeys = minKeysRoute();
    routes.minEquivalent = minEquivalentRoute(!carry, carry, carry);
    return routes;
}

} // namespace

Routes cheapestRoutes(const LimitInput &input, const Equivalents &equivalents)
{
    return Solver(input, equivalents).run();
}

Routes cheapestRoutes(const LimitInput &input, const Equivalents &equivalents, LimitCarry &carry)
{
    return Solver(input, equivalents).run(&carry);
}

LimitFigures::LimitFigures(const Equivalents &equivalents, const QString &name) : m_eq(equivalents)
{
    m_side.name = name;
}

void LimitFigures::add(const RaceSetup &piece, const SideResult &pass, Side side)
{
    if (pass.end != PassEnd::Figures)
        m_side.raceFinished = false;
    const Entrant &e = piece.entrant(side);
    LimitInput in = LimitInput::withResources();
    in.article = piece.article;
    in.table = e.open ? &e.table : nullptr;
    in.symbols = piece.symbolsOpen ? &piece.symbols : nullptr;
    in.options = e.options;
    if (pass.end == PassEnd::Figures)
        in.race = &pass.split;
    const Routes routes = cheapestRoutes(in, m_eq, m_carry);

    // The pair across the cut joins the last key before it to the first after it.
    auto join = [&](QChar &last, const QString &keys, QMap<QString, int> *uncovered) {
        if (keys.isEmpty())
            return qint64(0);
        qint64 tenths = streamTenths(keys, m_eq, uncovered);
        if (!last.isNull()) {
            tenths += m_eq.tenths(last, keys.front());
            if (uncovered && !m_eq.covers(last, keys.front()))
                ++(*uncovered)[QString(last) + keys.front()];
        }
        last = keys.back();
        return tenths;
    };
    const RaceTally &t = pass.tally;
    m_side.raceKeys += t.keyCount;
    m_side.raceMissing += t.missingChars.size();
    m_side.raceTenths += join(m_raceLast, keyStream(t.keySequence), &m_side.uncoveredPairs);
    m_side.raceRaced += routes.race.raced;
    Route &k = m_side.minKeys;
    k.keys += routes.minKeys.keys;
    k.missing += routes.minKeys.missing;
    k.tenths += join(m_minKeysLast, routes.minKeys.pressedKeys(), nullptr);
    m_side.minEquivalent = routes.minEquivalent;
    m_length += piece.article.size();
}

SideLimit LimitFigures::result() const
{
    SideLimit s = m_side;
    s.typedChars = m_length - s.raceMissing;
    if (!s.raceFinished) {
        s.raceKeys = s.raceTenths = 0;
        s.raceMissing = s.raceRaced = 0;
        s.typedChars = m_length;
        s.uncoveredPairs.clear();
    }
    return s;
}

QVector<LostKeys> lostKeys(const QString &article, const Route &race, const Route &limit)
{
    const QVector<RoutePiece> &a = race.pieces, &b = limit.pieces;
    QHash<QString, int> groupOf;   // by text and codes as written
    QHash<QString, int> groupById; // by text and code numbers
    QVector<LostKeys> groups;
    int ia = 0, ib = 0;
    while (ia < a.size() && ib < b.size()) {
        const int a0 = ia, b0 = ib, start = a[ia].start;
        qint64 raceKeys = a[ia].keys, limitKeys = b[ib].keys;
        int endA = a[ia].start + a[ia].length, endB = b[ib].start + b[ib].length;
        while (endA != endB) {
            if (endA < endB) {
                ++ia;
                raceKeys += a[ia].keys;
                endA += a[ia].length;
            } else {
                ++ib;
                limitKeys += b[ib].keys;
                endB += b[ib].length;
            }
        }
        ++ia;
        ++ib;
        if (raceKeys <= limitKeys)
            continue;
        // Stretches are told apart by their codes' numbers first: writing out codes
        // of millions of keys for every place would cost more than the whole search.
        QString idKey = article.mid(start, endA - start);
        for (const auto &[route, from, to] :
             {std::make_tuple(&race, a0, ia), std::make_tuple(&limit, b0, ib)}) {
            idKey += QLatin1Char('\t');
            for (int i = from; i < to; ++i) {
                const quint32 code = quint32(route->pieces[i].code);
                idKey += QChar(ushort(code >> 16));
                idKey += QChar(ushort(code & 0xFFFF));
            }
        }
        auto it = groupById.find(idKey);
        if (it == groupById.end()) {
            LostKeys k;
            k.text = article.mid(start, endA - start);
            k.raceCodes = race.text(a0, ia);
            k.limitCodes = limit.text(b0, ib);
            k.firstPosition = start;
            const QString textKey =
                k.text + QLatin1Char('\t') + k.raceCodes + QLatin1Char('\t') + k.limitCodes;
            auto byText = groupOf.find(textKey);
            if (byText == groupOf.end()) {
                byText = groupOf.insert(textKey, groups.size());
                groups.append(k);
            }
            it = groupById.insert(idKey, byText.value());
        }
        LostKeys &g = groups[it.value()];
        ++g.count;
        g.keysLost += raceKeys - limitKeys;
    }
    std::stable_sort(groups.begin(), groups.end(), [](const LostKeys &x, const LostKeys &y) {
        if (x.keysLost != y.keysLost)
            return x.keysLost > y.keysLost;
        return x.count > y.count;
    });
    return groups;
}

SideLimit sideLimit(const RaceSetup &setup, const RaceOutcome &race, Side side,
                    const Equivalents &equivalents)
{
    const Entrant &e = setup.entrant(side);
    const RaceTally &t = race.side(side).tally;
    const bool finished = race.side(side).end == PassEnd::Figures;
    LimitInput in = LimitInput::withResources();
    in.article = setup.article;
    in.table = e.open ? &e.table : nullptr;
    in.symbols = setup.symbolsOpen ? &setup.symbols : nullptr;
    in.options = e.options;
    // A race run without its split is run again for it.
    SideResult again;
    if (finished && !setup.article.isEmpty() && race.side(side).split.pieces.isEmpty()) {
        RaceSetup recording = setup;
        recording.recordSplits = true;
        again = raceSide(recording, side);
    }
    const RaceSplit &split = again.split.pieces.isEmpty() ? race.side(side).split : again.split;
    if (finished)
        in.race = &split;
    const Routes routes = cheapestRoutes(in, equivalents);

    SideLimit s;
    s.name = e.name;
    s.raceMissing = t.missingChars.size();
    s.typedChars = setup.article.size() - s.raceMissing;
    s.raceKeys = t.keyCount;
    s.raceTenths = streamTenths(keyStream(t.keySequence), equivalents, &s.uncoveredPairs);
    s.minKeys = routes.minKeys;
    s.minEquivalent = routes.minEquivalent;
    s.raceFinished = finished;
    s.raceRaced = routes.race.raced;
    if (s.raceFinished)
        s.lostKeys = lostKeys(setup.article, routes.race, routes.minKeys);
    return s;
}

SideLimit sideLimit(const RaceSetup &setup, Side side, const Equivalents &equivalents)
{
    RaceSetup recording = setup;
    recording.recordSplits = true;
    RaceOutcome race;
    race.side(side) = raceSide(recording, side);
    return sideLimit(setup, race, side, equivalents);
}

LimitOutcome raceLimit(const RaceSetup &setup, const RaceOutcome &race,
                       const Equivalents &equivalents)
{
    LimitOutcome o;
    o.articleLength = setup.article.size();
    auto challenger = std::async(
        std::launch::async, [&] { return sideLimit(setup, race, Side::Challenger, equivalents); });
    o.champion = sideLimit(setup, race, Side::Champion, equivalents);
    o.challenger = challenger.get();
    return o;
}

} // namespace lingbo
