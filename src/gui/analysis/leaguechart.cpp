/*
 * Packs one ranking into a single horizontal bar series named 速度, one bar per contestant, labelled
 * with the table's own speed text.
 */
#include "leaguechart.h"

lingbo::BarChart leagueChart(const QString &title, const QStringList &names,
                             const QVector<double> &speeds, const QStringList &speedTexts)
{
    lingbo::BarChart chart;
    chart.title = title;
    chart.categories = names;
    chart.series = {{QStringLiteral("速度"), speeds, speedTexts}};
    chart.horizontal = true;
    return chart;
}
