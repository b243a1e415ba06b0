#include "limitbars.h"

#include <QPainter>

#include <algorithm>

#include "analysis/equivalents.h"

namespace
{

const char *const kBarNames[3] = {"赛码", "最少键数", "最少当量"};

} // namespace

LimitBars::LimitBars(QWidget *parent) : QWidget(parent)
{
    setMinimumHeight(130);
}

void LimitBars::setFigures(const std::array<qint64, 3> &keys, const std::array<qint64, 3> &tenths)
{
    m_keys = keys;
    m_tenths = tenths;
    update();
}

void LimitBars::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The skin's colours: the race in the text colour, the limits in the highlight.
    const QColor text = palette().color(QPalette::WindowText);
    const QColor race = palette().color(QPalette::Mid);
    const QColor limit = palette().color(QPalette::Highlight);
    const QFontMetrics fm(font());
    const int labelWidth = fm.horizontalAdvance(QStringLiteral("最少当量")) + 8;
    const int rowHeight = std::max(fm.height() + 2, (height() - 2 * fm.height()) / 6);
    int y = 0;
    for (int group = 0; group < 2; ++group) {
        const std::array<qint64, 3> &v = group == 0 ? m_keys : m_tenths;
        p.setPen(text);
        p.drawText(0, y, width(), fm.height(), Qt::AlignLeft | Qt::AlignVCenter,
                   group == 0 ? QStringLiteral("键数") : QStringLiteral("当量"));
        y += fm.height();
        const qint64 most = std::max<qint64>(1, *std::max_element(v.begin(), v.end()));
        for (int i = 0; i < 3; ++i) {
            const QString value =
                group == 0 ? QString::number(v[size_t(i)]) : lingbo::tenthsText(v[size_t(i)]);
            const int room = width() - labelWidth - fm.horizontalAdvance(value) - 12;
            const int w = int(double(std::max(room, 1)) * double(v[size_t(i)]) / double(most));
            p.setPen(text);
            p.drawText(0, y, labelWidth, rowHeight, Qt::AlignLeft | Qt::AlignVCenter,
                       QString::fromUtf8(kBarNames[i]));
            p.fillRect(labelWidth, y + 2, w, rowHeight - 4, i == 0 ? race : limit);
            p.drawText(labelWidth + w + 4, y, width(), rowHeight, Qt::AlignLeft | Qt::AlignVCenter,
                       value);
            y += rowHeight;
        }
    }
}
