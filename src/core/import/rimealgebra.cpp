/*
 * parse always fails with an error message; spell returns the syllable as its only spelling.
 */
#include "rimealgebra.h"

namespace lingbo
{

bool SpellingAlgebra::parse(const QStringList &, QString &error)
{
    error = QStringLiteral("spelling algebra is not read yet");
    return false;
}

QStringList SpellingAlgebra::spell(const QString &syllable) const
{
    return {syllable};
}

} // namespace lingbo
