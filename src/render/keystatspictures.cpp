#include "keystatspictures.h"

namespace lingbo
{

namespace
{

QString sideTitle(const NamedKeyStats &side)
{
    return side.name.isEmpty() ? side.role : side.role + QLatin1Char(' ') + side.name;
}

template <size_t N>
QVector<double> percentages(const std::array<qint64, N> &counts, qint64 base, size_t count)
{
    QVector<double> v;
    for (size_t i = 0; i < count; ++i)
        v.append(base > 0 ? double(counts[i] * 100) / double(base) : 0.0);
    return v;
}

template <size_t N>
BarChart loadChart(const QString &title, const QStringList &names, size_t count,
                   const NamedKeyStats &champion, const std::array<qint64, N> &z,
                   const NamedKeyStats &challenger, const std::array<qint64, N> &k)
{
    BarChart chart;
    chart.title = title;
    chart.categories = names.mid(0, int(count));
    chart.unit = QStringLiteral("%");
    chart.series = {{sideTitle(champion), percentages(z, champion.stats.keys, count)},
                    {sideTitle(challenger), percentages(k, challenger.stats.keys, count)}};
    return chart;
}

} // namespace

KeyboardHeat keyShareHeat(const NamedKeyStats &side)
{
    KeyboardHeat heat;
    heat.title = sideTitle(side) + QStringLiteral("：各键占比");
    const double n = double(side.stats.keys);
    for (auto it = side.stats.perKey.cbegin(); it != side.stats.perKey.cend(); ++it)
        heat.values.insert(it.key(), double(it.value()) / n);
    const qint64 others = side.stats.rows[size_t(KeyRow::Other)];
    if (others > 0)
        heat.values.insert(QChar(0xFFFF), double(others) / n);
    return heat;
}

KeyboardHeat keyShareDifference(const NamedKeyStats &champion, const NamedKeyStats &challenger)
{
    const KeyboardHeat z = keyShareHeat(champion);
    const KeyboardHeat k = keyShareHeat(challenger);
    KeyboardHeat heat;
    heat.title = QStringLiteral("各键占比之差：擂客 − 擂主");
    heat.diverging = true;
    for (auto it = k.values.cbegin(); it != k.values.cend(); ++it)
        heat.values.insert(it.key(), it.value() - z.values.value(it.key(), 0.0));
    for (auto it = z.values.cbegin(); it != z.values.cend(); ++it)
        if (!k.values.contains(it.key()))
            heat.values.insert(it.key(), -it.value());
    return heat;
}

BarChart fingerLoadChart(const NamedKeyStats &champion, const NamedKeyStats &challenger)
{
    return loadChart(QStringLiteral("手指负荷"), fingerNames(), kFingerCount, champion,
                     champion.stats.fingers, challenger, challenger.stats.fingers);
}

BarChart rowLoadChart(const NamedKeyStats &champion, const NamedKeyStats &challenger)
{
    return loadChart(QStringLiteral("各排负荷"), keyRowNames(), kKeyRowCount, champion,
                     champion.stats.rows, challenger, challenger.stats.rows);
}

QVector<NamedPicture> keyStatsPictures(const NamedKeyStats &champion,
                                       const NamedKeyStats &challenger, const PictureStyle &style)
{
    return {
        {QStringLiteral("champion-heatmap.png"), sideTitle(champion),
         drawKeyboardHeat(keyShareHeat(champion), style)},
        {QStringLiteral("challenger-heatmap.png"), sideTitle(challenger),
         drawKeyboardHeat(keyShareHeat(challenger), style)},
        {QStringLiteral("difference-heatmap.png"), QStringLiteral("擂客 − 擂主"),
         drawKeyboardHeat(keyShareDifference(champion, challenger), style)},
        {QStringLiteral("finger-load.png"), QStringLiteral("手指负荷"),
         drawBarChart(fingerLoadChart(champion, challenger), style)},
        {QStringLiteral("row-load.png"), QStringLiteral("各排负荷"),
         drawBarChart(rowLoadChart(champion, challenger), style)},
    };
}

} // namespace lingbo
