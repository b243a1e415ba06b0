#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <atomic>
#include <functional>

#include "driver/racedriver.h"
#include "race/tablestate.h"

namespace lingbo
{

class Equivalents;

struct LeagueTable {
    Entrant entrant; // name and table; open only for a usable table
    TableState state = TableState::Ok;
    QStringList notes; // what opening it found worth saying (an import, say)
};

struct LeagueArticle {
    QString name;
    QString text; // whitespace already removed
    // Without text: a file raced piece by piece (cut at safe places), so that a corpus
    // of any size races in the memory of one piece. The figures are those of the whole.
    QString path;
};

// Reads a table for the league. A file that cannot be read, holds no table line or
// looks binary (a zero byte without a UTF-16 byte-order mark) is kept with its
// state, so it shows as a marked row and never stops the league.
LeagueTable openLeagueTable(const QString &path);
// A table for the league from text already read: empty text is 空码表.
LeagueTable leagueTableFromText(const QString &name, const QString &text);
// How a front end opens one table (it may import other formats first).
using LeagueTableOpener = std::function<LeagueTable(const QString &path)>;
// `open` for each path, `jobs` at a time: big tables take a moment each.
QVector<LeagueTable> openLeagueTables(const QStringList &paths, int jobs,
                                      const LeagueTableOpener &open = openLeagueTable);

// Every table on every article. Settings, symbols and rate come from `base`; every
// table races with the champion's side options.
struct LeagueSetup {
    QVector<LeagueTable> tables;
    QVector<LeagueArticle> articles;
    RaceSetup base;
    // With equivalents, each race's theoretical limit too: 理论码长 and 码均当量.
    const Equivalents *equivalents = nullptr;
    int pieceChars = 1 << 20; // of an article raced from its file
};

// One table on one article.
struct LeagueResult {
    int table = 0;   // index into LeagueSetup::tables
    int article = 0; // index into LeagueSetup::articles
    QString tableName;
    QString articleName;
    TableState state = TableState::Ok;
    int articleLength = 0;
    qint32 keyCount = 0;
    qint32 spaceCount = 0;
    qint32 missing = 0; // 缺字
    qint32 selectionChars = 0;
    qint32 wordChars = 0;
    QString speedText;
    QString codeLengthText;
    QString selectionRateText;
    QString wordRateText;
    int rank = 0; // within its article, 1 = fastest; 0 = not ranked (a bad file)
    // With the limit: the fewest keys that type the same characters, and the
    // race's 当量 in tenths.
    bool withLimit = false;
    qint64 limitKeys = 0;
    qint64 streamKeys = 0; // keys of the race's key stream, as the 当量 counts them
    qint64 raceTenths = 0;
    QString limitCodeLengthText; // 理论码长
    QString perKeyText;          // 码均当量 of the race's key stream

    int typedChars() const { return articleLength - missing; }
    bool operator==(const LeagueResult &o) const;
};

// One table over all articles together.
struct LeagueOverall {
    int table = 0;
    QString tableName;
    TableState state = TableState::Ok;
    qint64 keyCount = 0;
    qint64 typedChars = 0;
    qint64 missing = 0;
    qint64 spaceCount = 0;
    QString speedText; // from total keys over total characters typed
    QString codeLengthText;
    QString selectionRateText;
    QString wordRateText;
    int rank = 0;
    bool withLimit = false;
    qint64 limitKeys = 0;
    qint64 streamKeys = 0;
    qint64 raceTenths = 0;
    QString limitCodeLengthText;
    QString perKeyText;
    bool operator==(const LeagueOverall &o) const;
};

struct LeagueOutcome {
    QVector<LeagueResult> results;  // by article, then by rank; unranked rows last
    QVector<LeagueOverall> overall; // by rank; unranked rows last
    bool cancelled = false;         // results then hold only what was finished
    bool withLimit = false;         // 理论码长 and 码均当量 were computed
};

struct LeagueControl {
    int jobs = 1; // races at once; 1 runs them one after another on the calling thread
    const std::atomic<bool> *cancel = nullptr;
    // Called on the calling thread as races finish.
    std::function<void(int done, int total)> progress;
};

// Races every table on every article, `control.jobs` at a time. The outcome does not
// depend on the number of jobs.
LeagueOutcome runLeague(const LeagueSetup &setup, const LeagueControl &control = {});

// Ranks results and the totals that follow from them; runLeague calls it.
void rankResults(QVector<LeagueResult> &results);
QVector<LeagueOverall> overallOf(const LeagueSetup &setup, const QVector<LeagueResult> &results);

} // namespace lingbo
