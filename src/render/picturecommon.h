#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QSize>

#include "picturestyle.h"

namespace lingbo
{

// A picture of the given logical size at the style's scale, filled with its background.
QImage newPicture(QSize logicalSize, const PictureStyle &style);

// The style's font at a pixel size in logical pixels.
QFont pictureFont(const PictureStyle &style, int pixelSize, bool bold);

// Dark or light text, whichever reads better on fill.
QColor contrastingText(const QColor &fill);

} // namespace lingbo
