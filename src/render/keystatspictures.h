#pragma once

#include <QImage>
#include <QString>
#include <QVector>

#include "analysis/keystats.h"
#include "render/barchart.h"
#include "render/keyboardpicture.h"

namespace lingbo
{

// One side of a race with its key statistics.
struct NamedKeyStats {
    QString role; // 擂主 or 擂客
    QString name; // the contestant
    KeyStats stats;
};

// The share of each key of the side's keys.
KeyboardHeat keyShareHeat(const NamedKeyStats &side);
// The challenger's share minus the champion's, key by key.
KeyboardHeat keyShareDifference(const NamedKeyStats &champion, const NamedKeyStats &challenger);
// Each finger's (each row's) share of the keys, one series per side, in percent.
BarChart fingerLoadChart(const NamedKeyStats &champion, const NamedKeyStats &challenger);
BarChart rowLoadChart(const NamedKeyStats &champion, const NamedKeyStats &challenger);

struct NamedPicture {
    QString fileName; // e.g. "champion-heatmap.png"
    QString caption;
    QImage image;
};

// Both heat maps, the difference map and the finger and row load charts.
QVector<NamedPicture> keyStatsPictures(const NamedKeyStats &champion,
                                       const NamedKeyStats &challenger, const PictureStyle &style);

} // namespace lingbo
