#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <bitset>
#include <cstdint>
#include <vector>

namespace lingbo
{

class CodeTable;

// A trie of a table's words. Built once, it is only read: one trie serves many
// articles (the pieces of a long one) on several threads at once.
class WordTrie
{
public:
    WordTrie() = default;
    // Every row's word but those WordIndex::Skipped or WordIndex::Spaced.
    WordTrie(const CodeTable &rows, bool singleCharOnly);

private:
    friend class WordIndex;
    // One step of a walk: the word ending there (or -1) and the node to go on from,
    // 0 when no word goes further.
    struct Step {
        int next = 0;
        int word = -1;
    };
    struct Edge {
        uint64_t key;
        Step step;
    };
    // A set of UTF-16 units with the rank of each member, so that the root's arrays
    // hold only the characters that begin a word. Clearing and ranking touch only
    // the set's own 64-bit blocks: a table of a few words costs a few entries, not
    // 65,536 of them, and a big one keeps its root steps closer together.
    class CharRank
    {
    public:
        void clear()
        {
            for (int block : m_blocks)
                m_bits[size_t(block)] = 0;
            m_blocks.clear();
        }
        void set(char16_t c)
        {
            uint64_t &bits = m_bits[c >> 6];
            if (bits == 0)
                m_blocks.push_back(c >> 6);
            bits |= uint64_t(1) << (c & 63);
        }
        bool test(char16_t c) const { return (m_bits[c >> 6] >> (c & 63)) & 1; }
        // Counts the members; rank() is valid from then on.
        int index();
        // How many members come before `c`, a member.
        int rank(char16_t c) const
        {
            const uint64_t below = m_bits[c >> 6] & ((uint64_t(1) << (c & 63)) - 1);
            return m_before[c >> 6] + ones(below);
        }
        // Without a popcount instruction in the baseline x86-64 set, the compiler's
        // own calls a library function: this stays inline.
        static int ones(uint64_t x)
        {
            x = x - ((x >> 1) & 0x5555555555555555ull);
            x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
            x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
            return int((x * 0x0101010101010101ull) >> 56);
        }

    private:
        std::array<uint64_t, 1024> m_bits{};
        std::array<int, 1024> m_before{}; // valid for the blocks in use
        std::vector<int> m_blocks;        // those in use
    };
    void clear(size_t chars);
    int addWord(QStringView word);
    int addChild(int node, char16_t c);
    void grow();
    // Lays the built trie out for walking: one cache line holds all of a step.
    void finish();
    inline Step step(int node, char16_t c) const;
    inline bool mayStep(int node, char16_t c) const;
    inline void prefetchStep(int node, char16_t c) const;

    std::vector<int> m_rowWord; // a word id or one of WordIndex::RowWord
    std::vector<char> m_single; // per word id: one character long
    bool m_longWords = false;   // some word is longer
    int m_wordCount = 0;
    // What walks read.
    std::vector<Step> m_rootSteps; // per character that begins a word, by its rank
    std::vector<int> m_rootNext;   // their nodes alone
    // The characters that begin a word, and those that begin a longer one: a bit
    // apiece stays in the cache where the root's steps would not.
    CharRank m_begins;
    CharRank m_beginsLong;     // ranked by m_begins
    std::vector<Edge> m_edges; // open addressing on the key (node, character)
    // The edges as a one-hash Bloom filter small enough to stay in the cache: most
    // walks end on an edge that is not there, found missing without a cache miss.
    std::vector<uint64_t> m_edgeBits;
    // What building reads.
    std::vector<int> m_nodeWord; // word id ending at a trie node, or -1
    std::vector<char> m_inner;   // whether a node has children
    std::vector<uint64_t> m_keys;
    std::vector<int> m_values; // the child node of each edge
    size_t m_used = 0;
};

// Where each row's word occurs in the article: a trie of the table's words walked
// once from every article position. Rows that share a word share an id, so a
// word's occurrences are found once however often the table lists it.
class WordIndex
{
public:
    enum RowWord : int {
        Skipped = -1, // empty word, or excluded by the single-character option
        Absent = -2,  // the word surely does not occur in the article
        Spaced = -3,  // contains a blank: can only match across converted stretches
        Single = -4,  // one character (no blank), left to the caller: see Singles
    };

    // For a pass that converts each word of one character by its character alone:
    // such rows are Single, and a position whose character the pass converted is
    // converted (its converted positions may leave those out).
    struct Singles {
        const std::bitset<65536> *convertedChars = nullptr;
    };

    // How the occurrences are kept: by word (occurrencesBegin/End), or as they are
    // found, by position (byPosition), for a caller that goes through the article.
    enum class Grouping { ByWord, ByPosition };

    // Positions marked in `converted` (may be null) are never part of an occurrence:
    // what is converted stays converted, so such occurrences could never match.
    // The trie holds only the words that may occur, which pays for a short article.
    WordIndex(const CodeTable &rows, const QString &article, bool singleCharOnly,
              const char *converted = nullptr, const Singles *singles = nullptr,
              Grouping grouping = Grouping::ByWord);
    // The same with the table's trie built beforehand, for many articles: every
    // word without occurrences is Absent.
    WordIndex(const WordTrie &trie, const QString &article, const char *converted = nullptr,
              const Singles *singles = nullptr, Grouping grouping = Grouping::ByWord);
    WordIndex(WordIndex &&) = default;
    ~WordIndex();

    // A word id (>= 0) or one of RowWord.
    int rowWord(int row) const { return m_rowWord[row]; }
    int wordCount() const { return m_wordCount; }
    // Article positions where the word starts, ascending (overlapping ones included),
    // among the positions not converted when the index was built.
    // Grouping::ByWord only.
    const int *occurrencesBegin(int word) const { return m_occ.data() + m_occStart[word]; }
    const int *occurrencesEnd(int word) const { return m_occ.data() + m_occStart[word + 1]; }
    bool occurs(int word) const { return m_occStart[word] != m_occStart[word + 1]; }
    // Grouping::ByPosition only: every occurrence as (word, position), by position,
    // the shorter words first at each.
    const std::vector<std::pair<int, int>> &byPosition() const { return m_byPosition; }

private:
    void locate(const WordTrie &trie, const QString &article, const char *converted,
                const Singles *singles, Grouping grouping);

    std::vector<int> m_rowWord;
    int m_wordCount = 0;
    std::vector<int> m_occStart;
    std::vector<int> m_occ;
    std::vector<std::pair<int, int>> m_byPosition;
};

} // namespace lingbo
