// The race without searching the article once per table row. Each table's words
// are located in the article once (WordIndex); a row then converts those of its
// word's occurrences whose characters are all still unconverted. That equals the
// text replacement as long as the word cannot match inside inserted codes: a word
// with a blank, or with a character that some earlier code inserted, switches the
// pass to the literal replacement on materialised strings for the rows left.
// A word whose characters some code inserted also matches inside those codes;
// as long as no match can run from a code into the text after it, the codes are
// rewritten in place, so junk full of symbols does not fall to the slow way.
// A word of one character needs no occurrences: its row converts every free place
// of it, so the pass keeps such conversions per character.
#include <QStringList>

#include <algorithm>
#include <bitset>
#include <memory>

#include "codetable.h"
#include "raceengine.h"
#include "wordindex.h"

namespace lingbo
{

namespace
{

const QChar kSpace(QLatin1Char(' '));
using CharSet = std::bitset<65536>;

class FastPass
{
public:
    FastPass(const QString &article, RaceTally &tally, bool recordSplit, qint64 keyBound)
        : m_article(article), m_tally(tally), m_recordSplit(recordSplit), m_keyBound(keyBound),
          m_taken(scratch().taken), m_converted(scratch().converted),
          m_inserted(std::make_unique<CharSet>()), m_alive(scratch().alive),
          m_charCode(scratch().charCode), m_free(scratch().free),
          m_charsDone(std::make_unique<CharSet>()), m_charsConverted(std::make_unique<CharSet>())
    {
        m_taken.assign(size_t(article.size()), 0);
        m_converted.clear();
        if (m_charCode.empty()) {
            m_charCode.assign(65536, -1);
            m_free.assign(65536, 0);
        }
        const char16_t *a = reinterpret_cast<const char16_t *>(article.utf16());
        for (int p = 0; p < article.size(); ++p)
            ++m_free[a[p]];
        m_singles.convertedChars = m_charsConverted.get();
    }
    // Only the article's characters were touched: a short article leaves the
    // per-character tables clean for the next pass without refilling them whole.
    ~FastPass()
    {
        if (m_article.size() > 65536) {
            std::fill(m_charCode.begin(), m_charCode.end(), -1);
            std::fill(m_free.begin(), m_free.end(), 0);
            return;
        }
        for (QChar c : m_article) {
            m_charCode[c.unicode()] = -1;
            m_free[c.unicode()] = 0;
        }
    }
    FastPass(const FastPass &) = delete;
    FastPass &operator=(const FastPass &) = delete;

    // Returns false when a conversion would grow the key sequence too long.
    // `trie`, when not null, is the rows' trie as applied here; `then`, when not
    // null, the plain rows that follow.
    bool applyRows(const CodeTable &rows, bool tableRows, const SideOptions &opt,
                   const WordTrie *trie, const CodeTable *then = nullptr);
    bool isLiteral() const { return m_literal; }
    // The untyped rest and the key sequence as the replacement would have left them.
    void finish(QString &remaining, QString &keySequence);
    // The classification of the finished pass straight from the conversion state,
    // without building the untyped rest: the same texts the string steps produce.
    // With `split`, also the stretches the key sequence types.
    void classify(const CharSet &hanzi, RaceTally &t, RaceSplit *split) const;
    // The same texts only counted, into `r`; with `split`, the stretches all the same.
    void count(const CharSet &hanzi, double rate, SideResult &r, RaceSplit *split) const;
    // For a pass gone literal: the stretches of its finished key sequence.
    RaceSplit literalSplit(const QString &keys, const QString &missingChars) const
    {
        return m_tracker->finish(keys, missingChars);
    }

private:
    bool taken(int p) const
    {
        return m_taken[size_t(p)] || m_charsConverted->test(m_article.at(p).unicode());
    }
    // The stretches of the finished pass, `missing` the characters dropped as missing
    // (from codes too); null when no code holds one.
    void recordSplit(const CharSet &hanzi, const CharSet *missing,
                     const std::vector<int> &startCode, RaceSplit &split) const;
    bool collectAlive(const WordIndex &index, int word, int length);
    bool sharesInserted(QStringView word) const;
    bool mayLeaveCode(QStringView word) const;
    // Checks the bound and rewrites the codes for `picks` new conversions of `word`
    // with `code`, which it appends; false when the key sequence would grow too long.
    bool addCode(QStringView word, const QString &code, qint64 picks);
    bool convertFast(QStringView word, const QString &code);
    bool convertChar(QChar c, const QString &code);
    // For each converted occurrence, at its first position: the index of its code;
    // -1 elsewhere. Only the texts need it, so counting never spends its memory.
    std::vector<int> startCodes() const;
    void materialise(QString &remaining, QString &keySequence);
    void switchToLiteral();

