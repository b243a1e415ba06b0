// The context menu: the hub from which every command of the program starts.
#include "velmo.h"

#include "ui_velmo.h"

#include <QActionGroup>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDir>
#include <QMenu>

#include "settings/appsettings.h"
#include "settings/datafolders.h"
#include "skin/skin.h"

using namespace lingbo;

// Builds a new menu on each right-click, on the stack, and every action and group gets the menu as
// parent. Everything made here is therefore freed when the method returns after exec.
void velmo::contextMenuEvent(QContextMenuEvent *event)
{
    Q_UNUSED(event);
    // The menu owns its actions, so everything goes when it closes.
    QMenu menu(this);
    // Parents each action to the menu, which is what ties its lifetime to the menu's.
    auto entry = [&menu](const QString &text) { return new QAction(text, &menu); };
    auto connectTo = [this](QAction *action, void (velmo::*slot)()) {
        connect(action, &QAction::triggered, this, slot);
    };

    QAction *settings = entry(QStringLiteral("设置"));
    QAction *converter = entry(QStringLiteral("赛码格式转换"));
    connectTo(settings, &velmo::szSlot);
    connectTo(converter, &velmo::smSlot);

    // Checkable actions in one group are exclusive, so exactly the skin equal to the Style setting
    // shows checked.
    auto *skins = new QActionGroup(&menu);
    QList<QAction *> skinActions;
    for (const SkinEntry &skin : skinEntries()) {
        QAction *a = skins->addAction(skin.menuText);
        a->setCheckable(true);
        a->setChecked(skin.name == appSettings().Style);
        connectTo(a, &velmo::StyleSlot);
        skinActions << a;
    }

    struct Command {
        const char *text;
        void (velmo::*slot)();
    };
    // Paired entries share one slot, which tells them apart by the triggering entry's text;
    // zpSlot, for example, compares it with 字频统计(汉字).
    const Command articleTools[] = {
        {"乱序", &velmo::lxSlot},
        {"字频统计(全文)", &velmo::zpSlot},
        {"字频统计(汉字)", &velmo::zpSlot},
        {"按字频排序(全文)", &velmo::azpSlot},
        {"按字频排序(汉字)", &velmo::azpSlot},
    };
    const Command codeStats[] = {{"全部编码", &velmo::bmSlot}, {"字母", &velmo::bmSlot}};
    // Analyses beyond the race, each in a window of its own.
    const Command more[] = {{"理论极限", &velmo::lljxSlot},
                            {"击键统计", &velmo::jjtjSlot},
                            {"联赛", &velmo::lsSlot},
                            {"码表评测", &velmo::mbpcSlot},
                            {"战报…", &velmo::zbSlot}};
    const Command help[] = {
        {"赞助作者", &velmo::zzSlot}, {"下载地址", &velmo::xzSlot}, {"关于", &velmo::aboutSlot}};
    // Takes any of the Command arrays. The plain char literals are converted from UTF-8, one
    // connected action per command.
    auto fill = [&](QMenu *sub, const auto &commands) {
        for (const Command &c : commands) {
            QAction *a = entry(QString::fromUtf8(c.text));
            connectTo(a, c.slot);
            sub->addAction(a);
        }
    };
    QAction *tableStats = entry(QStringLiteral("码表统计"));
    QAction *fingering = entry(QStringLiteral("指法统计"));
    connectTo(tableStats, &velmo::mbSlot);
    connectTo(fingering, &velmo::zfSlot);

    menu.addAction(settings);
    menu.addAction(converter);
    QMenu *skinMenu = menu.addMenu(QStringLiteral("风格样式\t"));
    skinMenu->addActions(skinActions);
    QMenu *articleMenu = menu.addMenu(QStringLiteral("文章处理\t"));
    fill(articleMenu, articleTools);
    menu.addAction(tableStats);
    QMenu *codeMenu = menu.addMenu(QStringLiteral("编码统计"));
    fill(codeMenu, codeStats);
    menu.addAction(fingering);
    QMenu *otherMenu = menu.addMenu(QStringLiteral("其余统计\t"));
    // One entry per name in the other-stats folder. These entries are not connected one by one:
    // the submenu's triggered signal passes the chosen action to menu1ActionClick, which uses its
    // text as the list name.
    for (const QString &name : programFolderNames(kOtherStatsFolder))
        otherMenu->addAction(entry(name));
    connect(otherMenu, &QMenu::triggered, this, &velmo::menu1ActionClick);
    QMenu *helpMenu = menu.addMenu(QStringLiteral("帮助\t"));
    fill(helpMenu, help);
    QMenu *moreMenu = menu.addMenu(QStringLiteral("更多分析\t"));
    fill(moreMenu, more);

    // Blocks at the cursor until an entry is chosen or the menu is dismissed; the chosen slot runs
    // before exec returns.
    menu.exec(QCursor::pos());
}
