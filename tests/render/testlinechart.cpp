/*
 * Draws line charts in the print style and counts the pixels of each accent colour to tell which
 * series left a visible curve. Each row gives the series and how many of the first two must show a
 * curve. A single point, no points, or points left after a NaN is dropped are all checked against
 * one pixel threshold.
 */
#include <QtTest>

#include <cmath>

#include "render/linechart.h"

using namespace lingbo;

namespace
{

// Only pixels exactly equal to the colour count, so blended edge pixels are not included.
int pixelsOf(const QImage &image, QColor colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            n += QColor(image.pixel(x, y)) == colour;
    }
    return n;
}

} // namespace

Q_DECLARE_METATYPE(lingbo::LineSeries)

class TestLineChart : public QObject
{
    Q_OBJECT

private slots:
    void seriesInTheirColours_data()
    {
        QTest::addColumn<QVector<LineSeries>>("series");
        QTest::addColumn<int>("coloured"); // series whose curve shows
        const LineSeries a{"擂主", {{0, 2.6}, {100, 2.4}, {2000, 2.2}}};
        const LineSeries b{"擂客", {{0, 2.9}, {100, 2.5}, {2000, 2.1}}};
        QTest::newRow("two series") << QVector<LineSeries>{a, b} << 2;
        QTest::newRow("one point: a dot, no curve") << QVector<LineSeries>{{"x", {{5, 1}}}} << 0;
        QTest::newRow("not-a-number points skipped")
            << QVector<LineSeries>{{"x", {{0, std::nan("")}, {1, 1}, {2, 2}}}} << 1;
        QTest::newRow("nothing to draw") << QVector<LineSeries>{{"x", {}}} << 0;
    }
    void seriesInTheirColours()
    {
        QFETCH(QVector<LineSeries>, series);
        QFETCH(int, coloured);
        PictureStyle style = PictureStyle::print();
        LineChart chart;
        chart.title = QStringLiteral("简码效率");
        chart.series = series;
        const QImage image = drawLineChart(chart, style);
        // The print style draws at twice the chart's logical size.
        QCOMPARE(image.size(), chart.size * 2);
        QCOMPARE(QColor(image.pixel(0, 0)), style.background);
        const QColor colours[] = {style.accent, style.accent2};
        for (int i = 0; i < 2; ++i) {
            // the legend's sample line and a dot stay below 400 pixels at print size
            const int n = pixelsOf(image, colours[i]);
            // The first coloured accents must exceed 400 pixels and the rest must stay under it,
            // so a legend sample or a lone dot does not pass for a curve.
            QVERIFY2(i < coloured ? n > 400 : n < 400, qPrintable(QString::number(n)));
        }
    }
};

QTEST_MAIN(TestLineChart)
#include "testlinechart.moc"
