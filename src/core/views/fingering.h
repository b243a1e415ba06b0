#pragma once

#include <QSet>

#include <optional>

#include "tallyreport.h"
#include "viewcommon.h"

namespace lingbo
{

// 指法统计: hands, fingers and key pairs of what each contestant typed.

// One key-pair table: its non-empty lines. A code "contains" the table when one of
// the lines occurs in it as a substring.
class KeyPairTable
{
public:
    KeyPairTable() = default;
    // The table's text as a text stream reads it (LF line ends, no byte-order mark).
    explicit KeyPairTable(const QString &text);
    bool foundIn(const QString &code) const;
    const QStringList &entries() const { return m_entries; }

private:
    QStringList m_entries;
    QSet<QString> m_set;
    QVector<int> m_lengths; // the distinct entry lengths
};

// The three tables of the fingering statistics.
struct KeyPairTables {
    KeyPairTable sameFinger; // 同指连击
    KeyPairTable sameHand;   // 同手异指连击
    KeyPairTable spaceLeft;  // 空格左手: right-hand key then "_", thumb of the left hand

    // The compiled-in tables, read once.
    static const KeyPairTables &builtIn();
};

// The four values of the 键法 settings Zjf / Kjf.
QString keyMethodNoSpace();    // "不统计空格"
QString keyMethodAlternate();  // "左右手互击"
QString keyMethodSpaceLeft();  // "空格左手键位"
QString keyMethodSpaceRight(); // "空格右手键位"

struct FingeringResult {
    QString text; // the summary that goes to fingeringText and the race report
    QString view; // the result box: the summary and the three classes of conversions
};

// One contestant. `keyMethod` is the side's 键法 as stored (any value other than the
// three with a rule counts spaces nowhere, as 不统计空格 does). Rewrites the side's
// slot "zzcp"/"kzcp". A share whose base is 0 reads 0.00%.
FingeringResult computeFingering(const RaceTally &t, const QString &keyMethod, ReportSlots &reports,
                                 Side side, const KeyPairTables &tables = KeyPairTables::builtIn());

// The command for both contestants, as the menu entry and a race with Zf run it.
// std::nullopt when either key sequence is empty: nothing is computed, both
// fingeringText stay as they were and the window shows emptyCodesMessage().
// Otherwise both fingeringText are written and both views returned.
std::optional<ViewPair> runFingering(RaceTally &champion, RaceTally &challenger,
                                     const QString &championMethod, const QString &challengerMethod,
                                     ReportSlots &reports);

} // namespace lingbo
