// Counting shared by the literal and the fast engine: what a converted row adds to
// the tally, and the figures computed from the finished key sequence.
#include <cmath>

#include "article.h"
#include "codetable.h"
#include "raceengine.h"

namespace lingbo
{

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
    if (!(rate >= 0)) // NaN too
        return 0;
    if (rate > 99999)
        rate = 99999;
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
    return static_cast<qint32>(static_cast<quint32>(static_cast<quint64>(qint64(a) + b)));
}

qint64 replacements(const QString &text, const QString &word)
{
    qint64 m = 0;
    for (int i = text.indexOf(word); i >= 0; i = text.indexOf(word, i + word.size()))
        ++m;
    return m;
}

bool isSelectionCode(const QString &code)
{
    return !code.isEmpty() && isAsciiDigit(code.back()) && !isAsciiDigit(code.front());
}

QString rewriteSelection(const QString &code, bool selectionKeys)
{
    if (!selectionKeys)
        return code;
    const QChar last = code.back();
    QString p = code;
    p.remove(last);
    const bool pEndsInDigit = !p.isEmpty() && isAsciiDigit(p.back());
    QString v = code;
    if (last == QLatin1Char('2') && !pEndsInDigit)
        v = p + QLatin1Char(';');
    if (v.back() == QLatin1Char('3') && !pEndsInDigit)
        v = p + QLatin1Char('\'');
    return v;
}

void countPlainRow(RaceTally &t, const QString &word, const QString &code, qint32 n)
{
    t.allCodes.append({word + QLatin1Char('\t') + code, n});
    tallyByCodeLength(t, code, word, n);
}

void countTableRow(RaceTally &t, const QString &word, const QString &code, qint32 n, bool selection)
{
    const QString text = word + QLatin1Char('\t') + code;
    const qint64 chars = qint64(word.size()) * n;
    if (selection) {
        const int len = code.size();
        const int slot = (len >= 2 && len <= 5) ? len - 2 : 4;
        t.selectionsByCodeLength[slot] = add32(t.selectionsByCodeLength[slot], n);
        t.selectionCharsByCodeLength[slot] = add32(t.selectionCharsByCodeLength[slot], chars);
        t.selections.append({text, n});
        t.selectionCount = add32(t.selectionCount, n);
        t.selectionChars = add32(t.selectionChars, chars);
    }
    t.allCodes.append({text, n});
    if (word.size() >= 2) {
        const int slot = qMin(word.size(), 5) - 2;
        t.wordsByLength[slot] = add32(t.wordsByLength[slot], n);
        t.wordCharsByLength[slot] = add32(t.wordCharsByLength[slot], chars);
        t.words.append({text, n});
        t.wordCount = add32(t.wordCount, n);
        t.wordChars = add32(t.wordChars, chars);
    }
    tallyByCodeLength(t, code, word, n);
}

void computeFigures(RaceTally &t, int articleLength, int keyTextLength, double rate)
{
    t.spaceCount = t.keySequence.count(QLatin1Char('_'));
    const int missing = t.missingChars.size();
    const int typed = articleLength - missing;
    t.keyCount = keyTextLength - missing;
    const double m = typed != 0 ? double(t.keyCount) / typed : 0.0;
    t.codeLengthText = fixed2(m);
    t.speedText = fixed2(m != 0 ? rate * 60 / m : 0.0);
    const QString zero = QStringLiteral("0.00%");
    t.selectionRateText = typed != 0 ? shareText(t.selectionChars, typed) : zero;
    t.wordRateText = typed != 0 ? shareText(t.wordChars, typed) : zero;
}

} // namespace detail
} // namespace lingbo
