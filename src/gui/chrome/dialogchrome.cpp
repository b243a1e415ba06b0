/*
 * Places frameless windows on screen and gives them their chrome. centreOnDesktop uses the primary
 * screen's virtual geometry, while fitOnScreen and placeOnScreen use one screen's available
 * geometry. applyDialogChrome finds its icon and close widgets by object name, so it must run
 * after the form or title bar exists. buildTitleBar creates widgets under exactly those names.
 */
#include "dialogchrome.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QWidget>

#include <algorithm>

#include "chrome/iconhelper.h"
#include "chrome/pictures.h"

namespace lingbo
{

QSize desktopSize()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // With no primary screen the size is empty, and centring then moves the window to minus half
    // its own size.
    return screen ? screen->virtualGeometry().size() : QSize();
}

void centreOnDesktop(QWidget *window)
{
    const QSize desk = desktopSize();
    // For example, a 1920×1080 desktop and a 400×200 window give the position (760, 440).
    window->move(desk.width() / 2 - window->width() / 2, desk.height() / 2 - window->height() / 2);
}

void fitOnScreen(QWidget *window, const QWidget *near)
{
    const QScreen *screen = near ? near->screen() : QGuiApplication::primaryScreen();
    // Without any screen the window keeps its size and place.
    if (!screen)
        return;
    const QRect room = screen->availableGeometry();
    // boundedTo only shrinks, so a window smaller than the room keeps its size.
    window->resize(window->size().boundedTo(room.size()));
    window->move(room.x() + (room.width() - window->width()) / 2,
                 room.y() + (room.height() - window->height()) / 2);
}

void placeOnScreen(QWidget *window, const QRect &remembered, const QWidget *near)
{
    if (!remembered.isValid()) {
        fitOnScreen(window, near);
        return;
    }
    // The screen that holds the remembered centre; when that screen is gone, the one near the
    // given widget or the primary screen is used instead.
    const QScreen *screen = QGuiApplication::screenAt(remembered.center());
    if (!screen)
        screen = near ? near->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect room = screen->availableGeometry();
    const QSize size = remembered.size().boundedTo(room.size());
    window->resize(size);
    // The size is already bounded to the room, so the upper clamp bound never falls below the
    // lower one. For example, x 3000 in a room spanning 0..1919 with width 800 becomes 1920 − 800
    // = 1120.
    window->move(std::clamp(remembered.x(), room.left(), room.right() + 1 - size.width()),
                 std::clamp(remembered.y(), room.top(), room.bottom() + 1 - size.height()));
}

void applyDialogChrome(QWidget *window, DialogFrame frame)
{
    initPictureResources();
    window->setProperty("Form", true);
    centreOnDesktop(window);
    Qt::WindowFlags flags = Qt::FramelessWindowHint;
    if (frame == DialogFrame::SystemMenu)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint;
    window->setWindowFlags(flags);
    IconHelper *icons = IconHelper::shared();
    // A form without these names is left without glyphs; nothing fails.
    if (auto *ico = window->findChild<QLabel *>(QStringLiteral("lab_Ico")))
        icons->setGlyph(ico, GlyphGrid, 12);
    if (auto *close = window->findChild<QAbstractButton *>(QStringLiteral("btnMenu_Close")))
        icons->setGlyph(close, GlyphClose, 10);
}

QWidget *buildTitleBar(QWidget *window)
{
    auto *title = new QWidget(window);
    title->setObjectName(QStringLiteral("widget_title"));
    title->setFixedHeight(30);
    auto *row = new QHBoxLayout(title);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto *icon = new QLabel(title);
    icon->setObjectName(QStringLiteral("lab_Ico"));
    icon->setMinimumWidth(31);
    icon->setAlignment(Qt::AlignCenter);
    auto *caption = new QLabel(window->windowTitle(), title);
    caption->setObjectName(QStringLiteral("lab_Title"));
    caption->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *close = new QPushButton(title);
    close->setObjectName(QStringLiteral("btnMenu_Close"));
    close->setMinimumWidth(40);
    close->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Expanding);
    close->setFocusPolicy(Qt::NoFocus);
    close->setFlat(true);
    close->setToolTip(QStringLiteral("关闭"));
    QObject::connect(close, &QPushButton::clicked, window, &QWidget::close);
    // A window of its own closes with Escape, as a dialog would.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    QObject::connect(escape, &QShortcut::activated, window, &QWidget::close);
    row->addWidget(icon);
    row->addWidget(caption);
    row->addWidget(close);
    return title;
}

} // namespace lingbo
