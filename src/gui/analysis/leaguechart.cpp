#include "leaguechart.h"

#include "analysis/skinpicturestyle.h"
#include "render/barchart.h"

QImage leagueChart(const QString &title, const QStringList &names, const QVector<double> &speeds,
                   const QPalette &palette)
{
    if (names.isEmpty())
        return {};
    lingbo::BarChart chart;
    chart.title = title;
    chart.categories = names;
    chart.series = {{QStringLiteral("速度"), speeds}};
    chart.horizontal = true;
    return lingbo::drawBarChart(chart, lingbo::pictureStyleFromPalette(palette));
}
