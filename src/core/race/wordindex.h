#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace lingbo
{

class CodeTable;

// Where each row's word occurs in the article: a trie of the table's words walked
// once from every article position. Rows that share a word share an id, so a
// word's occurrences are found once however often the table lists it.
class WordIndex
{
public:
    enum RowWord : int {
        Skipped = -1, // empty word, or excluded by the single-character option
        Absent = -2,  // a character of the word never occurs in the article
        Spaced = -3,  // contains a blank: can only match across converted stretches
    };

    // Positions marked in `converted` (may be null) are never part of an occurrence:
    // what is converted stays converted, so such occurrences could never match.
    WordIndex(const CodeTable &rows, const QString &article, bool singleCharOnly,
              const char *converted = nullptr);

    // A word id (>= 0) or one of RowWord.
    int rowWord(int row) const { return m_rowWord[row]; }
    int wordCount() const { return m_wordCount; }
    // Article positions where the word starts, ascending (overlapping ones included),
    // among the positions not converted when the index was built.
    const int *occurrencesBegin(int word) const { return m_occ.data() + m_occStart[word]; }
    const int *occurrencesEnd(int word) const { return m_occ.data() + m_occStart[word + 1]; }

private:
    int child(int node, char16_t c) const;
    int addChild(int node, char16_t c);
    void grow();

    std::vector<int> m_rowWord;
    // The trie, needed only while the index is built. Its storage is kept per thread
    // between indexes: fresh pages for every table cost more than filling them.
    struct Trie {
        std::vector<int> nodeWord;  // word id ending at a trie node, or -1
        std::vector<int> rootChild; // most walks stop after a step or two: no hashing there
        std::vector<uint64_t> keys; // edges (node, character), open addressing
        std::vector<int> values;    // the child node of each edge
    };
    static Trie &trieScratch();
    std::vector<int> &m_nodeWord;
    std::vector<int> &m_rootChild;
    std::vector<uint64_t> &m_keys;
    std::vector<int> &m_values;
    size_t m_used = 0;
    int m_wordCount = 0;
    std::vector<int> m_occStart;
    std::vector<int> m_occ;
};

} // namespace lingbo
