/*
 * Drags a window by the offset between the cursor and the window's corner taken at the press, so
 * every move keeps the cursor at the same spot on the window.
 */
#include "windowdrag.h"

#include <QMouseEvent>
#include <QWidget>

namespace lingbo
{

QPoint globalMousePos(const QMouseEvent *event)
{
    return event->screenPos().toPoint();
}

bool WindowDrag::press(QWidget *window, QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return false;
    dragging = true;
    // For example, a press at (500, 300) on a window at (400, 250) stores (100, 50); a move to
    // (600, 320) then puts the window at (500, 270).
    dragOffset = globalMousePos(event) - window->pos();
    event->accept();
    return true;
}

bool WindowDrag::move(QWidget *window, QMouseEvent *event)
{
    // When no button is held, the release was not seen, so nothing moves.
    if (!dragging || event->buttons() == Qt::NoButton)
        return false;
    window->move(globalMousePos(event) - dragOffset);
    event->accept();
    return true;
}

} // namespace lingbo
