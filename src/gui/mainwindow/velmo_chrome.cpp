// The frameless title bar of the main window and the skin command.
#include "velmo.h"

#include "ui_velmo.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

#include "chrome/dialogchrome.h"
#include "chrome/iconhelper.h"
#include "settings/appsettings.h"
#include "skin/skin.h"

using namespace lingbo;

// Makes the window frameless but keeps the system menu and min/max buttons. It installs the filter
// that lets eventFilter see double clicks on the title. It also seeds m_savedGeometry, so a
// restore always has a geometry to return to.
void velmo::initChrome()
{
    setProperty("Form", true);
    m_drag.dragging = false;
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint);
    m_savedGeometry = geometry();
    m_maximised = false;
    ui->lab_Title->installEventFilter(this);

    IconHelper *icons = IconHelper::shared();
    icons->setGlyph(ui->btnMenu_Close, GlyphClose, 10);
    icons->setGlyph(ui->btnMenu_Max, GlyphSquare, 10);
    icons->setGlyph(ui->btnMenu_Min, GlyphMinus, 10);
    icons->setGlyph(ui->btnMenu, GlyphBars, 10);
    icons->setGlyph(ui->lab_Ico, GlyphGrid, 12);
    // The menu button gets its glyph but starts hidden.
    ui->btnMenu->hide();
}

// True when, on some screen, at least 40×10 pixels of the title bar lie inside the available area,
// for a title bar placed at topLeft with the window's width and the title's minimum height. For
// example, 30×30 left visible fails, because 30 < 40.
bool velmo::titleBarReachable(const QPoint &topLeft) const
{
    const QSize grip(40, 10);
    const QRect titleBar(topLeft, QSize(width(), ui->widget_title->minimumHeight()));
    const QList<QScreen *> screens = QGuiApplication::screens();
    return std::any_of(screens.begin(), screens.end(), [&](const QScreen *screen) {
        const QRect shown = titleBar & screen->availableGeometry();
        return shown.width() >= grip.width() && shown.height() >= grip.height();
    });
}

void velmo::windowDragged()
{
    // Remembered at every step, so the window reopens where it was left.
    appSettings().X = x();
    appSettings().Y = y();
    saveSettings();
}

// A double click on the title toggles maximise and is consumed; every other event goes to the
// frameless base.
bool velmo::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->lab_Title && event->type() == QEvent::MouseButtonDblClick) {
        on_btnMenu_Max_clicked();
        return true;
    }
    return FramelessWindow<QDialog>::eventFilter(watched, event);
}

void velmo::on_btnMenu_Min_clicked()
{
    showMinimized();
}

// Maximising is done by hand with the primary screen's available geometry. Without a primary
// screen the geometry stays, but the glyph, tooltip and m_maximised still flip.
void velmo::on_btnMenu_Max_clicked()
{
    IconHelper *icons = IconHelper::shared();
    if (m_maximised) {
        setGeometry(m_savedGeometry);
        icons->setGlyph(ui->btnMenu_Max, GlyphSquare, 10);
        ui->btnMenu_Max->setToolTip(QStringLiteral("最大化"));
    } else {
        // Saved before the geometry changes, so a restore returns to the size from before
        // maximising.
        m_savedGeometry = geometry();
        const QScreen *screen = QGuiApplication::primaryScreen();
        if (screen)
            setGeometry(screen->availableGeometry());
        icons->setGlyph(ui->btnMenu_Max, GlyphRetweet, 10);
        ui->btnMenu_Max->setToolTip(QStringLiteral("还原"));
    }
    m_maximised = !m_maximised;
}

void velmo::on_btnMenu_Close_clicked()
{
    close();
}

// The entry text maps to a skin name, and a text matching no skin yields an empty name. The name
// is stored and saved before it is applied.
void velmo::StyleSlot()
{
    appSettings().Style = skinNameForMenuText(triggeringText());
    saveSettings();
    applySkin(appSettings().Style);
}
