#pragma once

#include <QString>
#include <QStringList>

#include "race/racetally.h"
#include "race/report.h"

namespace lingbo
{

// The texts of a command that analyses both contestants, one per result box.
struct ViewPair {
    QString champion;
    QString challenger;
};

// What the window says when a command needs both contestants' key sequences.
QString emptyCodesMessage(); // "编码区编码不能为空！"

// Header above every word TAB code TAB count list.
QString conversionHeader(); // "字/词\t编码\t次数\n"

// Guard of the commands that analyse both contestants (key usage, fingering,
// other statistics): both key sequences hold something.
bool bothTyped(const RaceTally &champion, const RaceTally &challenger);

// Characters typed R: the article's length less the contestant's missing characters.
int countedBase(const RaceTally &t, int articleLength);

// x × 100 / base, two decimals and "%"; "0.00%" where the base is 0, so that a
// contestant who typed nothing never shows "nan%" or "inf%".
QString shareOrZero(qint64 x, qint64 base);

// A side's report slot: "z" or "k" followed by `suffix` ("xc" gives "zxc"/"kxc").
QString sideKey(Side side, const QString &suffix);

// The non-empty lines of a ranked report (word TAB code TAB count each).
QStringList reportLines(const QString &report);

// Field `index` of a TAB-separated line, empty if the line has fewer fields.
QStringView tabField(const QString &line, int index);

// The character sum of conversion lines: word length × count, summed.
qint64 characterSum(const QStringList &lines);

} // namespace lingbo
