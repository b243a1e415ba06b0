/*
 * Lays out and paints grouped bar charts with QPainter. Each entry point runs geometry, which
 * calls axis to choose the value range and tick step, then measures the text to size the picture
 * or fit a given size, and places the plot and every bar rectangle. paint draws from that
 * Geometry: title, key, grid, category labels, bars with their figures, then the zero line or
 * break marks and the axis note. drawBarChart uses the natural size on an image from newPicture,
 * paintBarChart fits an area through a translated and clipped painter, and barChartLayout returns
 * only the layout.
 */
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
constexpr qreal kPlotLength = 300; // the value axis' length at least, at natural size
// Values beyond this are drawn at it, so that the axis and its steps stay finite.
constexpr double kLargest = 1e15;
// Bars closer than this share of the highest get an axis that does not start at zero.
constexpr double kZoomSpread = 0.1;

// Picks a round step for about five intervals: span/5 is scaled into [1,10) by its power of ten
// and rounded up to 1, 2, 5 or 10. For span 37, raw is 7.4 with magnitude 1, so the step is 10.
// Non-positive, NaN and infinite spans give 1.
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

// Values from low in steps of step towards high; the count is rounded so that floating error does
// not drop the last tick, and at most 21 values are made.
QVector<double> ticks(double low, double high, double step)
{
    QVector<double> v;
    const int count = int(std::lround((high - low) / step));
    for (int i = 0; i <= std::min(count, 20); ++i)
        v.append(low + i * step);
    return v;
}

// Decimals follow the step: step 0.05 gives ceil(1.30) = 2 decimals, so 0.15 prints as "0.15"; at
// most 6.
QString number(double v, double step)
{
    // As many decimals as the axis step needs, none for whole steps.
    const int decimals = step >= 1 ? 0 : std::min(6, int(std::ceil(-std::log10(step))));
    return QString::number(v, 'f', decimals);
}

// Whole values below 1e15 print as integers; others get no decimals from 100 up, one from 1 up,
// two below: 3.0 gives "3", 12.34 gives "12.3", 0.456 gives "0.46".
QString valueText(double v)
{
    if (std::abs(v - std::round(v)) < 1e-9 && std::abs(v) < 1e15)
        return QString::number(qint64(std::llround(v)));
    return QString::number(v, 'f', std::abs(v) >= 100 ? 0 : std::abs(v) >= 1 ? 1 : 2);
}

// Infinite and NaN values become 0; finite ones are held within plus or minus kLargest.
double clampValue(double v)
{
    return std::isfinite(v) ? std::clamp(v, -kLargest, kLargest) : 0;
}

struct Fonts {
    QFont title, label, value;
    qreal line = 0; // one line of label text
};

Fonts fonts(const PictureStyle &style)
{
    // Text is at least 6 pixels; titles are three pixels larger than labels and bar figures one
    // smaller, again not below 6.
    const int px = std::max(6, style.textPixels);
    Fonts f{pictureFont(style, px + 3, true), pictureFont(style, px, false),
            pictureFont(style, std::max(6, px - 1), false), 0};
    // The label font's line height is the unit for the bands and bar thickness in geometry and
    // paint.
    f.line = QFontMetricsF(f.label).height();
    return f;
}

// What paint needs beyond the public layout: the tick step, the band sizes and the per-category
// spacing computed in geometry.
struct Geometry {
    BarChartLayout layout;
    double step = 1;
    qreal titleBand = 0;
    qreal keyBand = 0;
    qreal group = 0;     // along the categories, per category
    qreal bar = 0;       // one bar's thickness
    qreal labelRoom = 0; // horizontal: room left of the plot for the category labels
};

