// The cheapest ways to type a race article with one side's codes. Every place in the
// article offers the pieces that start there (forced character, row words found by
// the word index, the character alone); both minima are shortest paths over article
// positions. For the 当量 the state also carries the last key pressed, kept sparse:
// only the last keys some route can actually end with at a position, and keys that
// start no listed pair counted as one.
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

QString ratioText(double numerator, double denominator)
{
    return QString::number(denominator > 0 ? numerator / denominator : 0.0, 'f', 2);
}

TypingFigures typingFigures(qint64 keys, qint64 tenths, int typedChars)
{
    TypingFigures f;
    f.keys = QString::number(keys);
    f.codeLength = ratioText(double(keys), typedChars);
    f.equivalent = tenthsText(tenths);
    f.perChar = ratioText(double(tenths) / 10, typedChars);
    f.perKey = ratioText(double(tenths) / 10, double(keys));
    return f;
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
};

// A word of one table with occurrences in the article.
struct Candidate {
    const WordIndex *index;
    int word;
    int length;
    std::vector<int> codes; // the best code for each first and last key, in row order
    int fewestKeys;         // the code with fewest keys (first of equals)
    int raceCode;           // the code of the word's first row
};

class Solver
{
public:
    Solver(const LimitInput &in, const Equivalents &eq) : m_in(in), m_eq(eq), m_n(in.article.size())
    {
    }
    Routes run();

private:
    int addCode(const QString &text, int length);
    void addForced();
    void addRows(const CodeTable &rows, const WordIndex &index, bool tableRows);
    void indexPositions();
    Route raceRoute();
    Route minKeysRoute() const;
    Route minEquivalentRoute() const;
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
            m_cands.push_back({&index, w, int(rows.word(r).size()), {}, -1, -1});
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

// Row by row, each converting the leftmost non-overlapping occurrences of its word
// among the characters still unconverted: the race's own split.
Route Solver::raceRoute()
{
    std::vector<char> taken = m_forcedMask;
    std::vector<int> codeAt = m_forcedAt;
    if (!m_in.article.isEmpty()) {
        for (const int cand : m_raceOrder) {
            const Candidate &c = m_cands[size_t(cand)];
            const int code = c.raceCode;
            int end = 0;
            for (const int *o = c.index->occurrencesBegin(c.word);
                 o != c.index->occurrencesEnd(c.word); ++o) {
                const int p = *o;
                if (p < end)
                    continue;
                bool free = true;
                for (int i = 0; i < c.length && free; ++i)
                    free = !taken[size_t(p + i)];
                if (!free)
                    continue;
                std::fill(taken.begin() + p, taken.begin() + p + c.length, 1);
                codeAt[size_t(p)] = code;
                end = p + c.length;
            }
        }
    }
    std::vector<int> backwards;
    for (int p = 0; p < m_n;) {
        const int code = codeAt[size_t(p)] >= 0 ? codeAt[size_t(p)] : aloneAt(p);
        backwards.push_back(code);
        p += code >= 0 ? m_codes[size_t(code)].length : 1;
    }
    std::reverse(backwards.begin(), backwards.end());
    return routeOf(backwards);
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
        piece->kind = c.alone ? RoutePiece::Alone : RoutePiece::Coded;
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

Route Solver::minEquivalentRoute() const
{
    struct State {
        int key;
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
    int longest = 1;
    for (const Candidate &c : m_cands)
        longest = std::max(longest, c.length);
    // States of the positions still ahead, in a ring: a piece spans at most `longest`.
    std::vector<std::vector<State>> ring(size_t(longest) + 1);
    std::vector<Entry> entries;
    entries.reserve(size_t(m_n) * 2 + 1);
    ring[0].push_back({kNoKey, 0, 0, 0, -1, kStart});

    auto better = [](const State &a, const State &b) {
        if (a.missing != b.missing)
            return a.missing < b.missing;
        if (a.tenths != b.tenths)
            return a.tenths < b.tenths;
        return a.keys < b.keys;
    };
    auto relax = [&](const State &from, int entry, int to, int code) {
        State s{from.key, from.missing, from.tenths, from.keys, entry, code};
        if (code == kMissing) {
            ++s.missing;
        } else {
            const Code &c = m_codes[size_t(code)];
            if (c.keys > 0) {
                if (from.key == kOtherKey)
                    s.tenths += Equivalents::kUncoveredTenths;
                else if (from.key != kNoKey)
                    s.tenths += m_eq.tenths(QChar(from.key), QChar(c.first));
                s.tenths += c.inner;
                s.keys += c.keys;
                s.key = c.lastClass;
            }
        }
        std::vector<State> &there = ring[size_t(to) % ring.size()];
        for (State &t : there) {
            if (t.key == s.key) {
                if (better(s, t))
                    t = s;
                return;
            }
        }
        there.push_back(s);
    };

    for (int p = 0; p < m_n; ++p) {
        std::vector<State> &here = ring[size_t(p) % ring.size()];
        for (const State &s : here) {
            const int entry = int(entries.size());
            entries.push_back({s.prev, s.code});
            if (m_forcedAt[size_t(p)] >= 0) {
                relax(s, entry, p + 1, m_forcedAt[size_t(p)]);
                continue;
            }
            if (!m_ownRow[size_t(p)])
                relax(s, entry, p + 1, aloneAt(p));
            for (int i = m_posStart[size_t(p)]; i < m_posStart[size_t(p) + 1]; ++i) {
                const Candidate &c = m_cands[size_t(m_posCand[size_t(i)])];
                for (int code : c.codes)
                    relax(s, entry, p + c.length, code);
            }
        }
        here.clear();
    }
    const std::vector<State> &last = ring[size_t(m_n) % ring.size()];
    const State *best = &last.front();
    for (const State &s : last) {
        if (better(s, *best))
            best = &s;
    }
    std::vector<int> backwards;
    for (Entry e{best->prev, best->code}; e.code != kStart; e = entries[size_t(e.prev)])
        backwards.push_back(e.code);
    return routeOf(backwards);
}

Routes Solver::run()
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
    m_codeTexts.reserve(int(m_codes.size()));
    for (const Code &c : m_codes)
        m_codeTexts.append(c.text);
    Routes routes;
    routes.race = raceRoute();
    routes.minKeys = minKeysRoute();
    routes.minEquivalent = minEquivalentRoute();
    return routes;
}

} // namespace

Routes cheapestRoutes(const LimitInput &input, const Equivalents &equivalents)
{
    return Solver(input, equivalents).run();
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
    LimitInput in = LimitInput::withResources();
    in.article = setup.article;
    in.table = e.open ? &e.table : nullptr;
    in.symbols = setup.symbolsOpen ? &setup.symbols : nullptr;
    in.options = e.options;
    const Routes routes = cheapestRoutes(in, equivalents);

    SideLimit s;
    s.name = e.name;
    s.raceMissing = t.missingChars.size();
    s.typedChars = setup.article.size() - s.raceMissing;
    s.raceKeys = t.keyCount;
    s.raceTenths = streamTenths(keyStream(t.keySequence), equivalents, &s.uncoveredPairs);
    s.minKeys = routes.minKeys;
    s.minEquivalent = routes.minEquivalent;
    s.raceFinished = race.side(side).end == PassEnd::Figures;
    if (s.raceFinished)
        s.lostKeys = lostKeys(setup.article, routes.race, routes.minKeys);
    return s;
}

SideLimit sideLimit(const RaceSetup &setup, Side side, const Equivalents &equivalents)
{
    RaceOutcome race;
    race.side(side) = raceSide(setup, side);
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
