// The commands that open windows of their own: settings, converter and the
// analyses. Every such window deletes itself when closed and closes with the main
// window.
#include "velmo.h"

#include <QCloseEvent>
#include <QEvent>

#include "chrome/dialogchrome.h"
#include "dialogs/setting.h"
#include "dialogs/widget.h"
#include "settings/appsettings.h"

namespace
{

// Names of the analyses' windows in group Windows of the settings file.
const char *const kAnalysisNames[] = {"limit", "keystats", "league", "evaluate"};

// Remembers where its window was when it closed, as the main window remembers its
// place, in a group of its own.
class PlaceKeeper : public QObject
{
public:
    PlaceKeeper(QWidget *window, QString name) : QObject(window), m_name(std::move(name))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Close) {
            const auto *window = static_cast<QWidget *>(watched);
            if (!window->isMinimized() && !window->isMaximized())
                lingbo::writeWindowGeometry(lingbo::settingsFilePath(), m_name, window->geometry());
        }
        return false;
    }

private:
    QString m_name;
};

} // namespace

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
    const QString name = QLatin1String(kAnalysisNames[size_t(kind)]);
    lingbo::placeOnScreen(window, lingbo::readWindowGeometry(lingbo::settingsFilePath(), name),
                          this);
    new PlaceKeeper(window, name);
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
