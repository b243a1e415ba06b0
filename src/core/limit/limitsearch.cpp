// The least 当量: a shortest path whose state is the last key pressed. The pair cost is
// split off, so that at each position the best state before each first key is found
// once and every piece then only adds what lies inside it.
#include <algorithm>
#include <limits>
#include <unordered_map>

#include "limitsolver.h"
#include "race/keystream.h"

namespace lingbo::detail
{

namespace
{

struct State {
    int key; // dense last key
    int missing;
    qint64 tenths;
    qint64 keys;
    int prev; // entry of the state this one came from
    int code;
};

// A position's states: a vector that only grows, so that adding one is a store and a
// count, with no call.
class States
{
public:
    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    State &operator[](size_t i) { return m_v[i]; }
    const State &operator[](size_t i) const { return m_v[i]; }
    const State &front() const { return m_v.front(); }
    const State *begin() const { return m_v.data(); }
    const State *end() const { return m_v.data() + m_size; }
    void clear() { m_size = 0; }
    void push(const State &s)
    {
        if (m_size == m_v.size())
            grow();
        m_v[m_size++] = s;
    }

private:
    void grow() { m_v.resize(std::max<size_t>(16, 2 * m_v.size())); }

    std::vector<State> m_v;
    size_t m_size = 0;
};

// A state's figures, maybe with a pair added, and its place among its position's
// states: of equal figures the first state wins, in whatever order they are met.
struct Rank {
    int missing;
    int state;
    qint64 tenths;
    qint64 keys;
};

// Spelt out: tuples of references keep the figures in memory in the innermost loops.
inline bool before(int missing, qint64 tenths, qint64 keys, int otherMissing, qint64 otherTenths,
                   qint64 otherKeys)
{
    if (missing != otherMissing)
        return missing < otherMissing;
    if (tenths != otherTenths)
        return tenths < otherTenths;
    return keys < otherKeys;
}

inline bool before(const Rank &a, const Rank &b)
{
    if (a.missing != b.missing || a.tenths != b.tenths || a.keys != b.keys)
        return before(a.missing, a.tenths, a.keys, b.missing, b.tenths, b.keys);
    return a.state < b.state;
}

// For each first key at a position, the best state to press it after, its pair added.
// Pairs not listed all cost alike, so the best state whose pair is not listed is the
// first such in one order of the states, almost always among the first few: that
// `top` stands for every first key its key lists no pair with, and only the first keys
// it does list, or that some listed pair makes cheaper, get a best of their own. Listed
// pairs are met cheapest first, from the first keys or from the states, whichever has
// fewer to look at, and none is looked at once the least state with it added can no
// longer win. Marks by call stamp stand in for clearing: with 1,600 keys a pass over
// them is what a position costs.
class BestBefore
{
public:
    BestBefore(const KeyPairs &pairs, size_t lastCount)
        : m_pairs(pairs), m_byLast(lastCount), m_best(size_t(pairs.firstCount)),
          m_at(size_t(pairs.firstCount)), m_own(size_t(pairs.firstCount)),
          m_touched(size_t(pairs.firstCount))
    {
    }

