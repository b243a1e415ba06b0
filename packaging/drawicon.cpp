// Renders the hand-drawn SVG icon into the PNG sizes of the icon theme.
// Usage: drawicon ICON.svg OUTPUT_FOLDER SIZE...   (writes OUTPUT_FOLDER/SIZE/lingbo.png)
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

// Renders one SVG file into square PNGs, one for each size argument after the output folder, and
// writes each as OUTPUT_FOLDER/SIZE/lingbo.png, making the size folder first. Each image starts
// fully transparent and the SVG is scaled to fill it with antialiasing. The exit code is 2 for
// fewer than three arguments, and 1 for an unreadable SVG or at the first size whose folder or PNG
// cannot be written.
int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: drawicon ICON.svg OUTPUT_FOLDER SIZE...\n");
        return 2;
    }
    QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
    if (!svg.isValid()) {
        std::fprintf(stderr, "drawicon: cannot read %s\n", argv[1]);
        return 1;
    }
    for (int i = 3; i < argc; ++i) {
        const int size = QByteArray(argv[i]).toInt();
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        svg.render(&p);
        p.end();
        const QString folder =
            QString::fromLocal8Bit(argv[2]) + QLatin1Char('/') + QString::number(size);
        if (!QDir().mkpath(folder) || !image.save(folder + QStringLiteral("/lingbo.png"))) {
            std::fprintf(stderr, "drawicon: cannot write into %s\n", qPrintable(folder));
            return 1;
        }
    }
    return 0;
}
