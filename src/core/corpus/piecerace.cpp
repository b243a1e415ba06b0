#include "piecerace.h"

#include <algorithm>
#include <deque>
#include <future>
#include <limits>
#include <memory>
#include <vector>

#include "race/article.h"

namespace lingbo
{

namespace
{

// Calls f(word, code) for every row of the side's passes that can convert, in pass
// order (forced table, the side's table, symbol file). The forced table converts
// every character it lists before the other passes, so a later word holding such a
// character is never found in the untyped rest and converts nothing. Without
// `WithCodes` the table rows' codes are left empty.
template <bool WithCodes = true, class F>
void forEachApplicableRow(const RaceSetup &setup, Side side, F f)
{
    const Entrant &e = setup.entrant(side);
    const CodeTable &forced = forcedTable();
    auto forcedChars = std::make_unique<std::bitset<65536>>();
    for (int r = 0; r < forced.size(); ++r)
        if (!forced.word(r).isEmpty() && !forced.code(r).isEmpty()) {
            if (forced.word(r).size() == 1)
                forcedChars->set(forced.word(r)[0].unicode());
            f(forced.word(r), forced.code(r));
        }
    auto alive = [&](QStringView w) {
        return std::none_of(w.begin(), w.end(),
                            [&](QChar c) { return forcedChars->test(c.unicode()); });
    };
    if (e.open)
        for (int r = 0; r < e.table.size(); ++r) {
            const QStringView w = e.table.word(r);
            if (w.isEmpty() || (e.options.singleCharOnly && w.size() != 1) || !alive(w))
                continue;
            if (!WithCodes) {
                f(w, QStringView());
                continue;
            }
            // The code as the race inserts it, after ;' 选二三重.
            const QString code = e.table.code(r).toString();
            f(w, detail::isSelectionCode(code)
                     ? QStringView(detail::rewriteSelection(code, e.options.selectionKeys))
                     : QStringView(code));
        }
    if (setup.symbolsOpen)
        for (int r = 0; r < setup.symbols.size(); ++r) {
            const QStringView w = setup.symbols.word(r);
            if (!w.isEmpty() && !setup.symbols.code(r).isEmpty() && alive(w))
                f(w, setup.symbols.code(r));
        }
}

qint32 wrap32(qint64 v)
{
    return static_cast<qint32>(static_cast<quint32>(static_cast<quint64>(v)));
}

template <size_t N> void addCounts(std::array<qint32, N> &into, const std::array<qint32, N> &from)
{
    for (size_t i = 0; i < N; ++i)
        into[i] = wrap32(qint64(into[i]) + from[i]);
}

} // namespace

CutRule::CutRule(const RaceSetup &setup)
{
    if (!setup.symbolsOpen)
        return;
    const HanziSet &hanzi = hanziSet();
    auto own = std::make_unique<std::bitset<65536>>();
    auto inside = std::make_unique<std::bitset<65536>>();
    auto inCodes = std::make_unique<std::bitset<65536>>();
    m_barrier.set();
    for (Side side : kSides) {
        bool ok = true;
        own->reset();
        inside->reset();
        inCodes->reset();
        inCodes->set(u' ');
        forEachApplicableRow(setup, side, [&](QStringView word, QStringView code) {
            if (word.contains(QLatin1Char(' '))) {
                ok = false;
                return;
            }
            // Taken as converting nothing, which holds while the article lacks it.
            if (std::any_of(word.begin(), word.end(),
                            [&](QChar c) { return inCodes->test(c.unicode()); })) {
                const QString w = word.toString();
                if (!m_spoilers.contains(w))
                    m_spoilers.append(w);
                return;
            }
            if (word.size() == 1)
                own->set(word[0].unicode());
            if (word.size() > 1)
                for (QChar c : word)
                    inside->set(c.unicode());
            for (QChar c : code) {
                inCodes->set(c.unicode());
                if (hanzi.contains(c))
                    ok = false;
            }
        });
        if (!ok || m_spoilers.size() > kMaxSpoilers)
            return;
        m_barrier &= *own & ~*inside;
    }
    for (char16_t c = 0xD800; c < 0xE000; ++c)
        m_barrier.reset(c);
    m_any = m_barrier.any();
}

bool CutRule::spoiledBy(QStringView text) const
{
    return std::any_of(m_spoilers.begin(), m_spoilers.end(),
                       [text](const QString &w) { return text.contains(w); });
}

int CutRule::spoilerReach() const
{
    int n = 1;
    for (const QString &w : m_spoilers)
        n = std::max(n, int(w.size()));
    return n;
}

int CutRule::nextCut(QStringView text, int from) const
{
    if (!m_any)
        return -1;
    for (int i = std::max(from, 1); i < text.size(); ++i)
        if (m_barrier.test(text[i].unicode()))
            return i;
    return -1;
}

void cutPlaces(const CutRule &rule, QStringView article, bool &startsSafe, bool &spoiled)
{
    startsSafe = !article.isEmpty() && rule.safeBefore(article.at(0));
    spoiled = rule.spoiledBy(article);
}

QVector<int> pieceStarts(QStringView article, const CutRule &rule, int target)
{
    QVector<int> starts{0};
    target = std::max(target, 1);
    for (;;) {
        const qint64 want = qint64(starts.back()) + target;
        if (want >= article.size())
            break;
        const int cut = rule.nextCut(article, int(want));
        if (cut < 0)
            break;
        starts.append(cut);
    }
    return starts;
}

QHash<QString, int> rowRanks(const RaceSetup &setup, Side side)
{
    // Inserted last row first, so that each word keeps its first row's rank with one
    // look-up a row.
    std::vector<QStringView> words;
    forEachApplicableRow<false>(setup, side,
                                [&](QStringView word, QStringView) { words.push_back(word); });
    QHash<QString, int> ranks;
    ranks.reserve(int(words.size()));
    for (int rank = int(words.size()) - 1; rank >= 0; --rank)
        ranks.insert(words[size_t(rank)].toString(), rank);
    return ranks;
}

SideMerger::SideMerger(const RaceSetup &setup, Side side, bool keepTexts)
    : m_setup(setup), m_side(side), m_keepTexts(keepTexts)
{
}

SideMerger::SideMerger(QHash<QString, int> ranks, bool keepTexts)
    : m_rank(std::move(ranks)), m_keepTexts(keepTexts)
{
}

void SideMerger::mergeList(List &into, const TallyList &from)
{
    for (const TallyEntry &e : from) {
        auto it = into.index.find(e.text);
        if (it != into.index.end()) {
            Entry &m = into.entries[*it];
            m.count = wrap32(qint64(m.count) + e.count);
            continue;
        }
        int rank = 0; // ranked at the end when the setup's rows give the ranks
        if (!m_setup) {
            const QString word = e.text.left(e.text.indexOf(QLatin1Char('\t')));
            rank = m_rank.value(word, std::numeric_limits<int>::max());
        }
        into.index.insert(e.text, into.entries.size());
        into.entries.append({rank, into.entries.size(), e.text, e.count});
    }
}

void SideMerger::rankBySetup(std::array<List, 9> &lists) const
{
    // What rowRanks() gives, for a few thousand words instead of every row's.
    const auto wordOf = [](const QString &text) {
        return QStringView(text).left(text.indexOf(QLatin1Char('\t')));
    };
    constexpr int kUnranked = std::numeric_limits<int>::max();
    QHash<QStringView, int> first;
    for (const List &l : lists)
        for (const Entry &e : l.entries)
            first.insert(wordOf(e.text), kUnranked);
    int rank = 0;
    forEachApplicableRow<false>(*m_setup, m_side, [&](QStringView word, QStringView) {
        const auto it = first.find(word);
        if (it != first.end() && *it == kUnranked)
            *it = rank;
        ++rank;
    });
    for (List &l : lists)
        for (Entry &e : l.entries)
            e.rank = first.value(wordOf(e.text));
}

TallyList SideMerger::ordered(const List &list)
{
    QVector<Entry> entries = list.entries;
    std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        return a.rank != b.rank ? a.rank < b.rank : a.seen < b.seen;
    });
    TallyList out;
    out.reserve(entries.size());
    for (const Entry &e : entries)
        out.append({e.text, e.count});
    return out;
}