    // The best before each first key f in `firsts` (every first key when `all`;
    // wanted[f] >= 0 says f is one of them), read through view() until the next call; a
    // lower bound of them.
    Rank find(const States &states, const std::vector<int> &firsts, bool all,
              const std::vector<int> &wanted)
    {
        if (++m_stamp == 0) {
            // Wrapped: no mark may be taken for this call's.
            std::fill(m_byLast.begin(), m_byLast.end(), ByLast{0, 0});
            std::fill(m_at.begin(), m_at.end(), 0u);
            std::fill(m_own.begin(), m_own.end(), 0u);
            m_stamp = 1;
        }
        m_touchedCount = 0;
        rank(states);
        const int firstCount = m_pairs.firstCount;
        const bool haveTop = !m_ranked.empty();
        if (haveTop)
            m_top = m_ranked.front();
        auto eachFirst = [&](auto &&work) {
            if (all) {
                for (int f = 0; f < firstCount; ++f)
                    work(f);
            } else {
                for (const int f : firsts)
                    work(f);
            }
        };
        size_t owned = 0;
        qint64 ownIn = 0;
        auto own = [&](int f) {
            if (m_own[size_t(f)] == m_stamp)
                return;
            m_own[size_t(f)] = m_stamp;
            ++owned;
            ownIn += inCount(f);
            Rank b;
            b.state = -1;
            for (size_t j = 1; rankedAt(states, j); ++j) {
                const Rank &u = m_ranked[j];
                const int last = states[size_t(u.state)].key;
                if (last == 0 || !m_pairs.listed(last, f)) {
                    b = u;
                    break;
                }
            }
            fromFirst(states, f, b);
            set(f, b);
        };
        if (!haveTop) {
            eachFirst(own);
        } else if (const int topKey = states[size_t(m_top.state)].key; topKey != 0) {
            const auto *e = m_pairs.out.data() + m_pairs.outStart[size_t(topKey)];
            const auto *end = m_pairs.out.data() + m_pairs.outStart[size_t(topKey) + 1];
            for (; e != end; ++e) {
                if (all || wanted[size_t(e->first)] >= 0)
                    own(e->first);
            }
        }
        const size_t count = all ? size_t(firstCount) : firsts.size();
        const bool any = owned < count;
        if (any) {
            // The pairs into the first keys the top state stands for.
            qint64 inCost = 0;
            if (all) {
                inCost = qint64(m_pairs.in.size()) - ownIn;
            } else {
                for (const int f : firsts) {
                    if (m_own[size_t(f)] != m_stamp)
                        inCost += inCount(f);
                }
            }
            if (m_outCost <= 2 * inCost) {
                if (all)
                    fromStates<true>(states, wanted);
                else
                    fromStates<false>(states, wanted);
            } else {
                eachFirst([&](int f) {
                    if (m_own[size_t(f)] == m_stamp)
                        return;
                    Rank b = m_top;
                    if (fromFirst(states, f, b))
                        set(f, b);
                });
            }
        }
        Rank least = any ? m_top : Rank{std::numeric_limits<int>::max(), -1, 0, 0};
        for (size_t t = 0; t < m_touchedCount; ++t) {
            const int f = m_touched[t];
            const Rank &b = m_best[size_t(f)];
            if (before(b.missing, b.tenths, 0, least.missing, least.tenths, 0))
                least = b;
        }
        return least;
    }

    // The best before each first key, in a copy that the offers' stores cannot be taken
    // to change.
    struct View {
        const unsigned *at;
        const Rank *best;
        unsigned stamp;
        Rank top;
        const Rank &operator()(int f) const
        {
            return at[size_t(f)] == stamp ? best[size_t(f)] : top;
        }
    };
    View view() const { return {m_at.data(), m_best.data(), m_stamp, m_top}; }

private:
    static constexpr size_t kAhead = 8;

    struct ByLast {
        unsigned stamp;
        int state;
    };

    int inCount(int f) const { return m_pairs.inStart[size_t(f) + 1] - m_pairs.inStart[size_t(f)]; }

    void set(int f, const Rank &b)
    {
        if (m_at[size_t(f)] != m_stamp) {
            m_at[size_t(f)] = m_stamp;
            m_touched[m_touchedCount++] = f;
        }
        m_best[size_t(f)] = b;
    }

    // The first two by rank in locals, and what the loop reads too: stores cannot be
    // taken to change them.
    void rank(const States &states)
    {
        const int *outStart = m_pairs.outStart.data();
        ByLast *byLast = m_byLast.data();
        const unsigned stamp = m_stamp;
        const int firstCount = m_pairs.firstCount;
        int candidates = 0;
        qint64 outCost = 0;
        int leastMissing = states.front().missing;
        qint64 leastTenths = states.front().tenths;
        Rank first{}, second{};
        const int count = int(states.size());
        for (int i = 0; i < count; ++i) {
            const State &s = states[size_t(i)];
            byLast[size_t(s.key)] = {stamp, i};
            const int outs = outStart[size_t(s.key) + 1] - outStart[size_t(s.key)];
            outCost += outs;
            if (before(s.missing, s.tenths, 0, leastMissing, leastTenths, 0)) {
                leastMissing = s.missing;
                leastTenths = s.tenths;
            }
            // Listed before every first key: never the top.
            if (s.key != 0 && outs == firstCount)
                continue;
            const Rank u{s.missing, i, s.tenths + (s.key ? Equivalents::kUncoveredTenths : 0),
                         s.keys};
            if (++candidates == 1) {
                first = u;
            } else if (candidates == 2 || before(u, second)) {
                second = u;
                if (before(second, first))
                    std::swap(first, second);
            }
        }
        m_candidates = candidates;
        m_outCost = outCost;
        m_leastMissing = leastMissing;
        m_leastTenths = leastTenths;
        m_ranked.clear();
        if (candidates > 0)
            m_ranked.push_back(first);
        if (candidates > 1)
            m_ranked.push_back(second);
    }

