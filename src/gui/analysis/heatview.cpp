/*
 * Draws a keyboard heat map scaled to the widget. The picture's natural size comes from the
 * keyboard layout with empty inputs. pictureArea fits that size into the widget with its aspect
 * ratio kept, anchored top-left. paintEvent scales the painter by the same ratio and paints in the
 * layout's own coordinates.
 */
#include "heatview.h"

#include <QPainter>

#include "analysis/skinpicturestyle.h"

namespace
{

QSizeF natural()
{
    return QSizeF(lingbo::keyboardHeatLayout({}, {}).size);
}

} // namespace

HeatView::HeatView(QWidget *parent) : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // The widget cannot shrink below half the picture's natural size.
    setMinimumSize((natural() / 2).toSize());
}

void HeatView::setHeat(const lingbo::KeyboardHeat &heat)
{
    m_heat = heat;
    m_set = true;
    update();
}

QRectF HeatView::pictureArea() const
{
    const QSizeF fitted = natural().scaled(size(), Qt::KeepAspectRatio);
    return QRectF(QPointF(0, 0), fitted);
}

QSize HeatView::sizeHint() const
{
    return natural().toSize();
}

int HeatView::heightForWidth(int width) const
{
    const QSizeF n = natural();
    // For a natural size of 800×300, a width of 400 gives a height of 150.
    return int(width * n.height() / n.width());
}

void HeatView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const lingbo::PictureStyle style = lingbo::skinPictureStyle(window());
    p.fillRect(rect(), style.background);
    // Until setHeat is called, only the skin's background is painted.
    if (!m_set)
        return;
    const QRectF area = pictureArea();
    p.scale(area.width() / natural().width(), area.height() / natural().height());
    lingbo::paintKeyboardHeat(p, QPointF(0, 0), m_heat, style);
}
