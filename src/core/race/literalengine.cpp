// The race exactly as the row-by-row replacement describes it: every row searches
// what is left of the article. Kept as the reference the fast engine is tested
// against; its cost grows with table lines times article length.
#include <memory>

#include "codetable.h"
#include "raceengine.h"

namespace lingbo
{

namespace
{

const QChar kSpace(QLatin1Char(' '));

// Whether replacing `word` by a blank and `code` keeps the key sequence in bounds.
bool fits(const QString &keys, const QString &word, const QString &code, qint64 bound)
{
    const qint64 grows = qint64(code.size()) + 1 - word.size();
    return grows <= 0 || keys.size() + detail::replacements(keys, word) * grows <= bound;
}

bool isBlank(const QString &word)
{
    return word.size() == 1 && word.front() == kSpace;
}

// The forced table and the symbol file: no options, no selections, no words.
// Returns false when the key sequence would grow too long.
bool applyPlainRows(RaceTally &t, QString &remaining, const CodeTable &rows, qint64 bound,
                    detail::SplitTracker *split)
{
    int blankChecked = 0;
    for (int i = 0; i < rows.size(); ++i) {
        const QString word = rows.word(i).toString();
        const QString code = rows.code(i).toString();
        // An empty word would match between every two characters; it converts nothing.
        if (word.isEmpty() || code.isEmpty() || !remaining.contains(word))
            continue;
        if (i >= blankChecked && isBlank(word) &&
            !detail::blankRunFits(t, remaining, t.keySequence, SideOptions(), bound,
                                  {&rows, false, i}, {}, blankChecked))
            return false;
        if (!fits(t.keySequence, word, code, bound))
            return false;
        if (split)
            split->replace(t.keySequence, word, code.size());
        detail::replaceAll(t.keySequence, word, kSpace + code);
        const qint32 n = remaining.count(word);
        detail::countPlainRow(t, word, code, n);
        detail::replaceAll(remaining, word, QString(kSpace));
    }
    return true;
}

// `symbols`, when not null, are the rows that follow.
bool applyTableRows(RaceTally &t, QString &remaining, const CodeTable &rows, const SideOptions &opt,
                    qint64 bound, const CodeTable *symbols, detail::SplitTracker *split)
{
    int blankChecked = 0;
    for (int i = 0; i < rows.size(); ++i) {
        QString word = rows.word(i).toString();
        if (opt.singleCharOnly && word.size() != 1)
            word.clear();
        if (word.isEmpty() || !remaining.contains(word))
            continue;
        QString code = rows.code(i).toString();
        const bool selection = detail::isSelectionCode(code);
        if (selection)
            code = detail::rewriteSelection(code, opt.selectionKeys);
        if (i >= blankChecked && isBlank(word) &&
            !detail::blankRunFits(t, remaining, t.keySequence, opt, bound, {&rows, true, i},
                                  {symbols, false, 0}, blankChecked))
            return false;
        if (!fits(t.keySequence, word, code, bound))
            return false;
        if (split)
            split->replace(t.keySequence, word, code.size());
        detail::replaceAll(t.keySequence, word, kSpace + code);
        const qint32 n = remaining.count(word);
        detail::countTableRow(t, word, code, n, selection);
        detail::replaceAll(remaining, word, QString(kSpace));
    }
    return true;
}

SideResult tooLong(SideResult &result)
{
    result.tally.keySequence.clear();
    result.end = PassEnd::KeySequenceTooLong;
    return result;
}

} // namespace

SideResult runSideLiteral(const SideInput &in)
{
    SideResult result;
    result.literalRows = true;
    RaceTally &t = result.tally;
    QString remaining = in.article;
    t.keySequence = in.article;
    std::unique_ptr<detail::SplitTracker> split;
    if (in.recordSplit)
        split = std::make_unique<detail::SplitTracker>(in.article);

    if (!in.forced) {
        result.end = PassEnd::NoForcedTable;
        return result;
    }
    if (!applyPlainRows(t, remaining, *in.forced, in.keyBound, split.get()))
        return tooLong(result);

    if (in.table && !remaining.isEmpty() &&
        !applyTableRows(t, remaining, *in.table, in.options, in.keyBound, in.symbols, split.get()))
        return tooLong(result);

    if (!in.symbols) {
        result.end = PassEnd::NoSymbols;
        return result;
    }
    if (!applyPlainRows(t, remaining, *in.symbols, in.keyBound, split.get()))
        return tooLong(result);

    QString missing = remaining;
    if (!in.hanziText) {
        t.missingChars = missing;
        result.end = PassEnd::NoHanziSet;
        return result;
    }

    t.nonHanzi = in.article;
    for (QChar c : *in.hanziText)
        t.nonHanzi.remove(c);
    for (QChar c : qAsConst(t.nonHanzi))
        missing.remove(c);
    missing.remove(kSpace);
    missing.remove(QLatin1Char('\n'));
    if (split)
        result.split = split->finish(t.keySequence, missing);
    for (QChar c : qAsConst(missing))
        t.keySequence.remove(c);
    detail::dropLeadingBlank(t.keySequence);
    t.missingChars = missing;
    detail::computeFigures(t, in.article.size(), in.rate);
    return result;
}

} // namespace lingbo
