#pragma once

#include <QPalette>

#include "render/picturestyle.h"

class QWidget;

namespace lingbo
{

// Pictures shown in a window wear the window's skin: its page colour as background,
// its label colour as text and a grid between the two, at the screen's pixel ratio.
PictureStyle skinPictureStyle(const QWidget *window);

// The same from a palette: Window is the background, WindowText the text.
PictureStyle pictureStyleFromPalette(const QPalette &palette, qreal scale = 1.0);

} // namespace lingbo
