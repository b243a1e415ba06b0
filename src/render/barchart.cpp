#include "barchart.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "picturecommon.h"

namespace lingbo
{

namespace
{

constexpr qreal kMargin = 16;
constexpr qreal kTitle = 30;
constexpr qreal kKey = 22;         // the band of series names under the title
constexpr qreal kBar = 24;         // thickness of one bar
constexpr qreal kGroupGap = 14;    // between two categories' groups
constexpr qreal kPlotLength = 300; // the value axis' length at least
constexpr int kLabelPx = 11;
// Values beyond this are drawn at it, so that the axis and its steps stay finite.
constexpr double kLargest = 1e15;
constexpr int kValuePx = 9;

double niceStep(double span)
{
    if (!(span > 0) || !std::isfinite(span))
        return 1;
    const double raw = span / 5;
    const double mag = std::pow(10.0, std::floor(std::log10(raw)));
    const double norm = raw / mag;
    const double f = norm <= 1 ? 1 : norm <= 2 ? 2 : norm <= 5 ? 5 : 10;
    return f * mag;
}

QVector<double> ticks(double low, double high, double step)
{
    QVector<double> v;
    const int count = int(std::lround((high - low) / step));
    for (int i = 0; i <= std::min(count, 20); ++i)
        v.append(low + i * step);
    return v;
}

QString number(double v, double step)
{
    // As many decimals as the axis step needs, none for whole steps.
    const int decimals = step >= 1 ? 0 : std::min(6, int(std::ceil(-std::log10(step))));
    return QString::number(v, 'f', decimals);
}

QString barText(double v)
{
    if (std::abs(v - std::round(v)) < 1e-9)
        return QString::number(qint64(std::llround(v)));
    return QString::number(v, 'f', std::abs(v) >= 100 ? 0 : std::abs(v) >= 1 ? 1 : 2);
}

struct Geometry {
    BarChartLayout layout;
    double step = 1;
    qreal labelExtent = 0; // room for the category labels
};

Geometry geometry(const BarChart &chart, const PictureStyle &style)
{
    Geometry g;
    BarChartLayout &l = g.layout;
    const int categories = chart.categories.size();
    const int series = chart.series.size();
    double low = 0;
    double high = 0;
    for (const BarSeries &s : chart.series)
        for (int c = 0; c < std::min(categories, int(s.values.size())); ++c)
            if (std::isfinite(s.values[c])) {
                low = std::min(low, std::max(s.values[c], -kLargest));
                high = std::max(high, std::min(s.values[c], kLargest));
            }
    g.step = niceStep(high - low);
    l.axisLow = std::floor(low / g.step) * g.step;
    l.axisHigh = std::ceil(high / g.step) * g.step;
    if (l.axisHigh <= l.axisLow)
        l.axisHigh = l.axisLow + g.step;

    const QFontMetricsF label(pictureFont(style, kLabelPx, false));
    qreal tickWidth = 0;
    for (double v : ticks(l.axisLow, l.axisHigh, g.step))
        tickWidth = std::max(tickWidth, label.horizontalAdvance(number(v, g.step) + chart.unit));
    qreal categoryWidth = 0;
    for (const QString &c : chart.categories)
        categoryWidth = std::max(categoryWidth, label.horizontalAdvance(c));

    const qreal group = std::max(1, series) * kBar + kGroupGap;
    const qreal top = kMargin + kTitle + kKey;
    if (chart.horizontal) {
        g.labelExtent = categoryWidth + 8;
        l.plot = QRectF(kMargin + g.labelExtent, top, 1.2 * kPlotLength,
                        std::max(1, categories) * group);
        l.size = QSize(int(std::ceil(l.plot.right() + tickWidth / 2 + 40 + kMargin)),
                       int(std::ceil(l.plot.bottom() + 22 + kMargin)));
    } else {
        g.labelExtent = 22;
        l.plot = QRectF(kMargin + tickWidth + 8, top + 12,
                        std::max(kPlotLength, std::max(1, categories) * group), 220);
        l.size = QSize(int(std::ceil(l.plot.right() + kMargin)),
                       int(std::ceil(l.plot.bottom() + g.labelExtent + kMargin)));
    }
    // The key of series names needs room too.
    qreal keyWidth = kMargin;
    for (const BarSeries &s : chart.series)
        keyWidth += 14 + 6 + label.horizontalAdvance(s.name) + 16;
    l.size.setWidth(std::max(l.size.width(), int(std::ceil(keyWidth + kMargin))));

    const double span = l.axisHigh - l.axisLow;
    auto along = [&](double v) {
        const qreal f = qreal((v - l.axisLow) / span);
        return chart.horizontal ? l.plot.left() + f * l.plot.width()
                                : l.plot.bottom() - f * l.plot.height();
    };
    l.bars.resize(series);
    for (int s = 0; s < series; ++s) {
        l.bars[s].resize(categories);
        for (int c = 0; c < categories; ++c) {
            double v = c < chart.series[s].values.size() ? chart.series[s].values[c] : 0;
            v = std::isfinite(v) ? std::clamp(v, -kLargest, kLargest) : 0;
            const qreal a = along(0);
            const qreal b = along(v);
            const qreal offset = c * group + kGroupGap / 2 + s * kBar;
            l.bars[s][c] =
                chart.horizontal
                    ? QRectF(std::min(a, b), l.plot.top() + offset, std::abs(b - a), kBar)
                    : QRectF(l.plot.left() + offset, std::min(a, b), kBar, std::abs(b - a));
        }
    }
    return g;
}

} // namespace

QColor seriesColor(const PictureStyle &style, int i)
{
    static const QColor more[] = {QColor(0x3a, 0x9d, 0x5d), QColor(0x8e, 0x5e, 0xa2),
                                  QColor(0xc0, 0x39, 0x2b), QColor(0x7f, 0x8c, 0x8d),
                                  QColor(0x16, 0xa0, 0x85), QColor(0xb7, 0x95, 0x0b)};
    if (i == 0)
        return style.accent;
    if (i == 1)
        return style.accent2;
    return more[(i - 2) % int(sizeof more / sizeof more[0])];
}

BarChartLayout barChartLayout(const BarChart &chart, const PictureStyle &style)
{
    return geometry(chart, style).layout;
}

QImage drawBarChart(const BarChart &chart, const PictureStyle &style)
{
    const Geometry g = geometry(chart, style);
    const BarChartLayout &l = g.layout;
    QImage image = newPicture(l.size, style);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QFont labelFont = pictureFont(style, kLabelPx, false);
    const QFont valueFont = pictureFont(style, kValuePx, false);
    const QFontMetricsF labelMetrics(labelFont);

    p.setPen(style.foreground);
    p.setFont(pictureFont(style, 14, true));
    p.drawText(QRectF(kMargin, kMargin, l.size.width() - 2 * kMargin, kTitle - 6),
               Qt::AlignLeft | Qt::AlignVCenter, chart.title);

    // The key: a swatch and the name of every series.
    p.setFont(labelFont);
    qreal x = kMargin;
    const qreal keyTop = kMargin + kTitle;
    for (int s = 0; s < chart.series.size(); ++s) {
        p.fillRect(QRectF(x, keyTop + 3, 14, 10), seriesColor(style, s));
        x += 20;
        const qreal w = labelMetrics.horizontalAdvance(chart.series[s].name);
        p.setPen(style.foreground);
        p.drawText(QRectF(x, keyTop, w + 2, 16), Qt::AlignLeft | Qt::AlignVCenter,
                   chart.series[s].name);
        x += w + 16;
    }

    // Grid lines and their values.
    const double span = l.axisHigh - l.axisLow;
    for (double v : ticks(l.axisLow, l.axisHigh, g.step)) {
        const qreal f = qreal((v - l.axisLow) / span);
        const QString text = number(v, g.step) + chart.unit;
        p.setPen(QPen(style.grid, 1));
        if (chart.horizontal) {
            const qreal at = l.plot.left() + f * l.plot.width();
            p.drawLine(QPointF(at, l.plot.top()), QPointF(at, l.plot.bottom()));
            p.setPen(style.foreground);
            p.drawText(QRectF(at - 40, l.plot.bottom() + 4, 80, 16),
                       Qt::AlignHCenter | Qt::AlignTop, text);
        } else {
            const qreal at = l.plot.bottom() - f * l.plot.height();
            p.drawLine(QPointF(l.plot.left(), at), QPointF(l.plot.right(), at));
            p.setPen(style.foreground);
            p.drawText(QRectF(kMargin, at - 8, l.plot.left() - kMargin - 6, 16),
                       Qt::AlignRight | Qt::AlignVCenter, text);
        }
    }

    // The category labels, centred on their groups.
    const int series = std::max(1, int(chart.series.size()));
    const qreal group = series * kBar + kGroupGap;
    for (int c = 0; c < chart.categories.size(); ++c) {
        const qreal mid = c * group + group / 2;
        p.setPen(style.foreground);
        if (chart.horizontal)
            p.drawText(QRectF(kMargin, l.plot.top() + mid - 8, g.labelExtent - 8, 16),
                       Qt::AlignRight | Qt::AlignVCenter, chart.categories[c]);
        else
            p.drawText(
                QRectF(l.plot.left() + mid - group / 2 - 10, l.plot.bottom() + 4, group + 20, 16),
                Qt::AlignHCenter | Qt::AlignTop, chart.categories[c]);
    }

    // The bars, each with its value at its end.
    p.setFont(valueFont);
    for (int s = 0; s < l.bars.size(); ++s) {
        for (int c = 0; c < l.bars[s].size(); ++c) {
            const QRectF &bar = l.bars[s][c];
            p.fillRect(bar, seriesColor(style, s));
            const double v = c < chart.series[s].values.size() ? chart.series[s].values[c] : 0;
            if (!std::isfinite(v))
                continue;
            p.setPen(style.foreground);
            const QString text = barText(v);
            if (chart.horizontal)
                p.drawText(
                    QRectF(v < 0 ? bar.left() - 44 : bar.right() + 3, bar.top(), 41, bar.height()),
                    (v < 0 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, text);
            else
                p.drawText(QRectF(bar.center().x() - 20, v < 0 ? bar.bottom() + 1 : bar.top() - 13,
                                  40, 12),
                           Qt::AlignHCenter | Qt::AlignVCenter, text);
        }
    }

    // The zero line over the bars' feet.
    p.setPen(QPen(style.foreground, 1));
    const qreal f0 = qreal((0 - l.axisLow) / span);
    if (chart.horizontal) {
        const qreal at = l.plot.left() + f0 * l.plot.width();
        p.drawLine(QPointF(at, l.plot.top()), QPointF(at, l.plot.bottom()));
    } else {
        const qreal at = l.plot.bottom() - f0 * l.plot.height();
        p.drawLine(QPointF(l.plot.left(), at), QPointF(l.plot.right(), at));
    }
    return image;
}

} // namespace lingbo
