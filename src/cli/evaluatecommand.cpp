// lingbo-cli evaluate.
#include "cli.h"

namespace lingbo::cli
{

int runEvaluate(const QStringList &)
{
    err(QStringLiteral("evaluate: not available yet\n"));
    return Usage;
}

} // namespace lingbo::cli
