#pragma once

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

#include "charsets.h"
#include "limit/equivalents.h"

namespace lingbo
{

// How often each character is used, by code point.
using CharFrequencies = QHash<uint, double>;

// Lines "text TAB number": each ideograph of the text adds number × its occurrences.
// Lines without a finite non-negative number are skipped and counted in `skipped`.
// Frequencies that add up beyond the largest double are refused: the result is then
// empty and `error` says "line N: ...".
CharFrequencies frequenciesFromList(const QString &text, int *skipped = nullptr,
                                    QString *error = nullptr);
// The ideograph counts of an article.
CharFrequencies frequenciesFromArticle(const QString &text);

// Static duplicates of the table's characters that lie in one set.
struct CharSetFigures {
    QString name;
    int size = 0;
    int present = 0;
    int fullGroups = 0;
    int fullChars = 0;
    int shortGroups = 0;
    int shortChars = 0;
    int maxCandidates = 0;         // largest full-code group
    QStringList maxCandidateCodes; // its codes, sorted; empty when no code is shared
};

// Weighted code length when the first `n` most rewarding short codes are used.
struct EfficiencyPoint {
    int n = 0;
    double codeLength = 0;
};

// One character's actual codes: what is typed for it, selection included.
struct CharacterCodes {
    uint cp = 0;
    QString fullCode;
    QString shortCode;
};

// Figures that need a weight are NaN when the table's characters weigh nothing
// (equivalents: when no pair is in the equivalents table).
struct Evaluation {
    int characters = 0;
    int maxCodeLength = 0; // the longest base code
    bool raceTable = false;
    QVector<CharSetFigures> charsets;
    double total = 0; // Σ f over the table's characters
    double fullByFrequency = 0;
    double shortByFrequency = 0;
    double fullAsTyped = 0;
    double shortAsTyped = 0;
    double fullCodeLength = 0;
    double shortCodeLength = 0;
    QVector<EfficiencyPoint> shortCodeEfficiency; // empty when nothing weighs
    double fullEquivalent = 0;
    double shortEquivalent = 0;
    QMap<QString, double> keyHeat; // key of the short codes ("_" = space bar) → share
    QVector<CharacterCodes> codes; // in table order
};

// The N of the short-code efficiency curve: 0, 5, 10, 25 … 500, then every 100 to 2,000.
const QVector<int> &efficiencySteps();

// Judges a table's text (lines of word and code split at whitespace). Linear in the
// table and the frequencies; reentrant.
Evaluation evaluateTable(const QString &table, const CharFrequencies &frequencies,
                         const QVector<CharSet> &sets = standardCharSets(),
                         const Equivalents &equivalents = Equivalents::builtIn());

} // namespace lingbo