    const QString &m_article;
    RaceTally &m_tally;
    const bool m_recordSplit;
    const qint64 m_keyBound;
    std::unique_ptr<detail::SplitTracker> m_tracker;
    // Storage the size of the article, kept per thread between passes (one pass at a
    // time on a thread): fresh pages for every pass cost more than the pass's use.
    struct Scratch {
        std::vector<char> taken;
        std::vector<std::pair<int, int>> converted;
        std::vector<int> alive;
        std::vector<int> charCode;
        std::vector<int> free;
    };
    static Scratch &scratch()
    {
        static thread_local Scratch s;
        return s;
    }
    std::vector<char> &m_taken;
    // Each converted occurrence: its first position and the index of its code.
    std::vector<std::pair<int, int>> &m_converted;
    QStringList m_codes;
    std::vector<int> m_codeWordLength;
    std::vector<int> m_codeSpans; // how many occurrences each code converted
    int m_spanCount = 0;
    qint64 m_insertedLength = 0; // blanks and codes the key sequence gains
    std::unique_ptr<CharSet> m_inserted;
    std::vector<int> &m_alive;
    int m_takenCount = 0;
    // A word of one character converts every free place of that character, so such
    // conversions are kept per character, not per position: most of a pass's.
    std::vector<int> &m_charCode;         // per character: the code converting it, or -1
    std::vector<int> &m_free;             // per character: its places not converted
    std::unique_ptr<CharSet> m_charsDone; // characters whose row came, converting or not
    std::unique_ptr<CharSet> m_charsConverted;
    WordIndex::Singles m_singles;

