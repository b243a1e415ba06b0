#pragma once

#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>

#include "picturestyle.h"

namespace lingbo
{

struct BarSeries {
    QString name;
    QVector<double> values; // one per category
};

struct BarChart {
    QString title;
    QStringList categories;
    QVector<BarSeries> series;
    QString unit;            // written after the axis' and the bars' values, e.g. "%"
    bool horizontal = false; // bars grow to the right, categories downwards
};

// Grouped bars, one group per category and one bar per series, on an axis from
// zero (or the lowest value when below) to a round number above the highest.
// Series take style.accent, style.accent2, then further colours.
QImage drawBarChart(const BarChart &chart, const PictureStyle &style);

// Where drawBarChart puts things, in logical pixels (the image is style.scale
// times larger).
struct BarChartLayout {
    QVector<QVector<QRectF>> bars; // [series][category]
    QRectF plot;                   // the area inside the axes
    double axisLow = 0;
    double axisHigh = 0;
    QSize size;
};
BarChartLayout barChartLayout(const BarChart &chart, const PictureStyle &style);

// The colour of the series at index i.
QColor seriesColor(const PictureStyle &style, int i);

} // namespace lingbo
