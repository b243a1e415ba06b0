#include "wordindex.h"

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
    PairFilter(const QString &text, const char *converted)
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
            if (converted && (converted[p - 1] || converted[p]))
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

} // namespace

int WordIndex::child(int node, char16_t c) const
{
    if (node == 0)
        return m_rootChild[c];
    const uint64_t key = edgeKey(node, c);
    const size_t mask = m_keys.size() - 1;
    for (size_t s = slotOf(key, mask);; s = (s + 1) & mask) {
        if (m_keys[s] == key)
            return m_values[s];
        if (m_keys[s] == kEmptyKey)
            return -1;
    }
}

void WordIndex::grow()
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

int WordIndex::addChild(int node, char16_t c)
{
    if (node == 0 && m_rootChild[c] >= 0)
        return m_rootChild[c];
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
    m_keys[s] = key;
    m_values[s] = created;
    ++m_used;
    if (node == 0)
        m_rootChild[c] = created;
    return created;
}

WordIndex::Trie &WordIndex::trieScratch()
{
    static thread_local Trie trie;
    return trie;
}

WordIndex::WordIndex(const CodeTable &rows, const QString &article, bool singleCharOnly,
                     const char *converted)
    : m_nodeWord(trieScratch().nodeWord), m_rootChild(trieScratch().rootChild),
      m_keys(trieScratch().keys), m_values(trieScratch().values)
{
    auto inArticle = std::make_unique<std::bitset<65536>>();
    for (int p = 0; p < article.size(); ++p) {
        if (!converted || !converted[p])
            inArticle->set(article.at(p).unicode());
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
        for (int i = 1; i < w.size() && !absent && !spaced; ++i) {
            if (!pairs)
                pairs = std::make_unique<PairFilter>(article, converted);
            absent = !pairs->mayContain(w.at(i - 1).unicode(), w.at(i).unicode());
        }
        m_rowWord[r] = spaced ? Spaced : absent ? Absent : 0;
        if (m_rowWord[r] == 0)
            trieChars += size_t(w.size());
    }

    m_nodeWord.clear();
    m_nodeWord.reserve(trieChars + 1);
    m_nodeWord.push_back(-1); // root
    m_rootChild.assign(65536, -1);
    size_t capacity = 1024;
    while (capacity < trieChars * 2 + 2)
        capacity *= 2;
    m_keys.assign(capacity, kEmptyKey);
    m_values.assign(capacity, 0);
    for (int r = 0; r < rows.size(); ++r) {
        if (m_rowWord[r] != 0)
            continue;
        int node = 0;
        for (QChar c : rows.word(r))
            node = addChild(node, c.unicode());
        if (m_nodeWord[node] < 0)
            m_nodeWord[node] = m_wordCount++;
        m_rowWord[r] = m_nodeWord[node];
    }

    // Walk the trie from every position; record (word, position) pairs, then
    // group them by word with a counting sort that keeps positions ascending.
    // Kept between races: fresh pages for every walk cost more than the walk.
    static thread_local std::vector<std::pair<int, int>> found;
    found.clear();
    const char16_t *a = reinterpret_cast<const char16_t *>(article.utf16());
    const int n = article.size();
    for (int p = 0; p < n; ++p) {
        int node = 0;
        for (int q = p; q < n && !(converted && converted[q]); ++q) {
            node = child(node, a[q]);
            if (node < 0)
                break;
            if (m_nodeWord[node] >= 0)
                found.emplace_back(m_nodeWord[node], p);
        }
    }
    m_occStart.assign(size_t(m_wordCount) + 1, 0);
    for (const auto &f : found)
        ++m_occStart[size_t(f.first) + 1];
    for (size_t i = 1; i < m_occStart.size(); ++i)
        m_occStart[i] += m_occStart[i - 1];
    m_occ.resize(found.size());
    std::vector<int> fill(m_occStart.begin(), m_occStart.end() - 1);
    for (const auto &f : found)
        m_occ[size_t(fill[size_t(f.first)]++)] = f.second;
}

} // namespace lingbo
