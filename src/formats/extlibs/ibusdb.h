#pragma once

#include <QString>

#include "formats/qtcore/importedtable.h"

namespace lingbo
{

// True when the file starts like an SQLite database.
bool isSqliteFile(const QString &path);

// The plain source table of an ibus-table database: its phrases table, candidates
// of a code by freq, then user_freq. The database is opened read-only.
ImportResult importIbusTable(const QString &path);

} // namespace lingbo
