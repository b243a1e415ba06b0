#pragma once

#include <QPoint>

class QMouseEvent;
class QWidget;

namespace lingbo
{

// Moving a frameless window with the left mouse button. The window forwards the
// mouse events that none of its children used, so a drag starts on the title bar,
// labels and bare areas, never on buttons or text boxes.
struct WindowDrag {
    bool dragging = false;
    QPoint dragOffset; // global mouse position minus window position at the press

    // Starts a drag on a left press; returns true when the event was used.
    bool press(QWidget *window, QMouseEvent *event);
    // Moves the window while dragging with a button held; returns true when moved.
    bool move(QWidget *window, QMouseEvent *event);
    void release() { dragging = false; }
};

// The event's screen position, each coordinate rounded to the nearest integer.
QPoint globalMousePos(const QMouseEvent *event);

} // namespace lingbo
