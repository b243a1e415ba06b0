/*
 * Builds the text behind each detail button of a contestant panel: summaries by code or word
 * length, followed by a ranked list. ReportSlots builds that list and stores it under the side's
 * key. detailView dispatches on Detail, and the summary views share summaryLine and rankedList.
 * Each computed view returns std::nullopt when its tally guard fails.
 */
#include "detailviews.h"

namespace lingbo
{

namespace
{

// label n个 共n字 比率：share LF; the window's 其余键 line of the selection summary
// has no blank before 比率, which users compare against, so it is kept.
QString summaryLine(const char *label, qint32 count, qint32 chars, const QString &share,
                    bool blank = true)
{
    // For example, summaryLine("二键：", 3, 6, "1.50") gives 二键：3个 共6字 比率：1.50 and an LF. Passing
    // blank false only drops the space before 比率.
    return QString::fromUtf8(label) + QString::number(count) + QStringLiteral("个 共") +
           QString::number(chars) +
           (blank ? QStringLiteral("字 比率：") : QStringLiteral("字比率：")) + share +
           QLatin1Char('\n');
}

QString rankedList(const TallyList &list, ReportSlots &reports, const QString &key)
{
    // The slot is written first and then read back, so the returned list and the stored report are
    // the same text.
    reports.buildTallyReport(list, key);
    return conversionHeader() + reports.slot(key);
}

} // namespace

std::optional<QString> selectionsView(const RaceTally &t, int articleLength, ReportSlots &reports,
                                      Side side)
{
    if (t.keyCount == 0)
        return std::nullopt;
    // Every share in the summary below is taken over this base, which comes from the tally and the
    // article length.
    const int r = countedBase(t, articleLength);
    static const char *const labels[] = {"二键：", "三键：", "四键：", "五键：", "其余键："};
    QString text = summaryLine("选重：", t.selectionCount, t.selectionChars, t.selectionRateText);
    // The five classes run from 二键 to 其余键. Only the last line, where i == 4, is written without
    // the blank.
    for (size_t i = 0; i < 5; ++i) {
        const qint32 chars = t.selectionCharsByCodeLength[i];
        text += summaryLine(labels[i], t.selectionsByCodeLength[i], chars, shareOrZero(chars, r),
                            i != 4);
    }
    return text + rankedList(t.selections, reports, sideKey(side, QStringLiteral("xc")));
}

std::optional<QString> wordsView(const RaceTally &t, int articleLength, ReportSlots &reports,
                                 Side side)
{
    if (t.keyCount == 0)
        return std::nullopt;
    const int r = countedBase(t, articleLength);
    static const char *const labels[] = {"二字词数：", "三字词数：", "四字词数：", "多字词数："};
    QString text = summaryLine("打词数：", t.wordCount, t.wordChars, t.wordRateText);
    for (size_t i = 0; i < 4; ++i) {
        const qint32 chars = t.wordCharsByLength[i];
        text += summaryLine(labels[i], t.wordsByLength[i], chars, shareOrZero(chars, r));
    }
    return text + rankedList(t.words, reports, sideKey(side, QStringLiteral("dc")));
}

std::optional<QString> codesView(int length, const RaceTally &t, ReportSlots &reports, Side side)
{
    if (t.keyCount == 0)
        return std::nullopt;
    // Lengths outside 1 to 5 all share slot 6, so codesView(6) and codesView(0) write the same
    // slot. The raw length still goes to codesOfLength.
    const int slot = (length >= 1 && length <= 5) ? length : 6;
    return rankedList(t.codesOfLength(length), reports, sideKey(side, QString::number(slot)));
}

std::optional<QString> allCodesView(const RaceTally &t, int articleLength, ReportSlots &reports,
                                    Side side)
{
    // Unlike the other views, this guard tests the key sequence rather than keyCount.
    if (t.keySequence.isEmpty())
        return std::nullopt;
    const int r = countedBase(t, articleLength);
    static const char *const labels[] = {"一键：", "二键：", "三键：",
                                         "四键：", "五键：", "其余键："};
    QString text;
    for (size_t i = 0; i < 6; ++i)
        text +=
            summaryLine(labels[i], t.codeUses[i], t.codeChars[i], shareOrZero(t.codeChars[i], r));
    return text + rankedList(t.allCodes, reports, sideKey(side, QStringLiteral("zcp")));
}

std::optional<QString> detailView(Detail which, const RaceTally &t, int articleLength,
                                  ReportSlots &reports, Side side)
{
    switch (which) {
    case Detail::Keys:
        // These three plain texts are returned as they stand, even when empty.
        return t.keySequence;
    case Detail::NonHanzi:
        return t.nonHanzi;
    case Detail::Missing:
        return t.missingChars;
    case Detail::Selections:
        return selectionsView(t, articleLength, reports, side);
    case Detail::Words:
        return wordsView(t, articleLength, reports, side);
    case Detail::Codes1:
        return codesView(1, t, reports, side);
    case Detail::Codes2:
        return codesView(2, t, reports, side);
    case Detail::Codes3:
        return codesView(3, t, reports, side);
    case Detail::Codes4:
        return codesView(4, t, reports, side);
    case Detail::Codes5:
        return codesView(5, t, reports, side);
    case Detail::CodesOther:
        return codesView(6, t, reports, side);
    case Detail::AllCodes:
        return allCodesView(t, articleLength, reports, side);
    }
    // Reached only with a value outside the listed enumerators.
    return std::nullopt;
}

} // namespace lingbo