// Scans only values within the category count, skipping infinite and NaN ones, for the lowest,
// highest and whether all are positive. Since low and high start at 0, the ordinary axis always
// includes zero.
void axis(const BarChart &chart, Geometry &g)
{
    BarChartLayout &l = g.layout;
    const int categories = chart.categories.size();
    double low = 0;
    double high = 0;
    double least = kLargest;
    int finite = 0;
    bool positive = true;
    for (const BarSeries &s : chart.series)
        for (int c = 0; c < std::min(categories, int(s.values.size())); ++c)
            if (std::isfinite(s.values[c])) {
                const double v = clampValue(s.values[c]);
                low = std::min(low, v);
                high = std::max(high, v);
                least = std::min(least, v);
                positive = positive && v > 0;
                ++finite;
            }
    // Zooms only when more than one finite value exists, all positive, spread under a tenth of the
    // highest. Bars 95 and 100: spread 5, step niceStep(7.5) = 2, low floor(92.5/2)*2 = 92, high
    // ceil(100/2)*2 = 100, which reaches the highest bar and so becomes 102.
    if (!chart.alwaysFromZero && finite > 1 && positive && high - least < kZoomSpread * high) {
        // Near-equal bars: an axis around them shows what differs.
        const double spread = std::max(high - least, high * 1e-3);
        g.step = niceStep(spread * 1.5);
        l.axisLow = std::max(0.0, std::floor((least - spread * 0.5) / g.step) * g.step);
        l.axisHigh = std::ceil(high / g.step) * g.step;
        // The highest bar always ends below the axis' top, not on it.
        if (l.axisHigh <= high)
            l.axisHigh += g.step;
        l.axisNote = QStringLiteral("数轴从 %1 起，不从 0 起").arg(number(l.axisLow, g.step));
    } else {
        // Values -3 and 17 give span 20, step 5, and an axis from -5 to 20.
        g.step = niceStep(high - low);
        l.axisLow = std::floor(low / g.step) * g.step;
        l.axisHigh = std::ceil(high / g.step) * g.step;
    }
    // With no values, or all zero, low and high meet; one step keeps the span positive for the
    // divisions in along and paint.
    if (l.axisHigh <= l.axisLow)
        l.axisHigh = l.axisLow + g.step;
}

