/*
 * Builds the colours and scale of pictures drawn into a window. skinPictureStyle starts from the
 * window's palette (or the application's when there is no window) and swaps in the text colour
 * that the skin's style sheet gives a label. It then passes that palette to
 * pictureStyleFromPalette, which derives the grid colour and guards the scale.
 */
#include "skinpicturestyle.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

namespace lingbo
{

namespace
{

// Mixes two colours channel by channel: f 0 gives a and f 1 gives b. Alpha is not carried over, so
// the result is opaque.
QColor blend(const QColor &a, const QColor &b, qreal f)
{
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * f,
                            a.greenF() + (b.greenF() - a.greenF()) * f,
                            a.blueF() + (b.blueF() - a.blueF()) * f);
}

} // namespace

PictureStyle pictureStyleFromPalette(const QPalette &palette, qreal scale)
{
    PictureStyle style;
    style.background = palette.color(QPalette::Window);
    style.foreground = palette.color(QPalette::WindowText);
    // The grid lies a quarter of the way from background to text, so a white background with black
    // text gives a grey of 0.75 in each channel.
    style.grid = blend(style.background, style.foreground, 0.25);
    // A zero or negative pixel ratio falls back to 1.
    style.scale = scale > 0 ? scale : 1.0;
    return style;
}

PictureStyle skinPictureStyle(const QWidget *window)
{
    QPalette palette = window ? window->palette() : QApplication::palette();
    // The skin's sheet colours labels; a label polished under it tells which colour.
    QLabel probe(window ? const_cast<QWidget *>(window) : nullptr);
    // The probe is never shown and is destroyed on return; polishing alone applies the sheet to
    // its palette.
    probe.hide();
    probe.ensurePolished();
    palette.setColor(QPalette::WindowText, probe.palette().color(QPalette::WindowText));
    return pictureStyleFromPalette(palette, window ? window->devicePixelRatioF() : 1.0);
}

} // namespace lingbo