    bool m_literal = false;
    QString m_remaining;
    QString m_keys;
};

bool FastPass::collectAlive(const WordIndex &index, int word, int length)
{
    m_alive.clear();
    const char *taken = m_taken.data();
    const char16_t *a = reinterpret_cast<const char16_t *>(m_article.utf16());
    const CharSet &chars = *m_charsConverted;
    for (const int *p = index.occurrencesBegin(word); p != index.occurrencesEnd(word); ++p) {
        bool free = true;
        for (int i = 0; i < length && free; ++i)
            free = !taken[*p + i] && !chars.test(a[*p + i]);
        if (free)
            m_alive.push_back(*p);
    }
    return !m_alive.empty();
}

bool FastPass::sharesInserted(QStringView word) const
{
    for (QChar c : word) {
        if (m_inserted->test(c.unicode()))
            return true;
    }
    return false;
}

// Whether a match of the word could start inside an inserted code and end in the
// text after it; only then does the rewrite in place differ from the replacement.
bool FastPass::mayLeaveCode(QStringView word) const
{
    for (const QString &code : m_codes) {
        for (int s = std::max(0, code.size() - int(word.size()) + 1); s < code.size(); ++s) {
            if (word.startsWith(QStringView(code).mid(s)))
                return true;
        }
    }
    return false;
}

bool FastPass::addCode(QStringView word, const QString &code, qint64 picks)
{
    const int length = int(word.size());
    const QString wordText = word.toString();
    const QString replacement = kSpace + code;
    std::vector<std::pair<int, int>> inCodes; // code id, matches inside it
    qint64 codeMatches = 0;
    if (sharesInserted(word)) {
        for (int id = 0; id < m_codes.size(); ++id) {
            const int matches = int(detail::replacements(m_codes.at(id), wordText));
            if (matches > 0) {
                inCodes.emplace_back(id, matches);
                codeMatches += qint64(matches) * m_codeSpans[size_t(id)];
            }
        }
    }
    const qint64 keys = m_article.size() - m_takenCount + m_insertedLength;
    const qint64 grows = code.size() + 1 - length;
    if (grows > 0 && keys + (picks + codeMatches) * grows > m_keyBound)
        return false;

    for (const auto &[id, matches] : inCodes) {
        QString &c = m_codes[id];
        const qint64 spans = m_codeSpans[size_t(id)];
        const qint64 sizeBefore = c.size();
        detail::replaceAll(c, wordText, replacement);
        m_insertedLength += (c.size() - sizeBefore) * spans;
    }

    m_codes.append(code);
    m_codeWordLength.push_back(length);
    m_codeSpans.push_back(int(picks));
    m_inserted->set(kSpace.unicode());
    for (QChar c : code)
        m_inserted->set(c.unicode());
    m_spanCount += int(picks);
    m_insertedLength += qint64(1 + code.size()) * picks;
    m_takenCount += length * int(picks);
    return true;
}

// Leftmost non-overlapping occurrences, as a left-to-right replacement picks them,
// in the unconverted text and, for a word sharing their characters, in the codes.
bool FastPass::convertFast(QStringView word, const QString &code)
{
    const int length = int(word.size());
    int picks = 0;
    int end = 0;
    for (int p : m_alive) {
        if (p >= end) {
            ++picks;
            end = p + length;
        }
    }
    const int codeId = m_codes.size();
    if (!addCode(word, code, picks))
        return false;
    end = 0;
    char *taken = m_taken.data();
    int *free = m_free.data();
    const char16_t *a = reinterpret_cast<const char16_t *>(m_article.utf16());
    for (int p : m_alive) {
        if (p < end)
            continue;
        for (int i = 0; i < length; ++i) {
            taken[p + i] = 1;
            --free[a[p + i]];
        }
        m_converted.emplace_back(p, codeId);
        end = p + length;
    }
    return true;
}

// Every free place of the character.
bool FastPass::convertChar(QChar c, const QString &code)
{
    const int codeId = m_codes.size();
    if (!addCode(QStringView(&c, 1), code, m_free[c.unicode()]))
        return false;
    m_charCode[c.unicode()] = codeId;
    m_charsConverted->set(c.unicode());
    m_free[c.unicode()] = 0;
    return true;
}

std::vector<int> FastPass::startCodes() const
{
    const int n = m_article.size();
    std::vector<int> start(size_t(n), -1);
    for (const auto &[p, code] : m_converted)
        start[size_t(p)] = code;
    const QChar *a = m_article.constData();
    for (int p = 0; p < n; ++p) {
        if (!m_taken[size_t(p)] && m_charCode[a[p].unicode()] >= 0)
            start[size_t(p)] = m_charCode[a[p].unicode()];
    }
    return start;
}

void FastPass::materialise(QString &remaining, QString &keySequence)
{
    const int n = m_article.size();
    remaining.resize(n - m_takenCount + m_spanCount);
    keySequence.resize(int(n - m_takenCount + m_insertedLength));
    const QChar *a = m_article.constData();
    QChar *r = remaining.data();
    QChar *k = keySequence.data();
    const std::vector<int> startCode = startCodes();
    for (int p = 0; p < n;) {
        const int code = startCode[size_t(p)];
        if (code < 0) {
            *r++ = a[p];
            *k++ = a[p];
            ++p;
            continue;
        }
        *r++ = kSpace;
        *k++ = kSpace;
        const QString &c = m_codes.at(code);
        k = std::copy(c.constData(), c.constData() + c.size(), k);
        p += m_codeWordLength[size_t(code)];
    }
}

void FastPass::switchToLiteral()
{
    if (m_recordSplit)
        m_tracker = std::make_unique<detail::SplitTracker>(m_article, startCodes(), m_codes,
                                                           m_codeWordLength);
    materialise(m_remaining, m_keys);
    m_literal = true;
}

bool FastPass::applyRows(const CodeTable &rows, bool tableRows, const SideOptions &opt,
                         const WordTrie *trie, const CodeTable *then)
{
    // Once the rest is handled literally, conversions no longer mark positions;
    // the index then only serves to skip words that cannot occur at all.
    const char *converted = m_literal ? nullptr : m_taken.data();
    const WordIndex::Singles *singles = m_literal ? nullptr : &m_singles;
    const WordIndex index =
        trie ? WordIndex(*trie, m_article, converted, singles)
             : WordIndex(rows, m_article, tableRows && opt.singleCharOnly, converted, singles);
    std::vector<char> spent(size_t(index.wordCount()), 0);
    int blankChecked = 0;
    for (int r = 0; r < rows.size(); ++r) {
        const int word = index.rowWord(r);
        if (word == WordIndex::Skipped || word == WordIndex::Absent)
            continue;
        if (!tableRows && rows.code(r).isEmpty())
            continue;
        // Once converted, a word without blanks never occurs again: its matches
        // became blanks and the rest of the text only loses characters.
        if (word >= 0 && spent[size_t(word)])
            continue;
        const QStringView w = rows.word(r);
        const bool isSingle = word == WordIndex::Single;
        const char16_t single = isSingle ? w.at(0).unicode() : 0;
        if (isSingle) {
            if (m_charsDone->test(single))
                continue;
            // No free place left. For a pass gone literal within this table, the
            // count is the one at the switch: the rest has only lost characters since.
            if (m_free[single] == 0) {
                m_charsDone->set(single);
                continue;
            }
            if (!m_literal && sharesInserted(w) && (m_recordSplit || mayLeaveCode(w)))
                switchToLiteral();
        } else if (!m_literal) {
            if (word == WordIndex::Spaced) {
                if (m_spanCount == 0)
                    continue; // no blank in the text yet
                switchToLiteral();
            } else if (!collectAlive(index, word, int(w.size()))) {
                spent[size_t(word)] = 1;
                continue;
            } else if (sharesInserted(w) && (m_recordSplit || mayLeaveCode(w))) {
                // The split records every rewrite inside codes: only the literal
                // pass tracks where each key came from.
                switchToLiteral();
            }
        }

        const QString wordText = w.toString();
        QString code = rows.code(r).toString();
        if (m_literal && !m_remaining.contains(wordText)) {
            if (word >= 0)
                spent[size_t(word)] = 1;
            if (isSingle)
                m_charsDone->set(single);
            continue;
        }
        const bool selection = tableRows && detail::isSelectionCode(code);
        if (selection)
            code = detail::rewriteSelection(code, opt.selectionKeys);

        qint32 n;
        if (m_literal) {
            if (r >= blankChecked && wordText.size() == 1 && wordText.front() == kSpace &&
                !detail::blankRunFits(m_tally, m_remaining, m_keys, opt, m_keyBound,
                                      {&rows, tableRows, r}, {then, false, 0}, blankChecked))
                return false;
            const qint64 grows = qint64(code.size()) + 1 - wordText.size();
            if (grows > 0 &&
                m_keys.size() + detail::replacements(m_keys, wordText) * grows > m_keyBound)
                return false;
            if (m_tracker)
                m_tracker->replace(m_keys, wordText, code.size());
            detail::replaceAll(m_keys, wordText, kSpace + code);
            n = m_remaining.count(wordText);
            detail::replaceAll(m_remaining, wordText, QString(kSpace));
        } else if (isSingle) {
            n = m_free[single];
            if (!convertChar(w.at(0), code))
                return false;
        } else {
            n = qint32(m_alive.size());
            if (!convertFast(w, code))
                return false;
        }
        if (word >= 0)
            spent[size_t(word)] = 1;
        if (isSingle)
            m_charsDone->set(single);
        if (tableRows)
            detail::countTableRow(m_tally, wordText, code, n, selection);
        else
            detail::countPlainRow(m_tally, wordText, code, n);
    }
    return true;
}

void FastPass::finish(QString &remaining, QString &keySequence)
{
    if (m_literal) {
        remaining = m_remaining;
        keySequence = m_keys;
    } else {
        materialise(remaining, keySequence);
    }
}

void FastPass::classify(const CharSet &hanzi, RaceTally &t, RaceSplit *split) const
{
    const int n = m_article.size();
    const QChar *a = m_article.constData();
    auto nonSet = std::make_unique<CharSet>();
    t.nonHanzi = QString(n, Qt::Uninitialized);
    QChar *o = t.nonHanzi.data();
    for (int p = 0; p < n; ++p) {
        if (!hanzi.test(a[p].unicode())) {
            *o++ = a[p];
            nonSet->set(a[p].unicode());
        }
    }
    t.nonHanzi.truncate(int(o - t.nonHanzi.constData()));

    auto missSet = std::make_unique<CharSet>();
    t.missingChars = QString(n - m_takenCount, Qt::Uninitialized);
    o = t.missingChars.data();
    for (int p = 0; p < n; ++p) {
        if (!taken(p) && !nonSet->test(a[p].unicode())) {
            *o++ = a[p];
            missSet->set(a[p].unicode());
        }
    }
    t.missingChars.truncate(int(o - t.missingChars.constData()));

    const std::vector<int> startCode = startCodes();
    if (split)
        recordSplit(hanzi, missSet.get(), startCode, *split);
    // The key sequence without the missing characters.
    t.keySequence = QString(int(n - m_takenCount + m_insertedLength), Qt::Uninitialized);
    QChar *begin = t.keySequence.data();
    o = begin;
    for (int p = 0; p < n;) {
        const int code = startCode[size_t(p)];
        if (code < 0) {
            if (!missSet->test(a[p].unicode()))
                *o++ = a[p];
            ++p;
            continue;
        }
        *o++ = kSpace;
        for (QChar k : m_codes.at(code)) {
            if (!missSet->test(k.unicode()))
                *o++ = k;
        }
        p += m_codeWordLength[size_t(code)];
    }
    t.keySequence.truncate(int(o - begin));
    detail::dropLeadingBlank(t.keySequence);
}

void FastPass::recordSplit(const CharSet &hanzi, const CharSet *missing,
                           const std::vector<int> &startCode, RaceSplit &split) const
{
    const int n = m_article.size();
    const QChar *a = m_article.constData();
    split.texts = m_codes;
    // Written through a pointer: QVector::append checks sharing and room on every call,
    // once per place of the article.
    split.pieces.resize(n - m_takenCount + m_spanCount);
    RacedPiece *piece = split.pieces.data();
    for (int p = 0; p < n;) {
        const int code = startCode[size_t(p)];
        if (code < 0) {
            // Not converted: missing exactly when a Hanzi.
            *piece++ = {p, 1, -1,
                        hanzi.test(a[p].unicode()) ? RacedPiece::Missing : RacedPiece::Kept};
            ++p;
            continue;
        }
        const QString &c = m_codes.at(code);
        const int length = m_codeWordLength[size_t(code)];
        const auto isMissing = [missing](QChar k) { return missing->test(k.unicode()); };
        if (!missing || std::none_of(c.begin(), c.end(), isMissing)) {
            *piece++ = {p, length, code, RacedPiece::Converted};
        } else {
            QString kept;
            for (QChar k : c) {
                if (!isMissing(k))
                    kept += k;
            }
            *piece++ = {p, length, int(split.texts.size()), RacedPiece::Altered};
            split.texts.append(kept);
        }
        p += length;
    }
    split.pieces.resize(int(piece - split.pieces.data()));
}

void FastPass::count(const CharSet &hanzi, double rate, SideResult &r, RaceSplit *split) const
{
    // An untyped character is missing exactly when it is a 汉字, and the key
    // sequence keeps the others; codes lose the characters missing anywhere.
    const int n = m_article.size();
    const QChar *a = m_article.constData();
    int nonHanzi = 0;
    int missing = 0;
    qint64 keys = 0;
    qint64 spaces = 0;
    bool codeHanzi = false;
    for (const QString &c : m_codes)
        codeHanzi = codeHanzi || std::any_of(c.begin(), c.end(),
                                             [&](QChar k) { return hanzi.test(k.unicode()); });
    std::unique_ptr<CharSet> missSet;
    if (codeHanzi)
        missSet = std::make_unique<CharSet>();
    for (int p = 0; p < n; ++p) {
        const char16_t c = a[p].unicode();
        const bool isHanzi = hanzi.test(c);
        nonHanzi += !isHanzi;
        if (taken(p))
            continue;
        if (isHanzi) {
            ++missing;
            if (missSet)
                missSet->set(c);
        } else {
            // No blank or line feed: such an article goes the literal way.
            ++keys;
            spaces += c == u'_';
        }
    }
    for (int id = 0; id < m_codes.size(); ++id) {
        qint64 codeKeys = 0;
        qint64 codeSpaces = 0;
        for (QChar k : m_codes.at(id)) {
            if (missSet && missSet->test(k.unicode()))
                continue;
            codeKeys += k != kSpace && k != QLatin1Char('\n');
            codeSpaces += k == QLatin1Char('_');
        }
        keys += codeKeys * m_codeSpans[size_t(id)];
        spaces += codeSpaces * m_codeSpans[size_t(id)];
    }
    if (split)
        recordSplit(hanzi, missSet.get(), startCodes(), *split);
    r.counted = true;
    r.nonHanziCount = nonHanzi;
    r.missingCount = missing;
    detail::setCountedFigures(r.tally, n, missing, qint32(keys), qint32(spaces), rate);
}

QString filtered(const QString &text, const CharSet &drop)
{
    QString out(text.size(), Qt::Uninitialized);
    QChar *o = out.data();
    for (QChar c : text) {
        if (!drop.test(c.unicode()))
            *o++ = c;
    }
    out.truncate(int(o - out.constData()));
    return out;
}

} // namespace

SideResult runSideFast(const SideInput &in)
{
    // The index relies on blanks and line feeds in the text coming only from
    // conversions; a race article never has them, anything else goes the slow way.
    if (in.article.contains(kSpace) || in.article.contains(QLatin1Char('\n'))) {
        SideResult literal = runSideLiteral(in);
        literal.literalRows = true;
        return literal;
    }
    SideResult result;
    RaceTally &t = result.tally;
    if (!in.forced) {
        t.keySequence = in.article;
        result.end = PassEnd::NoForcedTable;
        return result;
    }
    FastPass pass(in.article, t, in.recordSplit, in.keyBound);
    // Blanks replace what is converted, so the rest is empty only for an empty article.
    const bool fits =
        pass.applyRows(*in.forced, false, in.options, in.words.forced) &&
        (!in.table || in.article.isEmpty() ||
         pass.applyRows(*in.table, true, in.options, in.words.table, in.symbols)) &&
        (!in.symbols || pass.applyRows(*in.symbols, false, in.options, in.words.symbols));
    result.literalRows = pass.isLiteral();
    if (!fits) {
        result.end = PassEnd::KeySequenceTooLong;
        return result;
    }

    auto drop = std::make_unique<CharSet>();
    if (in.symbols && in.hanziText && !pass.isLiteral()) {
        for (QChar c : *in.hanziText)
            drop->set(c.unicode());
        if (!in.keepTexts) {
            pass.count(*drop, in.rate, result, in.recordSplit ? &result.split : nullptr);
            return result;
        }
        pass.classify(*drop, t, in.recordSplit ? &result.split : nullptr);
        detail::computeFigures(t, in.article.size(), in.rate);
        return result;
    }

    QString remaining;
    pass.finish(remaining, t.keySequence);
    if (!in.symbols) {
        result.end = PassEnd::NoSymbols;
        return result;
    }
    if (!in.hanziText) {
        t.missingChars = remaining;
        result.end = PassEnd::NoHanziSet;
        return result;
    }

    for (QChar c : *in.hanziText)
        drop->set(c.unicode());
    t.nonHanzi = filtered(in.article, *drop);

    drop->reset();
    for (QChar c : qAsConst(t.nonHanzi))
        drop->set(c.unicode());
    drop->set(kSpace.unicode());
    drop->set(u'\n');
    t.missingChars = filtered(remaining, *drop);

    if (in.recordSplit)
        result.split = pass.literalSplit(t.keySequence, t.missingChars);
    drop->reset();
    for (QChar c : qAsConst(t.missingChars))
        drop->set(c.unicode());
    t.keySequence = filtered(t.keySequence, *drop);
    detail::dropLeadingBlank(t.keySequence);
    detail::computeFigures(t, in.article.size(), in.rate);
    return result;
}

} // namespace lingbo
