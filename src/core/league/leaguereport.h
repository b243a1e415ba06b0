#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVector>

#include "league.h"

namespace lingbo
{

enum class LeagueFormat { Text, Csv, Json, Markdown };

// "text", "csv", "json", "markdown"; false for anything else.
bool leagueFormatFromName(const QString &name, LeagueFormat &format);

// The columns of a ranking, per article and over all articles alike, as the window's
// table and every format name them. 字数 counts the characters typed.
// With the limit, 理论码长 and 码均当量 follow 码长.
QStringList leagueColumns(bool withLimit = false);
// One row's cells in those columns. The place of a side with missing characters
// carries "*", so a table that drops characters cannot look fast unnoticed.
QStringList leagueCells(const LeagueResult &r, bool withLimit = false);
QStringList leagueCells(const LeagueOverall &o, bool withLimit = false);
// What a row is marked with: a bad file's state, "有缺字", or nothing.
QString leagueMark(TableState state, qint64 missing);
// The note that explains "*".
QString leagueMissingNote();

QString leagueText(const LeagueOutcome &outcome, LeagueFormat format);
// The object the json format prints.
QJsonObject leagueJson(const LeagueOutcome &outcome);

} // namespace lingbo
