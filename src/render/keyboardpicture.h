#pragma once

#include <QChar>
#include <QHash>
#include <QImage>
#include <QRectF>
#include <QString>

#include "picturestyle.h"

namespace lingbo
{

// One value per key of a US keyboard, drawn as a heat map.
struct KeyboardHeat {
    QString title;
    QHash<QChar, double> values; // key as keyStream() writes it (' ' = space bar) -> value
    bool diverging = false;      // values around zero, e.g. a difference map
    bool percent = true;         // values are shares, written on the keys as percentages
};

// A US keyboard (number, top, home and bottom rows and the space bar), each key
// coloured by its value on sequentialColor (divergingColor when diverging) with the
// value written on it, and a legend whose range is the data's. Keys without a value
// count as 0; values of characters that are no key are summed under the keyboard.
QImage drawKeyboardHeat(const KeyboardHeat &heat, const PictureStyle &style);

// Where drawKeyboardHeat puts things, in logical pixels (the image is style.scale
// times larger), and the value range its colours and legend span.
struct KeyboardHeatLayout {
    QHash<QChar, QRectF> keys;
    QRectF legendBar; // the colour bar: low at its left edge, high at its right
    double low = 0;   // the value drawn in the weakest colour
    double high = 0;  // the value drawn in the strongest colour
    QSize size;       // the logical size of the picture
};
KeyboardHeatLayout keyboardHeatLayout(const KeyboardHeat &heat, const PictureStyle &style);

// The keys drawn, row by row from the number row down; the space bar is ' '.
const QVector<QString> &keyboardRows();

} // namespace lingbo
