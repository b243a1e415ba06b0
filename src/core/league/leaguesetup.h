#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include "league.h"
#include "settings/appsettings.h"

namespace lingbo
{

// What a league is asked to race; the window and lingbo-cli fill it from their own
// inputs and get the same setup back.
struct LeagueRequest {
    AppSettings settings; // side options and key methods; the rate when `rate` is not set
    bool rateGiven = false;
    double rate = 0;     // keystrokes per second, limited like the window's spin box
    QString symbolsPath; // empty: the program's symbol file
    QStringList tablePaths;
    QStringList articlePaths;
    QVector<LeagueArticle> articles; // already read, e.g. the main window's article
    bool limit = false;              // each race's theoretical limit too
    int jobs = 1;                    // tables opened at once
    // Article files of at least this many bytes are raced from the file piece by
    // piece instead of being read whole; negative: never.
    qint64 streamFrom = qint64(16) << 20;
    LeagueTableOpener open = openLeagueTable;
};

// Opens the tables, reads and normalises the articles and sets the rate, symbols and
// options. An article that cannot be read or is empty is left out, and `notes` (if
// given) gets a line saying so.
LeagueSetup buildLeagueSetup(const LeagueRequest &request, QStringList *notes = nullptr);

} // namespace lingbo
