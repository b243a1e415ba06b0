/*
 * Tests the keyboard heat map. keyboardHeatLayout places the key rectangles and the legend bar and
 * fixes the low and high ends of the colour scale. drawKeyboardHeat paints each cap in
 * sequentialColor or divergingColor by where its share falls between those ends. The helpers read
 * cap and legend pixels at layout positions times the scale, and compare them with a small
 * tolerance per channel. Tests cover ordering by share, scale ends that ignore non-key characters,
 * a diverging scale symmetric about zero, empty data, the style's background, one shared scale for
 * two sides from keyShareHeats, and a space bar kept off the top.
 */
#include <QGuiApplication>
#include <QtTest>

#include "render/keyboardpicture.h"
#include "render/keystatspictures.h"

using namespace lingbo;

namespace
{

// The colour of a key's cap, read beside its top-right corner where no text is written.
QColor capColour(const QImage &image, const KeyboardHeatLayout &layout, QChar key, qreal scale)
{
    const QRectF r = layout.keys.value(key);
    // The 5-unit offset is in layout units and is scaled with the corner, so it lands on the same
    // spot at any scale.
    return image.pixelColor(QPointF((r.right() - 5) * scale, (r.top() + 5) * scale).toPoint());
}

// The legend bar's colour at a fraction of its width, read in its vertical middle.
QColor legendColour(const QImage &image, const KeyboardHeatLayout &layout, qreal f, qreal scale)
{
    const QRectF &bar = layout.legendBar;
    // One unit is trimmed from each end, so f = 0 and f = 1 sample just inside the bar. For
    // example, a bar at x 100 that is 202 wide puts f = 0.5 at 100 + 1 + 100 = 201.
    const qreal x = bar.left() + 1 + f * (bar.width() - 2);
    return image.pixelColor(QPointF(x * scale, bar.center().y() * scale).toPoint());
}

bool near(const QColor &a, const QColor &b, int tolerance = 6)
{
    // Colours match when each of red, green and blue differs by at most the tolerance; alpha is
    // not compared.
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

qreal luminance(const QColor &c)
{
    // Relative luminance with the Rec. 709 weights, used only to put colours in order.
    return 0.2126 * c.redF() + 0.7152 * c.greenF() + 0.0722 * c.blueF();
}

KeyboardHeat shares()
{
    KeyboardHeat heat;
    heat.title = QStringLiteral("擂主");
    // Shares on five keys plus U+4E2D, which has no key. Keys such as 'z' and '`' stay unpressed.
    heat.values = {{QLatin1Char('e'), 0.30}, {QLatin1Char(' '), 0.25}, {QLatin1Char('a'), 0.20},
                   {QLatin1Char(';'), 0.15}, {QLatin1Char('1'), 0.05}, {QChar(0x4e2d), 0.05}};
    return heat;
}

} // namespace

class TestKeyboardPicture : public QObject
{
    Q_OBJECT

private slots:
    void strongestAndWeakestKeys_data()
    {
        QTest::addColumn<qreal>("scale");
        QTest::newRow("screen") << 1.0;
        QTest::newRow("print") << 2.0;
    }
    void strongestAndWeakestKeys()
    {
        QFETCH(qreal, scale);
        PictureStyle style;
        style.scale = scale;
        const KeyboardHeat heat = shares();
        const QImage image = drawKeyboardHeat(heat, style);
        const KeyboardHeatLayout layout = keyboardHeatLayout(heat, style);
        QCOMPARE(image.size(), layout.size * scale);

        // The most used key wears the scale's strongest end, a key never pressed its weakest.
        QVERIFY(near(capColour(image, layout, QLatin1Char('e'), scale), sequentialColor(1)));
        QVERIFY(near(capColour(image, layout, QLatin1Char('z'), scale), sequentialColor(0)));
        QVERIFY(near(capColour(image, layout, QLatin1Char('`'), scale), sequentialColor(0)));
        // In between the colour grows with the share.
        const qreal e = luminance(capColour(image, layout, QLatin1Char('e'), scale));
        const qreal space = luminance(capColour(image, layout, QLatin1Char(' '), scale));
        const qreal a = luminance(capColour(image, layout, QLatin1Char('a'), scale));
        const qreal one = luminance(capColour(image, layout, QLatin1Char('1'), scale));
        const qreal z = luminance(capColour(image, layout, QLatin1Char('z'), scale));
        // The shares 0.30 > 0.25 > 0.20 > 0.05 > 0 must give luminances in the same order.
        QVERIFY(e > space && space > a && a > one && one > z);
    }