// size: empty for the natural size.
Geometry geometry(const BarChart &chart, const PictureStyle &style, QSizeF size)
{
    // The axis comes first because its tick labels decide the room left of a vertical plot; then
    // the widest tick, category and bar figure texts are measured.
    Geometry g;
    BarChartLayout &l = g.layout;
    axis(chart, g);
    const Fonts f = fonts(style);
    const QFontMetricsF label(f.label);
    const QFontMetricsF value(f.value);
    // At least one category and one series, so that the divisions below stay defined for an empty
    // chart.
    const int categories = std::max(1, int(chart.categories.size()));
    const int series = std::max(1, int(chart.series.size()));

    qreal tickWidth = 0;
    for (double v : ticks(l.axisLow, l.axisHigh, g.step))
        tickWidth = std::max(tickWidth, label.horizontalAdvance(number(v, g.step) + chart.unit));
    qreal categoryWidth = 0;
    for (const QString &c : chart.categories)
        categoryWidth = std::max(categoryWidth, label.horizontalAdvance(c));
    qreal valueWidth = 0;
    for (int s = 0; s < chart.series.size(); ++s)
        for (int c = 0; c < chart.categories.size(); ++c)
            valueWidth = std::max(valueWidth, value.horizontalAdvance(barLabel(chart, s, c)));

    g.titleBand = chart.title.isEmpty() ? 0 : QFontMetricsF(f.title).height() + 8;
    g.keyBand = f.line + 6;
    const qreal top = kMargin / 2 + g.titleBand + g.keyBand;
    const qreal tickBand = f.line + 4;
    const qreal noteBand = l.axisNote.isEmpty() ? 0 : f.line + 2;
    const qreal natural = size.isEmpty();
    // At natural size the picture grows with its content: bars are 1.6 lines thick and groups
    // leave 0.6 of a bar between them; a horizontal chart gets a 360 pixel value axis, a vertical
    // one at least 300 pixels along the categories and a 220 pixel tall plot.
    if (natural) {
        const qreal bar = std::round(f.line * 1.6);
        const qreal group = series * bar + bar * 0.6;
        size =
            chart.horizontal
                ? QSizeF(kMargin + categoryWidth + 8 + 1.2 * kPlotLength + valueWidth + 8 + kMargin,
                         top + categories * group + tickBand + noteBand + kMargin)
                : QSizeF(
                      kMargin + tickWidth + 8 +
                          std::max(kPlotLength, categories * std::max(group, categoryWidth + 12)) +
                          kMargin,
                      top + f.line + 4 + 220 + tickBand + noteBand + kMargin);
    }
    // The key of series names needs room too.
    qreal keyWidth = 2 * kMargin;
    // 20 pixels for swatch and gap and 16 after each name, the same advances paint uses when
    // drawing the key.
    for (const BarSeries &s : chart.series)
        keyWidth += 20 + label.horizontalAdvance(s.name) + 16;
    // Only a natural size widens for the key; a given size stays as it is.
    if (natural)
        size.setWidth(std::max(size.width(), keyWidth));

    if (chart.horizontal) {
        // Horizontal: category labels to the left, bar figures to the right of the plot, which
        // keeps at least 10 pixels either way.
        g.labelRoom = categoryWidth + 8;
        const qreal left = kMargin + g.labelRoom;
        const qreal right = std::max(left + 10, size.width() - kMargin - valueWidth - 6);
        l.plot = QRectF(left, top, right - left,
                        std::max(10.0, size.height() - top - tickBand - noteBand - kMargin / 2));
    } else {
        const qreal left = kMargin + tickWidth + 8;
        // Vertical: the plot starts a line lower so that figures above the tallest bars have room.
        const qreal ptop = top + f.line + 4;
        l.plot = QRectF(left, ptop, std::max(10.0, size.width() - kMargin - left),
                        std::max(10.0, size.height() - ptop - tickBand - noteBand - kMargin / 2));
    }
    l.size = QSize(int(std::ceil(size.width())), int(std::ceil(size.height())));

    const qreal extent = chart.horizontal ? l.plot.height() : l.plot.width();
    // Bars share three quarters of a group, capped at 2.5 lines: a 100 pixel group with 2 series
    // gives 37.5 pixel bars when a line is at least 15 pixels.
    g.group = extent / categories;
    g.bar = std::min(g.group * 0.75 / series, f.line * 2.5);
    const double span = l.axisHigh - l.axisLow;
    // Maps a value to a pixel along the value axis, clamped to the axis, so that values below a
    // cut axis end at its edge; vertical bars grow upwards from the plot's bottom.
    auto along = [&](double v) {
        const qreal t = qreal((std::clamp(v, l.axisLow, l.axisHigh) - l.axisLow) / span);
        return chart.horizontal ? l.plot.left() + t * l.plot.width()
                                : l.plot.bottom() - t * l.plot.height();
    };
    // Bars start at zero, or at the axis end nearest zero when zero is off the axis, as on a
    // zoomed axis.
    const double base = std::clamp(0.0, l.axisLow, l.axisHigh);
    l.bars.resize(chart.series.size());
    for (int s = 0; s < chart.series.size(); ++s) {
        l.bars[s].resize(chart.categories.size());
        for (int c = 0; c < chart.categories.size(); ++c) {
            // A missing value counts as 0 and a NaN is clamped to 0, both giving a bar of no
            // length.
            const double v = c < chart.series[s].values.size() ? chart.series[s].values[c] : 0;
            const qreal a = along(base);
            const qreal b = along(clampValue(v));
            // Bars sit side by side in series order, centred in their group: a 100 pixel group
            // with two 37.5 pixel bars leaves 12.5 each side, so series 1 of category 0 starts at
            // 50.
            const qreal offset = c * g.group + (g.group - series * g.bar) / 2 + s * g.bar;
            l.bars[s][c] =
                chart.horizontal
                    ? QRectF(std::min(a, b), l.plot.top() + offset, std::abs(b - a), g.bar)
                    : QRectF(l.plot.left() + offset, std::min(a, b), g.bar, std::abs(b - a));
        }
    }
    return g;
}

