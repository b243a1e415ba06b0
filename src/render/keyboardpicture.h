#pragma once

#include <QChar>
#include <QHash>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVector>

#include <cmath>

#include "picturestyle.h"

class QPainter;

namespace lingbo
{

// One value per key of a US keyboard, drawn as a heat map.
struct KeyboardHeat {
    QString title;
    QHash<QChar, double> values; // key as keyStream() writes it (' ' = space bar) -> value
    bool diverging = false;      // values around zero, e.g. a difference map
    bool percent = true;         // values are shares, written on the keys as percentages
    // The colour scale's ends, when maps to be compared share one (sharedHeatScale);
    // NaN: the map's own. A key beyond them is drawn off the scale.
    double scaleLow = std::nan("");
    double scaleHigh = std::nan("");
    QString legendNote; // beside the legend, e.g. what a difference's colours mean
};

// The value range of several maps on one scale: from the least to the most used
// key over all of them, except that the space bar, when it is far above every
// other key, stays off its top, so that it does not leave the letters all one
// colour. Symmetric about zero when diverging.
struct HeatScale {
    double low = 0;
    double high = 0;
};
HeatScale sharedHeatScale(const QVector<KeyboardHeat> &heats);
// Sets that scale on every map.
void shareHeatScale(QVector<KeyboardHeat *> heats);

// A US keyboard (number, top, home and bottom rows and the space bar), each key
// coloured by its value on sequentialColor (divergingColor when diverging) with the
// value written on it, and a legend whose range is the scale's. A key beyond the
// scale wears its end colour hatched and is named beside the legend. A key without
// a value (never pressed) wears the colour of 0 and a dash on every map; values of
// characters that are no key are summed under the keyboard.
QImage drawKeyboardHeat(const KeyboardHeat &heat, const PictureStyle &style);
// The same picture drawn with its top left at `at`, at its logical size.
void paintKeyboardHeat(QPainter &painter, QPointF at, const KeyboardHeat &heat,
                       const PictureStyle &style);

// Where drawKeyboardHeat puts things, in logical pixels (the image is style.scale
// times larger), and the value range its colours and legend span.
struct KeyboardHeatLayout {
    QHash<QChar, QRectF> keys;
    QRectF legendBar; // the colour bar: low at its left edge, high at its right
    double low = 0;   // the value drawn in the weakest colour
    double high = 0;  // the value drawn in the strongest colour
    QString offScale; // the keys beyond the scale with their values, as the legend says
    QSize size;       // the logical size of the picture
};
KeyboardHeatLayout keyboardHeatLayout(const KeyboardHeat &heat, const PictureStyle &style);

// The keys drawn, row by row from the number row down; the space bar is ' '.
const QVector<QString> &keyboardRows();

} // namespace lingbo
