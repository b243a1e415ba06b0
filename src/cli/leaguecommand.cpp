// lingbo-cli league.
#include "cli.h"

namespace lingbo::cli
{

int runLeague(const QStringList &)
{
    err(QStringLiteral("league: not available yet\n"));
    return Usage;
}

} // namespace lingbo::cli