    // A state before a key its pair is not listed with; never one listed before every
    // first key.
    bool unlisted(const States &states, int i, Rank &u) const
    {
        const State &s = states[size_t(i)];
        if (s.key != 0 && m_pairs.outCount(s.key) == m_pairs.firstCount)
            return false;
        u = {s.missing, i, s.tenths + (s.key ? Equivalents::kUncoveredTenths : 0), s.keys};
        return true;
    }

    // Whether there is a j-th state ranked, ranking twice as many when the first few
    // were not enough.
    bool rankedAt(const States &states, size_t j)
    {
        if (j < m_ranked.size() || int(m_ranked.size()) >= m_candidates)
            return j < m_ranked.size();
        m_ranked.clear();
        for (int i = 0; i < int(states.size()); ++i) {
            Rank u;
            if (unlisted(states, i, u))
                m_ranked.push_back(u);
        }
        const auto upTo = m_ranked.begin() + std::ptrdiff_t(std::min(m_ranked.size(), 2 * j));
        std::partial_sort(m_ranked.begin(), upTo, m_ranked.end(),
                          [](const Rank &a, const Rank &b) { return before(a, b); });
        m_ranked.erase(upTo, m_ranked.end());
        return j < m_ranked.size();
    }

    // Whether a listed pair into f makes b better.
    bool fromFirst(const States &states, int f, Rank &b) const
    {
        constexpr qint64 kNever = std::numeric_limits<qint64>::max();
        const ByLast *byLast = m_byLast.data();
        const auto *e = m_pairs.in.data() + m_pairs.inStart[size_t(f)];
        const auto *end = m_pairs.in.data() + m_pairs.inStart[size_t(f) + 1];
        // No pair dearer than this lets even the least state win.
        auto dearest = [&] {
            return b.state >= 0 && b.missing == m_leastMissing ? b.tenths - m_leastTenths : kNever;
        };
        qint64 limit = dearest();
        bool better = false;
        for (; e != end && e->second <= limit; ++e) {
            const ByLast &l = byLast[size_t(e->first)];
            if (l.stamp != m_stamp)
                continue;
            const State &s = states[size_t(l.state)];
            const Rank t{s.missing, l.state, s.tenths + e->second, s.keys};
            if (b.state < 0 || before(t, b)) {
                b = t;
                limit = dearest();
                better = true;
            }
        }
        return better;
    }

    // The first keys the top state stands for, from the pairs out of each state that
    // could beat it. The first keys the top cannot stand for have their best exactly
    // already: no pair beats it. What the loop reads is in locals, where stores cannot
    // be taken to change it.
    template <bool kAll> void fromStates(const States &states, const std::vector<int> &wanted)
    {
        const Rank top = m_top;
        const int *outStart = m_pairs.outStart.data();
        const auto *out = m_pairs.out.data();
        const int *wants = wanted.data();
        const unsigned stamp = m_stamp;
        unsigned *at = m_at.data();
        Rank *best = m_best.data();
        int *touched = m_touched.data();
        size_t touchedCount = m_touchedCount;
        const size_t count = states.size();
        for (size_t i = 0; i < count; ++i) {
            const State &s = states[i];
            // Each state's pairs lie apart; their lines are asked for a few states ahead.
            if (i + kAhead < count)
                __builtin_prefetch(out + outStart[size_t(states[i + kAhead].key)]);
            if (s.missing > top.missing)
                continue;
            const qint64 limit = s.missing == top.missing ? top.tenths - s.tenths
                                                          : std::numeric_limits<qint64>::max();
            const auto *e = out + outStart[size_t(s.key)];
            const auto *end = out + outStart[size_t(s.key) + 1];
            for (; e != end && e->second <= limit; ++e) {
                const size_t f = size_t(e->first);
                if (!kAll && wants[f] < 0)
                    continue;
                const Rank t{s.missing, int(i), s.tenths + e->second, s.keys};
                const bool has = at[f] == stamp;
                if (before(t, has ? best[f] : top)) {
                    best[f] = t;
                    if (!has) {
                        at[f] = stamp;
                        touched[touchedCount++] = int(f);
                    }
                }
            }
        }
        m_touchedCount = touchedCount;
    }