    void legendSpansTheData()
    {
        const PictureStyle style;
        KeyboardHeat heat = shares();
        // A character that is no key does not stretch the scale.
        heat.values.insert(QChar(0x4e2d), 0.9);
        const KeyboardHeatLayout layout = keyboardHeatLayout(heat, style);
        // Unpressed keys hold the low end at 0. The top is the highest key share, 0.30 for 'e',
        // and not 0.9.
        QCOMPARE(layout.low, 0.0);
        QCOMPARE(layout.high, 0.30);
        const QImage image = drawKeyboardHeat(heat, style);
        QVERIFY(near(legendColour(image, layout, 0, 1), sequentialColor(0)));
        QVERIFY(near(legendColour(image, layout, 1, 1), sequentialColor(1)));

        // With every key pressed, the scale starts at the least used one.
        KeyboardHeat full;
        // Filling every key in keyboardRows leaves none at zero, so the low end rises to the
        // smallest share.
        for (const QString &row : keyboardRows())
            for (QChar key : row)
                full.values.insert(key, 0.02);
        full.values[QLatin1Char('k')] = 0.01;
        full.values[QLatin1Char('j')] = 0.08;
        const KeyboardHeatLayout fullLayout = keyboardHeatLayout(full, style);
        QCOMPARE(fullLayout.low, 0.01);
        QCOMPARE(fullLayout.high, 0.08);
        const QImage fullImage = drawKeyboardHeat(full, style);
        // 'k' at 0.01 takes the weakest end of the scale, and 'j' at 0.08 the strongest.
        QVERIFY(near(capColour(fullImage, fullLayout, QLatin1Char('k'), 1), sequentialColor(0)));
        QVERIFY(near(capColour(fullImage, fullLayout, QLatin1Char('j'), 1), sequentialColor(1)));
    }

    void differenceIsSymmetricAroundZero()
    {
        const PictureStyle style;
        KeyboardHeat heat;
        heat.diverging = true;
        heat.values = {{QLatin1Char('a'), -0.04}, {QLatin1Char('s'), 0.10}};
        const KeyboardHeatLayout layout = keyboardHeatLayout(heat, style);
        // The bounds are plus or minus the larger magnitude, 0.10. So 'a' at -0.04 maps to -0.04 /
        // 0.10 = -0.4, and the unpressed 'q' maps to 0.
        QCOMPARE(layout.low, -0.10);
        QCOMPARE(layout.high, 0.10);
        const QImage image = drawKeyboardHeat(heat, style);
        QVERIFY(near(capColour(image, layout, QLatin1Char('s'), 1), divergingColor(1)));
        QVERIFY(near(capColour(image, layout, QLatin1Char('q'), 1), divergingColor(0)));
        QVERIFY(near(capColour(image, layout, QLatin1Char('a'), 1), divergingColor(-0.4)));
        QVERIFY(near(legendColour(image, layout, 0, 1), divergingColor(-1)));
        // The legend runs from -1 at its left through 0 at its middle to 1 at its right.
        QVERIFY(near(legendColour(image, layout, 0.5, 1), divergingColor(0)));
        QVERIFY(near(legendColour(image, layout, 1, 1), divergingColor(1)));
    }

    void emptyDataDrawsAnEvenBoard()
    {
        const PictureStyle style;
        const KeyboardHeat heat;
        const KeyboardHeatLayout layout = keyboardHeatLayout(heat, style);
        QCOMPARE(layout.low, 0.0);
        // With no values both ends are 0, and every cap is drawn in the weakest colour.
        QCOMPARE(layout.high, 0.0);
        const QImage image = drawKeyboardHeat(heat, style);
        QVERIFY(near(capColour(image, layout, QLatin1Char('e'), 1), sequentialColor(0)));
        // Every key is laid out even with no data, 48 in all.
        QCOMPARE(layout.keys.size(), 13 + 13 + 11 + 10 + 1);
    }

    void followsTheStyle()
    {
        PictureStyle style;
        style.background = QColor(0xEA, 0xF7, 0xFF);
        const QImage image = drawKeyboardHeat(shares(), style);
        // The corner pixel shows the style's background, not a fixed colour.
        QCOMPARE(image.pixelColor(1, 1), style.background);
    }

