/*
 * Returns an ImportResult whose error text is just the given path; the options are not consulted.
 */
#include "tableimport.h"

namespace lingbo
{

ImportResult importTable(const QString &path, const ImportOptions &)
{
    ImportResult r;
    r.error = path;
    return r;
}

} // namespace lingbo
