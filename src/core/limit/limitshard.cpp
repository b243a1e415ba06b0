// What a stretch of article does to the least-当量 search, found once per key pressed
// before it, so that limit outputs over the parts of an article merge exactly.
#include "limitshard.h"

#include <algorithm>
#include <bitset>
#include <memory>

#include "driver/racedriver.h"
#include "equivalents.h"
#include "race/codetable.h"

namespace lingbo
{

namespace
{

using State = LimitCarry::State;

bool before(const State &a, const State &b)
{
    if (a.missing != b.missing)
        return a.missing < b.missing;
    if (a.tenths != b.tenths)
        return a.tenths < b.tenths;
    return a.keys < b.keys;
}

State plus(State s, const State &add)
{
    s.missing += add.missing;
    s.tenths += add.tenths;
    s.keys += add.keys;
    return s;
}

State minus(const State &a, const State &b)
{
    return {a.key, a.missing - b.missing, a.tenths - b.tenths, a.keys - b.keys};
}

bool sameFigures(const State &a, const State &b)
{
    return a.missing == b.missing && a.tenths == b.tenths && a.keys == b.keys;
}

void sortByKey(LimitCarry &c)
{
    std::sort(c.states.begin(), c.states.end(),
              [](const State &a, const State &b) { return a.key < b.key; });
}

// Whether `c` is `base` plus one tuple (then in `add`); both sorted by key.
bool offsetOf(const LimitCarry &c, const LimitCarry &base, State &add)
{
    if (c.states.size() != base.states.size())
        return false;
    add = c.states.empty() ? State{0, 0, 0, 0} : minus(c.states.front(), base.states.front());
    for (size_t i = 0; i < c.states.size(); ++i) {
        if (c.states[i].key != base.states[i].key ||
            !sameFigures(minus(c.states[i], base.states[i]), add))
            return false;
    }
    return true;
}

// The least of two carries key by key; both sorted by key, and so is the result.
LimitCarry least(const LimitCarry &a, const LimitCarry &b)
{
    LimitCarry c;
    size_t i = 0, j = 0;
    while (i < a.states.size() || j < b.states.size()) {
        if (j == b.states.size() || (i < a.states.size() && a.states[i].key < b.states[j].key)) {
            c.states.push_back(a.states[i++]);
        } else if (i == a.states.size() || b.states[j].key < a.states[i].key) {
            c.states.push_back(b.states[j++]);
        } else {
            c.states.push_back(before(b.states[j], a.states[i]) ? b.states[j] : a.states[i]);
            ++i;
            ++j;
        }
    }
    return c;
}

LimitCarry shifted(LimitCarry c, const State &add)
{
    for (State &s : c.states)
        s = plus(s, add);
    return c;
}

// The rows whose words use only characters of `chars` (a blank aside), in order: no
// other row occurs in the text, so the search over it finds the same figures with
// far fewer rows to index, once per incoming key.
CodeTable rowsWithin(const CodeTable &table, const std::bitset<65536> &chars)
{
    QString text;
    for (int r = 0; r < table.size(); ++r) {
        const QStringView word = table.word(r);
        if (word.isEmpty() || !std::all_of(word.begin(), word.end(), [&](QChar c) {
                return c == QLatin1Char(' ') || chars.test(c.unicode());
            }))
            continue;
        text += word;
        text += QLatin1Char('\t');
        text += table.code(r);
        text += QLatin1Char('\n');
    }
    return CodeTable(text);
}

} // namespace

std::vector<int> carryKeys(const Equivalents &equivalents)
{
    std::vector<int> keys{-1};
    for (const Equivalents::Pair &p : equivalents.pairs())
        keys.push_back(p.first);
    std::sort(keys.begin() + 1, keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    keys.push_back(0x10000);
    return keys;
}

LimitTransfer transferOf(const std::vector<int> &keys, std::vector<LimitCarry> carries)
{
    LimitTransfer t;
    for (size_t i = 0; i < keys.size(); ++i) {
        LimitCarry &c = carries[i];
        sortByKey(c);
        LimitTransfer::From f{keys[i], -1, {0, 0, 0, 0}};
        for (size_t e = 0; e < t.ends.size() && f.end < 0; ++e) {
            if (offsetOf(c, t.ends[e], f.add))
                f.end = int(e);
        }
        if (f.end < 0) {
            f.end = int(t.ends.size());
            f.add = {0, 0, 0, 0};
            t.ends.push_back(std::move(c));
        }
        t.from.push_back(f);
    }
    return t;
}

LimitCarry LimitTransfer::after(const LimitCarry &carry) const
{
    // Of the incoming states sent to one end, only the least raised matters.
    std::vector<State> raise(ends.size());
    std::vector<char> any(ends.size(), 0);
    for (const State &s : carry.states) {
        const auto f = std::lower_bound(from.begin(), from.end(), s.key,
                                        [](const From &x, int key) { return x.key < key; });
        if (f == from.end() || f->key != s.key)
            continue;
        const State r = plus(s, f->add);
        if (!any[size_t(f->end)] || before(r, raise[size_t(f->end)]))
            raise[size_t(f->end)] = r;
        any[size_t(f->end)] = 1;
    }
    LimitCarry out;
    for (size_t e = 0; e < ends.size(); ++e) {
        if (any[e])
            out = least(out, shifted(ends[e], raise[e]));
    }
    return out;
}

LimitTransfer chain(const LimitTransfer &first, const LimitTransfer &second)
{
    std::vector<int> keys;
    std::vector<LimitCarry> carries;
    for (const LimitTransfer::From &f : first.from) {
        keys.push_back(f.key);
        carries.push_back(second.after(shifted(first.ends[size_t(f.end)], f.add)));
    }
    return transferOf(keys, std::move(carries));
}

Route leastOf(const LimitCarry &carry)
{
    Route r;
    if (carry.states.empty())
        return r;
    const State *best = &carry.states.front();
    for (const State &s : carry.states) {
        if (before(s, *best))
            best = &s;
    }
    r.missing = best->missing;
    r.tenths = best->tenths;
    r.keys = best->keys;
    return r;
}

LimitTransferRun::LimitTransferRun(const Equivalents &equivalents)
    : m_eq(equivalents), m_keys(carryKeys(equivalents))
{
    m_done = !available();
    if (m_done)
        return;
    for (size_t i = 0; i < m_keys.size(); ++i) {
        m_lanes.push_back(LimitCarry{{{m_keys[i], 0, 0, 0}}});
        m_from.push_back({m_keys[i], int(i), {0, 0, 0, 0}});
    }
}

void LimitTransferRun::add(const RaceSetup &piece, const SideResult &pass, Side side)
{
    if (!m_done)
        add(pieceInput(piece, pass, side));
}

void LimitTransferRun::add(const LimitInput &piece, int from, int to)
{
    if (m_done)
        return;
    LimitInput in = piece;
    RaceSplit split;
    if (from > 0 || to < piece.article.size()) {
        in.article = piece.article.mid(from, to - from);
        if (piece.race) {
            // No piece of the race spans a safe place.
            split.texts = piece.race->texts;
            for (const RacedPiece &p : piece.race->pieces) {
                if (p.start >= from && p.start < to) {
                    split.pieces.append(p);
                    split.pieces.back().start -= from;
                }
            }
            in.race = &split;
        }
    }
    auto chars = std::make_unique<std::bitset<65536>>();
    for (QChar c : in.article)
        chars->set(c.unicode());
    CodeTable table, symbols;
    if (piece.table) {
        table = rowsWithin(*piece.table, *chars);
        in.table = &table;
    }
    if (piece.symbols) {
        symbols = rowsWithin(*piece.symbols, *chars);
        in.symbols = &symbols;
    }
    for (LimitCarry &lane : m_lanes) {
        cheapestRoutes(in, m_eq, lane);
        sortByKey(lane);
    }
    // Lanes that now differ by one tuple stay so: keep the first of each.
    std::vector<int> into(m_lanes.size(), -1);
    std::vector<State> add(m_lanes.size(), {0, 0, 0, 0});
    std::vector<LimitCarry> kept;
    for (size_t i = 0; i < m_lanes.size(); ++i) {
        for (size_t k = 0; k < kept.size() && into[i] < 0; ++k) {
            if (offsetOf(m_lanes[i], kept[k], add[i]))
                into[i] = int(k);
        }
        if (into[i] < 0) {
            into[i] = int(kept.size());
            add[i] = {0, 0, 0, 0};
            kept.push_back(std::move(m_lanes[i]));
        }
    }
    for (LimitTransfer::From &f : m_from) {
        f.add = plus(add[size_t(f.end)], f.add);
        f.end = into[size_t(f.end)];
    }
    m_lanes = std::move(kept);
    m_done = m_lanes.size() == 1;
}

LimitTransfer LimitTransferRun::result(const LimitCarry &plain) const
{
    if (!available())
        return {};
    std::vector<LimitCarry> carries;
    // Once done the lane stopped where the plain carry went on: the plain carry is the
    // first key's (nothing pressed yet) lane plus its tuple.
    const State &start = m_from.front().add;
    for (const LimitTransfer::From &f : m_from)
        carries.push_back(m_done ? shifted(plain, minus(f.add, start))
                                 : shifted(m_lanes[size_t(f.end)], f.add));
    return transferOf(m_keys, std::move(carries));
}

} // namespace lingbo