void SideMerger::add(const SideResult &piece, int length)
{
    if (m_end != PassEnd::Figures)
        return;
    if (piece.end != PassEnd::Figures) {
        m_end = piece.end;
        return;
    }
    const RaceTally &t = piece.tally;
    const int nonHanzi = piece.counted ? piece.nonHanziCount : t.nonHanzi.size();
    const int missing = piece.counted ? piece.missingCount : t.missingChars.size();
    // Every piece after the first began with its barrier's blank, which its own
    // race dropped as the first character of its sequence.
    if (m_keepTexts) {
        if (m_started && m_pieces > 0)
            m_sum.keySequence += QLatin1Char(' ');
        m_sum.keySequence += t.keySequence;
        m_sum.nonHanzi += t.nonHanzi;
        m_sum.missingChars += t.missingChars;
    }
    // A piece's sequence is empty before its first character is dropped only when
    // every character of it is missing; the whole then drops the next piece's.
    if (m_pieces > 0 || missing < length)
        m_started = true;
    ++m_pieces;
    const TallyList *lists[] = {&t.allCodes, &t.selections, &t.words,  &t.codes1,    &t.codes2,
                                &t.codes3,   &t.codes4,     &t.codes5, &t.codesOther};
    for (size_t i = 0; i < m_lists.size(); ++i)
        mergeList(m_lists[i], *lists[i]);
    m_sum.selectionCount = wrap32(qint64(m_sum.selectionCount) + t.selectionCount);
    m_sum.selectionChars = wrap32(qint64(m_sum.selectionChars) + t.selectionChars);
    m_sum.wordCount = wrap32(qint64(m_sum.wordCount) + t.wordCount);
    m_sum.wordChars = wrap32(qint64(m_sum.wordChars) + t.wordChars);
    addCounts(m_sum.codeUses, t.codeUses);
    addCounts(m_sum.codeChars, t.codeChars);
    addCounts(m_sum.selectionsByCodeLength, t.selectionsByCodeLength);
    addCounts(m_sum.selectionCharsByCodeLength, t.selectionCharsByCodeLength);
    addCounts(m_sum.wordsByLength, t.wordsByLength);
    addCounts(m_sum.wordCharsByLength, t.wordCharsByLength);
    m_keyCount += t.keyCount;
    m_spaces += t.spaceCount;
    m_nonHanzi += nonHanzi;
    m_missing += missing;
}

