/*
 * Recognises CJK ideographs by code point and builds the character sets a table is judged against.
 * ideographAt is the one scanner. It joins surrogate pairs and reports how many UTF-16 units it
 * used, so charSetFromText and listed step through text without splitting a pair. The standard
 * sets are read from compiled-in lists and built once, on first use.
 */
#include "charsets.h"

#include "race/article.h"
#include "text/textdecode.h"

namespace lingbo
{

namespace
{

bool isIdeograph(uint c)
{
    // Inclusive ranges, checked one after another.
    static constexpr uint blocks[][2] = {{0x4E00, 0x9FFF},   {0x3400, 0x4DBF},   {0x20000, 0x2A6DF},
                                         {0x2A700, 0x2B73F}, {0x2B740, 0x2B81F}, {0x2B820, 0x2CEAF},
                                         {0x2CEB0, 0x2EBEF}, {0x2EBF0, 0x2EE5F}, {0x30000, 0x3134F},
                                         {0x31350, 0x323AF}, {0x323B0, 0x3347F}};
    for (const auto &b : blocks) {
        if (c >= b[0] && c <= b[1])
            return true;
    }
    return false;
}

CharSet listed(const QString &name, const QString &resource, int limit)
{
    CharSet set;
    set.name = name;
    const QStringList lines = splitLines(coreResourceText(resource));
    for (const QString &line : lines) {
        // "字" or "字<TAB>number": the number orders the 通用规范 list and bounds its levels
        const int tab = line.indexOf(QLatin1Char('\t'));
        // A ranked line above the limit is skipped rather than ending the loop, so the list need
        // not be in rank order. A number that does not parse reads as 0, which keeps the line.
        if (tab >= 0 && line.midRef(tab + 1).toInt() > limit)
            continue;
        if (const uint c = ideographAt(line, 0))
            set.chars.insert(c);
        // An unranked list keeps its first `limit` distinct ideographs in file order, so GB2312一级
        // takes the first 3,755 of the same list GB2312 reads in full. A repeated character does
        // not count toward the limit.
        if (tab < 0 && set.chars.size() == limit)
            break;
    }
    return set;
}

} // namespace

uint ideographAt(QStringView text, int i, int *length)
{
    // At or past the end it returns 0 and leaves `length` untouched.
    if (i >= text.size())
        return 0;
    uint c = text.at(i).unicode();
    int n = 1;
    // A high surrogate without its low half stays one unit and is no ideograph.
    if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
        c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
        n = 2;
    }
    // `length` is set even for a non-ideograph, so callers can step past it.
    if (length)
        *length = n;
    return isIdeograph(c) ? c : 0;
}

uint singleIdeograph(QStringView text)
{
    int n = 0;
    const uint c = ideographAt(text, 0, &n);
    // n == size rejects any trailing text; empty text gives 0.
    return c && n == text.size() ? c : 0;
}

const QVector<CharSet> &standardCharSets()
{
    // A function-local static, so it is initialised once, and thread-safely.
    static const QVector<CharSet> sets = {
        listed(QStringLiteral("GB2312"), QStringLiteral(":/data/gb2312.txt"), 6763),
        // rows B0–D7 come first in code order
        listed(QStringLiteral("GB2312一级"), QStringLiteral(":/data/gb2312.txt"), 3755),
        listed(QStringLiteral("通用规范"), QStringLiteral(":/data/tongyong.txt"), 8105),
        listed(QStringLiteral("通用规范一级"), QStringLiteral(":/data/tongyong.txt"), 3500)};
    return sets;
}

CharSet charSetFromText(const QString &name, const QString &text)
{
    CharSet set;
    set.name = name;
    for (int i = 0; i < text.size();) {
        int n = 1;
        if (const uint c = ideographAt(text, i, &n))
            set.chars.insert(c);
        i += n;
    }
    return set;
}

} // namespace lingbo