    const KeyPairs &m_pairs;
    std::vector<ByLast> m_byLast; // the position's states by last key
    std::vector<Rank> m_ranked;   // those before a key not listed, in order, as far as needed
    Rank m_top{};
    int m_candidates = 0;
    qint64 m_outCost = 0;
    int m_leastMissing = 0;
    qint64 m_leastTenths = 0;
    // By first key: its own best, when m_at is this call's stamp; m_own, when the top
    // state cannot stand for it.
    std::vector<Rank> m_best;
    std::vector<unsigned> m_at;
    std::vector<unsigned> m_own;
    std::vector<int> m_touched; // the first keys with a best of their own
    size_t m_touchedCount = 0;
    unsigned m_stamp = 0;
};

// BestBefore::find for a few states before a few first keys, every pair priced.
Rank priceOutright(const KeyPairs &pairs, const States &states, const std::vector<int> &firsts,
                   std::vector<Rank> &best)
{
    Rank least{std::numeric_limits<int>::max(), -1, 0, 0};
    const qint16 *cost = pairs.cost.data();
    const size_t firstCount = size_t(pairs.firstCount);
    for (const int f : firsts) {
        const State &s0 = states.front();
        Rank b{s0.missing, 0, s0.tenths + cost[size_t(s0.key) * firstCount + size_t(f)], s0.keys};
        for (int i = 1; i < int(states.size()); ++i) {
            const State &s = states[size_t(i)];
            const qint64 t = s.tenths + cost[size_t(s.key) * firstCount + size_t(f)];
            if (before(s.missing, t, s.keys, b.missing, b.tenths, b.keys))
                b = {s.missing, i, t, s.keys};
        }
        best[size_t(f)] = b;
        if (before(b.missing, b.tenths, 0, least.missing, least.tenths, 0))
            least = b;
    }
    return least;
}

struct Entry {
    int prev;
    int code;
};

// States of the positions still ahead, in a ring: a piece spans at most the longest
// word. Each slot holds one state per last key, the first of the best offered, found
// through a table of slot and key unless that table would be too large. A class, not
// lambdas: what the offers read then stays in registers.
class Ring
{
public:
    Ring(size_t size, size_t lastCount, bool keepRoute)
        : m_slots(size), m_mask(size - 1), m_lastCount(lastCount),
          m_dense(size * lastCount <= lookupCaps().ringSlots), m_keepRoute(keepRoute),
          m_whereDense(m_dense ? size * lastCount : 0, -1)
    {
    }

    size_t slotOf(int at) const { return size_t(at) & m_mask; }
    States &operator[](size_t slot) { return m_slots[slot]; }

    // The states of the position searched, read where they lie: no piece ends where
    // it starts, so none is added to them meanwhile.
    const States &begin(size_t here)
    {
        m_current = &m_slots[here];
        if (m_keepRoute)
            m_entryOf.assign(m_current->size(), -1);
        return *m_current;
    }

    void end(size_t here)
    {
        for (const State &s : m_slots[here]) {
            if (m_dense)
                m_whereDense[here * m_lastCount + size_t(s.key)] = -1;
            else
                m_whereSparse.erase(quint64(here) << 32 | quint32(s.key));
        }
        m_slots[here].clear();
    }

