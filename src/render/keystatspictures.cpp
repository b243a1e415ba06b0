/*
 * Turns two sides' key statistics into pictures and saves them as PNG files. keyShareHeats builds
 * each side's per-key share map with shareHeat and puts both on one colour scale. It then derives
 * a difference map from those two shares. keyStatsPictures draws the three maps plus finger and
 * row load charts that loadChart builds from per-finger and per-row counts. savePictures encodes
 * every picture in memory before handing any bytes to one FileBatch, so a failed encoding writes
 * nothing.
 */
#include "keystatspictures.h"

#include <QBuffer>
#include <QDir>

#include "text/filewrite.h"

namespace lingbo
{

namespace
{

// The role alone when the side has no name, else the role, a space and the name.
QString sideTitle(const NamedKeyStats &side)
{
    return side.name.isEmpty() ? side.role : side.role + QLatin1Char(' ') + side.name;
}

// "中文杂录二十万字 · 最少键数路线 · 529945 键": what the shares are of.
QString whereFrom(const KeyStatsPair &pair, const NamedKeyStats *side)
{
    // Only the parts that apply are joined; with none of them the result is empty, which callers
    // test before adding a separator.
    QStringList parts;
    if (!pair.article.isEmpty())
        parts << pair.article;
    if (pair.route != KeyRoute::Race)
        parts << keyRouteName(pair.route) + QStringLiteral("路线");
    if (side)
        parts << QStringLiteral("%1 键").arg(side->stats.keys);
    return parts.join(QStringLiteral(" · "));
}

// One bar per category, its value that category's share of the side's keys in percent: 1234 of
// 5000 keys gives 24.68. A side with no keys gets 0 rather than a division by zero, and each label
// is shareText with its last character removed.
template <size_t N>
BarSeries loadSeries(const NamedKeyStats &side, const std::array<qint64, N> &counts, size_t count)
{
    BarSeries s;
    s.name = sideTitle(side);
    for (size_t i = 0; i < count; ++i) {
        const qint64 base = side.stats.keys;
        s.values.append(base > 0 ? double(counts[i] * 100) / double(base) : 0.0);
        QString share = shareText(counts[i], base);
        share.chop(1); // the chart's unit writes the %
        s.labels.append(share);
    }
    return s;
}

// Only the first count names become categories, so names and both arrays must hold at least count
// entries. The champion's series comes before the challenger's.
template <size_t N>
BarChart loadChart(const QString &title, const QStringList &names, size_t count,
                   const KeyStatsPair &pair, const std::array<qint64, N> &z,
                   const std::array<qint64, N> &k)
{
    BarChart chart;
    const QString from = whereFrom(pair, nullptr);
    chart.title = from.isEmpty() ? title : title + QStringLiteral(" · ") + from;
    chart.categories = names.mid(0, int(count));
    chart.unit = QStringLiteral("%");
    chart.alwaysFromZero = true; // shares of one whole: a cut axis would mislead
    chart.series = {loadSeries(pair.champion, z, count), loadSeries(pair.challenger, k, count)};
    return chart;
}

// Each key's count over the side's total keys, a share between 0 and 1 that the percent flag
// writes as a percentage. The Other row's share is stored under QChar(0xFFFF), and only when that
// row has keys.
KeyboardHeat shareHeat(const NamedKeyStats &side)
{
    KeyboardHeat heat;
    const double n = double(side.stats.keys);
    for (auto it = side.stats.perKey.cbegin(); it != side.stats.perKey.cend(); ++it)
        heat.values.insert(it.key(), double(it.value()) / n);
    const qint64 others = side.stats.rows[size_t(KeyRow::Other)];
    if (others > 0)
        heat.values.insert(QChar(0xFFFF), double(others) / n);
    return heat;
}

} // namespace

KeyboardHeat keyShareHeat(const NamedKeyStats &side)
{
    KeyboardHeat heat = shareHeat(side);
    heat.title = sideTitle(side) + QStringLiteral("：各键占比");
    return heat;
}

KeyShareHeats keyShareHeats(const KeyStatsPair &pair)
{
    KeyShareHeats h;
    h.champion = shareHeat(pair.champion);
    h.challenger = shareHeat(pair.challenger);
    h.champion.title = sideTitle(pair.champion) + QStringLiteral("：各键占比 · ") +
                       whereFrom(pair, &pair.champion);
    h.challenger.title = sideTitle(pair.challenger) + QStringLiteral("：各键占比 · ") +
                         whereFrom(pair, &pair.challenger);
    // Both sides are scaled before the difference map is built; the difference keeps its own NaN
    // ends and so its own scale.
    shareHeatScale({&h.champion, &h.challenger});

    KeyboardHeat &d = h.difference;
    d.diverging = true;
    // The difference covers the union of both sides' keys. A key only the challenger pressed keeps
    // its full share, and the second loop adds keys only the champion pressed as negatives. For
    // example, 0.12 against 0.10 gives 0.02, and a champion-only key at 0.03 gives -0.03.
    for (auto it = h.challenger.values.cbegin(); it != h.challenger.values.cend(); ++it)
        d.values.insert(it.key(), it.value() - h.champion.values.value(it.key(), 0.0));
    for (auto it = h.champion.values.cbegin(); it != h.champion.values.cend(); ++it)
        if (!h.challenger.values.contains(it.key()))
            d.values.insert(it.key(), -it.value());
    const QString from = whereFrom(pair, nullptr);
    d.title = QStringLiteral("各键占比之差：") + sideTitle(pair.challenger) +
              QStringLiteral(" − ") + sideTitle(pair.champion) +
              (from.isEmpty() ? QString() : QStringLiteral(" · ") + from);
    d.legendNote =
        QStringLiteral("红 = %1多按，蓝 = %2多按").arg(pair.challenger.role, pair.champion.role);
    return h;
}

BarChart fingerLoadChart(const KeyStatsPair &pair)
{
    return loadChart(QStringLiteral("手指负荷"), fingerNames(), kFingerCount, pair,
                     pair.champion.stats.fingers, pair.challenger.stats.fingers);
}

BarChart rowLoadChart(const KeyStatsPair &pair)
{
    return loadChart(QStringLiteral("各排负荷"), keyRowNames(), kKeyRowCount, pair,
                     pair.champion.stats.rows, pair.challenger.stats.rows);
}

QVector<NamedPicture> keyStatsPictures(const KeyStatsPair &pair, const PictureStyle &style)
{
    // Both sides' maps come from one keyShareHeats call so they share a scale; the difference
    // picture's caption is its legend note.
    const KeyShareHeats heats = keyShareHeats(pair);
    return {
        {QStringLiteral("champion-heatmap.png"), sideTitle(pair.champion),
         drawKeyboardHeat(heats.champion, style)},
        {QStringLiteral("challenger-heatmap.png"), sideTitle(pair.challenger),
         drawKeyboardHeat(heats.challenger, style)},
        {QStringLiteral("difference-heatmap.png"), heats.difference.legendNote,
         drawKeyboardHeat(heats.difference, style)},
        {QStringLiteral("finger-load.png"), QStringLiteral("手指负荷"),
         drawBarChart(fingerLoadChart(pair), style)},
        {QStringLiteral("row-load.png"), QStringLiteral("各排负荷"),
         drawBarChart(rowLoadChart(pair), style)},
    };
}

// Encodes into memory only; false if the buffer cannot open or PNG encoding fails.
bool pngBytes(const QImage &image, QByteArray &bytes)
{
    QBuffer buffer(&bytes);
    return buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "PNG");
}

bool savePng(const QImage &image, const QString &path)
{
    QByteArray bytes;
    // Encoding finishes before any file is touched, so writeFileWhole always receives complete
    // bytes.
    return pngBytes(image, bytes) && writeFileWhole(path, bytes);
}

bool savePictures(const QVector<NamedPicture> &pictures, const QString &dir, QString *failed)
{
    // mkpath also succeeds when the directory already exists; on failure the directory itself is
    // reported.
    if (!QDir().mkpath(dir)) {
        if (failed)
            *failed = dir;
        return false;
    }
    // All the pictures or none: a set from two different races would mislead.
    FileBatch batch;
    // Every picture is encoded before the commit, so a failed encoding returns with its path
    // reported and no file of the set written.
    for (const NamedPicture &p : pictures) {
        const QString path = QDir(dir).filePath(p.fileName);
        QByteArray bytes;
        if (!pngBytes(p.image, bytes)) {
            if (failed)
                *failed = path;
            return false;
        }
        batch.add(path, bytes);
    }
    // failed is passed on so that a write error names its path as well.
    return batch.commit(failed);
}

} // namespace lingbo
