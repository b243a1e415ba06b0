#pragma once

#include <QHash>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QVector>

namespace lingbo
{

// How Rime values a spelling: one of the scheme's own, or one it accepts only as a
// fuzzy alternative or an abbreviation and ranks below. Ordered: a spelling reached
// in two ways keeps the better kind.
enum class SpellingKind { Normal, Fuzzy, Abbreviation };

struct Spelling {
    QString text;
    SpellingKind kind = SpellingKind::Normal;
};

// A Rime speller's algebra: formulas (xlit, xform, derive, erase, abbrev, fuzz)
// applied in order to the spellings of a syllable, as librime's Projection does.
// The main spelling is the one the syllable itself turns into; each derived one
// follows the spelling it came from. If the main spelling is erased, the next leads.
class SpellingAlgebra
{
public:
    // Bounds that real schemes stay far below; past them spellings are dropped.
    static constexpr int kMaxSpellings = 64; // per syllable
    static constexpr int kMaxLength = 100;   // characters of one spelling

    // Appends one formula; on a bad one returns false with `error` saying why.
    bool add(const QString &formula, QString &error);
    // Parses the formulas in order; `error` names the first bad one.
    bool parse(const QStringList &formulas, QString &error);
    int size() const { return m_steps.size(); }
    // How many formulas add fuzzy or abbreviated spellings.
    int lowerQualityFormulas() const;

    // Every spelling of one syllable with its kind, the main spelling first. `cut`
    // is set when kMaxSpellings left some out.
    QVector<Spelling> spellings(const QString &syllable, bool *cut = nullptr) const;
    // The normal spellings of one syllable, the main spelling first.
    QStringList spell(const QString &syllable) const;

private:
    enum class Op { Xlit, Xform, Erase, Derive, Fuzz, Abbrev };
    struct Step {
        Op op = Op::Xform;
        QRegularExpression pattern;
        QString replacement;
        QHash<char32_t, char32_t> map; // xlit
    };
    // Whether the step changes `text`; the changed text in `out`.
    static bool apply(const Step &step, const QString &text, QString &out);

    QVector<Step> m_steps;
};

} // namespace lingbo
