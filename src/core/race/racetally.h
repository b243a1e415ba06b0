#pragma once

#include <QString>
#include <QVector>

#include <array>

namespace lingbo
{

// One (text, count) pair of a tally list; for the race's lists the text is
// word TAB code.
struct TallyEntry {
    QString text;
    qint32 count = 0;
    bool operator==(const TallyEntry &o) const { return text == o.text && count == o.count; }
};

// Appended in the order of conversion, never merged: one text may occur twice.
using TallyList = QVector<TallyEntry>;

// Index 0..4 of the per-code-length arrays are 1..5 keys, index 5 is "other".
constexpr int kOtherLength = 5;

// Everything one contestant's race produces.
struct RaceTally {
    QString keySequence;
    QString nonHanzi;
    QString missingChars;

    TallyList allCodes;
    TallyList selections;
    TallyList words;
    TallyList codes1, codes2, codes3, codes4, codes5, codesOther;

    qint32 selectionCount = 0;
    qint32 selectionChars = 0;
    qint32 wordCount = 0;
    qint32 wordChars = 0;
    std::array<qint32, 6> codeUses{};               // 1..5 keys, other
    std::array<qint32, 6> codeChars{};              // same split
    std::array<qint32, 5> selectionsByCodeLength{}; // 2..5 keys, other
    std::array<qint32, 5> selectionCharsByCodeLength{};
    std::array<qint32, 4> wordsByLength{}; // 2, 3, 4, 5 or more characters
    std::array<qint32, 4> wordCharsByLength{};
    qint32 spaceCount = 0;
    qint32 keyCount = 0;

    QString codeLengthText;
    QString speedText;
    QString selectionRateText;
    QString wordRateText;
    QString fingeringText;

    // codes1..codes5 for 1..5, codesOther for anything else.
    TallyList &codesOfLength(int length);
    const TallyList &codesOfLength(int length) const;

    bool operator==(const RaceTally &o) const;
    bool operator!=(const RaceTally &o) const { return !(*this == o); }
};

// Counts one conversion by the length of its code.
void tallyByCodeLength(RaceTally &t, const QString &code, const QString &word, qint32 n);
// The same with the entry's text (word TAB code) made already.
void tallyByCodeLength(RaceTally &t, int codeLength, int wordLength, const QString &text, qint32 n);

// x × 100 as a 32-bit integer (wrapping like the 32-bit counters it comes from),
// divided by base in double precision, two decimals and "%".
QString shareText(qint32 x, qint32 base);
// The same division without the zero guard's "%": for figures such as 码长.
QString fixed2(double value);
// x × 100 wrapped to 32 bits.
qint32 times100(qint32 x);

} // namespace lingbo
