// A speller's algebra on syllables: input is formulas, one a line, then 0x1F, then
// syllables, one a line. Whatever the formulas, spellings are bounded, never empty,
// and a syllable loses all of them only to a formula that can take one away.
#include <QSet>

#include <algorithm>

#include "formats/qtcore/rimealgebra.h"
#include "fuzzutil.h"

using namespace lingbo;

namespace
{

// Small enough that a backtracking pattern on every spelling stays quick.
constexpr int kFormulas = 32;
constexpr int kSyllables = 8;
constexpr int kSyllableLength = 16;

QStringList lines(const QByteArray &part, int most)
{
    QStringList out = QString::fromUtf8(part).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (out.size() > most)
        out.erase(out.begin() + most, out.end());
    return out;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::ensureApp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    const fuzz::Input in(data, size, 2);
    const QStringList formulas = lines(in.parts.at(0), kFormulas);
    SpellingAlgebra algebra;
    QString error;
    if (!algebra.parse(formulas, error)) {
        if (error.isEmpty())
            fuzz::fail("a formula is refused without a reason");
        if (algebra.size() != 0)
            fuzz::fail("a refused algebra keeps formulas");
        return 0;
    }
    if (algebra.size() != formulas.size())
        fuzz::fail("a formula accepted without a step");
    // Only xform (to nothing, or to an overlong text) and erase remove spellings.
    const bool canRemove = std::any_of(formulas.cbegin(), formulas.cend(), [](const QString &f) {
        return f.startsWith(QLatin1String("xform")) || f.startsWith(QLatin1String("erase"));
    });
    // Once the bound cut spellings off, xlit and xform (merging spellings they make
    // equal) and erase may leave fewer than the bound.
    const bool canShrink =
        canRemove || std::any_of(formulas.cbegin(), formulas.cend(), [](const QString &f) {
            return f.startsWith(QLatin1String("xlit"));
        });
    for (const QString &syllable : lines(in.parts.at(1), kSyllables)) {
        if (syllable.isEmpty() || syllable.size() > kSyllableLength)
            continue;
        bool cut = false;
        const QVector<Spelling> all = algebra.spellings(syllable, &cut);
        if (all.size() > SpellingAlgebra::kMaxSpellings)
            fuzz::fail("more spellings than the bound");
        if (cut && !canShrink && all.size() != SpellingAlgebra::kMaxSpellings)
            fuzz::fail("spellings cut below the bound");
        if (all.isEmpty() && !canRemove)
            fuzz::fail("a syllable lost every spelling without xform or erase");
        if (!canRemove && all.first().kind != SpellingKind::Normal)
            fuzz::fail("the main spelling is not a normal one");
        QSet<QString> seen;
        for (const Spelling &s : all) {
            if (s.text.isEmpty())
                fuzz::fail("an empty spelling");
            if (s.text.size() > SpellingAlgebra::kMaxLength)
                fuzz::fail("a spelling longer than the bound");
            if (seen.contains(s.text))
                fuzz::fail("a spelling given twice");
            seen.insert(s.text);
        }
        QStringList normal;
        for (const Spelling &s : all) {
            if (s.kind == SpellingKind::Normal)
                normal << s.text;
        }
        if (algebra.spell(syllable) != normal)
            fuzz::fail("spell() is not the normal spellings in order");
    }
    return 0;
}
