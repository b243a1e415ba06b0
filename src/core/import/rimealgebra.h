#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace lingbo
{

// A Rime speller's algebra: the list of spelling operations (xlit, xform, derive,
// erase, abbrev, fuzz) applied in order to every syllable.
class SpellingAlgebra
{
public:
    // Parses the formulas; on a bad one returns false with `error` naming it.
    bool parse(const QStringList &formulas, QString &error);
    // Every spelling of one syllable, the main spelling first.
    QStringList spell(const QString &syllable) const;

private:
    struct Step;
    QVector<QStringList> m_steps; // placeholder until the unit is written
};

} // namespace lingbo
