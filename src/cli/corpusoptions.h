#pragma once

#include <QFile>

#include <array>

#include "cli.h"
#include "corpus/articlereader.h"
#include "keystats/keystatsjoin.h"

namespace lingbo::cli
{

// --jobs N of the commands that race one article: the article is cut at safe places
// and its pieces race on N threads at once, with the same outcome for every N.
Option jobsOption();

// Reads --jobs (default: the number of cores, at most 256), for every command that
// has it. Returns false with `status` set.
bool parseJobs(const Args &a, int &jobs, int &status);

// The race of the setup's article on `jobs` threads.
RaceOutcome raceArticle(const RaceSetup &setup, int jobs);

} // namespace lingbo::cli

namespace lingbo::cli
{

// `race` on a file without --json: the article is read block by block and raced in
// pieces as it comes, keeping only the figures and tally lists, so memory does not
// grow with the article. Falls back to reading it whole when no place of it can be
// cut. Fills `race`; returns false with `status` set when the command stops.
bool streamRace(const Args &a, const AppSettings &settings, int jobs, Engine engine,
                RaceSetup &setup, RaceOutcome &race, int &status);

} // namespace lingbo::cli

namespace lingbo::cli
{

// Characters raced so far, on standard error when it is a terminal (as the league's
// progress line), nothing otherwise.
class PieceProgress
{
public:
    explicit PieceProgress(const QString &what);
    ~PieceProgress();
    PieceProgress(const PieceProgress &) = delete;
    PieceProgress &operator=(const PieceProgress &) = delete;
    void add(qint64 characters);

private:
    QString m_what;
    bool m_terminal;
    qint64 m_done = 0;
};

// What keystats says of the race's key streams of an article.
struct StreamedKeyStats {
    std::array<KeyStatsPiece, 2> sides; // champion, challenger
    std::array<bool, 2> finished{{true, true}};
    bool startsSafe = false;
    bool spoiled = false;
    QString opening; // the article's first characters, to name standard input
};

// keystats along the race's route: a file is read block by block and raced in
// pieces as it comes, each piece's key stream described and joined to the ones
// before, so memory does not grow with the article; standard input is read whole and
// raced in pieces. Returns false with `status` set when the command stops.
bool streamKeyStats(const Args &a, const AppSettings &settings, int jobs, RaceSetup &setup,
                    StreamedKeyStats &stats, int &status);

} // namespace lingbo::cli
