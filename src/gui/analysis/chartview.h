#pragma once

#include <QVector>
#include <QWidget>

#include "render/barchart.h"

// Bar charts drawn at the widget's own size in the window's skin and font, one below
// the other: they grow and shrink with the window and stay sharp. Hovering a bar
// shows its exact figure.
class ChartView : public QWidget
{
    Q_OBJECT

public:
    explicit ChartView(QWidget *parent = nullptr);

    void setCharts(const QVector<lingbo::BarChart> &charts);
    const QVector<lingbo::BarChart> &charts() const { return m_charts; }
    // Where chart i is drawn, in widget coordinates, and its layout there.
    QRectF chartArea(int i) const;
    lingbo::BarChartLayout chartLayout(int i) const;
    // The style the charts are drawn in now: the skin's colours, the widget's font.
    lingbo::PictureStyle style() const;
    // "赛码 键数：529945" for the bar at pos; empty where there is none.
    QString figureAt(const QPoint &pos) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    QVector<lingbo::BarChart> m_charts;
};
