// Times the league: every table of PROGRAM_DIR/参赛输入法 on every article of
// PROGRAM_DIR/自带文本, one race at a time and then JOBS at a time (default 2), and
// checks that both give the same outcome.
// usage: lingbo-bench-league PROGRAM_DIR [JOBS...]
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <cstdio>
#include <sys/resource.h>

#include "league/league.h"
#include "race/article.h"
#include "settings/datafolders.h"
#include "text/textdecode.h"

using namespace lingbo;

namespace
{

double seconds(const QElapsedTimer &t)
{
    return t.nsecsElapsed() / 1e9;
}

// Processor time of the whole process, user and system: the work done, whatever
// share of the cores the machine gives it.
double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// The best of five runs (the machine is shared), and the processor time per run.
double best(const LeagueSetup &setup, int jobs, LeagueOutcome &outcome, double &cpu)
{
    double fastest = 1e9;
    const double cpuBefore = cpuSeconds();
    for (int i = 0; i < 5; ++i) {
        LeagueControl control;
        control.jobs = jobs;
        QElapsedTimer t;
        t.start();
        outcome = runLeague(setup, control);
        fastest = std::min(fastest, seconds(t));
    }
    cpu = (cpuSeconds() - cpuBefore) / 5;
    return fastest;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: lingbo-bench-league PROGRAM_DIR [JOBS...]\n");
        return 2;
    }
    QDir::setCurrent(args.at(1));
    QList<int> jobs;
    for (int i = 2; i < args.size(); ++i)
        jobs << args.at(i).toInt();
    if (jobs.isEmpty())
        jobs = {2};

    QElapsedTimer t;
    t.start();
    LeagueSetup setup;
    setup.base.rate = 10;
    openSymbols(setup.base, symbolFilePath());
    QStringList tables;
    for (const QString &name : listedNames(kContestantFolder))
        tables << contestantPath(name);
    setup.tables = openLeagueTables(tables, 1);
    qint64 characters = 0;
    for (const QString &name : listedNames(kArticleFolder)) {
        QString text;
        if (readTextFile(articlePath(name), text)) {
            setup.articles.append({name, normaliseArticle(text), QString()});
            characters += setup.articles.last().text.size();
        }
    }
    std::printf("read %d tables, %d articles (%lld characters): %.3f s\n", int(setup.tables.size()),
                int(setup.articles.size()), static_cast<long long>(characters), seconds(t));

    LeagueOutcome serial;
    double cpu = 0;
    const double one = best(setup, 1, serial, cpu);
    std::printf("%d races one at a time: %.3f s (processor %.3f s)\n", int(serial.results.size()),
                one, cpu);
    for (int n : jobs) {
        LeagueOutcome parallel;
        const double many = best(setup, n, parallel, cpu);
        const bool same = parallel.results == serial.results && parallel.overall == serial.overall;
        std::printf("--jobs %d: %.3f s (processor %.3f s), speed-up %.2f, %s\n", n, many, cpu,
                    one / many, same ? "same outcome" : "DIFFERENT OUTCOME");
        if (!same)
            return 1;
    }
    return 0;
}
