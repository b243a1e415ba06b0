/*
 * Holds the race tally's helpers: picking the per-code-length list, comparing two tallies field by
 * field, and the counting and formatting steps that rows and figures pass through. Every counter
 * sum goes through wrap, which keeps the low 32 bits, so a total past the qint32 range turns
 * negative instead of stopping at the maximum. tallyByCodeLength adds a row's uses and characters
 * to the counter slot for its code length and appends the row to the list of that same length.
 * shareText turns a count into a two-decimal percentage of a base.
 */
#include "racetally.h"

namespace lingbo
{

TallyList &RaceTally::codesOfLength(int length)
{
    switch (length) {
    case 1:
        return codes1;
    case 2:
        return codes2;
    case 3:
        return codes3;
    case 4:
        return codes4;
    case 5:
        return codes5;
    default:
        return codesOther;
    }
}

const TallyList &RaceTally::codesOfLength(int length) const
{
    // The non-const overload only chooses which member to return and changes nothing, so both
    // overloads can share one switch.
    return const_cast<RaceTally *>(this)->codesOfLength(length);
}

bool RaceTally::operator==(const RaceTally &o) const
{
    return keySequence == o.keySequence && nonHanzi == o.nonHanzi &&
           missingChars == o.missingChars && allCodes == o.allCodes && selections == o.selections &&
           words == o.words && codes1 == o.codes1 && codes2 == o.codes2 && codes3 == o.codes3 &&
           codes4 == o.codes4 && codes5 == o.codes5 && codesOther == o.codesOther &&
           selectionCount == o.selectionCount && selectionChars == o.selectionChars &&
           wordCount == o.wordCount && wordChars == o.wordChars && codeUses == o.codeUses &&
           codeChars == o.codeChars && selectionsByCodeLength == o.selectionsByCodeLength &&
           selectionCharsByCodeLength == o.selectionCharsByCodeLength &&
           wordsByLength == o.wordsByLength && wordCharsByLength == o.wordCharsByLength &&
           spaceCount == o.spaceCount && keyCount == o.keyCount &&
           codeLengthText == o.codeLengthText && speedText == o.speedText &&
           selectionRateText == o.selectionRateText && wordRateText == o.wordRateText &&
           fingeringText == o.fingeringText;
}

namespace
{
qint32 wrap(qint64 v)
{
    // Keeps the low 32 bits of v and reads them as signed: 2,147,483,647 + 1 becomes
    // -2,147,483,648, as a 32-bit counter would.
    return static_cast<qint32>(static_cast<quint32>(static_cast<quint64>(v)));
}
} // namespace

qint32 times100(qint32 x)
{
    return wrap(static_cast<qint64>(x) * 100);
}

void tallyByCodeLength(RaceTally &t, const QString &code, const QString &word, qint32 n)
{
    tallyByCodeLength(t, code.size(), word.size(), word + QLatin1Char('\t') + code, n);
}

void tallyByCodeLength(RaceTally &t, int codeLength, int wordLength, const QString &text, qint32 n)
{
    const int len = codeLength;
    // Lengths 0 and 6 or more go to slot kOtherLength, as codesOfLength sends them to codesOther.
    // A 4-key code lands in slot 3 and in codes4, so the counters and the lists agree.
    const int slot = (len >= 1 && len <= 5) ? len - 1 : kOtherLength;
    t.codeUses[slot] = wrap(qint64(t.codeUses[slot]) + n);
    // Characters are uses times the word's length: 3 uses of a two-character word add 6.
    t.codeChars[slot] = wrap(qint64(t.codeChars[slot]) + qint64(wordLength) * n);
    t.codesOfLength(len).append({text, n});
}

QString fixed2(double value)
{
    return QString::number(value, 'f', 2);
}

QString shareText(qint32 x, qint32 base)
{
    // Multiplying before dividing keeps the 32-bit wrap of times100: x=25 and base=200 give
    // 2500/200, shown as 12.50%. setCountedFigures never calls this with a zero base.
    return fixed2(static_cast<double>(times100(x)) / base) + QLatin1Char('%');
}

} // namespace lingbo
