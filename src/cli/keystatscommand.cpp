// lingbo-cli keystats.
#include "cli.h"

namespace lingbo::cli
{

int runKeyStats(const QStringList &)
{
    err(QStringLiteral("keystats: not available yet\n"));
    return Usage;
}

} // namespace lingbo::cli
