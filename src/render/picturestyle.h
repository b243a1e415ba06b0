#pragma once

#include <QColor>
#include <QString>

namespace lingbo
{

// The colours and font every picture is drawn with. The window passes its skin's
// colours; the command line uses the print style.
struct PictureStyle {
    QColor background = Qt::white;
    QColor foreground = QColor(0x20, 0x20, 0x20);
    QColor grid = QColor(0xc8, 0xc8, 0xc8);
    QColor accent = QColor(0x2f, 0x6f, 0xb3);  // the champion's bars
    QColor accent2 = QColor(0xd9, 0x7a, 0x1e); // the challenger's bars
    QString fontFamily = QStringLiteral("Noto Sans CJK SC");
    qreal scale = 1.0;   // device pixels per logical pixel: 2 for print
    int textPixels = 11; // labels' size in logical pixels; titles are a little larger

    // Black on white at twice the size: readable on paper.
    static PictureStyle print();
};

// A perceptually even sequential scale (viridis) for t in [0, 1]: dark for little,
// bright for much.
QColor sequentialColor(qreal t);
// A diverging scale for t in [-1, 1]: blue below zero, neutral at zero, red above.
QColor divergingColor(qreal t);

} // namespace lingbo
