#pragma once

#include <array>

#include "analysis/chartview.h"

// Race against limit: the keys and the 当量 of the three ways of typing, each chart
// on an axis that shows how little they differ, with each bar's exact figure and
// its difference to the race.
class LimitBars : public ChartView
{
    Q_OBJECT

public:
    explicit LimitBars(QWidget *parent = nullptr);

    // Race, fewest keys, least 当量: their keys and their 当量 in tenths.
    void setFigures(const std::array<qint64, 3> &keys, const std::array<qint64, 3> &tenths);
    // Draws the chart again in the window's current skin.
    void restyle() { update(); }
};
