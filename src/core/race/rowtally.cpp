// Counting shared by the literal and the fast engine: what a converted row adds to
// the tally, and the figures computed from the finished key sequence.
#include <algorithm>
#include <cmath>

#include "article.h"
#include "codetable.h"
#include "raceengine.h"

namespace lingbo
{

// Starts from a default input and points it at the shared forced table and hanzi resource text
// through pointers.
SideInput SideInput::withResources()
{
    SideInput in;
    in.forced = &forcedTable();
    in.hanziText = &hanziResourceText();
    return in;
}

SideResult runSide(const SideInput &input, Engine engine)
{
    return engine == Engine::Literal ? runSideLiteral(input) : runSideFast(input);
}

double clampRate(double rate)
{
    // The negated comparison sends NaN to 0 along with negative rates, since every comparison with
    // NaN is false.
    if (!(rate >= 0)) // NaN too
        return 0;
    if (rate > 99999)
        rate = 99999;
    // Rounds to two decimals: 3.14159 times 100 is 314.159, which rounds to 314 and gives 3.14.
    return std::round(rate * 100) / 100;
}

namespace detail
{

namespace
{
bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}
} // namespace

qint32 add32(qint32 a, qint64 b)
{
    // The same 32-bit wrap as the tally's: the sum is done in 64 bits and only its low 32 bits are
    // kept.
    return static_cast<qint32>(static_cast<quint32>(static_cast<quint64>(qint64(a) + b)));
}

qint64 replacements(const QString &text, const QString &word)
{
    qint64 m = 0;
    // Counts leftmost matches that do not overlap, searching again after the end of each one: "aa"
    // in "aaaa" counts 2, not 3.
    for (int i = text.indexOf(word); i >= 0; i = text.indexOf(word, i + word.size()))
        ++m;
    return m;
}

void replaceAll(QString &text, const QString &word, const QString &with)
{
    // QString::replace moves the whole rest of the text once per 1,024 matches: a key
    // sequence with millions of them took minutes. This builds the result in one go.
    const qint64 matches = word.isEmpty() ? 0 : replacements(text, word);
    // No match, or a replacement equal to the word, leaves the text as it is.
    if (matches == 0 || word == with)
        return;
    // The exact output size is known in advance, since each match changes the length by the
    // difference. For example, 3 matches of a 2-character word replaced by 5 characters add 9.
    QString out(int(text.size() + matches * (with.size() - word.size())), Qt::Uninitialized);
    const QChar *t = text.constData();
    QChar *o = out.data();
    int from = 0;
    // The loop finds the same matches in the same order as replacements, so the copies fill
    // exactly the space allocated.
    for (int i = text.indexOf(word); i >= 0; i = text.indexOf(word, from)) {
        o = std::copy(t + from, t + i, o);
        o = std::copy(with.constData(), with.constData() + with.size(), o);
        from = i + word.size();
    }
    std::copy(t + from, t + text.size(), o);
    text = std::move(out);
}

bool isSelectionCode(const QString &code)
{
    // A selection code ends in a digit but does not start with one: "ab2" qualifies, while "12"
    // and "ab" do not.
    return !code.isEmpty() && isAsciiDigit(code.back()) && !isAsciiDigit(code.front());
}

QString rewriteSelection(const QString &code, bool selectionKeys)
{
    if (!selectionKeys)
        return code;
    // The code must not be empty, which isSelectionCode guarantees.
    const QChar last = code.back();
    QString p = code;
    // remove(QChar) drops every occurrence of the last character, not only the final one: for
    // "a2b2", p is "ab".
    p.remove(last);
    const bool pEndsInDigit = !p.isEmpty() && isAsciiDigit(p.back());
    QString v = code;
    // A final 2 becomes ';' unless the rest ends in a digit: "ab2" gives "ab;", while "a12" stays
    // as it is.
    if (last == QLatin1Char('2') && !pEndsInDigit)
        v = p + QLatin1Char(';');
    // This tests v, not last, so a code already rewritten to end in ';' is skipped. Only an
    // untouched code ending in 3 gets the apostrophe.
    if (v.back() == QLatin1Char('3') && !pEndsInDigit)
        v = p + QLatin1Char('\'');
    return v;
}

void countPlainRow(RaceTally &t, const QString &word, const QString &code, qint32 n)
{
    // Plain rows go only into allCodes and the per-code-length lists and counters, never into the
    // selections or the words.
    const QString text = word + QLatin1Char('\t') + code;
    t.allCodes.append({text, n});
    tallyByCodeLength(t, code.size(), word.size(), text, n);
}

void countTableRow(RaceTally &t, const QString &word, const QString &code, qint32 n, bool selection)
{
    const QString text = word + QLatin1Char('\t') + code;
    const qint64 chars = qint64(word.size()) * n;
    if (selection) {
        const int len = code.size();
        // Selection slots start at two keys: 2 to 5 keys map to 0 to 3, and any other length to 4.
        // "ab2" goes to slot 1.
        const int slot = (len >= 2 && len <= 5) ? len - 2 : 4;
        t.selectionsByCodeLength[slot] = add32(t.selectionsByCodeLength[slot], n);
        t.selectionCharsByCodeLength[slot] = add32(t.selectionCharsByCodeLength[slot], chars);
        t.selections.append({text, n});
        t.selectionCount = add32(t.selectionCount, n);
        t.selectionChars = add32(t.selectionChars, chars);
    }
    t.allCodes.append({text, n});
    // Only words of two or more characters count as words. Lengths 2 to 4 take slots 0 to 2, and
    // qMin puts 5 or more together in slot 3.
    if (word.size() >= 2) {
        const int slot = qMin(word.size(), 5) - 2;
        t.wordsByLength[slot] = add32(t.wordsByLength[slot], n);
        t.wordCharsByLength[slot] = add32(t.wordCharsByLength[slot], chars);
        t.words.append({text, n});
        t.wordCount = add32(t.wordCount, n);
        t.wordChars = add32(t.wordChars, chars);
    }
    tallyByCodeLength(t, code.size(), word.size(), text, n);
}

void computeFigures(RaceTally &t, int articleLength, double rate)
{
    // One pass for all three: the key sequence is about as long as the article.
    qint32 blanks = 0;
    qint32 spaces = 0;
    for (QChar c : qAsConst(t.keySequence)) {
        // Spaces and line feeds are not keys and come off the key count. Underscores are counted
        // as spaces but still count as keys.
        blanks += c == QLatin1Char(' ') || c == QLatin1Char('\n');
        spaces += c == QLatin1Char('_');
    }
    setCountedFigures(t, articleLength, t.missingChars.size(), t.keySequence.size() - blanks,
                      spaces, rate);
}

void setFigures(RaceTally &t, int articleLength, qint32 keyCount, double rate)
{
    // Here the caller supplies the key count, and only the underscores are counted from the
    // sequence.
    setCountedFigures(t, articleLength, t.missingChars.size(), keyCount,
                      t.keySequence.count(QLatin1Char('_')), rate);
}

void setCountedFigures(RaceTally &t, int articleLength, int missing, qint32 keyCount, qint32 spaces,
                       double rate)
{
    t.spaceCount = spaces;
    // Typed characters are the article's length less the missing ones. The code length is keys per
    // typed character, so 300 keys over 120 characters gives 2.50.
    const int typed = articleLength - missing;
    t.keyCount = keyCount;
    const double m = typed != 0 ? double(t.keyCount) / typed : 0.0;
    t.codeLengthText = fixed2(m);
    // Speed is rate times 60 divided by the code length: rate 6.0 at code length 2.50 gives
    // 144.00. With no keys, or nothing typed, the speed is 0.
    t.speedText = fixed2(m != 0 ? rate * 60 / m : 0.0);
    const QString zero = QStringLiteral("0.00%");
    // Both rates are percentages of the typed characters. With nothing typed they show the fixed
    // 0.00% instead of dividing by zero.
    t.selectionRateText = typed != 0 ? shareText(t.selectionChars, typed) : zero;
    t.wordRateText = typed != 0 ? shareText(t.wordChars, typed) : zero;
}

void dropLeadingBlank(QString &keySequence)
{
    // Removes only one leading space.
    if (keySequence.startsWith(QLatin1Char(' ')))
        keySequence.remove(0, 1);
}

// Each key position starts as its own article position, with nothing inserted or altered.
SplitTracker::SplitTracker(const QString &article)
    : m_origin(size_t(article.size())), m_inserted(size_t(article.size()), 0),
      m_altered(size_t(article.size()), 0), m_articleLength(article.size())
{
    for (int p = 0; p < article.size(); ++p)
        m_origin[size_t(p)] = p;
}

// Starts from an article already split into codes. At each position where startCode names a code,
// that code's keys plus one more are all mapped to the word's first position and marked inserted,
// and the scan jumps past the word. Other positions stay one key per character.
SplitTracker::SplitTracker(const QString &article, const std::vector<int> &startCode,
                           const QStringList &codes, const std::vector<int> &codeWordLength)
    : m_altered(size_t(article.size()), 0), m_articleLength(article.size())
{
    for (int p = 0; p < article.size();) {
        const int code = startCode[size_t(p)];
        if (code < 0) {
            m_origin.push_back(p);
            m_inserted.push_back(0);
            ++p;
            continue;
        }
        m_origin.insert(m_origin.end(), size_t(codes.at(code).size()) + 1, p);
        m_inserted.insert(m_inserted.end(), size_t(codes.at(code).size()) + 1, 1);
        // A code's word length must be at least 1, or p would never advance.
        p += codeWordLength[size_t(code)];
    }
}

// Follows a replacement of word by a code of codeLength keys across keys, rebuilding both maps so
// each key still names the article position it came from. The maps must match keys as they stood
// before the replacement.
void SplitTracker::replace(const QString &keys, const QString &word, int codeLength)
{
    std::vector<int> origin;
    std::vector<char> inserted;
    origin.reserve(m_origin.size());
    inserted.reserve(m_inserted.size());
    int copied = 0;
    // The matches QString::replace makes: leftmost, not overlapping.
    for (int i = keys.indexOf(word); i >= 0; i = keys.indexOf(word, i + word.size())) {
        origin.insert(origin.end(), m_origin.begin() + copied, m_origin.begin() + i);
        inserted.insert(inserted.end(), m_inserted.begin() + copied, m_inserted.begin() + i);
        const int end = i + word.size();
        // The whole match collapses onto the article position of its first key.
        const int at = m_origin[size_t(i)];
        // Article text alone is a row's word; anything inserted makes a stretch no
        // single row types, and so does every stretch the match cuts into.
        if (std::find(m_inserted.begin() + i, m_inserted.begin() + end, 1) !=
            m_inserted.begin() + end) {
            // Every article position under a match that includes inserted keys is marked, so
            // finish reports that piece as Altered.
            for (int k = i; k < end; ++k)
                m_altered[size_t(m_origin[size_t(k)])] = 1;
        }
        // Adds codeLength + 1 keys, the same layout the constructor uses for a code.
        origin.insert(origin.end(), size_t(codeLength) + 1, at);
        inserted.insert(inserted.end(), size_t(codeLength) + 1, 1);
        copied = end;
    }
    // With no match the maps are already right and stay untouched.
    if (copied == 0)
        return;
    origin.insert(origin.end(), m_origin.begin() + copied, m_origin.end());
    inserted.insert(inserted.end(), m_inserted.begin() + copied, m_inserted.end());
    m_origin.swap(origin);
    m_inserted.swap(inserted);
}

RaceSplit SplitTracker::finish(const QString &keys, const QString &missingChars) const
{
    RaceSplit split;
    // One flag per UTF-16 code unit, so checking a key is a direct index.
    std::vector<char> missing(65536, 0);
    for (QChar c : missingChars)
        missing[c.unicode()] = 1;
    const int n = keys.size();
    // A run of keys sharing one origin forms a piece. Its length reaches the next run's origin, or
    // the article's end for the last run.
    for (int i = 0; i < n;) {
        const int at = m_origin[size_t(i)];
        int end = i + 1;
        while (end < n && m_origin[size_t(end)] == at)
            ++end;
        RacedPiece piece;
        piece.start = at;
        piece.length = (end < n ? m_origin[size_t(end)] : m_articleLength) - at;
        // A key that was not inserted is article text left as it is: Missing if it is a missing
        // character, otherwise Kept, with no text of its own.
        if (!m_inserted[size_t(i)]) {
            piece.kind = missing[keys[i].unicode()] ? RacedPiece::Missing : RacedPiece::Kept;
        } else {
            QString text;
            bool dropped = false;
            // Missing characters are left out of the piece's text. Dropping one marks the piece
            // Altered, and so does an altered origin.
            for (int k = i; k < end; ++k) {
                if (missing[keys[k].unicode()])
                    dropped = true;
                else
                    text += keys[k];
            }
            if (text.startsWith(QLatin1Char(' ')))
                text.remove(0, 1);
            piece.kind =
                dropped || m_altered[size_t(at)] ? RacedPiece::Altered : RacedPiece::Converted;
            // piece.text is the index of the text appended on the next line.
            piece.text = split.texts.size();
            split.texts.append(text);
        }
        split.pieces.append(piece);
        i = end;
    }
    return split;
}

} // namespace detail
} // namespace lingbo
