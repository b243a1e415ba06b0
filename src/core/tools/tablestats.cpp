/*
 * Builds a plain-text statistics report for a code table. Each line whose first two pieces are a
 * word and a code counts as one entry: it adds to a Counts record, and its code goes into a
 * CharacterTally. The sections are then written between dashed rulers. tableStatsOfFile reads a
 * file and wraps the report with a status.
 */
#include "tablestats.h"

#include <QFileInfo>
#include <QVector>

#include <algorithm>
#include <array>

#include "race/characters.h"
#include "text/linepieces.h"
#include "text/textdecode.h"

namespace lingbo
{

namespace
{

// Accepts only ASCII 0 to 9, unlike QChar::isDigit, which also accepts digits of other scripts.
bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// x × 100 over base with two decimals; an empty table has nothing to divide by.
QString ratio(qint32 x, qint32 base)
{
    return base == 0 ? QStringLiteral("0.00") : fixed2(double(times100(x)) / base);
}

// Index of `length` among first, first + 1, ...; the last of `classes` indexes
// takes every other length.
int lengthClass(int length, int first, int classes)
{
    // For example, lengthClass(3, 2, 5) gives 1, the three-key class. Lengths 1 and 7 fall before
    // or past the named classes, and both give 4, the other class.
    const int i = length - first;
    return i >= 0 && i < classes - 1 ? i : classes - 1;
}

// The arrays are indexed through lengthClass, so each size must equal the class count passed for
// it.
struct Counts {
    qint32 lines = 0;
    qint32 wordLength = 0;
    qint32 codeLength = 0;
    std::array<qint32, 6> byCodeLength{}; // 1..5 keys, other
    qint32 selections = 0;
    std::array<qint32, 5> selectionsByLength{}; // 2..5 keys, other
    std::array<qint32, 5> byWordLength{};       // 1..4 characters, other
};

QString ruler(const QString &name)
{
    const QString dashes(20, QLatin1Char('-'));
    return dashes + name + dashes + QLatin1Char('\n');
}

// Reads counts[0] to counts[names.size() - 1], so the array needs at least as many entries as
// there are names. Every share is over the entry count.
QString classLines(const QStringList &names, const qint32 *counts, qint32 lines)
{
    QString out;
    for (int i = 0; i < names.size(); ++i) {
        out += names.at(i) + QString::number(counts[i]) + QStringLiteral("个 占编码总行数比率：") +
               ratio(counts[i], lines) + QStringLiteral("%\n");
    }
    return out;
}

} // namespace

QString tableStatsReport(const QString &tableText, TallyList *elements)
{
    Counts c;
    // Code elements in order of first use. Words and codes are measured in
    // characters: a character beyond the BMP is one, never two halves.
    CharacterTally used;

    const QStringView all(tableText);
    int start = 0;
    while (start < all.size()) {
        // If the last line has no LF, end becomes the text size and start moves past it, which
        // ends the loop. A final LF leaves no empty line to process.
        int end = tableText.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = int(all.size());
        const LinePieces p = firstTwoPieces(all.mid(start, end - start));
        start = end + 1;
        if (p.count < 2)
            continue;
        const QStringView word = p.first;
        const QStringView code = p.second;
        ++c.lines;
        const int wordLength = characterCount(word);
        const int codeLength = characterCount(code);
        // A code is a selection when it ends in a digit but does not begin with one. A code made
        // only of digits is therefore never a selection.
        if (!code.isEmpty() && isDigit(code.back()) && !isDigit(code.front())) {
            ++c.selections;
            ++c.selectionsByLength[lengthClass(codeLength, 2, 5)];
        }
        c.wordLength += wordLength;
        c.codeLength += codeLength;
        ++c.byCodeLength[lengthClass(codeLength, 1, 6)];
        ++c.byWordLength[lengthClass(wordLength, 1, 5)];
        used.add(code);
    }

    // Most used first; equal counts keep the order of first use.
    TallyList ranked = used.list();
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const TallyEntry &a, const TallyEntry &b) { return a.count > b.count; });
    QString table;
    QString digits, others;
    int digitCount = 0, otherCount = 0;
    for (const TallyEntry &e : ranked) {
        // Each element's share is over the total of code characters, not over the entry count.
        table += e.text + QLatin1Char('\t') + QString::number(e.count) + QLatin1Char('\t') +
                 ratio(e.count, c.codeLength) + QStringLiteral("%\n");
        const QChar k = e.text.at(0);
        // A one-character digit or '_' goes to the 数字空格 group. Anything else, longer texts
        // included, goes to 码元, and both groups keep the ranked order.
        const bool digit = e.text.size() == 1 && (isDigit(k) || k == QLatin1Char('_'));
        (digit ? digits : others) += e.text;
        ++(digit ? digitCount : otherCount);
    }

    QString r;
    r += ruler(QStringLiteral("开始统计"));
    r += QStringLiteral("编码总行数：%1行\n").arg(c.lines);
    r += QStringLiteral("总字数：%1个\n").arg(c.wordLength);
    r += QStringLiteral("总键数：%1键\n").arg(c.codeLength);
    // The average is keys per word character: 30 keys over 12 characters gives 2.50. With no words
    // it prints 0.00 instead of dividing by zero.
    r += QStringLiteral("平均码长：%1\n")
             .arg(c.wordLength == 0 ? QStringLiteral("0.00")
                                    : fixed2(double(c.codeLength) / c.wordLength));
    r += ruler(QStringLiteral("编码统计"));
    r += QStringLiteral("数字空格：") + digits + QStringLiteral(" 共") +
         QString::number(digitCount) + QStringLiteral("个\n");
    r += QStringLiteral("码元：") + others + QStringLiteral(" 共") + QString::number(otherCount) +
         QStringLiteral("个\n");
    r += QStringLiteral("编码\t次数\t比率\n") + table;
    r += ruler(QStringLiteral("键数统计"));
    const QStringList keyNames = {QStringLiteral("一键："), QStringLiteral("二键："),
                                  QStringLiteral("三键："), QStringLiteral("四键："),
                                  QStringLiteral("五键："), QStringLiteral("其余键：")};
    r += classLines(keyNames, c.byCodeLength.data(), c.lines);
    r += ruler(QStringLiteral("选重统计"));
    r += QStringLiteral("选重：%1个 占编码总行数比率：%2%\n")
             .arg(c.selections)
             .arg(ratio(c.selections, c.lines));
    // Selections have no one-key class, so the names start at 二键 and the five names match the five
    // selection classes. The shares are still over all entries.
    r += classLines(keyNames.mid(1), c.selectionsByLength.data(), c.lines);
    r += ruler(QStringLiteral("词组统计"));
    r += classLines({QStringLiteral("单字数："), QStringLiteral("二字词数："),
                     QStringLiteral("三字词数："), QStringLiteral("四字词数："),
                     QStringLiteral("多字词数：")},
                    c.byWordLength.data(), c.lines);
    r += ruler(QStringLiteral("统计结束"));
    // The caller gets the tally in first-use order, not the ranked order printed above.
    if (elements)
        *elements = used.list();
    return r;
}

TableStatsResult tableStatsOfFile(const QString &path)
{
    TableStatsResult result;
    // A missing file still gets a full report, with every figure zero, built from an empty text.
    if (!QFileInfo::exists(path)) {
        result.status = TableStatsResult::Missing;
        result.report = tableStatsReport(QString());
        return result;
    }
    QString text;
    if (!readTextFile(path, text)) {
        result.status = TableStatsResult::Unreadable;
        return result;
    }
    result.report = tableStatsReport(text);
    return result;
}

} // namespace lingbo
