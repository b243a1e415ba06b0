#pragma once

#include <QWidget>

#include "render/keyboardpicture.h"

// A keyboard heat map drawn at the widget's size in the window's skin: the picture
// keeps its proportions and stays sharp however large the window.
class HeatView : public QWidget
{
    Q_OBJECT

public:
    explicit HeatView(QWidget *parent = nullptr);

    void setHeat(const lingbo::KeyboardHeat &heat);
    const lingbo::KeyboardHeat &heat() const { return m_heat; }
    // Where the keyboard's logical picture is drawn, in widget coordinates.
    QRectF pictureArea() const;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    lingbo::KeyboardHeat m_heat;
    bool m_set = false;
};