// Draws from a Geometry made by geometry for the same chart and style; the fonts are rebuilt here,
// so both calls must share one style.
void paint(QPainter &p, const BarChart &chart, const PictureStyle &style, const Geometry &g)
{
    const BarChartLayout &l = g.layout;
    const Fonts f = fonts(style);
    const QFontMetricsF labelMetrics(f.label);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    p.setPen(style.foreground);
    if (!chart.title.isEmpty()) {
        p.setFont(f.title);
        p.drawText(QRectF(kMargin, kMargin / 2, l.size.width() - 2 * kMargin, g.titleBand),
                   Qt::AlignLeft | Qt::AlignVCenter, chart.title);
    }

    // The key: a swatch and the name of every series.
    p.setFont(f.label);
    qreal x = kMargin;
    const qreal keyTop = kMargin / 2 + g.titleBand;
    for (int s = 0; s < chart.series.size(); ++s) {
        // A 14 by 10 swatch, centred on the line of its name.
        p.fillRect(QRectF(x, keyTop + (f.line - 10) / 2, 14, 10), seriesColor(style, s));
        x += 20;
        const qreal w = labelMetrics.horizontalAdvance(chart.series[s].name);
        p.setPen(style.foreground);
        p.drawText(QRectF(x, keyTop, w + 2, f.line), Qt::AlignLeft | Qt::AlignVCenter,
                   chart.series[s].name);
        x += w + 16;
    }

    // Grid lines and their values.
    const double span = l.axisHigh - l.axisLow;
    // One grid line and label per tick, at the tick's share of the span.
    for (double v : ticks(l.axisLow, l.axisHigh, g.step)) {
        const qreal t = qreal((v - l.axisLow) / span);
        const QString text = number(v, g.step) + chart.unit;
        p.setPen(QPen(style.grid, 1));
        if (chart.horizontal) {
            const qreal at = l.plot.left() + t * l.plot.width();
            p.drawLine(QPointF(at, l.plot.top()), QPointF(at, l.plot.bottom()));
            p.setPen(style.foreground);
            const qreal w = labelMetrics.horizontalAdvance(text) + 4;
            p.drawText(QRectF(at - w / 2, l.plot.bottom() + 3, w, f.line),
                       Qt::AlignHCenter | Qt::AlignTop, text);
        } else {
            const qreal at = l.plot.bottom() - t * l.plot.height();
            p.drawLine(QPointF(l.plot.left(), at), QPointF(l.plot.right(), at));
            p.setPen(style.foreground);
            // Vertical charts write tick values right-aligned in the room left of the plot, 6
            // pixels clear of it.
            p.drawText(
                QRectF(kMargin / 2, at - f.line / 2, l.plot.left() - kMargin / 2 - 6, f.line),
                Qt::AlignRight | Qt::AlignVCenter, text);
        }
    }

    // The category labels, centred on their groups.
    for (int c = 0; c < chart.categories.size(); ++c) {
        // The middle of category c, measured from the plot's start along the categories.
        const qreal mid = c * g.group + g.group / 2;
        p.setPen(style.foreground);
        if (chart.horizontal)
            p.drawText(QRectF(kMargin / 2, l.plot.top() + mid - f.line / 2,
                              g.labelRoom + kMargin / 2 - 8, f.line),
                       Qt::AlignRight | Qt::AlignVCenter, chart.categories[c]);
        else
            p.drawText(
                QRectF(l.plot.left() + mid - g.group / 2, l.plot.bottom() + 3, g.group, f.line),
                Qt::AlignHCenter | Qt::AlignTop, chart.categories[c]);
    }

    // The bars, each with its figure at its end.
    p.setFont(f.value);
    const QFontMetricsF valueMetrics(f.value);
    for (int s = 0; s < l.bars.size(); ++s) {
        for (int c = 0; c < l.bars[s].size(); ++c) {
            const QRectF &bar = l.bars[s][c];
            p.fillRect(bar, seriesColor(style, s));
            // Non-finite values keep their empty bar but get no figure.
            const double v = c < chart.series[s].values.size() ? chart.series[s].values[c] : 0;
            if (!std::isfinite(v))
                continue;
            p.setPen(style.foreground);
            const QString text = barLabel(chart, s, c);
            const qreal w = valueMetrics.horizontalAdvance(text) + 4;
            // Figures of negative bars go past their far end: left of horizontal bars, under
            // vertical ones.
            if (chart.horizontal)
                p.drawText(QRectF(v < 0 ? bar.left() - w - 3 : bar.right() + 3,
                                  bar.center().y() - f.line / 2, w, f.line),
                           (v < 0 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, text);
            else
                p.drawText(QRectF(bar.center().x() - w / 2,
                                  v < 0 ? bar.bottom() + 1 : bar.top() - f.line - 1, w, f.line),
                           Qt::AlignHCenter | Qt::AlignVCenter, text);
        }
    }

    // The zero line over the bars' feet; a cut axis has none.
    if (l.axisLow <= 0) {
        p.setPen(QPen(style.foreground, 1));
        // Zero's share of the span: an axis from -5 to 20 puts it a fifth of the way along.
        const qreal t0 = qreal((0 - l.axisLow) / span);
        if (chart.horizontal) {
            const qreal at = l.plot.left() + t0 * l.plot.width();
            p.drawLine(QPointF(at, l.plot.top()), QPointF(at, l.plot.bottom()));
        } else {
            const qreal at = l.plot.bottom() - t0 * l.plot.height();
            p.drawLine(QPointF(l.plot.left(), at), QPointF(l.plot.right(), at));
        }
    } else {
        // A broken axis: two slashes where zero would be.
        p.setPen(QPen(style.foreground, 1.2));
        // Both branches choose the plot's bottom left corner; the slashes step 4 pixels right
        // along a horizontal chart's axis or up a vertical one.
        const QPointF at = chart.horizontal ? QPointF(l.plot.left(), l.plot.bottom())
                                            : QPointF(l.plot.left(), l.plot.bottom());
        for (int i = 0; i < 2; ++i) {
            const QPointF o = chart.horizontal ? QPointF(4 + 4 * i, 0) : QPointF(0, -4 - 4 * i);
            p.drawLine(at + o + QPointF(-3, 3), at + o + QPointF(3, -3));
        }
    }
    // The note goes one line below the tick labels, in the band geometry kept for it.
    if (!l.axisNote.isEmpty()) {
        p.setFont(f.label);
        p.setPen(style.foreground);
        p.drawText(
            QRectF(kMargin / 2, l.plot.bottom() + f.line + 4, l.size.width() - kMargin, f.line),
            Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("注：") + l.axisNote);
    }
}

} // namespace

