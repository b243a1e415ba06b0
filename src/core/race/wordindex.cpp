#include "wordindex.h"

#include <algorithm>
#include <bitset>
#include <memory>

#include "codetable.h"

namespace lingbo
{

namespace
{
constexpr uint64_t kEmptyKey = ~uint64_t(0);

inline uint64_t edgeKey(int node, char16_t c)
{
    return (uint64_t(uint32_t(node)) << 16) | c;
}

inline void prefetch(const void *p)
{
#if defined(__GNUC__)
    __builtin_prefetch(p);
#else
    Q_UNUSED(p);
#endif
}

inline size_t bitOf(uint64_t key, size_t mask)
{
    return size_t((key * 0xC2B2AE3D27D4EB4Full) >> 24) & mask;
}

inline size_t slotOf(uint64_t key, size_t mask)
{
    return size_t((key * 0x9E3779B97F4A7C15ull) >> 20) & mask;
}
// Adjacent character pairs of the unconverted text, as a one-hash Bloom filter: a
// word with a pair that is surely absent cannot occur. False positives only let a
// word into the trie that finds nothing.
class PairFilter
{
public:
    template <class Converted> PairFilter(const QString &text, Converted converted)
    {
        size_t bits = size_t(1) << 16;
        while (bits < size_t(text.size()) * 16 && bits < (size_t(1) << 26))
            bits *= 2;
        m_mask = bits - 1;
        // Kept between passes: fresh pages for every table cost more than the filling.
        static thread_local std::vector<uint64_t> words;
        words.assign(bits / 64, 0);
        uint64_t *filled = words.data();
        m_words = filled;
        const char16_t *a = reinterpret_cast<const char16_t *>(text.utf16());
        for (int p = 1; p < text.size(); ++p) {
            if (converted(p - 1) || converted(p))
                continue;
            const size_t b = bit(a[p - 1], a[p]);
            filled[b >> 6] |= uint64_t(1) << (b & 63);
        }
    }
    bool mayContain(char16_t first, char16_t second) const
    {
        const size_t b = bit(first, second);
        return (m_words[b >> 6] >> (b & 63)) & 1;
    }

private:
    size_t bit(char16_t first, char16_t second) const
    {
        const uint64_t key = (uint64_t(first) << 16) | second;
        return size_t((key * 0x9E3779B97F4A7C15ull) >> 32) & m_mask;
    }
    const uint64_t *m_words = nullptr;
    size_t m_mask = 0;
};

// The storage of the occurrences, kept per thread between indexes: fresh pages for
// every index cost more than filling them.
std::vector<int> &spareOccurrences()
{
    static thread_local std::vector<int> spare;
    return spare;
}

// The same for the walk's (word, position) pairs.
std::vector<std::pair<int, int>> &spareFound()
{
    static thread_local std::vector<std::pair<int, int>> spare;
    return spare;
}

} // namespace

WordTrie::Step WordTrie::step(int node, char16_t c) const
{
    const uint64_t key = edgeKey(node, c);
    const size_t mask = m_edges.size() - 1;
    for (size_t s = slotOf(key, mask);; s = (s + 1) & mask) {
        if (m_edges[s].key == key)
            return m_edges[s].step;
        if (m_edges[s].key == kEmptyKey)
            return {};
    }
}

void WordTrie::prefetchStep(int node, char16_t c) const
{
    const uint64_t key = edgeKey(node, c);
    prefetch(&m_edges[slotOf(key, m_edges.size() - 1)]);
    prefetch(&m_edgeBits[bitOf(key, m_edgeBits.size() * 64 - 1) >> 6]);
}

bool WordTrie::mayStep(int node, char16_t c) const
{
    const size_t b = bitOf(edgeKey(node, c), m_edgeBits.size() * 64 - 1);
    return (m_edgeBits[b >> 6] >> (b & 63)) & 1;
}

int WordTrie::CharRank::index()
{
    std::sort(m_blocks.begin(), m_blocks.end());
    int n = 0;
    for (int block : m_blocks) {
        m_before[size_t(block)] = n;
        n += ones(m_bits[size_t(block)]);
    }
    return n;
}

void WordTrie::finish()
{
    const auto stepTo = [this](int child) {
        return Step{m_inner[size_t(child)] ? child : 0, m_nodeWord[size_t(child)]};
    };
    m_begins.clear();
    m_beginsLong.clear();
    for (uint64_t key : m_keys) {
        if (key != kEmptyKey && (key >> 16) == 0)
            m_begins.set(char16_t(key));
    }
    const int roots = m_begins.index();
    m_rootSteps.assign(size_t(roots), Step{});
    m_rootNext.assign(size_t(roots), 0);
    for (size_t i = 0; i < m_keys.size(); ++i) {
        if (m_keys[i] == kEmptyKey || (m_keys[i] >> 16) != 0)
            continue;
        const char16_t c = char16_t(m_keys[i]);
        const size_t r = size_t(m_begins.rank(c));
        m_rootSteps[r] = stepTo(m_values[i]);
        m_rootNext[r] = m_rootSteps[r].next;
        if (m_rootNext[r] != 0)
            m_beginsLong.set(c);
    }
    // Walks take their first step from the root's array: the edges keep only the
    // later ones, at two thirds full at most, to keep the walks' cache misses few.
    size_t edges = 0;
    for (uint64_t key : m_keys)
        edges += key != kEmptyKey && (key >> 16) != 0;
    size_t capacity = 16;
    while (capacity < edges + edges / 2)
        capacity *= 2;
    m_edges.assign(capacity, Edge{kEmptyKey, Step{}});
    m_edgeBits.assign(capacity / 8, 0); // 16 bits an edge at most, about 11 at least
    const size_t bitMask = m_edgeBits.size() * 64 - 1;
    const size_t mask = capacity - 1;
    for (size_t i = 0; i < m_keys.size(); ++i) {
        if (m_keys[i] == kEmptyKey || (m_keys[i] >> 16) == 0)
            continue;
        size_t s = slotOf(m_keys[i], mask);
        while (m_edges[s].key != kEmptyKey)
            s = (s + 1) & mask;
        m_edges[s] = {m_keys[i], stepTo(m_values[i])};
        const size_t b = bitOf(m_keys[i], bitMask);
        m_edgeBits[b >> 6] |= uint64_t(1) << (b & 63);
    }
}

void WordTrie::grow()
{
    std::vector<uint64_t> keys(m_keys.empty() ? 1024 : m_keys.size() * 2, kEmptyKey);
    std::vector<int> values(keys.size());
    const size_t mask = keys.size() - 1;
    for (size_t i = 0; i < m_keys.size(); ++i) {
        if (m_keys[i] == kEmptyKey)
            continue;
        size_t s = slotOf(m_keys[i], mask);
        while (keys[s] != kEmptyKey)
            s = (s + 1) & mask;
        keys[s] = m_keys[i];
        values[s] = m_values[i];
    }
    m_keys.swap(keys);
    m_values.swap(values);
}

int WordTrie::addChild(int node, char16_t c)
{
    if ((m_used + 1) * 2 > m_keys.size())
        grow();
    const uint64_t key = edgeKey(node, c);
    const size_t mask = m_keys.size() - 1;
    size_t s = slotOf(key, mask);
    for (; m_keys[s] != kEmptyKey; s = (s + 1) & mask) {
        if (m_keys[s] == key)
            return m_values[s];
    }
    const int created = int(m_nodeWord.size());
    m_nodeWord.push_back(-1);
    m_inner.push_back(0);
    m_inner[size_t(node)] = 1;
    m_keys[s] = key;
    m_values[s] = created;
    ++m_used;
    return created;
}

int WordTrie::addWord(QStringView word)
{
    int node = 0;
    for (QChar c : word)
        node = addChild(node, c.unicode());
    if (m_nodeWord[size_t(node)] < 0) {
        m_nodeWord[size_t(node)] = m_wordCount++;
        m_single.push_back(word.size() == 1);
        m_longWords = m_longWords || word.size() > 1;
    }
    return m_nodeWord[size_t(node)];
}

void WordTrie::clear(size_t chars)
{
    m_nodeWord.clear();
    m_nodeWord.reserve(chars + 1);
    m_nodeWord.push_back(-1); // root
    m_inner.clear();
    m_inner.reserve(chars + 1);
    m_inner.push_back(0);
    size_t capacity = 16;
    while (capacity < chars * 2 + 2)
        capacity *= 2;
    m_keys.assign(capacity, kEmptyKey);
    m_values.assign(capacity, 0);
    m_used = 0;
    m_wordCount = 0;
    m_single.clear();
    m_longWords = false;
}

WordTrie::WordTrie(const CodeTable &rows, bool singleCharOnly)
{
    m_rowWord.resize(size_t(rows.size()));
    size_t chars = 0;
    for (int r = 0; r < rows.size(); ++r) {
        const QStringView w = rows.word(r);
        if (w.isEmpty() || (singleCharOnly && w.size() != 1))
            m_rowWord[size_t(r)] = WordIndex::Skipped;
        else if (w.contains(QLatin1Char(' ')))
            m_rowWord[size_t(r)] = WordIndex::Spaced;
        else
            chars += size_t(w.size());
    }
    clear(chars);
    for (int r = 0; r < rows.size(); ++r) {
        if (m_rowWord[size_t(r)] == 0)
            m_rowWord[size_t(r)] = addWord(rows.word(r));
    }
    finish();
    // Only walks follow: the building's storage goes.
    m_nodeWord = {};
    m_inner = {};
    m_keys = {};
    m_values = {};
}

WordIndex::WordIndex(const CodeTable &rows, const QString &article, bool singleCharOnly,
                     const char *converted, const Singles *singles, Grouping grouping)
{
    const char16_t *a = reinterpret_cast<const char16_t *>(article.utf16());
    const auto *chars = singles ? singles->convertedChars : nullptr;
    const auto isConverted = [&](int p) {
        return (converted && converted[p]) || (chars && chars->test(a[p]));
    };
    auto inArticle = std::make_unique<std::bitset<65536>>();
    for (int p = 0; p < article.size(); ++p) {
        if (!isConverted(p))
            inArticle->set(a[p]);
    }

    // Adjacent pairs of the unconverted text: a word with a pair that never occurs
    // cannot occur either, which keeps most of a big table out of the trie. Tables
    // of single characters (the forced table, most symbol files) need no pairs.
    std::unique_ptr<PairFilter> pairs;

    m_rowWord.resize(size_t(rows.size()));
    size_t trieChars = 0;
    for (int r = 0; r < rows.size(); ++r) {
        const QStringView w = rows.word(r);
        if (w.isEmpty() || (singleCharOnly && w.size() != 1)) {
            m_rowWord[r] = Skipped;
            continue;
        }
        bool spaced = false;
        bool absent = false;
        for (int i = 0; i < w.size(); ++i) {
            const char16_t c = w.at(i).unicode();
            spaced = spaced || c == u' ';
            absent = absent || !inArticle->test(c);
        }
        if (singles && w.size() == 1 && !spaced) {
            m_rowWord[r] = Single;
            continue;
        }
        for (int i = 1; i < w.size() && !absent && !spaced; ++i) {
            if (!pairs)
                pairs = std::make_unique<PairFilter>(article, isConverted);
            absent = !pairs->mayContain(w.at(i - 1).unicode(), w.at(i).unicode());
        }
        m_rowWord[r] = spaced ? Spaced : absent ? Absent : 0;
        if (m_rowWord[r] == 0)
            trieChars += size_t(w.size());
    }

    // Kept per thread between indexes: fresh pages for every table cost more than
    // filling them.
    static thread_local WordTrie trie;
    trie.clear(trieChars);
    for (int r = 0; r < rows.size(); ++r) {
        if (m_rowWord[r] == 0)
            m_rowWord[r] = trie.addWord(rows.word(r));
    }
    trie.finish();
    locate(trie, article, converted, singles, grouping);
}

WordIndex::WordIndex(const WordTrie &trie, const QString &article, const char *converted,
                     const Singles *singles, Grouping grouping)
    : m_rowWord(trie.m_rowWord)
{
    locate(trie, article, converted, singles, grouping);
    for (int &w : m_rowWord) {
        if (w < 0)
            continue;
        if (singles && trie.m_single[size_t(w)])
            w = Single;
        else if (m_occStart[size_t(w)] == m_occStart[size_t(w) + 1])
            w = Absent;
    }
}

WordIndex::~WordIndex()
{
    std::vector<int> &spare = spareOccurrences();
    if (m_occ.capacity() > spare.capacity())
        spare.swap(m_occ);
    std::vector<std::pair<int, int>> &found = spareFound();
    if (m_byPosition.capacity() > found.capacity())
        found.swap(m_byPosition);
}

void WordIndex::locate(const WordTrie &trie, const QString &article, const char *converted,
                       const Singles *singles, Grouping grouping)
{
    // Walk the trie from every position; record (word, position) pairs, then
    // group them by word with a counting sort that keeps positions ascending.
    // Kept between races: fresh pages for every walk cost more than the walk.
    std::vector<std::pair<int, int>> &found = spareFound();
    found.clear();
    m_wordCount = trie.m_wordCount;
    const char16_t *a = reinterpret_cast<const char16_t *>(article.utf16());
    const int n = article.size();
    const auto *chars = singles ? singles->convertedChars : nullptr;
    const auto isConverted = [&](int p) {
        return (converted && converted[p]) || (chars && chars->test(a[p]));
    };
    const WordTrie::Step *root = trie.m_rootSteps.data();
    // Tables of single characters (the forced table, most symbol files) leave
    // nothing to walk for a pass that takes their words by character.
    const bool walk = singles ? trie.m_longWords : m_wordCount > 0;
    // Most walks take a second step, whose edge is rarely in the cache: asked for
    // some positions ahead, it is there when the walk comes. The first step's
    // entry is asked for further ahead still.
    constexpr int kAhead = 8;
    const WordTrie::CharRank &begins = singles ? trie.m_beginsLong : trie.m_begins;
    const WordTrie::CharRank &ranks = trie.m_begins;
    // Words of one character are the caller's, by their character: such a walk
    // reads only where the first step leads, half the cache lines of the steps.
    const int *rootNext = trie.m_rootNext.data();
    // A position's rank among the characters that begin a word, found once when its
    // entry is asked for and kept for the steps that follow.
    constexpr int kRanks = 4 * kAhead;
    int rankAt[kRanks];
    for (int p = 0; p < std::min(n, 2 * kAhead); ++p) {
        if (begins.test(a[p]))
            rankAt[p % kRanks] = ranks.rank(a[p]);
    }
    for (int p = 0; p < n && walk; ++p) {
        if (p + 2 * kAhead < n && begins.test(a[p + 2 * kAhead])) {
            const int r = ranks.rank(a[p + 2 * kAhead]);
            rankAt[(p + 2 * kAhead) % kRanks] = r;
            if (singles)
                prefetch(rootNext + r);
            else
                prefetch(root + r);
        }
        // Those that begin a longer word are among those that begin one.
        if (p + kAhead + 1 < n && trie.m_beginsLong.test(a[p + kAhead]))
            trie.prefetchStep(rootNext[rankAt[(p + kAhead) % kRanks]], a[p + kAhead + 1]);
        if (!begins.test(a[p]) || isConverted(p))
            continue;
        const int r = rankAt[p % kRanks];
        WordTrie::Step s = singles ? WordTrie::Step{rootNext[r], -1} : root[r];
        for (int q = p + 1;; ++q) {
            if (s.word >= 0)
                found.emplace_back(s.word, p);
            if (s.next == 0 || q >= n || isConverted(q) || !trie.mayStep(s.next, a[q]))
                break;
            s = trie.step(s.next, a[q]);
        }
    }
    m_occStart.assign(size_t(m_wordCount) + 1, 0);
    for (const auto &f : found)
        ++m_occStart[size_t(f.first) + 1];
    for (size_t i = 1; i < m_occStart.size(); ++i)
        m_occStart[i] += m_occStart[i - 1];
    if (grouping == Grouping::ByPosition) {
        m_byPosition.swap(found);
        return;
    }
    std::vector<int> &spare = spareOccurrences();
    if (spare.capacity() >= found.size())
        m_occ.swap(spare);
    m_occ.resize(found.size());
    std::vector<int> fill(m_occStart.begin(), m_occStart.end() - 1);
    for (const auto &f : found)
        m_occ[size_t(fill[size_t(f.first)]++)] = f.second;
}

} // namespace lingbo
