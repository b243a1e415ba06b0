#include "leaguechart.h"

QImage leagueChart(const QString &, const QStringList &, const QVector<double> &, const QPalette &)
{
    return {};
}
