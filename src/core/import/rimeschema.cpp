/*
 * Returns an ImportResult whose error begins with the schema's path.
 */
#include "rimeschema.h"

namespace lingbo
{

ImportResult importRimeSchema(const QString &path, const QString &)
{
    ImportResult r;
    r.error = path + QStringLiteral(": Rime schemas are not read yet");
    return r;
}

} // namespace lingbo
