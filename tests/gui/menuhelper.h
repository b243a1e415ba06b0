#pragma once

// Drives context menus in GUI tests: finds an entry in a menu and its submenus, or
// right-clicks a widget and triggers one entry of the menu that opens.

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>

namespace lingbo::test
{

// The command (not a submenu) captioned `text`, searched depth first.
inline QAction *findEntry(QMenu *menu, const QString &text)
{
    for (QAction *a : menu->actions()) {
        if (a->text() == text && !a->menu())
            return a;
        if (a->menu())
            if (QAction *found = findEntry(a->menu(), text))
                return found;
    }
    return nullptr;
}

// Right-clicks `on` and triggers `entry` of the menu that opens.
inline void runEntry(QWidget *on, const QString &entry)
{
    bool seen = false;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        timer.stop();
        seen = true;
        if (QAction *a = findEntry(menu, entry))
            a->trigger();
        menu->close();
    });
    timer.start();
    const QPoint local(5, 5);
    QContextMenuEvent e(QContextMenuEvent::Mouse, local, on->mapToGlobal(local));
    QApplication::sendEvent(on, &e);
    QVERIFY(seen);
}

} // namespace lingbo::test
