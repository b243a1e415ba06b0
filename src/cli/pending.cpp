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

int runConvert(const QStringList &) { return notYet("convert"); }
int runTableStats(const QStringList &) { return notYet("table-stats"); }
int runFreq(const QStringList &) { return notYet("freq"); }
int runSortFreq(const QStringList &) { return notYet("sort-freq"); }

} // namespace lingbo::cli
