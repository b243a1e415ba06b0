#pragma once

#include <QJsonObject>
#include <QString>

#include "keystats.h"

namespace lingbo
{

// One side's statistics as JSON: name, keys, rows, fingers, hands, bias, pairs,
// pinkyInterference, rowJumps, alternations and runs, counts by their names.
QJsonObject keyStatsJson(const QString &name, const KeyStats &stats);

// The same as a readable report headed by `heading`: counts with their shares of the
// keys, the pairs or the three-key windows.
QString keyStatsText(const QString &heading, const KeyStats &stats);

} // namespace lingbo