// An out-of-range series gives an empty string; a label, where present, wins over the value even
// when empty; otherwise a missing value counts as 0 and a non-finite one gives no text.
QString barLabel(const BarChart &chart, int series, int category)
{
    if (series < 0 || series >= chart.series.size())
        return QString();
    const BarSeries &s = chart.series[series];
    if (category >= 0 && category < s.labels.size())
        return s.labels[category];
    const double v = category >= 0 && category < s.values.size() ? s.values[category] : 0;
    return std::isfinite(v) ? valueText(v) : QString();
}

// Series 0 and 1 take the style's two accents; later ones cycle through six fixed colours, so
// series 8 takes the first again.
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
    return geometry(chart, style, QSizeF()).layout;
}

BarChartLayout barChartLayout(const BarChart &chart, const PictureStyle &style, QSizeF size)
{
    // An empty size becomes 1 by 1 so that geometry fits it instead of choosing the natural size;
    // the plot then keeps its 10 pixel minimum.
    return geometry(chart, style, size.isEmpty() ? QSizeF(1, 1) : size).layout;
}

void paintBarChart(QPainter &painter, const QRectF &area, const BarChart &chart,
                   const PictureStyle &style)
{
    // Nothing is drawn into an empty area.
    if (area.isEmpty())
        return;
    const Geometry g = geometry(chart, style, area.size());
    // The layout is relative to the chart's top left, hence the translation; save and restore give
    // the caller back its painter state.
    painter.save();
    painter.translate(area.topLeft());
    painter.setClipRect(QRectF(QPointF(0, 0), area.size()));
    paint(painter, chart, style, g);
    painter.restore();
}

QImage drawBarChart(const BarChart &chart, const PictureStyle &style)
{
    const Geometry g = geometry(chart, style, QSizeF());
    // The image is made at the layout's size, then painted with the same geometry.
    QImage image = newPicture(g.layout.size, style);
    QPainter p(&image);
    paint(p, chart, style, g);
    return image;
}

} // namespace lingbo
