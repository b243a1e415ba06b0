#include "dialogchrome.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QWidget>

#include "chrome/iconhelper.h"
#include "chrome/pictures.h"

namespace lingbo
{

QSize desktopSize()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->virtualGeometry().size() : QSize();
}

void centreOnDesktop(QWidget *window)
{
    const QSize desk = desktopSize();
    window->move(desk.width() / 2 - window->width() / 2, desk.height() / 2 - window->height() / 2);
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
    if (auto *ico = window->findChild<QLabel *>(QStringLiteral("lab_Ico")))
        icons->setGlyph(ico, GlyphGrid, 12);
    if (auto *close = window->findChild<QAbstractButton *>(QStringLiteral("btnMenu_Close")))
        icons->setGlyph(close, GlyphClose, 10);
}

} // namespace lingbo
