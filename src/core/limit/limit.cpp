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
#include <array>
#include <future>
#include <limits>
#include <memory>
#include <tuple>
#include <unordered_map>

#include "driver/racedriver.h"
#include "equivalents.h"
#include "limitsolver.h"
#include "race/article.h"
#include "race/codetable.h"
#include "race/keystream.h"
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

using detail::Solver;

Routes cheapestRoutes(const LimitInput &input, const Equivalents &equivalents)
{
    return Solver(input, equivalents).run();
}

Routes cheapestRoutes(const LimitInput &input, const Equivalents &equivalents, LimitCarry &carry)
{
    return Solver(input, equivalents).run(&carry);
}

namespace detail
{

struct FiguresWork {
    explicit FiguresWork(const Equivalents &eq) : solver(eq) {}

    // The trie of `rows`, built again only when the rows or the option change.
    struct Trie {
        QString text;
        bool singleCharOnly = false;
        std::unique_ptr<WordTrie> trie;

        const WordTrie *of(const CodeTable &rows, bool single)
        {
            if (!trie || single != singleCharOnly || text != rows.text()) {
                trie = std::make_unique<WordTrie>(rows, single);
                text = rows.text();
                singleCharOnly = single;
            }
            return trie.get();
        }
    };

    Solver solver;
    Trie table;
    Trie symbols;
};

} // namespace detail

LimitFigures::Work::Work() = default;
LimitFigures::Work::Work(const Work &) {}
LimitFigures::Work &LimitFigures::Work::operator=(const Work &)
{
    p.reset();
    return *this;
}
LimitFigures::Work::~Work() = default;

LimitFigures::LimitFigures(const Equivalents &equivalents, const QString &name) : m_eq(equivalents)
{
    m_side.name = name;
}

LimitInput pieceInput(const RaceSetup &piece, const SideResult &pass, Side side)
{
    const Entrant &e = piece.entrant(side);
    LimitInput in = LimitInput::withResources();
    in.article = piece.article;
    in.table = e.open ? &e.table : nullptr;
    in.symbols = piece.symbolsOpen ? &piece.symbols : nullptr;
    in.options = e.options;
    if (pass.end == PassEnd::Figures)
        in.race = &pass.split;
    return in;
}

void LimitFigures::add(const RaceSetup &piece, const SideResult &pass, Side side)
{
    if (pass.end != PassEnd::Figures)
        m_side.raceFinished = false;
    const LimitInput in = pieceInput(piece, pass, side);
    if (!m_work.p)
        m_work.p = std::make_unique<detail::FiguresWork>(m_eq);
    detail::FiguresWork &w = *m_work.p;
    w.solver.reset(in);
    const detail::PieceFigures f = w.solver.figures(
        m_carry,
        in.table && !in.article.isEmpty() ? w.table.of(*in.table, in.options.singleCharOnly)
                                          : nullptr,
        in.symbols ? w.symbols.of(*in.symbols, false) : nullptr);

    // The pair across the cut joins the last key before it to the first after it.
    const RaceTally &t = pass.tally;
    const detail::RaceKeys &race = w.solver.raceKeys();
    qint64 raceTenths = race.tenths;
    // The race's keys as the solver priced them, unlisted pairs included; those are
    // also named.
    auto name = [&](quint32 pair, qint64 count) {
        m_side.uncoveredPairs[QString(QChar(ushort(pair >> 16))) + QChar(ushort(pair & 0xFFFF))] +=
            int(count);
    };
    if (race.first != detail::kNoKey) {
        if (m_raceLast.isNull()) {
            m_raceFirst = QChar(race.first);
        } else if (const int v = m_eq.listedTenths(m_raceLast, QChar(race.first)); v >= 0) {
            raceTenths += v;
        } else {
            raceTenths += Equivalents::kUncoveredTenths;
            name(quint32(m_raceLast.unicode()) << 16 | quint32(race.first), 1);
        }
        m_raceLast = QChar(race.last);
    }
    for (const auto &[pair, count] : race.unlisted)
        name(pair, count);
    m_side.raceKeys += t.keyCount;
    m_side.raceMissing += pass.counted ? pass.missingCount : t.missingChars.size();
    m_side.raceTenths += raceTenths;
    m_side.raceRaced += f.raced;

    Route &k = m_side.minKeys;
    k.keys += f.minKeys;
    k.missing += f.minKeysMissing;
    k.tenths += f.minKeysTenths;
    if (f.minKeysFirst != detail::kNoKey) {
        if (m_minKeysLast.isNull())
            m_minKeysFirst = QChar(f.minKeysFirst);
        else
            k.tenths += m_eq.tenths(m_minKeysLast, QChar(f.minKeysFirst));
        m_minKeysLast = QChar(f.minKeysLast);
    }
    m_side.minEquivalent = Route();
    m_side.minEquivalent.keys = f.minEquivalentKeys;
    m_side.minEquivalent.missing = f.minEquivalentMissing;
    m_side.minEquivalent.tenths = f.minEquivalentTenths;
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

namespace
{

// Both sides of the article, the challenger on a thread of its own.
template <typename SideOf> LimitOutcome bothSides(const RaceSetup &setup, SideOf side)
{
    LimitOutcome o;
    o.articleLength = setup.article.size();
    auto challenger = std::async(std::launch::async, side, Side::Challenger);
    o.champion = side(Side::Champion);
    o.challenger = challenger.get();
    return o;
}

} // namespace

LimitOutcome raceLimit(const RaceSetup &setup, const RaceOutcome &race,
                       const Equivalents &equivalents)
{
    return bothSides(setup, [&](Side s) { return sideLimit(setup, race, s, equivalents); });
}

LimitOutcome limitFigures(const RaceSetup &setup, const Equivalents &equivalents)
{
    RaceSetup counted = setup;
    counted.recordSplits = true;
    counted.keepTexts = false; // the figures read the race's pieces, not its texts
    const RaceOutcome race = runRace(counted);
    return bothSides(setup, [&](Side s) {
        LimitFigures f(equivalents, setup.entrant(s).name);
        f.add(counted, race.side(s), s);
        return f.result();
    });
}

} // namespace lingbo
