/*
 * Checks that the picture style read from a widget under each named skin takes that skin's page
 * and text colours, a grid colour between them, the widget's device pixel ratio as its scale, and
 * the default print accent. cleanup applies an empty skin name after every row, so no skin carries
 * over into the next row or test.
 */
#include <QApplication>
#include <QTest>
#include <QWidget>

#include "analysis/skinpicturestyle.h"
#include "skin/skin.h"

using namespace lingbo;

class TestSkinPictureStyle : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { applySkin(QString()); }

    void followsTheSkin_data()
    {
        QTest::addColumn<QString>("skin");
        QTest::addColumn<QColor>("page");
        QTest::addColumn<QColor>("text");
        QTest::newRow("white") << "white" << QColor("#F0F0F0") << QColor("#000000");
        QTest::newRow("brown") << "brown" << QColor("#D7DBE4") << QColor("#3D3E42");
        QTest::newRow("dev") << "dev" << QColor("#CFDDEE") << QColor("#324C6C");
        QTest::newRow("blue") << "blue" << QColor("#EAF7FF") << QColor("#386487");
    }
    void followsTheSkin()
    {
        QFETCH(QString, skin);
        QFETCH(QColor, page);
        QFETCH(QColor, text);
        applySkin(skin);
        QWidget window;
        const PictureStyle style = skinPictureStyle(&window);
        QCOMPARE(style.background, page);
        QCOMPARE(style.foreground, text);
        // The grid lies between page and text, nearer the page.
        QVERIFY(style.grid != page && style.grid != text);
        // Lightness distance is the measure here. For white, the page lightness is 240 and the
        // text lightness is 0, so the grid's lightness must be above 120 to sit nearer the page.
        QVERIFY(std::abs(style.grid.lightness() - page.lightness()) <
                std::abs(style.grid.lightness() - text.lightness()));
        QCOMPARE(style.scale, window.devicePixelRatioF());
        // The series colours stay the print style's: they read on every page.
        QCOMPARE(style.accent, PictureStyle().accent);
    }
};

QTEST_MAIN(TestSkinPictureStyle)
#include "testskinpicturestyle.moc"
