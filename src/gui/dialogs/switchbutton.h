#pragma once

#include <QPushButton>

// An on/off switch whose whole face is a picture: green with 已开启 when on, grey
// with 已关闭 when off. A click flips it; it never takes keyboard focus.
class SwitchButton : public QPushButton
{
    Q_OBJECT
public:
    explicit SwitchButton(QWidget *parent = nullptr);

    void setOn(bool on);
    bool isOn() const { return m_on; }

public slots:
    void ChangeOnOff();

private:
    bool m_on = true;
    const QString onStyle;
    const QString offStyle;
};
