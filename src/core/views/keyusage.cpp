/*
 * Builds the 编码统计 views: keyUsageList counts a key sequence's characters and filters them,
 * keyUsageView ranks that list into the side's slot and reads it back to add each key's share, and
 * keyUsageViews runs both sides only when both have typed.
 */
#include "keyusage.h"

#include "race/characters.h"

namespace lingbo
{

namespace
{
bool isAsciiLetter(const QString &key)
{
    // A surrogate pair has size 2 and so never counts as a letter.
    if (key.size() != 1)
        return false;
    const ushort u = key.at(0).unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}
} // namespace

TallyList keyUsageList(const QString &keySequence, bool lettersOnly)
{
    CharacterTally tally;
    tally.add(keySequence);
    TallyList list;
    for (const TallyEntry &e : tally.list()) {
        // The blank is dropped even without lettersOnly; with it, digits and punctuation go too.
        if (e.text == QLatin1String(" ") || (lettersOnly && !isAsciiLetter(e.text)))
            continue;
        list.append(e);
    }
    return list;
}

QString keyUsageView(const RaceTally &t, bool lettersOnly, ReportSlots &reports, Side side)
{
    const QString key = side == Side::Champion ? QStringLiteral("bm") : QStringLiteral("bm2");
    reports.buildTallyReport({}, key);
    reports.buildTallyReport(keyUsageList(t.keySequence, lettersOnly), key);
    QString text = QStringLiteral("编码\t次数\t比率\n");
    // Field 1 of a ranked line is the count: "a\t12" with a keyCount of 48 gets "25.00%" appended.
    for (const QString &line : reportLines(reports.slot(key))) {
        text += line + QLatin1Char('\t') +
                shareOrZero(tabField(line, 1).toString().toInt(), t.keyCount) + QLatin1Char('\n');
    }
    return text;
}

std::optional<ViewPair> keyUsageViews(const RaceTally &champion, const RaceTally &challenger,
                                      bool lettersOnly, ReportSlots &reports)
{
    if (!bothTyped(champion, challenger))
        return std::nullopt;
    ViewPair v;
    v.champion = keyUsageView(champion, lettersOnly, reports, Side::Champion);
    v.challenger = keyUsageView(challenger, lettersOnly, reports, Side::Challenger);
    return v;
}

} // namespace lingbo