    // Both sides on one scale: the same share is the same colour on both maps, the
    // letters span the whole scale, and a space bar far above them is drawn off it.
    void sidesShareOneScale()
    {
        auto side = [](const QString &role, const QString &stream) {
            return NamedKeyStats{role, role, keyStats(stream)};
        };
        // 擂主: space 80%, a 8%, b 6%, c 4%, d 2%; 擂客: space 24%, a 6%, b 20%, e 50%.
        const KeyStatsPair pair{
            QStringLiteral("文章"), KeyRoute::Race,
            side(QStringLiteral("擂主"), QString(40, ' ') + "aaaabbbccd"),
            side(QStringLiteral("擂客"),
                 QString(12, ' ') + "aaa" + QString(10, 'b') + QString(25, 'e'))};
        // keyShareHeats builds both sides' maps and their difference from the one pair.
        const KeyShareHeats heats = keyShareHeats(pair);
        const PictureStyle style;
        const QImage z = drawKeyboardHeat(heats.champion, style);
        const QImage k = drawKeyboardHeat(heats.challenger, style);
        const KeyboardHeatLayout zl = keyboardHeatLayout(heats.champion, style);
        const KeyboardHeatLayout kl = keyboardHeatLayout(heats.challenger, style);
        QCOMPARE(zl.low, 0.0);
        QCOMPARE(zl.high, 0.5);
        // Both tops are 0.5, the challenger's share for 'e', because the letters of both sides set
        // one scale and the champion's 80% space bar is left off it.
        QCOMPARE(kl.high, 0.5);
        // The champion's 'b' and the challenger's 'a' are both 6%, so their caps must be exactly
        // the same colour.
        QCOMPARE(capColour(z, zl, QLatin1Char('b'), 1), capColour(k, kl, QLatin1Char('a'), 1));
        QVERIFY(near(capColour(k, kl, QLatin1Char('e'), 1), sequentialColor(1)));
        // The champion's 'a' at 8% on a 0 to 0.5 scale gives 0.08 / 0.5 = 0.16.
        QVERIFY(near(capColour(z, zl, QLatin1Char('a'), 1), sequentialColor(0.16)));
        // The champion's space bar, above the top, is reported in offScale; the challenger's 24%
        // fits on the scale.
        QCOMPARE(zl.offScale, QStringLiteral("空格 80.0%"));
        QCOMPARE(kl.offScale, QString());
        // The titles say whose keys, on what article and how many.
        QCOMPARE(heats.champion.title, QStringLiteral("擂主 擂主：各键占比 · 文章 · 50 键"));
        QVERIFY(heats.difference.title.startsWith(
            QStringLiteral("各键占比之差：擂客 擂客 − 擂主 擂主")));
        QCOMPARE(heats.difference.legendNote, QStringLiteral("红 = 擂客多按，蓝 = 擂主多按"));
    }

    // On its own scale too, a space bar far above every letter stays off the top;
    // just above them, it is on the scale.
    void spaceBarFarAboveStaysOffTheTop_data()
    {
        QTest::addColumn<double>("space");
        QTest::addColumn<double>("high");
        // With 'g' at 0.06, a space bar at 0.16 leaves the top at 0.06, while one at 0.08 becomes
        // the top.
        QTest::newRow("far above") << 0.16 << 0.06;
        QTest::newRow("near") << 0.08 << 0.08;
    }
    void spaceBarFarAboveStaysOffTheTop()
    {
        QFETCH(double, space);
        QFETCH(double, high);
        KeyboardHeat heat;
        heat.values = {
            {QLatin1Char(' '), space}, {QLatin1Char('g'), 0.06}, {QLatin1Char('a'), 0.01}};
        const KeyboardHeatLayout layout = keyboardHeatLayout(heat, PictureStyle());
        QCOMPARE(layout.high, high);
        const QImage image = drawKeyboardHeat(heat, PictureStyle());
        // The colour of 'g' is its share over the top: 0.06 / 0.06 = 1 in the first row and 0.06 /
        // 0.08 = 0.75 in the second.
        QVERIFY(near(capColour(image, layout, QLatin1Char('g'), 1), sequentialColor(0.06 / high)));
    }
};

QTEST_MAIN(TestKeyboardPicture)
#include "testkeyboardpicture.moc"
