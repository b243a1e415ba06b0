/*
 * Turns the keys and 当量 of the three ways of typing into two horizontal bar charts, 键数 and 当量.
 * Each chart has one empty category and one series per way, in the order race, fewest keys, least
 * 当量. Each bar's label is the figure as typingFigures formats it. For the two limit ways, the
 * label also carries the signed difference to the race, formed by signedText and joined by
 * withDifference.
 */
#include "limitbars.h"

#include "limit/limit.h"
#include "limit/limitreport.h"

namespace
{

// "525556（−4389）": the figure as the table writes it and what it saves on the race.
QString withDifference(const QString &figure, const QString &difference, bool race)
{
    // The race bar is the baseline, so it shows only its figure.
    if (race)
        return figure;
    return figure + QStringLiteral("（") + difference + QStringLiteral("）");
}

// Example: −43 tenths with decimal gives "−4.3", 4389 without decimal gives "+4389", and 0 gives
// "±0". The minus is the sign character shown, not a hyphen.
QString signedText(qint64 tenths, bool decimal)
{
    const QString sign = tenths > 0   ? QStringLiteral("+")
                         : tenths < 0 ? QStringLiteral("−")
                                      : QStringLiteral("±");
    const qint64 a = std::abs(tenths);
    return sign + (decimal ? QStringLiteral("%1.%2").arg(a / 10).arg(a % 10) : QString::number(a));
}

} // namespace

LimitBars::LimitBars(QWidget *parent) : ChartView(parent) {}

void LimitBars::setFigures(const std::array<qint64, 3> &keys, const std::array<qint64, 3> &tenths)
{
    const char *const ways[3] = {"赛码", "最少键数", "最少当量"};
    lingbo::BarChart keyChart;
    keyChart.title = QStringLiteral("键数");
    keyChart.categories = QStringList{QString()};
    keyChart.horizontal = true;
    // Copied after the shared settings are set, so both charts have the same empty category and
    // the same orientation.
    lingbo::BarChart equivalentChart = keyChart;
    equivalentChart.title = QStringLiteral("当量");
    // The differences subtract index 0, so keys[0] and tenths[0] must be the race.
    for (size_t w = 0; w < 3; ++w) {
        const lingbo::TypingFigures f = lingbo::typingFigures(keys[w], tenths[w], 1);
        keyChart.series.append(
            {QString::fromUtf8(ways[w]),
             {double(keys[w])},
             {withDifference(f.keys, signedText(keys[w] - keys[0], false), w == 0)}});
        equivalentChart.series.append(
            {QString::fromUtf8(ways[w]),
             {double(tenths[w]) / 10},
             {withDifference(f.equivalent, signedText(tenths[w] - tenths[0], true), w == 0)}});
    }
    setCharts({keyChart, equivalentChart});
}
