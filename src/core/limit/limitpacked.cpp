// The least 当量 as figures only. Without a route no tie between equal figures matters,
// so a place's states are one packed integer per last key, compared and added as
// such, and the best before a first key is a plain minimum: no order of states, no
// ranks, no entries. With thousands of keys this is what keeps a place cheap.
#include <algorithm>
#include <limits>

#include "limitsolver.h"

namespace lingbo::detail
{

namespace
{

// Missing characters, tenths and keys, in that order of importance, in one integer,
// counted from a base that moves up as the search goes: the fields' top bits tell when
// to move it, and no place adds enough to carry out of a field before then.
using Packed = quint64;
constexpr int kTenthsShift = 20;
constexpr int kMissingShift = 50;
constexpr int kMissingBits = 12;
constexpr Packed kKeyMask = (Packed(1) << kTenthsShift) - 1;
constexpr Packed kTenthsMask = (Packed(1) << (kMissingShift - kTenthsShift)) - 1;
constexpr Packed kMissingMask = (Packed(1) << kMissingBits) - 1;
constexpr Packed kHalfFull = Packed(1) << (kTenthsShift - 1) | Packed(1) << (kMissingShift - 1) |
                             Packed(1) << (kMissingShift + kMissingBits - 1);
// No state: above every figure, and still so with any cost added.
constexpr Packed kNone = Packed(1) << 63;
constexpr Packed kOneMissing = Packed(1) << kMissingShift;
constexpr Packed kUncovered = Packed(Equivalents::kUncoveredTenths) << kTenthsShift;

Packed tenthsOf(qint64 tenths)
{
    return Packed(tenths) << kTenthsShift;
}
Packed cost(qint64 tenths, qint64 keys)
{
    return tenthsOf(tenths) + Packed(keys);
}
// The keys dropped: a bound below every figure with the same missing and tenths.
Packed withoutKeys(Packed v)
{
    return v >> kTenthsShift << kTenthsShift;
}

struct Figures {
    qint64 missing, tenths, keys;
};

constexpr qint64 kMost = std::numeric_limits<qint64>::max();

Figures fields(Packed v)
{
    return {qint64(v >> kMissingShift & kMissingMask), qint64(v >> kTenthsShift & kTenthsMask),
            qint64(v & kKeyMask)};
}

Packed pack(const Figures &f)
{
    return Packed(f.missing) << kMissingShift | Packed(f.tenths) << kTenthsShift | Packed(f.keys);
}

Figures least(const Figures &a, const Figures &b)
{
    return {std::min(a.missing, b.missing), std::min(a.tenths, b.tenths), std::min(a.keys, b.keys)};
}

// Whether every field is below a quarter of its room: what a base move must leave, so
// that many places go by before the next.
bool roomy(const Figures &f)
{
    return f.missing >= 0 && f.tenths >= 0 && f.keys >= 0 &&
           f.missing < (1 << (kMissingBits - 2)) && Packed(f.tenths) <= kTenthsMask / 4 &&
           Packed(f.keys) <= kKeyMask / 4;
}

// The states of the places ahead, in a ring of slots: one packed figure per last key,
// and each slot's last keys in the order first reached.
class PackedRing
{
public:
    PackedRing(size_t size, size_t lastCount)
        : m_states(size * lastCount, kNone), m_held(size), m_mask(size - 1), m_lastCount(lastCount)
    {
    }

    size_t slotOf(int at) const { return size_t(at) & m_mask; }
    const Packed *at(size_t slot) const { return m_states.data() + slot * m_lastCount; }
    const std::vector<int> &held(size_t slot) const { return m_held[slot]; }

    void offer(size_t slot, int key, Packed v)
    {
        Packed &s = m_states[slot * m_lastCount + size_t(key)];
        if (s == kNone)
            m_held[slot].push_back(key);
        s = std::min(s, v);
        m_grown |= v;
    }

    // The carried states, counted from their least fields; false when they lie too far
    // apart to pack.
    bool start(const std::vector<std::pair<int, Figures>> &carried)
    {
        Figures low{kMost, kMost, kMost};
        for (const auto &[key, f] : carried)
            low = least(low, f);
        m_base = carried.empty() ? Figures{0, 0, 0} : low;
        for (const auto &[key, f] : carried) {
            const Figures d{f.missing - low.missing, f.tenths - low.tenths, f.keys - low.keys};
            if (!roomy(d))
                return false;
            offer(slotOf(0), key, pack(d));
        }
        return true;
    }

