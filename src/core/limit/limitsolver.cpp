// The pieces the limit may type the article with: forced characters, the rows' words
// where the word index finds them, characters alone and the race's own pieces, and
// the fewest keys over them.
#include "limitsolver.h"

#include <algorithm>
#include <limits>
#include <tuple>

#include "driver/racedriver.h"
#include "race/article.h"
#include "race/codetable.h"
#include "race/keystream.h"

namespace lingbo::detail
{

// One LookupCaps shared by every caller, built on first use; numberKeys reads its pairBits to
// decide whether pair lookups get a bit table and a cost table.
LookupCaps &lookupCaps()
{
    static LookupCaps caps;
    return caps;
}

// Only a pointer to `in` is kept, so `in` must outlive every later call that reads the article,
// the tables or the race through m_in.
void Solver::reset(const LimitInput &in)
{
    m_in = &in;
    m_n = in.article.size();
    m_codes.clear();
    m_codeTexts.clear();
    m_tableIndex.reset();
    m_symbolIndex.reset();
    // Candidates are moved to the spare pool rather than destroyed, so addRows can reuse their
    // vectors' storage for the next article.
    while (!m_cands.empty()) {
        m_spareCands.push_back(std::move(m_cands.back()));
        m_cands.pop_back();
    }
    m_raceOrder.clear();
    m_byEnds.clear();
    m_raceCodes.clear();
    m_raceUnexpressed = 0;
    m_codeUnlisted.clear();
    m_innerUnlisted.clear();
}

// Appends one Code and returns its index, which is how every other structure here refers to it.
// Spaces and newlines press nothing. The first key is kept apart; each later key adds the listed
// tenths of the pair it forms with the key before, or kUncoveredTenths. For example, "ab c" gives
// keys 3, first a, last c, and inner = tenths(a,b) + tenths(b,c).
int Solver::addCode(QStringView text, int length)
{
    Code c;
    if (m_keepTexts)
        m_codeTexts.append(text.toString());
    c.length = length;
    // This code's unlisted pairs start here in m_innerUnlisted and end where the next code's
    // start, which is how countRaceUnlisted slices them.
    m_codeUnlisted.push_back(int(m_innerUnlisted.size()));
    // The keys as keyStream presses them, priced without writing them out.
    QChar last;
    for (const QChar ch : text) {
        if (ch == QLatin1Char(' ') || ch == QLatin1Char('\n'))
            continue;
        const QChar key = keyOf(ch);
        if (c.keys++ == 0) {
            c.first = key.unicode();
        } else if (const int v = m_eq.listedTenths(last, key); v >= 0) {
            c.inner += v;
        } else {
            c.inner += Equivalents::kUncoveredTenths;
            m_innerUnlisted.push_back(quint32(last.unicode()) << 16 | key.unicode());
        }
        last = key;
    }
    // A code with no keys keeps its default ends. A first key that no listed pair ends with, and a
    // last key that no listed pair starts with, fall into kOtherKey, because every pair touching
    // them costs the same.
    if (c.keys > 0) {
        c.last = last.unicode();
        c.firstClass = m_eq.listsSecond(QChar(c.first)) ? c.first : kOtherKey;
        c.lastClass = m_eq.listsFirst(last) ? c.last : kOtherKey;
    }
    m_codes.push_back(c);
    return int(m_codes.size()) - 1;
}

// A character the forced table converts is converted before anything else, so no
// word can contain it.
void Solver::addForced()
{
    // Per position, the forced code or -1. m_present gets only characters the forced table leaves
    // alone, so addRows skips one-character words whose character never appears unforced.
    m_forcedAt.assign(size_t(m_n), -1);
    m_forcedMask.assign(size_t(m_n), 0);
    m_present.reset();
    const QChar *a = m_in->article.constData();
    if (!m_in->forced) {
        for (int p = 0; p < m_n; ++p)
            m_present.set(a[p].unicode());
        return;
    }
    std::vector<int> &codeOf = m_codeOfChar;
    // One slot per UTF-16 unit. Only one-character words with a code count, and the first such row
    // for a character wins because of the `>= 0` test.
    codeOf.assign(65536, -1);
    const CodeTable &f = *m_in->forced;
    for (int r = 0; r < f.size(); ++r) {
        const QStringView w = f.word(r);
        if (w.size() != 1 || f.code(r).isEmpty() || codeOf[w[0].unicode()] >= 0)
            continue;
        codeOf[w[0].unicode()] = addCode(f.code(r), 1);
    }
    for (int p = 0; p < m_n; ++p) {
        m_forcedAt[size_t(p)] = codeOf[a[p].unicode()];
        m_forcedMask[size_t(p)] = m_forcedAt[size_t(p)] >= 0;
        if (m_forcedAt[size_t(p)] < 0)
            m_present.set(a[p].unicode());
    }
}

// Slot 0 of m_candOf and m_singleOf is for table rows, slot 1 for symbol rows. A word becomes one
// candidate the first time a row of it is met. Later rows only add codes to that candidate,
// subject to the dedup by ends below.
void Solver::addRows(const CodeTable &rows, const WordIndex &index, bool tableRows)
{
    std::vector<int> &candOf = m_candOf[tableRows ? 0 : 1];
    candOf.assign(size_t(index.wordCount()), -1);
    std::vector<int> &singleOf = m_singleOf[tableRows ? 0 : 1];
    for (int r = 0; r < rows.size(); ++r) {
        int w = index.rowWord(r);
        int *candSlot = nullptr;
        const bool single = w == WordIndex::Single;
        if (single) {
            // Words of one character are found by their character, not the index.
            w = rows.word(r)[0].unicode();
            if (!m_present.test(size_t(w)))
                continue;
            candSlot = &singleOf[size_t(w)];
        } else if (w < 0 || !index.occurs(w)) {
            continue;
        } else {
            candSlot = &candOf[size_t(w)];
        }
        // The race skips symbol rows without a code; table rows without one type
        // their word for nothing.
        if (!tableRows && rows.code(r).isEmpty())
            continue;
        QStringView code = rows.code(r);
        QString rewritten;
        // Only a code ending in a digit can be one; the test wants a string.
        if (tableRows && !code.isEmpty() && code.back() >= QLatin1Char('0') &&
            code.back() <= QLatin1Char('9') && detail::isSelectionCode(code.toString())) {
            rewritten = detail::rewriteSelection(code.toString(), m_in->options.selectionKeys);
            code = rewritten;
        }
        int &cand = *candSlot;
        const bool first = cand < 0;
        // A candidate is taken from the back of the spare pool, or made when the pool is empty,
        // and every field is reset, because a reused one still holds the last article's values.
        if (first) {
            cand = int(m_cands.size());
            if (m_spareCands.empty())
                m_spareCands.emplace_back();
            m_cands.push_back(std::move(m_spareCands.back()));
            m_spareCands.pop_back();
            Candidate &c = m_cands.back();
            c.index = single ? nullptr : &index;
            c.word = w;
            c.length = int(rows.word(r).size());
            c.codes.clear();
            c.fewestKeys = c.raceCode = -1;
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
        // Strict `<` keeps the earlier row when key counts tie.
        if (c.fewestKeys < 0 || added.keys < m_codes[size_t(c.fewestKeys)].keys)
            c.fewestKeys = id;
        // Of codes whose first and last keys cost the same next to any key, the one
        // with least 当量 inside (then fewest keys) is never worse.
        const quint64 ends = quint64(cand) << 34 | quint64(added.firstClass + 1) << 17 |
                             quint64(added.lastClass + 1);
        // The map value is the slot in c.codes holding the kept code for these ends. For example,
        // inner 12 with 3 keys is replaced by inner 12 with 2 keys, but not by inner 13 with 1
        // key.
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

// Candidates by position, in candidate order at each: the indexes found them by
// position already, so one pass merges them with the words of one character.
void Solver::indexPositions()
{
    // The hot entry starts with the length, the fewest-keys code and its key count. numberKeys
    // fills the ends fields later for candidates with a single code.
    m_hot.resize(m_cands.size());
    for (int ci = 0; ci < int(m_cands.size()); ++ci) {
        const Candidate &c = m_cands[size_t(ci)];
        m_hot[size_t(ci)] = {
            c.length, c.fewestKeys, m_codes[size_t(c.fewestKeys)].keys, -1, 0, 0, -1, 0};
    }
    static const std::vector<std::pair<int, int>> none;
    const std::vector<std::pair<int, int>> &table =
        m_tableIndex ? m_tableIndex->byPosition() : none;
    const std::vector<std::pair<int, int>> &symbols =
        m_symbolIndex ? m_symbolIndex->byPosition() : none;
    const QChar *a = m_in->article.constData();
    m_posStart.resize(size_t(m_n) + 1);
    // Never shrunk: growing again would clear what it grows by.
    const size_t total = table.size() + symbols.size() + 2 * size_t(m_n);
    if (m_posCand.size() < total)
        m_posCand.resize(total);
    m_ownRow.assign(size_t(m_n), 0);
    int *const first = m_posCand.data();
    int *out = first;
    size_t t = 0, s = 0;
    // Both byPosition lists are consumed with running indexes t and s, so they must be ordered by
    // position. m_posCand[m_posStart[p], m_posStart[p+1]) ends up holding the candidates starting
    // at p.
    for (int p = 0; p < m_n; ++p) {
        int *const begin = out;
        m_posStart[size_t(p)] = int(begin - first);
        char own = 0;
        auto take = [&](int ci) {
            if (ci < 0)
                return;
            // Insertion keeps each position's list ascending by candidate index, and -1 (a word
            // that made no candidate) is dropped. For example, [2,7] plus 5 gives [2,5,7].
            int *q = out++;
            for (; q != begin && q[-1] > ci; --q)
                *q = q[-1];
            *q = ci;
            // m_ownRow[p] records whether a one-character row covers p; addRace uses it to tell
            // pieces the model cannot express.
            own |= char(m_hot[size_t(ci)].length == 1);
        };
        for (; t < table.size() && table[t].second == p; ++t)
            take(m_candOf[0][size_t(table[t].first)]);
        for (; s < symbols.size() && symbols[s].second == p; ++s)
            take(m_candOf[1][size_t(symbols[s].first)]);
        // Forced characters are converted first, so no one-character row can take them.
        if (!m_forcedMask[size_t(p)]) {
            take(m_singleOf[0][a[p].unicode()]);
            take(m_singleOf[1][a[p].unicode()]);
        }
        m_ownRow[size_t(p)] = own;
    }
    const size_t at = size_t(out - first);
    m_posStart[size_t(m_n)] = int(at);
    // A character pressed as itself costs one key, whatever it is.
    m_aloneCode.assign(size_t(m_n), kMissing);
    std::vector<int> &codeOfChar = m_codeOfChar;
    codeOfChar.assign(65536, -1);
    for (int p = 0; p < m_n; ++p) {
        if (m_forcedAt[size_t(p)] >= 0 || (m_in->hanzi && m_in->hanzi->contains(a[p])))
            continue;
        int &id = codeOfChar[a[p].unicode()];
        if (id < 0) {
            id = addCode(QStringView(a + p, 1), 1);
            m_codes[size_t(id)].alone = true;
        }
        m_aloneCode[size_t(p)] = id;
    }
}

// kMissing where the character cannot be typed alone.
int Solver::aloneAt(int p) const
{
    return m_aloneCode[size_t(p)];
}

// Whether a word starting at `p` offers its first row as a code of the same length,
// keys, first and last keys and 当量 inside as the race's `code` there.
bool Solver::modelled(int p, int code)
{
    if (size_t(code) >= m_modelledBy.size())
        m_modelledBy.resize(m_codes.size(), -1);
    int &known = m_modelledBy[size_t(code)];
    const int *begin = m_posCand.data() + m_posStart[size_t(p)];
    const int *end = m_posCand.data() + m_posStart[size_t(p) + 1];
    if (std::find(begin, end, known) != end)
        return true;
    const Code &r = m_codes[size_t(code)];
    for (const int *ci = begin; ci != end; ++ci) {
        const Code &c = m_codes[size_t(m_cands[size_t(*ci)].raceCode)];
        if (c.length == r.length && c.keys == r.keys && c.first == r.first && c.last == r.last &&
            c.inner == r.inner) {
            known = *ci;
            return true;
        }
    }
    return false;
}

// The race's pieces join the model's: a piece the model has anyway costs nothing
// more, and one it has not keeps the limit from exceeding the race.
void Solver::addRace()
{
    // One code per race piece goes into m_raceCodes, in order. A Missing piece counts as expressed
    // only if the model has no way to type p either. A Kept piece gets a fresh Code when the model
    // has no alone code there, or when a one-character row covers p. Altered pieces and the other
    // unexpressed ones are marked raced and counted.
    m_raceAt.assign(size_t(m_n), -1);
    m_modelledBy.clear();
    m_raceKeys = RaceKeys();
    if (!m_in->race)
        return;
    // For the figures, the race's keys are priced here, piece by piece.
    const bool price = !m_keepTexts;
    if (price) {
        m_raceUses.assign(m_codes.size(), 0);
        m_asciiUnlisted.resize(128 * 128);
    }
    m_raceOtherUnlisted.clear();
    auto press = [&](int code) {
        // Codes added after the assign above, by codeFor or the Kept branch, lie past the end, so
        // the vector grows to twice the code count.
        if (size_t(code) >= m_raceUses.size())
            m_raceUses.resize(m_codes.size() * 2, 0);
        ++m_raceUses[size_t(code)];
        const Code &c = m_codes[size_t(code)];
        if (c.keys == 0)
            return;
        RaceKeys &k = m_raceKeys;
        if (k.last == kNoKey) {
            k.first = c.first;
        } else if (const int v = m_eq.listedTenths(QChar(k.last), QChar(c.first)); v >= 0) {
            k.tenths += v;
        } else {
            k.tenths += Equivalents::kUncoveredTenths;
            // The or of the two keys is below 128 only when each is. Such pairs are counted in the
            // flat table, and all others are listed one by one.
            if ((k.last | c.first) < 128)
                ++m_asciiUnlisted[size_t(k.last * 128 + c.first)];
            else
                m_raceOtherUnlisted.push_back(quint32(k.last) << 16 | quint32(c.first));
        }
        k.tenths += c.inner;
        k.last = c.last;
    };
    const QChar *a = m_in->article.constData();
    // (text, length) -> code: by text, and hashed for a text met again with another length.
    m_raceCodeOf.assign(size_t(m_in->race->texts.size()), {-1, -1});
    std::unordered_map<quint64, int> codeOf;
    auto codeFor = [&](const RacedPiece &piece, bool raced) {
        std::pair<int, int> &byText = m_raceCodeOf[size_t(piece.text)];
        if (byText.first == piece.length)
            return byText.second;
        int *code = &byText.second;
        if (byText.first >= 0)
            code = &codeOf.try_emplace(quint64(piece.text) << 32 | quint32(piece.length), -1)
                        .first->second;
        else
            byText.first = piece.length;
        if (*code < 0) {
            *code = addCode(m_in->race->texts.at(piece.text), piece.length);
            m_codes[size_t(*code)].raced = raced;
        }
        return *code;
    };
    for (const RacedPiece &piece : m_in->race->pieces) {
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
                code = addCode(QStringView(a + p, 1), 1);
                m_codes[size_t(code)].alone = true;
            }
            break;
        case RacedPiece::Converted:
        case RacedPiece::Altered: {
            expressed = piece.kind == RacedPiece::Converted;
            code = codeFor(piece, !expressed);
            break;
        }
        }
        if (!expressed) {
            ++m_raceUnexpressed;
            if (code >= 0)
                m_codes[size_t(code)].raced = true;
        }
        // routeOf advances by the code's length, so it must match the piece it stands for.
        Q_ASSERT(code == kMissing || m_codes[size_t(code)].length == piece.length);
        m_raceCodes.push_back(code);
        if (price && code >= 0)
            press(code);
        // For the figures a piece the model offers there alike is only more work.
        if (!m_keepTexts && piece.kind == RacedPiece::Converted && modelled(p, code))
            continue;
        m_raceAt[size_t(p)] = code;
    }
    if (price)
        countRaceUnlisted();
}

// The race's unlisted pairs, those inside codes by how often each code was pressed.
void Solver::countRaceUnlisted()
{
    std::unordered_map<quint32, qint64> counts;
    for (const quint32 pair : m_raceOtherUnlisted)
        ++counts[pair];
    // m_raceUses may be longer than m_codes after doubling, so the loop stops at the shorter of
    // the two.
    const size_t codes = std::min(m_raceUses.size(), m_codes.size());
    for (size_t code = 0; code < codes; ++code) {
        const qint64 uses = m_raceUses[code];
        if (uses == 0)
            continue;
        const size_t end = code + 1 < m_codeUnlisted.size() ? size_t(m_codeUnlisted[code + 1])
                                                            : m_innerUnlisted.size();
        for (size_t i = size_t(m_codeUnlisted[code]); i < end; ++i)
            counts[m_innerUnlisted[i]] += uses;
    }
    for (quint32 pair = 0; pair < 128 * 128; ++pair) {
        if (m_asciiUnlisted[pair] != 0) {
            // Turns the flat index back into the shared encoding. For example, last 97 and first
            // 98 sit at 97*128+98 = 12514 and become 97<<16|98.
            counts[(pair / 128) << 16 | pair % 128] += m_asciiUnlisted[pair];
            m_asciiUnlisted[pair] = 0;
        }
    }
    m_raceKeys.unlisted.assign(counts.begin(), counts.end());
}

Route Solver::raceRoute() const
{
    if (!m_in->race)
        return Route{};
    // routeOf takes codes last-first, so the race's order is reversed. r.raced is then replaced by
    // the count of unexpressed pieces.
    std::vector<int> backwards(m_raceCodes.rbegin(), m_raceCodes.rend());
    Route r = routeOf(backwards);
    r.raced = m_raceUnexpressed;
    return r;
}

// Walks the codes from the start of the article, each piece beginning where the last one ended. A
// kMissing piece covers one character with no keys. Pairs are priced only between codes that press
// keys, so zero-key codes don't break a chain. For example, codes ab (inner 3) then cd (inner 4)
// give tenths 3 + tenths(b,c) + 4.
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

Route Solver::minKeysRoute()
{
    // searchMinKeys fills m_fewest, where `via` at each end position is the code that reached it.
    // The walk steps back by that code's length, or by one for kMissing, until it reaches position
    // 0.
    searchMinKeys();
    std::vector<int> backwards;
    for (int p = m_n; p > 0;) {
        const int code = m_fewest[size_t(p)].via;
        backwards.push_back(code);
        p -= code >= 0 ? m_codes[size_t(code)].length : 1;
    }
    return routeOf(backwards);
}

// Keys told apart only as far as pair costs can tell, numbered densely, so that the
// search's states and the pairs between them live in plain arrays.
void Solver::numberKeys(const LimitCarry *from)
{
    // Slot key+1 lets both tables hold keys from -1 up to 0x10000. Last class 0 is taken by slot 0
    // and is held in m_lastClasses as kNoKey.
    std::vector<int> &lastOf = m_lastOf, &firstOf = m_firstOf;
    lastOf.assign(0x10002, -1);
    firstOf.assign(0x10002, -1);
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
    // The incoming carry's keys get last classes too, so the search can start from any of its
    // states.
    if (from) {
        for (const LimitCarry::State &s : from->states)
            number(lastOf, m_lastClasses, s.key);
    }
    // Only codes some place offers: a key no piece starts with would keep every key
    // from being listed before all first keys.
    std::vector<char> used(m_codes.size(), 0);
    for (const std::vector<int> *codes : {&m_forcedAt, &m_aloneCode, &m_raceCodes}) {
        for (int code : *codes) {
            if (code >= 0)
                used[size_t(code)] = 1;
        }
    }
    for (const Candidate &c : m_cands) {
        for (int code : c.codes)
            used[size_t(code)] = 1;
    }
    for (size_t i = 0; i < m_codes.size(); ++i) {
        Code &c = m_codes[i];
        if (c.keys == 0 || !used[i])
            continue;
        c.firstIdx = number(firstOf, firstClasses, c.firstClass);
        c.lastIdx = number(lastOf, m_lastClasses, c.lastClass);
    }
    // Listed pairs between a last key some state can hold and a first key some code
    // starts with, cheapest first both ways.
    struct Edge {
        int last, first, tenths;
    };
    std::vector<Edge> edges;
    for (const Equivalents::Pair &pair : m_eq.pairs()) {
        // Only pairs whose ends both got a class become edges. Sorting by tenths before the stable
        // counting sort below puts each group cheapest first.
        const int l = lastOf[size_t(pair.first) + 1], f = firstOf[size_t(pair.second) + 1];
        if (l >= 0 && f >= 0)
            edges.push_back({l, f, pair.tenths});
    }
    std::sort(edges.begin(), edges.end(),
              [](const Edge &x, const Edge &y) { return x.tenths < y.tenths; });
    KeyPairs &k = m_pairs;
    k = KeyPairs();
    k.firstCount = int(firstClasses.size());
    const size_t lastCount = m_lastClasses.size();
    // Counting sort into prefix offsets: `in` lists, for each first class, its (last, tenths);
    // `out` lists, for each last class, its (first, tenths).
    auto group = [&](size_t count, bool byFirst, std::vector<int> &start,
                     std::vector<std::pair<int, int>> &grouped) {
        start.assign(count + 1, 0);
        for (const Edge &e : edges)
            ++start[size_t(byFirst ? e.first : e.last) + 1];
        for (size_t g = 0; g < count; ++g)
            start[g + 1] += start[g];
        std::vector<int> fill(start.begin(), start.end() - 1);
        grouped.resize(edges.size());
        for (const Edge &e : edges) {
            int &at = fill[size_t(byFirst ? e.first : e.last)];
            grouped[size_t(at++)] = {byFirst ? e.last : e.first, e.tenths};
        }
    };
    group(size_t(k.firstCount), true, k.inStart, k.in);
    group(lastCount, false, k.outStart, k.out);
    const size_t bits = lastCount * size_t(k.firstCount);
    // A bit per (last, first) marks a listed pair while the table fits the cap; otherwise each
    // last class gets a sorted list of its firsts. For example, with 4 first classes, last 2 and
    // first 1 is bit 2*4+1 = 9.
    if (bits <= lookupCaps().pairBits) {
        k.bits.assign((bits + 63) / 64, 0);
        for (const Edge &e : edges) {
            const size_t bit = size_t(e.last) * size_t(k.firstCount) + size_t(e.first);
            k.bits[bit / 64] |= quint64(1) << (bit % 64);
        }
    } else {
        k.outFirsts.resize(k.out.size());
        for (size_t e = 0; e < k.out.size(); ++e)
            k.outFirsts[e] = k.out[e].first;
        for (size_t l = 0; l < lastCount; ++l)
            std::sort(k.outFirsts.begin() + k.outStart[l], k.outFirsts.begin() + k.outStart[l + 1]);
    }
    // Sixteen bits a pair where the bits take one.
    if (bits <= lookupCaps().pairBits / 16) {
        // The cost table is built only when it fits sixteen times under the cap. Unlisted pairs
        // cost kUncoveredTenths, and row 0, the last class for nothing pressed, costs nothing.
        k.cost.assign(bits, qint16(Equivalents::kUncoveredTenths));
        // Nothing pressed before: no pair.
        std::fill(k.cost.begin(), k.cost.begin() + k.firstCount, qint16(0));
        for (const Edge &e : edges)
            k.cost[size_t(e.last) * size_t(k.firstCount) + size_t(e.first)] = qint16(e.tenths);
    }
    std::vector<int> groupByLast(lastCount, -1), groupOf, fill;
    std::vector<Candidate::End> grouped;
    for (Candidate &c : m_cands) {
        c.firsts.clear();
        c.ends.clear();
        c.lasts.clear();
        // A candidate with a single code that presses nothing ends with lastStart {0} and no ends.
        if (c.codes.size() == 1) {
            // Most words: what the grouping below makes of one code, without it.
            const int code = c.codes.front();
            const Code &k = m_codes[size_t(code)];
            c.lastStart.assign(1, 0);
            if (k.keys == 0)
                continue;
            c.firsts.push_back(k.firstIdx);
            c.lasts.push_back(k.lastIdx);
            c.lastStart.push_back(1);
            c.ends.push_back({k.firstIdx, k.keys, k.inner, code, 0});
            // The pointer difference gives the candidate's index, which is also its index in
            // m_hot.
            CandidateHot &h = m_hot[size_t(&c - m_cands.data())];
            h.first = k.firstIdx;
            h.last = k.lastIdx;
            h.keys = k.keys;
            h.code = code;
            h.inner = k.inner;
            continue;
        }
        // Sorting by first class lets the distinct firsts be collected by comparing each with the
        // one before.
        std::stable_sort(c.codes.begin(), c.codes.end(), [&](int x, int y) {
            return m_codes[size_t(x)].firstIdx < m_codes[size_t(y)].firstIdx;
        });
        c.firsts.clear();
        c.ends.clear();
        c.lasts.clear();
        groupOf.clear();
        for (int code : c.codes) {
            const Code &k = m_codes[size_t(code)];
            if (k.keys == 0)
                continue;
            if (c.firsts.empty() || c.firsts.back() != k.firstIdx)
                c.firsts.push_back(k.firstIdx);
            // groupByLast maps a last class to its group within this candidate. It is reset to -1
            // after each candidate, so it stays all -1 between candidates.
            int &g = groupByLast[size_t(k.lastIdx)];
            if (g < 0) {
                g = int(c.lasts.size());
                c.lasts.push_back(k.lastIdx);
            }
            groupOf.push_back(g);
            c.ends.push_back({k.firstIdx, k.keys, k.inner, code, int(c.ends.size())});
        }
        // Codes are regrouped by last class into lastStart offsets, with the lowest inner first
        // inside each group.
        c.lastStart.assign(c.lasts.size() + 1, 0);
        for (int g : groupOf)
            ++c.lastStart[size_t(g) + 1];
        for (size_t g = 0; g < c.lasts.size(); ++g)
            c.lastStart[g + 1] += c.lastStart[g];
        fill.assign(c.lastStart.begin(), c.lastStart.end() - 1);
        grouped.resize(c.ends.size());
        for (size_t e = 0; e < c.ends.size(); ++e)
            grouped[size_t(fill[size_t(groupOf[e])]++)] = c.ends[e];
        c.ends.assign(grouped.begin(), grouped.end());
        for (size_t g = 0; g < c.lasts.size(); ++g)
            std::stable_sort(
                c.ends.begin() + c.lastStart[g], c.ends.begin() + c.lastStart[g + 1],
                [](const Candidate::End &x, const Candidate::End &y) { return x.inner < y.inner; });
        for (int l : c.lasts)
            groupByLast[size_t(l)] = -1;
        if (c.codes.size() == 1 && c.ends.size() == 1) {
            const Candidate::End &e = c.ends.front();
            CandidateHot &h = m_hot[size_t(&c - m_cands.data())];
            h.first = e.first;
            h.last = c.lasts.front();
            h.keys = e.keys;
            h.code = e.code;
            h.inner = e.inner;
        }
    }
}

} // namespace lingbo::detail
