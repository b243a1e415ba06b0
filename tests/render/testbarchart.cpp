/*
 * Checks the bar chart's layout and drawing. barChartLayout computes the plot rectangle, the axis
 * range and note, and one rectangle per series and category. drawBarChart and paintBarChart render
 * the same chart, so the tests read pixels at the centres of layout bars to confirm the drawing
 * matches the layout. Cases cover orientation and print scale, negative values, series colours,
 * non-finite and extreme values, a raised axis start for nearly equal bars, and laying out into a
 * given size.
 */
#include <QGuiApplication>
#include <QPainter>
#include <QtTest>

#include "render/barchart.h"

using namespace lingbo;

namespace
{

// Two series over three categories. The highest value, 23.5, rounds the axis up to 25, and the
// challenger's 0.0 gives a bar of zero length.
BarChart fingers()
{
    BarChart chart;
    chart.title = QStringLiteral("手指负荷");
    chart.categories =
        QStringList{QStringLiteral("左小指"), QStringLiteral("左食指"), QStringLiteral("拇指")};
    chart.series = {{QStringLiteral("擂主"), {8.5, 20.0, 17.25}, {}},
                    {QStringLiteral("擂客"), {4.0, 23.5, 0.0}, {}}};
    chart.unit = QStringLiteral("%");
    return chart;
}

// The colour in the middle of a bar.
QColor middle(const QImage &image, const QRectF &bar, qreal scale)
{
    // Layout coordinates are logical, and multiplying by the scale maps them to image pixels; for
    // example, a centre at (50, 30) at scale 2 is read at pixel (100, 60).
    return image.pixelColor((bar.center() * scale).toPoint());
}

} // namespace

class TestBarChart : public QObject
{
    Q_OBJECT

private slots:
    void barsFollowTheValues_data()
    {
        QTest::addColumn<bool>("horizontal");
        QTest::addColumn<qreal>("scale");
        QTest::newRow("upright") << false << 1.0;
        QTest::newRow("lying") << true << 1.0;
        QTest::newRow("print") << false << 2.0;
    }
    void barsFollowTheValues()
    {
        QFETCH(bool, horizontal);
        QFETCH(qreal, scale);
        BarChart chart = fingers();
        chart.horizontal = horizontal;
        PictureStyle style;
        style.scale = scale;
        const BarChartLayout layout = barChartLayout(chart, style);
        const QImage image = drawBarChart(chart, style);
        QCOMPARE(image.size(), layout.size * scale);
        // The axis starts at zero and ends at the round number above the highest value.
        QCOMPARE(layout.axisLow, 0.0);
        QCOMPARE(layout.axisHigh, 25.0);
        QCOMPARE(layout.bars.size(), 2);
        auto length = [&](int s, int c) {
            const QRectF &r = layout.bars[s][c];
            return horizontal ? r.width() : r.height();
        };
        const qreal full = horizontal ? layout.plot.width() : layout.plot.height();
        // Bar length is value over the axis span from zero: 20 on a 0 to 25 axis fills 20 / 25 =
        // 0.8 of the plot's length.
        QCOMPARE(length(0, 1), full * 20.0 / 25.0);
        QCOMPARE(length(1, 1), full * 23.5 / 25.0);
        QCOMPARE(length(1, 2), 0.0);
        // The longest bar, 23.5, must still lie inside the plot.
        QVERIFY(layout.plot.contains(layout.bars[1][1]));
        // The champion's bars take the first accent, the challenger's the second.
        QCOMPARE(middle(image, layout.bars[0][1], scale), style.accent);
        QCOMPARE(middle(image, layout.bars[1][1], scale), style.accent2);
        // Groups do not overlap.
        QVERIFY(!layout.bars[1][0].intersects(layout.bars[0][1]));
    }

    void negativeValuesGrowBelowZero()
    {
        BarChart chart;
        chart.categories = QStringList{QStringLiteral("a"), QStringLiteral("b")};
        chart.series = {{QStringLiteral("差"), {-3, 7}, {}}};
        const BarChartLayout layout = barChartLayout(chart, PictureStyle());
        // Values -3 and 7 give an axis from -4 to 8, with each end rounded outward past the
        // extreme value.
        QCOMPARE(layout.axisLow, -4.0);
        QCOMPARE(layout.axisHigh, 8.0);
        // The negative bar hangs from the zero line: its top is no more than half a unit above the
        // positive bar's bottom.
        QVERIFY(layout.bars[0][0].top() > layout.bars[0][1].bottom() - 0.5);
    }

    void moreSeriesTakeFurtherColours()
    {
        const PictureStyle style;
        QCOMPARE(seriesColor(style, 0), style.accent);
        QCOMPARE(seriesColor(style, 1), style.accent2);
        QSet<QRgb> seen;
        // Eight indices must give eight distinct RGB values, so series beyond the two accents
        // still differ.
        for (int i = 0; i < 8; ++i)
            seen.insert(seriesColor(style, i).rgb());
        QCOMPARE(seen.size(), 8);
    }

