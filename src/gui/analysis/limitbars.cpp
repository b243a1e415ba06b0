#include "limitbars.h"

#include <QPainter>

#include "analysis/skinpicturestyle.h"
#include "render/barchart.h"

LimitBars::LimitBars(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setMaximumHeight(250); // the lost-keys table below needs the room more
}

void LimitBars::setFigures(const std::array<qint64, 3> &keys, const std::array<qint64, 3> &tenths)
{
    m_keys = keys;
    m_tenths = tenths;
    m_set = true;
    restyle();
}

void LimitBars::restyle()
{
    if (!m_set)
        return;
    lingbo::BarChart chart;
    chart.categories = QStringList{QStringLiteral("键数"), QStringLiteral("当量")};
    chart.horizontal = true;
    const char *const ways[3] = {"赛码", "最少键数", "最少当量"};
    for (int w = 0; w < 3; ++w)
        chart.series.append({QString::fromUtf8(ways[w]),
                             {double(m_keys[size_t(w)]), double(m_tenths[size_t(w)]) / 10}});
    m_chart = lingbo::drawBarChart(chart, lingbo::skinPictureStyle(window()));
    updateGeometry();
    update();
}

QSize LimitBars::sizeHint() const
{
    if (m_chart.isNull())
        return {360, 160};
    return (QSizeF(m_chart.size()) / m_chart.devicePixelRatio()).toSize();
}

// At its own size, scaled down only when the pane is narrower.
void LimitBars::paintEvent(QPaintEvent *)
{
    if (m_chart.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSizeF logical = QSizeF(m_chart.size()) / m_chart.devicePixelRatio();
    const QSizeF fitted = logical.width() <= width() && logical.height() <= height()
                              ? logical
                              : logical.scaled(QSizeF(width(), height()), Qt::KeepAspectRatio);
    p.drawImage(QRectF(QPointF(0, 0), fitted), m_chart);
}
