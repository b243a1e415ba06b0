/*
 * Placeholder support for libime tables: detection always answers no, and import returns only an
 * error naming the path.
 */
#include "libimedict.h"

namespace lingbo
{

bool looksLikeLibimeDict(const QByteArray &)
{
    return false;
}

ImportResult importLibimeDict(const QString &path)
{
    ImportResult r;
    r.error = path + QStringLiteral(": libime tables are not read yet");
    return r;
}

} // namespace lingbo
