/*
 * Paints a list of bar charts stacked in equal horizontal bands, with colours from the window's
 * skin and the widget's own font, and shows a tooltip for the bar under the pointer. Painting and
 * hit testing both recompute each chart's layout from chartArea() and barChartLayout() on every
 * call. What is pointed at therefore matches what was painted while the size and style stay the
 * same.
 */
#include "chartview.h"

#include <QFontInfo>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include "analysis/skinpicturestyle.h"

ChartView::ChartView(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void ChartView::setCharts(const QVector<lingbo::BarChart> &charts)
{
    // updateGeometry() is needed because sizeHint() depends on the charts.
    m_charts = charts;
    updateGeometry();
    update();
}

lingbo::PictureStyle ChartView::style() const
{
    lingbo::PictureStyle s = lingbo::skinPictureStyle(window());
    // The widget's font replaces the skin's text size and family.
    s.textPixels = QFontInfo(font()).pixelSize();
    s.fontFamily = font().family();
    return s;
}

QRectF ChartView::chartArea(int i) const
{
    // max(1, …) keeps the division defined with no charts; with 3 charts in a 300-pixel-high
    // widget, chart 1 spans y 100 to 200.
    const int n = std::max(1, int(m_charts.size()));
    const qreal h = qreal(height()) / n;
    return QRectF(0, i * h, width(), h);
}

lingbo::BarChartLayout ChartView::chartLayout(int i) const
{
    return lingbo::barChartLayout(m_charts.at(i), style(), chartArea(i).size());
}

QString ChartView::figureAt(const QPoint &pos) const
{
    for (int i = 0; i < m_charts.size(); ++i) {
        const QRectF area = chartArea(i);
        if (!area.contains(pos))
            continue;
        const lingbo::BarChartLayout layout = chartLayout(i);
        // Bar rectangles are relative to their chart's own area.
        const QPointF at = QPointF(pos) - area.topLeft();
        const lingbo::BarChart &chart = m_charts[i];
        for (int s = 0; s < layout.bars.size(); ++s)
            for (int c = 0; c < layout.bars[s].size(); ++c) {
                // A thin bar is still easy to point at: its whole band counts.
                QRectF band = layout.bars[s][c];
                // Horizontal bars are widened to the right, and vertical bars upward, to at least
                // 8 pixels: a vertical bar 2 pixels tall with its bottom at 200 is hit from 192 to
                // 200.
                if (chart.horizontal)
                    band.setRight(std::max(band.right(), band.left() + 8));
                else
                    band.setTop(std::min(band.top(), band.bottom() - 8));
                if (!band.contains(at))
                    continue;
                const QString series = chart.series[s].name;
                // value() gives an empty string past the end of categories, and the chart's title
                // is used then.
                QString category = chart.categories.value(c);
                if (category.isEmpty())
                    category = chart.title;
                // The series name is put in front only when there are several series.
                return (chart.series.size() > 1 ? series + QLatin1Char(' ') + category : category) +
                       QStringLiteral("：") + lingbo::barLabel(chart, s, c) + chart.unit;
            }
    }
    return QString();
}

QSize ChartView::sizeHint() const
{
    const int line = fontMetrics().height();
    int rows = 0;
    for (const lingbo::BarChart &c : m_charts)
        rows += 5 + int(c.categories.size() * std::max(1, int(c.series.size())));
    // At least 8 rows, each one and a half lines high.
    return QSize(40 * line, std::max(8, rows) * line * 3 / 2);
}

QSize ChartView::minimumSizeHint() const
{
    const int line = fontMetrics().height();
    // Room for at least seven lines per chart.
    return QSize(16 * line, std::max(1, int(m_charts.size())) * 7 * line);
}

void ChartView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const lingbo::PictureStyle s = style();
    p.fillRect(rect(), s.background);
    for (int i = 0; i < m_charts.size(); ++i)
        lingbo::paintBarChart(p, chartArea(i), m_charts[i], s);
}

bool ChartView::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QString text = figureAt(help->pos());
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, this);
        // The event is taken here so the base class shows no tooltip of its own; empty text hides
        // one left over from an earlier bar.
        return true;
    }
    return QWidget::event(event);
}
