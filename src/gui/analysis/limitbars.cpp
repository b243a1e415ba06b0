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
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void LimitBars::setFigures(const std::array<qint64, 3> &keys, const std::array<qint64, 3> &tenths)
{
    m_keys = keys;
    m_tenths = tenths;
    update();
}

QSize LimitBars::minimumSizeHint() const
{
    const int row = fontMetrics().height() + 4;
    return {240, 4 * row + 4};
}

// Keys on the left, 当量 on the right, each with its title above three bars.
void LimitBars::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The skin's colours: the race in a neutral tone, the limits in the highlight.
    const QColor text = palette().color(QPalette::WindowText);
    const QColor race = palette().color(QPalette::Mid);
    const QColor limit = palette().color(QPalette::Highlight);
    const QFontMetrics fm(font());
    const int row = fm.height() + 4;
    const int labelWidth = fm.horizontalAdvance(QStringLiteral("最少当量")) + 8;
    const int groupWidth = width() / 2 - 8;
    for (int group = 0; group < 2; ++group) {
        const std::array<qint64, 3> &v = group == 0 ? m_keys : m_tenths;
        const int x0 = group * (groupWidth + 16);
        p.setPen(text);
        p.drawText(x0, 0, groupWidth, row, Qt::AlignLeft | Qt::AlignVCenter,
                   group == 0 ? QStringLiteral("键数") : QStringLiteral("当量"));
        const qint64 most = std::max<qint64>(1, *std::max_element(v.begin(), v.end()));
        for (int i = 0; i < 3; ++i) {
            const int y = (i + 1) * row;
            const QString value =
                group == 0 ? QString::number(v[size_t(i)]) : lingbo::tenthsText(v[size_t(i)]);
            const int room = groupWidth - labelWidth - fm.horizontalAdvance(value) - 6;
            const int w = int(double(std::max(room, 1)) * double(v[size_t(i)]) / double(most));
            p.drawText(x0, y, labelWidth, row, Qt::AlignLeft | Qt::AlignVCenter,
                       QString::fromUtf8(kBarNames[i]));
            p.fillRect(x0 + labelWidth, y + 3, w, row - 6, i == 0 ? race : limit);
            p.drawText(x0 + labelWidth + w + 4, y, groupWidth, row,
                       Qt::AlignLeft | Qt::AlignVCenter, value);
        }
    }
}
