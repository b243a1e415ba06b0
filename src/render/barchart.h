#pragma once

#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>

#include "picturestyle.h"

class QPainter;

namespace lingbo
{

struct BarSeries {
    QString name;
    QVector<double> values; // one per category
    // Written at the bars instead of the values, one per category: the figure's own
    // text, exact to its precision. Missing entries are written from the values.
    QStringList labels;
};

struct BarChart {
    QString title;
    QStringList categories;
    QVector<BarSeries> series;
    QString unit;            // written after the axis' and the bars' values, e.g. "%"
    bool horizontal = false; // bars grow to the right, categories downwards
    // Bars of nearly equal height would look alike on an axis from zero; unless this
    // is set, such an axis starts near the lowest bar and the chart says so.
    bool alwaysFromZero = false;
};

// Grouped bars, one group per category and one bar per series, on an axis from
// zero (or the lowest value when below) to a round number above the highest.
// Positive bars that differ by less than a tenth get an axis that starts near the
// lowest instead, noted under the chart. Series take style.accent, style.accent2,
// then further colours.
QImage drawBarChart(const BarChart &chart, const PictureStyle &style);

// The same chart laid out to fill `area`, with text of style.textPixels: what a
// window draws at its own size, and a part of a larger picture.
void paintBarChart(QPainter &painter, const QRectF &area, const BarChart &chart,
                   const PictureStyle &style);

// Where the chart puts things, in logical pixels relative to its top left (an image
// of drawBarChart is style.scale times larger).
struct BarChartLayout {
    QVector<QVector<QRectF>> bars; // [series][category]
    QRectF plot;                   // the area inside the axes
    double axisLow = 0;
    double axisHigh = 0;
    QString axisNote; // says where a value axis that does not start at zero starts
    QSize size;
};
// At the chart's natural size, as drawBarChart draws it.
BarChartLayout barChartLayout(const BarChart &chart, const PictureStyle &style);
// Fitted to `size`, as paintBarChart draws it.
BarChartLayout barChartLayout(const BarChart &chart, const PictureStyle &style, QSizeF size);

// The text written at a bar: its label, or its value.
QString barLabel(const BarChart &chart, int series, int category);

// The colour of the series at index i.
QColor seriesColor(const PictureStyle &style, int i);

} // namespace lingbo
