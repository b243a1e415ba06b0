/*
 * A push button that shows an on or off picture. Each click flips the state and the picture
 * together, and setOn flips only when the state differs, so the two never drift apart.
 */
#include "switchbutton.h"

#include "chrome/pictures.h"

SwitchButton::SwitchButton(QWidget *parent)
    : QPushButton(parent),
      onStyle(QStringLiteral("background-image: url(:/image/btncheckon.png); border: 0px;")),
      offStyle(QStringLiteral("background-image: url(:/image/btncheckoff.png); border: 0px;"))
{
    // The resources are registered before the style sheets point at their pictures.
    lingbo::initPictureResources();
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(87, 28);
    setStyleSheet(onStyle);
    connect(this, &QPushButton::clicked, this, &SwitchButton::ChangeOnOff);
}

void SwitchButton::ChangeOnOff()
{
    m_on = !m_on;
    setStyleSheet(m_on ? onStyle : offStyle);
}

void SwitchButton::setOn(bool on)
{
    // An unchanged state does nothing; otherwise the flip goes through ChangeOnOff so the picture
    // follows.
    if (m_on == on)
        return;
    ChangeOnOff();
}