    // Done with a slot; false when a figure outgrew its room after all.
    bool end(size_t slot)
    {
        for (const int key : m_held[slot])
            m_states[slot * m_lastCount + size_t(key)] = kNone;
        m_held[slot].clear();
        return !(m_grown & kHalfFull) || rebase();
    }

    Figures absolute(Packed v) const
    {
        const Figures f = fields(v);
        return {m_base.missing + f.missing, m_base.tenths + f.tenths, m_base.keys + f.keys};
    }

private:
    // Moves the base up to the least of each field over the states still to come.
    bool rebase()
    {
        Figures low{kMost, kMost, kMost};
        for (size_t slot = 0; slot < m_held.size(); ++slot) {
            for (const int key : m_held[slot])
                low = least(low, fields(m_states[slot * m_lastCount + size_t(key)]));
        }
        const Packed down = pack(low);
        for (size_t slot = 0; slot < m_held.size(); ++slot) {
            for (const int key : m_held[slot]) {
                Packed &v = m_states[slot * m_lastCount + size_t(key)];
                v -= down;
                if (!roomy(fields(v)))
                    return false;
            }
        }
        m_base = {m_base.missing + low.missing, m_base.tenths + low.tenths, m_base.keys + low.keys};
        m_grown = 0;
        return true;
    }

    std::vector<Packed> m_states;
    std::vector<std::vector<int>> m_held;
    size_t m_mask;
    size_t m_lastCount;
    Figures m_base{0, 0, 0};
    Packed m_grown = 0; // every figure offered since the base last moved, or'd
};

// The best before each first key asked for at a place: the least of every state with
// its pair added. Pairs not listed all cost alike, so the least state with that cost
// added, the top, stands for every first key its key lists no pair with; then only
// listed pairs that beat it are looked at, cheapest first.
class PackedBest
{
public:
    explicit PackedBest(const KeyPairs &pairs)
        : m_pairs(pairs), m_firstCount(size_t(pairs.firstCount)), m_best(m_firstCount, kNone),
          m_cheapestOut(pairs.outStart.size() - 1, kNone)
    {
        for (size_t l = 0; l < m_cheapestOut.size(); ++l) {
            if (pairs.outCount(int(l)) > 0)
                m_cheapestOut[l] = tenthsOf(pairs.out[size_t(pairs.outStart[l])].second);
        }
    }

    Packed operator[](int f) const { return m_best[size_t(f)]; }

    void find(const Packed *at, const std::vector<int> &keys, const Place &place)
    {
        const std::vector<int> &asked = place.asked();
        if (!m_pairs.cost.empty() && keys.size() * asked.size() <= 64) {
            // A few states before a few first keys, the usual case: every pair priced.
            for (const int f : asked) {
                Packed b = kNone;
                for (const int key : keys)
                    b = std::min(
                        b,
                        at[key] + tenthsOf(m_pairs.cost[size_t(key) * m_firstCount + size_t(f)]));
                m_best[size_t(f)] = b;
            }
            return;
        }
        rank(at, keys);
        for (const int f : asked)
            m_best[size_t(f)] = m_top.first;
        if (m_top.second > 0)
            ownTopsKeys(at, keys, place);
        qint64 inCost = 0;
        if (place.all) {
            inCost = qint64(m_pairs.in.size());
        } else {
            for (const int f : asked)
                inCost += m_pairs.inStart[size_t(f) + 1] - m_pairs.inStart[size_t(f)];
        }
        if (m_outCost <= 2 * inCost) {
            fromStates(at, keys);
        } else {
            for (const int f : asked)
                fromFirst(at, f);
        }
    }

private:
    using Ranked = std::pair<Packed, int>; // a state's figure with a pair not listed, its key

    // A state listed before every first key never stands for any.
    bool candidate(int key, int outs) const { return key == 0 || size_t(outs) != m_firstCount; }
    static Ranked unlisted(const Packed *at, int key)
    {
        return {key ? at[key] + kUncovered : at[key], key};
    }

