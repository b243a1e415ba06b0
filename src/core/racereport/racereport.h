#pragma once

#include <QString>

#include "keystats/keystatsides.h"
#include "limit/limit.h"
#include "limit/limitreport.h"

namespace lingbo
{

struct RaceSetup;
struct RaceOutcome;

// One side in a race report: its race beside the limit's two cheapest routes.
struct ReportSide {
    QString role;
    QString name;
    TypingFigures race;
    TypingFigures minKeys;
    TypingFigures minEquivalent;
    qint64 raceKeys = 0;
    qint64 minKeysKeys = 0;
    qint64 minEquivalentKeys = 0;
    QString efficiency; // 最少键数 / 赛码键数
};

// Everything the picture of a race (战报) shows, as exact texts and figures.
struct RaceReport {
    QString article; // its name
    int articleLength = 0;
    QString championLine;
    QString challengerLine;
    QString verdict; // the closing message
    ReportSide champion;
    ReportSide challenger;
    KeyStatsPair keys; // the race's keys

    const ReportSide &side(Side s) const { return bySide(s, champion, challenger); }
};

// The race's report lines and verdict, each side's limit (built-in equivalents) and
// key statistics.
RaceReport raceReport(const RaceSetup &setup, const RaceOutcome &race, const QString &article);

} // namespace lingbo
