// The least 当量: a shortest path whose state is the last key pressed. The pair cost is
// split off, so that at each position the best state before each first key is found
// once and every piece then only adds what lies inside it.
#include <algorithm>
#include <limits>
#include <tuple>

#include "analysis/keystream.h"
#include "limitsolver.h"

namespace lingbo::detail
{

Route Solver::minEquivalentRoute(bool keepRoute, const LimitCarry *from, LimitCarry *to)
{
    // numberKeys runs first because it fills m_lastClasses, m_firstCount and the pair edges that
    // everything below reads.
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
    // States compare first by missing characters, then by tenths, then by keys, so (0, 900, 40)
    // beats (1, 0, 0).
    auto rank = [](const State &s) { return std::make_tuple(s.missing, s.tenths, s.keys); };
    int longest = 1;
    for (const Code &c : m_codes)
        longest = std::max(longest, c.length);
    // States of the positions still ahead, in a ring: a piece spans at most `longest`.
    // A slot may hold several states of one key until its position comes.
    std::vector<std::vector<State>> ring(size_t(longest) + 1);
    // Back-pointers as (entry of the previous state, code pressed); a route is read from them
    // after the search.
    std::vector<Entry> entries;
    if (keepRoute)
        entries.reserve(size_t(m_n) * 2 + 1);
    if (from && !from->states.empty()) {
        for (const LimitCarry::State &s : from->states) {
            // A carried state keeps its key class, which is turned back into a dense last key by
            // its index in m_lastClasses.
            const int key = int(std::find(m_lastClasses.begin(), m_lastClasses.end(), s.key) -
                                m_lastClasses.begin());
            ring[0].push_back({key, s.missing, s.tenths, s.keys, -1, kStart});
        }
    } else {
        // Without states to carry on from, the search starts from key 0, no key yet, with every
        // cost at zero.
        ring[0].push_back({0, 0, 0, 0, -1, kStart});
    }

    const int lastCount = int(m_lastClasses.size());
    std::vector<State> states;
    // Holds -1 for every key not in states; reduce clears only the keys it set, not all lastCount
    // slots.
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

    // Keeps one state per last key, the least by rank, and on a tie the one pushed first.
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
    // A state gets an entry only when some successor points to it, and at most one per position,
    // since entryOf is cleared at each position.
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
        // Every state for p was pushed by an earlier position, so after this slot's reduce the
        // states at p are final.
        reduce(ring[size_t(p) % ring.size()]);
        entryOf.assign(states.size(), -1);

        keyed.clear();
        // Codes that press no key, and characters no code types, leave the last key and pair cost
        // unchanged, so they extend every state at once; keyed codes wait until the best state
        // before each first key is known.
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
        // The race's own piece, if one starts here, is always among the choices.
        if (const int code = m_raceAt[size_t(p)]; code >= 0)
            offer(code, p + m_codes[size_t(code)].length);
        else if (code == kMissing)
            offer(kMissing, p + 1);
        const int *candBegin = m_posCand.data() + m_posStart[size_t(p)];
        const int *candEnd = m_posCand.data() + m_posStart[size_t(p) + 1];
        // A forced position tries only its forced code: emptying the candidate range skips the
        // words starting here.
        if (m_forcedAt[size_t(p)] >= 0) {
            offer(m_forcedAt[size_t(p)], p + 1);
            candEnd = candBegin;
        } else if (!m_ownRow[size_t(p)]) {
            // No row types this character by itself, so the code from aloneAt, or kMissing, is
            // offered instead.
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
            // firsts counts first keys of codes with keys only, so it matches the code count only
            // when no code is keyless; then the scan is skipped.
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
            // At most skips states have a listed pair into any one first key, so the best unlisted
            // one is among the first skips + 1 in this order; with skips 2 only 3 states are
            // sorted.
            const int k = std::min(int(states.size()), skips + 1);
            order.resize(states.size());
            for (int i = 0; i < int(states.size()); ++i)
                order[size_t(i)] = i;
            std::partial_sort(order.begin(), order.begin() + k, order.end(), [&](int x, int y) {
                const State &a = states[size_t(x)], &b = states[size_t(y)];
                // Key 0 has pressed nothing yet and pays no pair cost; any other key pays
                // kUncoveredTenths for an unlisted pair.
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
                // The first sorted state whose pair into f is not listed is the best unlisted
                // choice; key 0 has no listed pairs.
                for (int j = 0; j < k; ++j) {
                    const int i = order[size_t(j)];
                    const int last = states[size_t(i)].key;
                    if (last != 0 && listed(last, f))
                        continue;
                    consider(i, last == 0 ? 0 : Equivalents::kUncoveredTenths);
                    break;
                }
                // Edges come cheapest first, so once even the least state plus this edge exceeds
                // the best found, later edges cannot win: with bt 120, least 100 and an edge of
                // 30, 130 > 120 stops the loop.
                for (int e = m_inStart[size_t(f)]; e < m_inStart[size_t(f) + 1]; ++e) {
                    const auto [last, tenths] = m_inEdges[size_t(e)];
                    if (b >= 0 && std::make_pair(least->missing, least->tenths + tenths) >
                                      std::make_pair(states[size_t(b)].missing, bt))
                        break;
                    // Only a last key that has a state at this position can take the pair.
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
                    // With no two codes ending in the same key, each end goes to the slot as it
                    // is; reduce still picks the best per key there.
                    if (c.distinctLasts) {
                        const int prev = entry(best[size_t(fi)]);
                        for (; e != end; ++e)
                            there.push_back({e->last, s.missing, base + e->inner, s.keys + e->keys,
                                             prev, e->code});
                        continue;
                    }
                    // Otherwise the best per last key is gathered across all first-key groups of
                    // this word, so the slot gets one state per last key.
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
                    // Cleared while draining so accAt is all -1 for the next candidate.
                    accAt[size_t(t.last)] = -1;
                    there.push_back({t.last, t.missing, t.tenths, t.keys,
                                     entry(best[size_t(t.first)]), t.code});
                }
                acc.clear();
            }
            // Only the entries set at this position are reset, leaving firstSlot all -1 for the
            // next one.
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
    // Every end state is carried, one per last key, so a following call can go on from each of
    // them, not only the best.
    if (to) {
        to->states.clear();
        for (const State &s : states)
            to->states.push_back({m_lastClasses[size_t(s.key)], s.missing, s.tenths, s.keys});
    }
    Route r;
    if (keepRoute) {
        std::vector<int> backwards;
        // Follows the back-pointers from the best end until the start, collecting codes last to
        // first, the order routeOf takes.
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
    // addForced comes before the word indexes because they are given m_forcedMask.
    addForced();
    // Table rows are indexed only with a table and a non-empty article; symbol rows need only the
    // symbol file.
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
    // Positions are indexed after all rows are added, and the race is laid over them before any
    // route is searched.
    indexPositions();
    addRace();
    m_codeTexts.reserve(int(m_codes.size()));
    for (const Code &c : m_codes)
        m_codeTexts.append(c.text);
    Routes routes;
    routes.race = raceRoute();
    routes.minKeys = minKeysRoute();
    // With a carry the search keeps no route, starts from the carried states and writes the end
    // states back into the same carry.
    routes.minEquivalent = minEquivalentRoute(!carry, carry, carry);
    return routes;
}

} // namespace lingbo::detail
