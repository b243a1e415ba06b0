// The commands that open windows of their own: settings, converter and the
// analyses. Every such window deletes itself when closed and closes with the main
// window.
#include "velmo.h"

#include <QCloseEvent>

#include "chrome/dialogchrome.h"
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

void velmo::showAnalysis(Analysis kind, const QString &shows,
                         const std::function<QWidget *()> &make)
{
    AnalysisWindow &open = m_analysisWindows[size_t(kind)];
    if (open.window && open.shows == shows) {
        open.window->showNormal();
        open.window->raise();
        open.window->activateWindow();
        return;
    }
    if (open.window)
        open.window->close();
    QWidget *window = make();
    window->setAttribute(Qt::WA_DeleteOnClose);
    lingbo::fitOnScreen(window, this);
    open = {window, shows};
    window->show();
}

bool velmo::racedBefore()
{
    if (m_raced)
        return true;
    informUser(QStringLiteral("请先开赛！"));
    return false;
}

void velmo::closeEvent(QCloseEvent *event)
{
    for (AnalysisWindow &open : m_analysisWindows) {
        if (open.window)
            open.window->close();
    }
    if (m_settingWindow)
        m_settingWindow->close();
    FramelessWindow<QDialog>::closeEvent(event);
}
