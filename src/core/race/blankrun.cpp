// A row whose word is one blank keeps the untyped rest as it is and puts its code
// after every blank of the key sequence. With blanks in its code it multiplies the
// blanks, so a run of such rows doubles the key sequence (or more) row after row: a
// table of thirty of them on an article of two characters built hundreds of
// megabytes before the bound stopped it. Within such a run the sizes follow from
// counts alone, so both engines learn at the run's first row whether it passes.
#include <algorithm>
#include <bitset>
#include <memory>

#include "codetable.h"
#include "raceengine.h"

namespace lingbo::detail
{

namespace
{

const QChar kSpace(QLatin1Char(' '));

bool isBlank(QStringView word)
{
    return word.size() == 1 && word.front() == kSpace;
}

// Where a run ended: the span and row of the first row not in it, span 2 past both.
struct RunEnd {
    int span = 2;
    int row = 0;
};

// Calls visit(span, row, code, selection) for each blank row of the run, in order,
// until it returns false. Rows that convert nothing are passed over (the rest stays
// as it is throughout the run); a row that converts another word ends the run.
template <class Visit>
RunEnd eachBlankRow(const RowSpan (&spans)[2], const QString &remaining, const SideOptions &opt,
                    Visit visit)
{
    auto present = std::make_unique<std::bitset<65536>>();
    for (QChar c : remaining)
        present->set(c.unicode());
    for (int s = 0; s < 2 && spans[s].rows; ++s) {
        const CodeTable &rows = *spans[s].rows;
        const bool table = spans[s].tableRows;
        for (int r = spans[s].from; r < rows.size(); ++r) {
            const QStringView word = rows.word(r);
            if (word.isEmpty() || (table && opt.singleCharOnly && word.size() != 1) ||
                (!table && rows.code(r).isEmpty()))
                continue;
            if (!isBlank(word)) {
                // Most words lack a character of the rest: no search for them.
                if (std::all_of(word.begin(), word.end(),
                                [&](QChar c) { return present->test(c.unicode()); }) &&
                    remaining.contains(word))
                    return {s, r};
                continue;
            }
            QString code = rows.code(r).toString();
            const bool selection = table && isSelectionCode(code);
            if (selection)
                code = rewriteSelection(code, opt.selectionKeys);
            if (!visit(s, r, code, selection))
                return {s, r};
        }
    }
    return {};
}

} // namespace

bool blankRunFits(RaceTally &t, const QString &remaining, const QString &keys,
                  const SideOptions &opt, qint64 bound, RowSpan now, RowSpan then, int &checkedTo)
{
    const RowSpan spans[2] = {now, then};
    qint64 length = keys.size();
    qint64 blanks = keys.count(kSpace);
    bool passes = false;
    const RunEnd end =
        eachBlankRow(spans, remaining, opt, [&](int, int, const QString &code, bool) {
            passes = length + blanks * code.size() > bound;
            length += blanks * code.size();
            blanks += blanks * code.count(kSpace);
            return !passes;
        });
    checkedTo = end.span == 0 ? end.row : now.rows->size();
    if (!passes)
        return true;
    // The rows before the one that passes the bound convert as usual: the rest
    // keeps its blanks, so each counts the same.
    const QString blank(kSpace);
    const qint32 n = remaining.count(kSpace);
    eachBlankRow(spans, remaining, opt, [&](int s, int r, const QString &code, bool selection) {
        if (s == end.span && r == end.row)
            return false;
        if (spans[s].tableRows)
            countTableRow(t, blank, code, n, selection);
        else
            countPlainRow(t, blank, code, n);
        return true;
    });
    return false;
}

} // namespace lingbo::detail
