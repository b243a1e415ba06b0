#pragma once

#include <QRect>
#include <QSize>

class QWidget;

namespace lingbo
{

enum class DialogFrame {
    Plain,      // frameless only: the message boxes
    SystemMenu, // frameless with system menu, minimise and maximise: other windows
};

// Glyph code points and sizes of the title bars.
constexpr int GlyphGrid = 0xF00A;
constexpr int GlyphClose = 0xF00D;
constexpr int GlyphBars = 0xF0C9;
constexpr int GlyphMinus = 0xF068;
constexpr int GlyphSquare = 0xF096;
constexpr int GlyphRetweet = 0xF079;

// Size of the desktop that windows are centred on.
QSize desktopSize();

// Moves the window so that it is centred on the desktop for its current size.
void centreOnDesktop(QWidget *window);

// Shrinks the window to the room its screen (the screen of `near`, if given) leaves
// beside panels and task bars, and centres it there, so its title bar can always be
// grabbed, on a 1366×768 laptop too.
void fitOnScreen(QWidget *window, const QWidget *near = nullptr);

// Puts the window where it was left, shrunk to the room of the screen it was left on
// and moved back into that room, so a place remembered on a larger or a lost screen
// still shows whole; fitOnScreen when it was never left anywhere.
void placeOnScreen(QWidget *window, const QRect &remembered, const QWidget *near = nullptr);

// The chrome of a dialog, run after its form is built: the Form property for the
// skins, centred on the desktop, frameless flags and the glyphs of lab_Ico and
// btnMenu_Close (found by object name).
void applyDialogChrome(QWidget *window, DialogFrame frame);

// The title bar of a window built in code (the analyses' windows): widget_title with
// lab_Ico, lab_Title showing the window title and btnMenu_Close, which closes the
// window, as Escape does; the skins and applyDialogChrome find them by those names.
QWidget *buildTitleBar(QWidget *window);

} // namespace lingbo
