#pragma once

#include <QImage>
#include <QPointF>
#include <QString>
#include <QVector>

#include "render/picturestyle.h"

namespace lingbo
{

// One curve: points in order of x.
struct LineSeries {
    QString name;
    QVector<QPointF> points;
};

// Curves of one or more series on shared axes whose ranges cover every point.
struct LineChart {
    QString title;
    QString xLabel;
    QString yLabel;
    QVector<LineSeries> series;   // coloured style.accent, style.accent2, then others
    QSize size = QSize(640, 400); // logical pixels
};

// A chart with nothing to draw shows its title and axes only.
QImage drawLineChart(const LineChart &chart, const PictureStyle &style);

} // namespace lingbo
