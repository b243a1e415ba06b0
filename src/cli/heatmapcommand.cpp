// lingbo-cli heatmap.
#include "cli.h"

namespace lingbo::cli
{

int runHeatmap(const QStringList &)
{
    err(QStringLiteral("heatmap: not available yet\n"));
    return Usage;
}

} // namespace lingbo::cli
