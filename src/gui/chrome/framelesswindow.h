#pragma once

#include <QMouseEvent>

#include "chrome/windowdrag.h"

// Mouse handling of every frameless window: Base is QWidget, QDialog or QMainWindow.
// Windows with extra rules (a maximised state, remembering the position) override
// the two hooks.
template <class Base> class FramelessWindow : public Base
{
public:
    using Base::Base;

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        if (!m_drag.press(this, event))
            Base::mousePressEvent(event);
    }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (dragAllowed() && m_drag.move(this, event)) {
            windowDragged();
            return;
        }
        Base::mouseMoveEvent(event);
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        m_drag.release();
        Base::mouseReleaseEvent(event);
    }

    virtual bool dragAllowed() const { return true; }
    virtual void windowDragged() {}

    lingbo::WindowDrag m_drag;
};
