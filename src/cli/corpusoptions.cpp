#include "corpusoptions.h"

#include <QThread>

#include "corpus/piecerace.h"

namespace lingbo::cli
{

bool parseJobs(const Args &a, int &jobs, int &status)
{
    jobs = qBound(1, QThread::idealThreadCount(), 256);
    if (!a.has(QStringLiteral("jobs")))
        return true;
    bool ok = false;
    jobs = a.value(QStringLiteral("jobs")).toInt(&ok);
    if (!ok || jobs < 1 || jobs > 256) {
        err(QStringLiteral("--jobs wants a number from 1 to 256\n"));
        status = Usage;
        return false;
    }
    return true;
}

RaceOutcome raceArticle(const RaceSetup &setup, int jobs)
{
    return runPieceRace(setup, jobs);
}

} // namespace lingbo::cli
