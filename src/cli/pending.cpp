// Commands whose core is still being written. Each moves to its own file.
#include "cli.h"

namespace lingbo::cli {

namespace {
int notYet(const char *name)
{
    err(QStringLiteral("lingbo-cli %1 is not available in this build yet\n").arg(QLatin1String(name)));
    return Usage;
}
} // namespace

} // namespace lingbo::cli
