// The sponsor picture's QR code, read back by a real decoder (zbarimg).
#include <QImage>
#include <QPainter>
#include <QStandardPaths>
#include <QtTest>

#include "render/qrdecode.h"
#include "render/qrpicture.h"

using namespace lingbo;

// The decode checks depend on the zbarimg tool; initTestCase fails the whole case up front when it
// is missing, so a missing tool is reported once rather than as a failed decode in every row.
class TestQrPicture : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // findExecutable searches PATH and returns an empty string when nothing is found.
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty(),
                 "zbarimg (zbar-tools) is installed by scripts/install-deps.sh");
    }

    void decodesToTheText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QSize>("size");
        // The rows vary text length and drawing area; the last pairs the longest text with the
        // smallest area, so its modules come out smallest.
        QTest::newRow("web page") << "https://example.org/lingbo" << QSize(248, 245);
        QTest::newRow("file beside the program")
            << "file:///opt/lingbo/bin/README.md" << QSize(248, 245);
        QTest::newRow("long address, small picture")
            << "https://downloads.example.org/lingbo/releases/latest/"
               "lingbo-0.34.1-linux-x86_64.tar.xz?from=sponsor-box&lang=zh-CN"
            << QSize(200, 200);
    }

    // Whatever the length, the heart in the middle leaves the code readable.
    void decodesToTheText()
    {
        QFETCH(QString, text);
        QFETCH(QSize, size);
        const QrCode code = encodeQr(text);
        QVERIFY(!code.isNull());
        // The image is 40 pixels larger each way and the code is drawn at (20, 20), leaving a
        // 20-pixel dark border on every side: 248x245 gives a 288x285 image.
        QImage picture(size + QSize(40, 40), QImage::Format_RGB32);
        picture.fill(QColor(0x30, 0x30, 0x30)); // a dark skin around the picture
        {
            // The painter lives in its own scope so that it is destroyed, and painting ended,
            // before the image is decoded and sampled.
            QPainter p(&picture);
            drawSponsorPicture(p, QRectF(QPointF(20, 20), QSizeF(size)), code);
        }
        // Comparing with a one-element list also fails if the decoder finds no code, a second
        // code, or a different text.
        QCOMPARE(test::decodedQr(picture), QStringList{text});
        // For a 288x285 image the rect centre is (143, 142), so the pixel tested is (143, 144).
        const QColor middle = picture.pixelColor(picture.rect().center() + QPoint(0, 2));
        QVERIFY2(middle.red() > 180 && middle.green() < 120, qPrintable(middle.name()));
    }

    void modulesFollowTheText()
    {
        const QrCode a = encodeQr(QStringLiteral("https://example.org/a"));
        const QrCode b = encodeQr(QStringLiteral("https://example.org/b"));
        QCOMPARE(a.size, b.size);
        QVERIFY(a.dark != b.dark);
        // The three finder patterns: dark corners, light inside their ring.
        for (const QPoint corner : {QPoint(0, 0), QPoint(a.size - 7, 0), QPoint(0, a.size - 7)}) {
            // at takes the row first and then the column. At each finder the corner module is
            // dark, the next module along the diagonal is light (the ring's inside), and the
            // module 3 in from the corner is dark.
            QVERIFY(a.at(corner.y(), corner.x()));
            QVERIFY(!a.at(corner.y() + 1, corner.x() + 1));
            QVERIFY(a.at(corner.y() + 3, corner.x() + 3));
        }
    }
};

QTEST_MAIN(TestQrPicture)
#include "testqrpicture.moc"
