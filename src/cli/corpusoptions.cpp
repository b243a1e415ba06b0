/*
 * Reads the --jobs option and races whole articles, either in memory or streamed from a file.
 * streamRace first builds the setup, then tries to stream the article: each piece's results go to
 * one SideMerger per side, and the report is built from the merged totals. When streaming cannot
 * finish, it falls back to reading the article whole and racing it in memory with runPieceRace, as
 * prepareRace would.
 */
#include "corpusoptions.h"

#include <QFile>
#include <QThread>

#include <limits>

#include "corpus/articlereader.h"
#include "corpus/piecerace.h"
#include "corpus/piecestream.h"
#include "race/report.h"

namespace lingbo::cli
{

Option jobsOption()
{
    return {QStringLiteral("jobs"), QStringLiteral("N"),
            QStringLiteral("race pieces of a long article on N threads at once (default: the "
                           "number of cores); the outcome is the same for every N")};
}

// The default is the core count bounded to 1..256, so a count the platform cannot tell still gives
// at least 1. An explicit value outside 1..256, such as 0 or 300, or one that is not a number,
// gives Usage.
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

namespace
{

// Reads the whole article as prepareRace would, from the reader's device.
bool readWhole(QFile &file, QString &article)
{
    // Rewinds first, since the stream may already have consumed part of the file. The result is
    // true whatever readMore met, once the seek succeeds.
    if (!file.seek(0))
        return false;
    ArticleReader reader(file);
    article.clear();
    while (reader.readMore(article)) {
    }
    return true;
}

} // namespace

// The setup's rate comes first, so a bad --rate stops before the file is opened.
bool streamRace(const Args &a, const AppSettings &s, int jobs, Engine engine, RaceSetup &setup,
                RaceOutcome &race, int &status)
{
    if (!raceSetupOfArgs(a, s, setup, status))
        return false;
    setup.engine = engine;
    const QString path = a.positional().first();
    ArticleStream stream(path);
    // A file the stream cannot open goes through prepareRace, which rebuilds the setup from
    // scratch. That is why the engine is set again after it.
    if (!stream.opened()) {
        if (!prepareRace(a, s, setup, status))
            return false;
        setup.engine = engine;
        race = runPieceRace(setup, jobs);
        return true;
    }
    openRaceTables(a, s, setup);
    // One merger per side sums the piece results in order; the tables are opened once and shared
    // by every piece.
    SideMerger champion(setup, Side::Champion, false);
    SideMerger challenger(setup, Side::Challenger, false);
    StreamEnd end = StreamEnd::Whole;
    {
        PieceProgress progress(QStringLiteral("赛码"));
        // The mergers only count the texts: the pieces need not build them.
        RaceSetup counted = setup;
        counted.keepTexts = false;
        end = stream.race(counted, jobs, CutRule(setup),
                          [&](const QString &piece, std::array<SideResult, 2> &p) {
                              champion.add(p[0], piece.size());
                              challenger.add(p[1], piece.size());
                              progress.add(piece.size());
                          });
    }
    // Done means every piece was raced. The total character count from the stream becomes n for
    // both sides' results and report lines.
    if (end == StreamEnd::Done) {
        const int n = int(stream.total());
        race =
            finishRace(setup, n, champion.result(n, setup.rate), challenger.result(n, setup.rate));
        race.championLine =
            reportLine(Side::Champion, setup.champion.name, n, setup.rate, race.champion.tally,
                       false, champion.nonHanziCount(), champion.missingCount());
        race.challengerLine = reportLine(Side::Challenger, setup.challenger.name, n, setup.rate,
                                         race.challenger.tally, false, challenger.nonHanziCount(),
                                         challenger.missingCount());
        race.report = raceReport(race.championLine, race.challengerLine);
        return true;
    }
    // TooLong means the article has more characters than an int can count. Any other ending
    // rereads the file whole and races it in memory, with the same empty-article refusal as
    // prepareRace.
    if (end == StreamEnd::TooLong) {
        err(QStringLiteral("the article %1 has more than %2 characters\n")
                .arg(path)
                .arg(std::numeric_limits<int>::max()));
        status = Usage;
        return false;
    }
    if (!readWhole(stream.file(), setup.article)) {
        err(QStringLiteral("cannot read the article %1\n").arg(path));
        status = Usage;
        return false;
    }
    if (setup.article.isEmpty()) {
        err(QStringLiteral("赛文不能为空！\n"));
        status = Refused;
        return false;
    }
    race = runPieceRace(setup, jobs);
    return true;
}

} // namespace lingbo::cli