    // A state at a later position coming from state `i` of this one: kept if it is the
    // first of the best of its last key there.
    __attribute__((always_inline)) void offer(size_t slot, int key, int missing, qint64 tenths,
                                              qint64 keys, int code, int i)
    {
        States &there = m_slots[slot];
        int &w = m_dense ? m_whereDense[slot * m_lastCount + size_t(key)] : whereSparse(slot, key);
        if (w >= 0) {
            State &s = there[size_t(w)];
            if (!before(missing, tenths, keys, s.missing, s.tenths, s.keys))
                return;
            s.missing = missing;
            s.tenths = tenths;
            s.keys = keys;
            s.prev = entry(i);
            s.code = code;
            return;
        }
        w = int(there.size());
        there.push({key, missing, tenths, keys, entry(i), code});
    }

    // The ways back. Those no state leads through any more are collected once the pool
    // holds eight times what the last collection kept, and used again: with thousands
    // of keys most ways close within a few places, and a collection walks only the
    // ways still open.
    std::vector<Entry> entries;

private:
    int entry(int i)
    {
        if (!m_keepRoute || i < 0)
            return -1;
        const int e = m_entryOf[size_t(i)];
        return e < 0 ? newEntry(i) : e;
    }

    // Out of line, as is the sparse look-up: the offers inline only the usual way.
    __attribute__((noinline)) int newEntry(int i)
    {
        if (m_free < 0 && entries.size() >= m_collectAt)
            collect();
        const Entry made{(*m_current)[size_t(i)].prev, (*m_current)[size_t(i)].code};
        int e = m_free;
        if (e >= 0) {
            m_free = entries[size_t(e)].prev;
            entries[size_t(e)] = made;
        } else {
            e = int(entries.size());
            entries.push_back(made);
        }
        m_entryOf[size_t(i)] = e;
        return e;
    }

    // Marks what the states of every slot, and the entries made at the place searched,
    // lead back through; frees the rest, each free entry's prev the next free one.
    __attribute__((noinline)) void collect()
    {
        std::vector<char> &marked = m_marked;
        marked.assign(entries.size(), 0);
        auto mark = [&](int e) {
            for (; e >= 0 && !marked[size_t(e)]; e = entries[size_t(e)].prev)
                marked[size_t(e)] = 1;
        };
        for (const States &slot : m_slots) {
            for (const State &s : slot)
                mark(s.prev);
        }
        for (const int e : m_entryOf)
            mark(e);
        size_t open = 0;
        for (size_t e = entries.size(); e-- > 0;) {
            if (marked[e]) {
                ++open;
            } else {
                entries[e].prev = m_free;
                m_free = int(e);
            }
        }
        // None: at every turn, which tests ask for.
        m_collectAt = lookupCaps().ways ? std::max(lookupCaps().ways, 8 * open) : 0;
    }

    __attribute__((noinline)) int &whereSparse(size_t slot, int key)
    {
        return m_whereSparse.try_emplace(quint64(slot) << 32 | quint32(key), -1).first->second;
    }