    void oddValuesAreDrawn_data()
    {
        QTest::addColumn<QVector<double>>("values");
        // Each row must still give a finite, increasing axis range and a non-null image.
        QTest::newRow("no bars") << QVector<double>{};
        QTest::newRow("all zero") << QVector<double>{0, 0};
        QTest::newRow("not numbers") << QVector<double>{qQNaN(), qInf(), -qInf()};
        QTest::newRow("huge") << QVector<double>{1e308, -1e308};
        QTest::newRow("tiny") << QVector<double>{1e-300, 2e-300};
    }
    void oddValuesAreDrawn()
    {
        QFETCH(QVector<double>, values);
        BarChart chart;
        for (int i = 0; i < values.size(); ++i)
            chart.categories << QString::number(i);
        chart.series = {{QStringLiteral("x"), values, {}}};
        const BarChartLayout layout = barChartLayout(chart, PictureStyle());
        QVERIFY(std::isfinite(layout.axisLow) && std::isfinite(layout.axisHigh));
        QVERIFY(layout.axisHigh > layout.axisLow);
        QVERIFY(!drawBarChart(chart, PictureStyle()).isNull());
    }

    // Bars within a few percent of each other would look alike from zero: the axis
    // starts near the lowest and says so; far apart, it starts at zero.
    void nearlyEqualBarsShowWhatDiffers_data()
    {
        QTest::addColumn<QVector<double>>("values");
        QTest::addColumn<double>("axisLow");
        QTest::addColumn<QString>("note");
        QTest::newRow("race and limit") << QVector<double>{529945, 525556, 525601} << 522000.0
                                        << QStringLiteral("数轴从 522000 起，不从 0 起");
        QTest::newRow("far apart") << QVector<double>{86.74, 219.09} << 0.0 << QString();
        QTest::newRow("one bar") << QVector<double>{226} << 0.0 << QString();
    }
    void nearlyEqualBarsShowWhatDiffers()
    {
        QFETCH(QVector<double>, values);
        QFETCH(double, axisLow);
        QFETCH(QString, note);
        BarChart chart;
        chart.horizontal = true;
        for (int i = 0; i < values.size(); ++i)
            chart.categories << QString::number(i);
        chart.series = {{QStringLiteral("键数"), values, {}}};
        const BarChartLayout layout = barChartLayout(chart, PictureStyle());
        QCOMPARE(layout.axisLow, axisLow);
        QCOMPARE(layout.axisNote, note);
        // The axis top stays above the largest value whether or not the low end is raised.
        QVERIFY(layout.axisHigh > *std::max_element(values.begin(), values.end()));
        // From 522000, bar 0 (529945) spans about 7945 and bar 1 (525556) about 3556, a ratio over
        // 2. From zero, the two would differ by under 1%.
        if (values.size() == 3) // the longest bar is visibly longer than the shortest
            QVERIFY(layout.bars[0][0].width() > 1.5 * layout.bars[0][1].width());
        // alwaysFromZero overrides the raised start, so the axis goes back to zero.
        chart.alwaysFromZero = true;
        QCOMPARE(barChartLayout(chart, PictureStyle()).axisLow, 0.0);
    }

    // Laid out for a window, the chart fills the size it is given with text of the
    // style's size, and writes each bar's own figure.
    void fillsTheGivenSize_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("small") << QSize(320, 200);
        QTest::newRow("large") << QSize(1200, 700);
    }
    void fillsTheGivenSize()
    {
        QFETCH(QSize, size);
        BarChart chart = fingers();
        chart.series[0].labels = QStringList{QStringLiteral("8.50%"), QStringLiteral("20.00%")};
        PictureStyle style;
        style.textPixels = 16;
        // Given a size, the layout fills exactly that size instead of choosing its own.
        const BarChartLayout layout = barChartLayout(chart, style, QSizeF(size));
        QCOMPARE(layout.size, size);
        QVERIFY(layout.plot.width() > size.width() * 0.6);
        QVERIFY(layout.plot.height() > size.height() * 0.3);
        QVERIFY(QRectF(QPointF(0, 0), QSizeF(size)).contains(layout.plot));
        // The first series has two labels for three categories, so index 1 takes its label.
        QCOMPARE(barLabel(chart, 0, 1), QStringLiteral("20.00%"));
        QCOMPARE(barLabel(chart, 0, 2), QStringLiteral("17.3")); // no label: from the value
        QImage image(size, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        paintBarChart(p, QRectF(QPointF(0, 0), QSizeF(size)), chart, style);
        p.end();
        // The chart is painted with the caller's painter at the style's default scale, so layout
        // centres are read without scaling.
        QCOMPARE(image.pixelColor(layout.bars[1][1].center().toPoint()), style.accent2);
    }
};

QTEST_MAIN(TestBarChart)
#include "testbarchart.moc"