    // The least state, the top and the one after it, and what the pairs out of the
    // states would cost to walk.
    void rank(const Packed *at, const std::vector<int> &keys)
    {
        m_least = kNone;
        m_outCost = 0;
        m_candidates = 0;
        m_top = m_second = {kNone, -1};
        for (const int key : keys) {
            m_least = std::min(m_least, at[key]);
            const int outs = m_pairs.outCount(key);
            m_outCost += outs;
            if (!candidate(key, outs))
                continue;
            ++m_candidates;
            const Ranked u = unlisted(at, key);
            if (u < m_second) {
                m_second = u;
                if (m_second < m_top)
                    std::swap(m_top, m_second);
            }
        }
    }

    // The first keys the top's key lists a pair with: the least state that lists them
    // none, from the states ranked as far as needed, then their listed pairs.
    void ownTopsKeys(const Packed *at, const std::vector<int> &keys, const Place &place)
    {
        m_ranked.assign({m_top, m_second});
        size_t upTo = size_t(std::min(2, m_candidates));
        bool everyState = false;
        auto rankedAt = [&](size_t j) {
            if (j >= upTo && upTo < size_t(m_candidates)) {
                if (!everyState) {
                    everyState = true;
                    m_ranked.clear();
                    for (const int key : keys) {
                        if (candidate(key, m_pairs.outCount(key)))
                            m_ranked.push_back(unlisted(at, key));
                    }
                }
                upTo = std::min(m_ranked.size(), 2 * j + 2);
                std::partial_sort(m_ranked.begin(), m_ranked.begin() + std::ptrdiff_t(upTo),
                                  m_ranked.end());
            }
            return j < upTo;
        };
        const auto *e = m_pairs.out.data() + m_pairs.outStart[size_t(m_top.second)];
        const auto *end = m_pairs.out.data() + m_pairs.outStart[size_t(m_top.second) + 1];
        for (; e != end; ++e) {
            const int f = e->first;
            if (!place.all && place.askedAt[size_t(f)] < 0)
                continue;
            Packed b = kNone;
            for (size_t j = 1; rankedAt(j); ++j) {
                const int key = m_ranked[j].second;
                if (key == 0 || !m_pairs.listed(key, f)) {
                    b = m_ranked[j].first;
                    break;
                }
            }
            m_best[size_t(f)] = b;
            fromFirst(at, f);
        }
    }

    // The listed pairs into f, cheapest first, until even the least state loses.
    void fromFirst(const Packed *at, int f)
    {
        Packed b = m_best[size_t(f)];
        const auto *e = m_pairs.in.data() + m_pairs.inStart[size_t(f)];
        const auto *end = m_pairs.in.data() + m_pairs.inStart[size_t(f) + 1];
        for (; e != end && m_least + tenthsOf(e->second) < b; ++e)
            b = std::min(b, at[e->first] + tenthsOf(e->second));
        m_best[size_t(f)] = b;
    }

    // The pairs out of every state that beat the top: no other changes a first key the
    // top stands for, and those it does not stand for have their best already.
    void fromStates(const Packed *at, const std::vector<int> &keys)
    {
        const Packed top = m_top.first;
        Packed *best = m_best.data();
        // Only states whose cheapest pair beats the top, gathered without a branch: which
        // they are follows no pattern a branch could learn.
        m_live.resize(keys.size());
        size_t live = 0;
        for (const int key : keys) {
            m_live[live] = key;
            live += at[key] + m_cheapestOut[size_t(key)] < top;
        }
        for (size_t i = 0; i < live; ++i) {
            const int key = m_live[i];
            const Packed v = at[key];
            const auto *e = m_pairs.out.data() + m_pairs.outStart[size_t(key)];
            const auto *end = m_pairs.out.data() + m_pairs.outStart[size_t(key) + 1];
            for (; e != end; ++e) {
                const Packed t = v + tenthsOf(e->second);
                if (!(t < top))
                    break;
                Packed &b = best[size_t(e->first)];
                b = std::min(b, t);
            }
        }
    }

