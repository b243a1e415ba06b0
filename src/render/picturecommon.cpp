/*
 * Helpers shared by the pictures: a blank image at the style's scale, the style's font at a pixel
 * size, and a text colour chosen by the fill's brightness.
 */
#include "picturecommon.h"

#include <cmath>

namespace lingbo
{

QImage newPicture(QSize logicalSize, const PictureStyle &style)
{
    // A non-positive scale counts as 1, and sizes round up: 101 logical px at 1.5 gives 152.
    const qreal scale = style.scale > 0 ? style.scale : 1.0;
    QImage image(int(std::ceil(logicalSize.width() * scale)),
                 int(std::ceil(logicalSize.height() * scale)), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(style.background);
    return image;
}

QFont pictureFont(const PictureStyle &style, int pixelSize, bool bold)
{
    QFont font(style.fontFamily);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QColor contrastingText(const QColor &fill)
{
    // Relative luminance with the sRGB weights; viridis turns light above about 0.6.
    const qreal y = 0.2126 * fill.redF() + 0.7152 * fill.greenF() + 0.0722 * fill.blueF();
    return y > 0.45 ? QColor(0x20, 0x20, 0x20) : QColor(Qt::white);
}

} // namespace lingbo