SideResult SideMerger::result(int articleLength, double rate) const
{
    SideResult r;
    r.end = m_end;
    if (m_end != PassEnd::Figures)
        return r;
    RaceTally &t = r.tally;
    t = m_sum;
    TallyList *lists[] = {&t.allCodes, &t.selections, &t.words,  &t.codes1,    &t.codes2,
                          &t.codes3,   &t.codes4,     &t.codes5, &t.codesOther};
    std::array<List, 9> ranked = m_lists;
    if (m_setup)
        rankBySetup(ranked);
    for (size_t i = 0; i < ranked.size(); ++i)
        *lists[i] = ordered(ranked[i]);
    // The figures as the race computes them from the whole key sequence, whose keys
    // are the pieces' keys added up.
    const QString missing = t.missingChars;
    if (!m_keepTexts)
        t.missingChars = QString(int(m_missing), QLatin1Char(' '));
    detail::setFigures(t, articleLength, wrap32(m_keyCount), rate);
    t.spaceCount = wrap32(m_spaces);
    if (!m_keepTexts)
        t.missingChars = missing;
    return r;
}

bool racePieces(const RaceSetup &setup, int jobs, const PieceSource &next, const PieceSink &done,
                const std::atomic<bool> *cancel)
{
    auto cancelled = [cancel] { return cancel && cancel->load(std::memory_order_relaxed); };
    // A piece's setup shares the tables (implicitly shared, read only) and holds
    // only its own text.
    auto race = [&setup](QString piece, const PreparedRace *words) {
        RaceSetup s = setup;
        s.article = std::move(piece);
        std::array<SideResult, 2> passes{raceSide(s, Side::Champion, words),
                                         raceSide(s, Side::Challenger, words)};
        return passes;
    };
    struct InFlight {
        QString piece;
        std::future<std::array<SideResult, 2>> passes;
    };
    // More than one piece: the tables' tries are built once for all of them. A lone
    // piece indexes only the words its text may hold, which costs less.
    std::unique_ptr<const PreparedRace> prepared;
    std::deque<InFlight> flight;
    QString upcoming;
    bool more = next(upcoming);
    while (more || !flight.empty()) {
        if (cancelled()) {
            for (InFlight &f : flight)
                f.passes.wait();
            return false;
        }
        // Twice as many pieces as jobs in flight: a piece done before the one
        // ahead of it must not leave its core idle while the reader waits in order.
        while (more && int(flight.size()) < (jobs > 1 ? 2 * jobs : 1)) {
            QString piece = std::move(upcoming);
            more = next(upcoming);
            if (more && !prepared)
                prepared = std::make_unique<const PreparedRace>(setup);
            InFlight f;
            f.piece = piece;
            f.passes = std::async(jobs > 1 ? std::launch::async : std::launch::deferred, race,
                                  std::move(piece), prepared.get());
            flight.push_back(std::move(f));
        }
        if (flight.empty())
            break;
        std::array<SideResult, 2> passes = flight.front().passes.get();
        done(flight.front().piece, passes);
        flight.pop_front();
    }
    return true;
}

RaceOutcome runPieceRace(const RaceSetup &setup, int jobs, int pieceChars)
{
    const CutRule rule(setup);
    const QVector<int> starts = pieceStarts(setup.article, rule, pieceChars);
    if (starts.size() < 2 || rule.spoiledBy(setup.article))
        return runRace(setup);
    SideMerger champion(setup, Side::Champion);
    SideMerger challenger(setup, Side::Challenger);
    int i = 0;
    const int n = setup.article.size();
    racePieces(
        setup, jobs,
        [&](QString &piece) {
            if (i >= starts.size())
                return false;
            const int end = i + 1 < starts.size() ? starts[i + 1] : n;
            piece = setup.article.mid(starts[i], end - starts[i]);
            ++i;
            return true;
        },
        [&](const QString &piece, std::array<SideResult, 2> &passes) {
            champion.add(passes[0], piece.size());
            challenger.add(passes[1], piece.size());
        });
    return finishRace(setup, n, champion.result(n, setup.rate), challenger.result(n, setup.rate));
}

} // namespace lingbo
