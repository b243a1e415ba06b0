// The commands that open windows of their own: settings and converter. Both
// windows delete themselves when closed.
#include "velmo.h"

#include "dialogs/setting.h"
#include "dialogs/widget.h"

void velmo::szSlot()
{
    auto *window = new Setting();
    m_settingWindow = window;
    window->show();
}

void velmo::smSlot()
{
    auto *window = new Widget();
    connect(window, &Widget::infoSend, this, &velmo::infoRecv);
    window->show();
}