    const KeyPairs &m_pairs;
    size_t m_firstCount;
    std::vector<Packed> m_best;        // by dense first key, those asked for
    std::vector<Packed> m_cheapestOut; // by last key: its cheapest listed pair, or kNone
    std::vector<int> m_live;
    std::vector<Ranked> m_ranked;
    Ranked m_top, m_second;
    Packed m_least = kNone;
    qint64 m_outCost = 0;
    int m_candidates = 0;
};

} // namespace

bool Solver::packs(size_t ringSize, int longest) const
{
    if (ringSize * m_lastClasses.size() > lookupCaps().packedSlots)
        return false;
    // What one piece can add, over the longest word: the most that states a place
    // apart can differ by, once the carried ones are gone.
    qint64 inner = 0, keys = 0;
    for (const Code &c : m_codes) {
        inner = std::max(inner, c.inner);
        keys = std::max<qint64>(keys, c.keys);
    }
    const qint64 most = std::numeric_limits<qint16>::max();
    const qint64 span = std::max(longest, 1);
    // Each bound first, so that the products cannot overflow.
    return roomy({span, 0, 0}) && inner < (qint64(1) << 40) && keys < (qint64(1) << 40) &&
           roomy({span, span * (inner + most), span * keys});
}

bool Solver::packedFigures(const LimitCarry *from, LimitCarry *to, bool withMinKeys, int longest,
                           size_t ringSize, Route &r)
{
    PackedRing ring(ringSize, m_lastClasses.size());
    std::vector<std::pair<int, Figures>> carried;
    if (from && !from->states.empty()) {
        for (const LimitCarry::State &s : from->states) {
            const int key = lastIndex(s.key);
            carried.emplace_back(key, Figures{s.missing, s.tenths, s.keys});
        }
    } else {
        carried.emplace_back(0, Figures{0, 0, 0});
    }
    if (!ring.start(carried))
        return false;

    Place place;
    startPlaces(place);
    PackedBest best(m_pairs);
    for (int p = 0; p < m_n; ++p) {
        if (withMinKeys) {
            readyMinKeys(std::min(m_n, p + longest));
            relaxMinKeys(p);
        }
        const size_t here = ring.slotOf(p);
        const Packed *at = ring.at(here);
        const std::vector<int> &keys = ring.held(here);
        readPlace(p, place);
        // Nothing pressed: every state goes on with its last key.
        for (const auto &[code, to] : place.keyless) {
            const size_t slot = ring.slotOf(to);
            const Packed add = code == kMissing ? kOneMissing : 0;
            for (const int key : keys)
                ring.offer(slot, key, at[key] + add);
        }
        if (!place.asked().empty() && !keys.empty()) {
            best.find(at, keys, place);
            // Of a word's codes ending alike only the least goes on. They come by least
            // 当量 inside: once the least best before any of them, with it added, loses,
            // so do all after.
            Packed bound = kNone;
            auto lowerBound = [&] {
                if (bound == kNone) {
                    for (const int f : place.asked())
                        bound = std::min(bound, best[f]);
                    bound = withoutKeys(bound);
                }
                return bound;
            };
            eachEnding(
                p, place,
                [&](int first, int last, qint64 inner, int codeKeys, int, int to) {
                    ring.offer(ring.slotOf(to), last, best[first] + cost(inner, codeKeys));
                },
                [&](const Candidate::End *e, const Candidate::End *end, int last, int to) {
                    Packed v = best[e->first] + cost(e->inner, e->keys);
                    for (++e; e != end && !(v < lowerBound() + tenthsOf(e->inner)); ++e)
                        v = std::min(v, best[e->first] + cost(e->inner, e->keys));
                    ring.offer(ring.slotOf(to), last, v);
                });
        }
        if (!ring.end(here))
            return false;
    }

    const size_t end = ring.slotOf(m_n);
    const Packed *at = ring.at(end);
    Packed least = kNone;
    if (to)
        to->states.clear();
    for (const int key : ring.held(end)) {
        least = std::min(least, at[key]);
        if (to) {
            const Figures f = ring.absolute(at[key]);
            to->states.push_back({m_lastClasses[size_t(key)], int(f.missing), f.tenths, f.keys});
        }
    }
    const Figures f = ring.absolute(least);
    r.missing = int(f.missing);
    r.tenths = f.tenths;
    r.keys = f.keys;
    return true;
}

} // namespace lingbo::detail
