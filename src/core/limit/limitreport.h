#pragma once

#include <QString>
#include <QVector>

#include "limit.h"

namespace lingbo
{

// "0.87": a ratio with two decimals, 0.00 when the base is 0.
QString ratioText(double numerator, double denominator);

// One way of typing the article as the window and lingbo-cli write it.
struct TypingFigures {
    QString keys;       // 键数
    QString codeLength; // 码长: keys per character typed
    QString equivalent; // 当量, one decimal
    QString perChar;    // 字均当量
    QString perKey;     // 码均当量
};
TypingFigures typingFigures(qint64 keys, qint64 tenths, int typedChars);

// One line of a side's figures: the race, the fewest keys, the least 当量.
struct LimitFigureRow {
    QString label; // 赛码, 最少键数, 最少当量
    TypingFigures figures;
    int missing = 0;
    qint64 keys = 0;
    qint64 tenths = 0;
};
QVector<LimitFigureRow> limitFigureRows(const SideLimit &side, int articleLength);

// 效率: limit keys / race keys.
QString efficiencyText(const SideLimit &side);
// Occurrences of key pairs the equivalents table does not list, in the race's stream.
int uncoveredCount(const SideLimit &side);
// "当量表未收的键对 N 种，共 M 次，各按 1.5 计", empty when every pair is listed.
QString uncoveredNote(const SideLimit &side);
// What the race typed that no piece of the model types; empty when there is none.
QString racedNote(const SideLimit &side);

} // namespace lingbo
