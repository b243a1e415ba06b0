/*
 * Draws a line chart into an image. Axes are first fitted to the finite points of every series.
 * The title, grid with tick labels, frame and axis titles are painted next, then each series as a
 * polyline with dots, and last a legend at the plot's top right. Axis rounds each range outward to
 * whole steps of 1, 2 or 5 × 10^k from niceStep and maps values to pixels; tickText derives its
 * decimals from that step. Points with a NaN or infinite coordinate are skipped both when fitting
 * and when drawing.
 */
#include "linechart.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace lingbo
{

namespace
{

// The first two series take the style's two accents; later ones cycle through four fixed colours,
// so the third and seventh series share one.
QColor seriesColor(const PictureStyle &style, int i)
{
    static const QColor more[] = {QColor(0x3a, 0x9a, 0x5b), QColor(0x8e, 0x4f, 0xb5),
                                  QColor(0xc0, 0x3b, 0x3b), QColor(0x55, 0x55, 0x55)};
    if (i == 0)
        return style.accent;
    if (i == 1)
        return style.accent2;
    return more[(i - 2) % 4];
}

// A step of 1, 2 or 5 × 10^k giving about `ticks` intervals over `span`.
double niceStep(double span, int ticks)
{
    if (span <= 0)
        return 1;
    // Span 37 over 5 ticks: raw 7.4, power 1, f 7.4 is past 5, so the step is 10. Span 0.3 over 5:
    // raw 0.06, power 0.01, f 6, so the step is 0.1.
    const double raw = span / ticks;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    const double f = raw / power;
    return (f <= 1 ? 1 : f <= 2 ? 2 : f <= 5 ? 5 : 10) * power;
}

// A value range widened to whole steps, and the map from it to pixels.
struct Axis {
    double low = 0, high = 1, step = 1;
    void fit(double lo, double hi, int ticks)
    {
        // With no finite points both ends are 0, giving -0.5 to 0.5, which keeps niceStep off a
        // zero span and at() off a zero divisor. With 8 ticks the step is 0.2 and the range rounds
        // out to -0.6 to 0.6.
        if (!(hi > lo)) { // one value, or none: open a small range around it
            lo -= 0.5;
            hi += 0.5;
        }
        step = niceStep(hi - lo, ticks);
        // Ends round outward to multiples of the step: 3 to 41 with step 10 becomes 0 to 50.
        low = std::floor(lo / step) * step;
        high = std::ceil(hi / step) * step;
    }
    double at(double v, double from, double to) const
    {
        // Linear map of v from [low, high] to [from, to]; callers pass bottom then top for y, so
        // larger values sit higher.
        return from + (v - low) / (high - low) * (to - from);
    }
};

QString tickText(double v, double step)
{
    // Just enough decimals to tell ticks apart: step 0.2 gives 1, 0.05 gives 2, a step of 1 or
    // more gives none.
    const int decimals = step >= 1 ? 0 : int(std::ceil(-std::log10(step)));
    return QString::number(v, 'f', decimals);
}

} // namespace

QImage drawLineChart(const LineChart &chart, const PictureStyle &style)
{
    const qreal w = chart.size.width(), h = chart.size.height();
    // The image is in device pixels, scale times the logical size; p.scale then lets all drawing
    // use logical pixels.
    QImage image(QSize(int(w * style.scale), int(h * style.scale)), QImage::Format_ARGB32);
    image.fill(style.background);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(style.scale, style.scale);
    QFont font(style.fontFamily);
    font.setPixelSize(12);
    p.setFont(font);
    const QFontMetricsF fm(font);

    double xlo = 0, xhi = 0, ylo = 0, yhi = 0;
    bool any = false;
    for (const LineSeries &s : chart.series) {
        for (const QPointF &pt : s.points) {
            if (!std::isfinite(pt.x()) || !std::isfinite(pt.y()))
                continue;
            // The first finite point seeds all four bounds; each later one can only widen them.
            xlo = any ? std::min(xlo, pt.x()) : pt.x();
            xhi = any ? std::max(xhi, pt.x()) : pt.x();
            ylo = any ? std::min(ylo, pt.y()) : pt.y();
            yhi = any ? std::max(yhi, pt.y()) : pt.y();
            any = true;
        }
    }
    Axis x, y;
    x.fit(xlo, xhi, 8);
    y.fit(ylo, yhi, 5);

    // Fixed margins in logical pixels: 64 left for y labels and the rotated y title, 40 top for
    // the title, 20 right, 52 below for x labels and the x title.
    const QRectF plot(64, 40, w - 64 - 20, h - 40 - 52);
    p.setPen(style.foreground);
    QFont titleFont = font;
    titleFont.setPixelSize(15);
    p.setFont(titleFont);
    p.drawText(QRectF(0, 8, w, 24), Qt::AlignCenter, chart.title);
    p.setFont(font);

    // grid and tick labels
    for (double v = y.low; v <= y.high + y.step / 2; v += y.step) {
        const qreal py = y.at(v, plot.bottom(), plot.top());
        p.setPen(QPen(style.grid, 1));
        p.drawLine(QPointF(plot.left(), py), QPointF(plot.right(), py));
        p.setPen(style.foreground);
        p.drawText(QRectF(0, py - 8, plot.left() - 6, 16), Qt::AlignRight | Qt::AlignVCenter,
                   tickText(v, y.step));
    }
    // As in the y loop, half a step of slack in the bound keeps the last tick from being lost to
    // rounding in the repeated addition.
    for (double v = x.low; v <= x.high + x.step / 2; v += x.step) {
        const qreal px = x.at(v, plot.left(), plot.right());
        p.setPen(QPen(style.grid, 1));
        p.drawLine(QPointF(px, plot.top()), QPointF(px, plot.bottom()));
        p.setPen(style.foreground);
        p.drawText(QRectF(px - 40, plot.bottom() + 4, 80, 16), Qt::AlignHCenter | Qt::AlignTop,
                   tickText(v, x.step));
    }
    p.setPen(QPen(style.foreground, 1));
    p.drawRect(plot);
    p.drawText(QRectF(plot.left(), h - 24, plot.width(), 20), Qt::AlignCenter, chart.xLabel);
    p.save();
    // Rotated -90° about a point 14 px from the left at the plot's mid-height, so the y title
    // reads bottom to top.
    p.translate(14, plot.center().y());
    p.rotate(-90);
    p.drawText(QRectF(-plot.height() / 2, -10, plot.height(), 20), Qt::AlignCenter, chart.yLabel);
    p.restore();

    // curves, then the legend over them in the top right corner
    p.setClipRect(plot.adjusted(-3, -3, 3, 3));
    // The clip 3 px beyond the plot lets dots of radius 2.5 on its edge show whole.
    for (int i = 0; i < chart.series.size(); ++i) {
        QPainterPath path;
        bool started = false;
        for (const QPointF &pt : chart.series[i].points) {
            if (!std::isfinite(pt.x()) || !std::isfinite(pt.y()))
                continue;
            const QPointF at(x.at(pt.x(), plot.left(), plot.right()),
                             y.at(pt.y(), plot.bottom(), plot.top()));
            // The first finite point starts the path and later ones extend it, so a skipped point
            // joins its neighbours directly.
            started ? path.lineTo(at) : path.moveTo(at);
            started = true;
            p.setPen(Qt::NoPen);
            p.setBrush(seriesColor(style, i));
            p.drawEllipse(at, 2.5, 2.5);
        }
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(seriesColor(style, i), 2));
        p.drawPath(path);
    }
    // Clipping is turned off before the legend is drawn over the curves.
    p.setClipping(false);
    qreal ly = plot.top() + 8;
    for (int i = 0; i < chart.series.size(); ++i) {
        const QString &name = chart.series[i].name;
        const qreal tw = fm.horizontalAdvance(name);
        // Each entry is right-aligned 12 px from the plot's edge, with room for a 20 px sample
        // line, a 6 px gap and the name. A background-filled box hides the curves beneath it.
        const qreal lx = plot.right() - 12 - tw - 26;
        p.fillRect(QRectF(lx - 4, ly - 2, tw + 34, 18), style.background);
        p.setPen(QPen(seriesColor(style, i), 2));
        p.drawLine(QPointF(lx, ly + 7), QPointF(lx + 20, ly + 7));
        p.setPen(style.foreground);
        p.drawText(QRectF(lx + 26, ly - 2, tw + 4, 18), Qt::AlignLeft | Qt::AlignVCenter, name);
        // Entries stack downward 20 px apart from 8 px below the plot's top.
        ly += 20;
    }
    return image;
}

} // namespace lingbo
