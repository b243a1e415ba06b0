// lingbo-cli limit.
#include "cli.h"

namespace lingbo::cli
{

int runLimit(const QStringList &)
{
    err(QStringLiteral("limit: not available yet\n"));
    return Usage;
}

} // namespace lingbo::cli