    std::vector<States> m_slots;
    size_t m_mask;
    size_t m_lastCount;
    bool m_dense;
    bool m_keepRoute;
    std::vector<int> m_whereDense;
    std::unordered_map<quint64, int> m_whereSparse;
    const States *m_current = nullptr;
    std::vector<int> m_entryOf;
    size_t m_collectAt = lookupCaps().ways;
    int m_free = -1;
    std::vector<char> m_marked;
};

} // namespace

void Solver::startPlaces(Place &place) const
{
    const size_t firstCount = size_t(m_pairs.firstCount);
    place.firsts.clear();
    place.askedAt.assign(firstCount, -1);
    place.allFirsts.resize(firstCount);
    for (size_t f = 0; f < firstCount; ++f)
        place.allFirsts[f] = int(f);
}

void Solver::readPlace(int p, Place &place) const
{
    place.keyless.clear();
    place.keyed.clear();
    for (const int f : place.firsts)
        place.askedAt[size_t(f)] = -1;
    place.firsts.clear();
    place.all = false;
    auto piece = [&](int code, int to) {
        if (code == kMissing || m_codes[size_t(code)].keys == 0)
            place.keyless.emplace_back(code, to);
        else
            place.keyed.emplace_back(code, to);
    };
    if (const int code = m_raceAt[size_t(p)]; code >= 0)
        piece(code, p + m_codes[size_t(code)].length);
    else if (code == kMissing)
        piece(kMissing, p + 1);
    place.candBegin = m_posCand.data() + m_posStart[size_t(p)];
    place.candEnd = m_posCand.data() + m_posStart[size_t(p) + 1];
    if (m_forcedAt[size_t(p)] >= 0) {
        piece(m_forcedAt[size_t(p)], p + 1);
        place.candEnd = place.candBegin;
    } else if (!m_ownRow[size_t(p)]) {
        piece(aloneAt(p), p + 1);
    }
    auto ask = [&](int f) {
        if (place.askedAt[size_t(f)] < 0) {
            place.askedAt[size_t(f)] = int(place.firsts.size());
            place.firsts.push_back(f);
        }
    };
    for (const auto &[code, to] : place.keyed)
        ask(m_codes[size_t(code)].firstIdx);
    for (const int *ci = place.candBegin; ci != place.candEnd; ++ci) {
        if (const int f = m_hot[size_t(*ci)].first; f >= 0) {
            ask(f);
            continue;
        }
        const Candidate &c = m_cands[size_t(*ci)];
        // A word with a code for every first key asks for all of them: no list kept.
        if (int(c.firsts.size()) == m_pairs.firstCount) {
            place.all = true;
        } else if (!place.all) {
            for (const int f : c.firsts)
                ask(f);
        }
        if (c.ends.size() < c.codes.size()) {
            for (const int code : c.codes) {
                if (m_codes[size_t(code)].keys == 0)
                    piece(code, p + c.length);
            }
        }
    }
}

void Solver::startMinKeys()
{
    m_fewest.resize(size_t(m_n) + 1);
    m_fewest[0] = {0, 0, kStart, 0};
    m_fewestReady = 1;
}

void Solver::readyMinKeys(int upTo)
{
    // Filled just before the relaxations reach them, while in the cache.
    for (; m_fewestReady <= upTo; ++m_fewestReady)
        m_fewest[size_t(m_fewestReady)] = {0, std::numeric_limits<int>::max(), kStart, 0};
}

void Solver::relaxMinKeys(int p)
{
    const Fewest here = m_fewest[size_t(p)];
    auto relax = [&](int to, int code, int addMissing, int addKeys) {
        Fewest &there = m_fewest[size_t(to)];
        const int m = here.missing + addMissing;
        const qint64 k = here.keys + addKeys;
        if (m < there.missing || (m == there.missing && k < there.keys))
            there = {k, m, code, to - p};
    };
    if (const int code = m_raceAt[size_t(p)]; code >= 0)
        relax(p + m_codes[size_t(code)].length, code, 0, m_codes[size_t(code)].keys);
    else if (code == kMissing)
        relax(p + 1, kMissing, 1, 0);
    if (const int forced = m_forcedAt[size_t(p)]; forced >= 0) {
        relax(p + 1, forced, 0, m_codes[size_t(forced)].keys);
        return;
    }
    if (!m_ownRow[size_t(p)]) {
        const int a = aloneAt(p);
        relax(p + 1, a, a == kMissing, a == kMissing ? 0 : 1);
    }
    for (int i = m_posStart[size_t(p)]; i < m_posStart[size_t(p) + 1]; ++i) {
        const CandidateHot &c = m_hot[size_t(m_posCand[size_t(i)])];
        relax(p + c.length, c.fewestCode, 0, c.fewestKeys);
    }
}

void Solver::searchMinKeys()
{
    startMinKeys();
    readyMinKeys(m_n);
    for (int p = 0; p < m_n; ++p)
        relaxMinKeys(p);
}

Route Solver::minEquivalentRoute(bool keepRoute, const LimitCarry *from, LimitCarry *to,
                                 bool withMinKeys)
{
    numberKeys(from);
    int longest = 1;
    for (const Code &c : m_codes)
        longest = std::max(longest, c.length);
    // A power of two, so that finding a slot takes no division.
    size_t ringSize = 1;
    while (ringSize <= size_t(longest))
        ringSize *= 2;
    if (!keepRoute && packs(ringSize, longest)) {
        Route r;
        if (packedFigures(from, to, withMinKeys, longest, ringSize, r))
            return r;
        if (withMinKeys)
            startMinKeys(); // searched again beside the plain search
    }
    const size_t lastCount = m_lastClasses.size();
    Ring ring(ringSize, lastCount, keepRoute);
    if (keepRoute)
        ring.entries.reserve(size_t(m_n) * 2 + 1);
    auto slotOf = [&](int at) { return ring.slotOf(at); };
    auto offer = [&](size_t slot, int key, int missing, qint64 tenths, qint64 keys, int code,
                     int i) { ring.offer(slot, key, missing, tenths, keys, code, i); };
    if (from && !from->states.empty()) {
        for (const LimitCarry::State &s : from->states) {
            const int key = lastIndex(s.key);
            offer(slotOf(0), key, s.missing, s.tenths, s.keys, kStart, -1);
        }
    } else {
        offer(slotOf(0), 0, 0, 0, 0, kStart, -1);
    }

    Place place;
    startPlaces(place);
    const std::vector<int> &firsts = place.firsts;
    std::vector<Rank> best(size_t(m_pairs.firstCount)); // by dense first key
    BestBefore bestBefore(m_pairs, lastCount);
    for (int p = 0; p < m_n; ++p) {
        if (withMinKeys) {
            readyMinKeys(std::min(m_n, p + longest));
            relaxMinKeys(p);
        }
        const size_t here = slotOf(p);
        const States &states = ring.begin(here);
        readPlace(p, place);
        // Nothing pressed: every state goes on with its last key.
        for (const auto &[code, to] : place.keyless) {
            const size_t slot = slotOf(to);
            for (int i = 0; i < int(states.size()); ++i) {
                const State &s = states[size_t(i)];
                offer(slot, s.key, s.missing + (code == kMissing), s.tenths, s.keys, code, i);
            }
        }
        const bool all = place.all;
        // One state, the usual case, is priced outright as each piece asks.
        const bool single = states.size() == 1 && !m_pairs.cost.empty();

        if (single || ((all || !firsts.empty()) && !states.empty())) {
            const size_t count = place.asked().size();
            const bool outright = single || (!m_pairs.cost.empty() && states.size() * count <= 64);
            // Alone, nothing is cut short below.
            const Rank least = single     ? Rank{std::numeric_limits<int>::min(), -1, 0, 0}
                               : outright ? priceOutright(m_pairs, states, place.asked(), best)
                                          : bestBefore.find(states, firsts, all, place.askedAt);
            // Of a word's codes ending alike only the best goes on, the first of equals
            // in row order. They come by least 当量 inside: once the least state with it
            // added loses, so do all after. Made once for each way of pricing, so that
            // the loops ask no more which it is, and kept out of line: inside the search
            // they lose the registers they live in.
            auto offerAll = [&](const auto bestAt) __attribute__((noinline))
            {
                auto one = [&](int first, int last, qint64 inner, int keys, int code, int to) {
                    const Rank b = bestAt(first);
                    ring.offer(ring.slotOf(to), last, b.missing, b.tenths + inner, b.keys + keys,
                               code, b.state);
                };
                auto group = [&](const Candidate::End *e, const Candidate::End *end, int last,
                                 int to) {
                    const Rank b = bestAt(e->first);
                    int missing = b.missing, state = b.state, code = e->code, row = e->row;
                    qint64 tenths = b.tenths + e->inner, keys = b.keys + e->keys;
                    for (++e; e != end; ++e) {
                        if (before(missing, tenths, 0, least.missing, least.tenths + e->inner, 0))
                            break;
                        const Rank o = bestAt(e->first);
                        const qint64 t = o.tenths + e->inner, k = o.keys + e->keys;
                        if (before(o.missing, t, k, missing, tenths, keys) ||
                            (!before(missing, tenths, keys, o.missing, t, k) && e->row < row)) {
                            missing = o.missing;
                            state = o.state;
                            code = e->code;
                            row = e->row;
                            tenths = t;
                            keys = k;
                        }
                    }
                    ring.offer(ring.slotOf(to), last, missing, tenths, keys, code, state);
                };
                eachEnding(p, place, one, group);
            };
            if (single) {
                const State &only = states.front();
                const qint16 *onlyCost =
                    m_pairs.cost.data() + size_t(only.key) * size_t(m_pairs.firstCount);
                offerAll([&](int f) {
                    return Rank{only.missing, 0, only.tenths + onlyCost[f], only.keys};
                });
            } else if (outright) {
                offerAll([&](int f) -> const Rank & { return best[size_t(f)]; });
            } else {
                offerAll(bestBefore.view());
            }
        }
        ring.end(here);
    }
    const States &states = ring[slotOf(m_n)];
    const State *bestEnd = &states.front();
    for (const State &s : states) {
        if (before(s.missing, s.tenths, s.keys, bestEnd->missing, bestEnd->tenths, bestEnd->keys))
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
        for (Entry e{bestEnd->prev, bestEnd->code}; e.code != kStart;
             e = ring.entries[size_t(e.prev)])
            backwards.push_back(e.code);
        r = routeOf(backwards);
    }
    r.missing = bestEnd->missing;
    r.tenths = bestEnd->tenths;
    r.keys = bestEnd->keys;
    return r;
}

void Solver::prepare(const WordTrie *tableTrie, const WordTrie *symbolTrie)
{
    addForced();
    for (std::vector<int> &of : m_singleOf)
        of.assign(65536, -1);
    // Words of one character stay out of the indexes: addRows takes them by character.
    const WordIndex::Singles singles;
    const char *forced = m_forcedMask.data();
    const auto byPosition = WordIndex::Grouping::ByPosition;
    if (m_in->table && !m_in->article.isEmpty()) {
        m_tableIndex = tableTrie ? std::make_unique<WordIndex>(*tableTrie, m_in->article, forced,
                                                               &singles, byPosition)
                                 : std::make_unique<WordIndex>(*m_in->table, m_in->article,
                                                               m_in->options.singleCharOnly, forced,
                                                               &singles, byPosition);
        addRows(*m_in->table, *m_tableIndex, true);
    }
    if (m_in->symbols) {
        m_symbolIndex = symbolTrie
                            ? std::make_unique<WordIndex>(*symbolTrie, m_in->article, forced,
                                                          &singles, byPosition)
                            : std::make_unique<WordIndex>(*m_in->symbols, m_in->article, false,
                                                          forced, &singles, byPosition);
        addRows(*m_in->symbols, *m_symbolIndex, false);
    }
    indexPositions();
    addRace();
}

Routes Solver::run(LimitCarry *carry)
{
    m_keepTexts = true;
    prepare(nullptr, nullptr);
    Routes routes;
    routes.race = raceRoute();
    routes.minKeys = minKeysRoute();
    routes.minEquivalent = minEquivalentRoute(!carry, carry, carry);
    return routes;
}

PieceFigures Solver::figures(LimitCarry &carry, const WordTrie *table, const WordTrie *symbols)
{
    m_keepTexts = false;
    prepare(table, symbols);
    PieceFigures f;
    f.raced = m_in->race ? m_raceUnexpressed : 0;
    startMinKeys();
    const Route r = minEquivalentRoute(false, &carry, &carry, true);
    f.minEquivalentKeys = r.keys;
    f.minEquivalentMissing = r.missing;
    f.minEquivalentTenths = r.tenths;
    // The fewest keys' route walked backwards, priced as it goes.
    for (int p = m_n; p > 0;) {
        const Fewest &at = m_fewest[size_t(p)];
        const int code = at.via;
        p -= at.length;
        if (code == kMissing) {
            ++f.minKeysMissing;
            continue;
        }
        const Code &c = m_codes[size_t(code)];
        f.minKeys += c.keys;
        if (c.keys > 0) {
            if (f.minKeysFirst != kNoKey)
                f.minKeysTenths += m_eq.tenths(QChar(c.last), QChar(f.minKeysFirst));
            else
                f.minKeysLast = c.last;
            f.minKeysTenths += c.inner;
            f.minKeysFirst = c.first;
        }
    }
    return f;
}

} // namespace lingbo::detail
