#pragma once

#include <QImage>
#include <QString>
#include <QVector>

#include "keystats/keystatsides.h"
#include "render/barchart.h"
#include "render/keyboardpicture.h"

namespace lingbo
{

// Each side's share of its keys, key by key, titled with its table, the article,
// the route and the key count, both on one scale (sharedHeatScale).
struct KeyShareHeats {
    KeyboardHeat champion;
    KeyboardHeat challenger;
    KeyboardHeat difference; // the challenger's share minus the champion's, its colours named
};
KeyShareHeats keyShareHeats(const KeyStatsPair &pair);

// The share of each key of one side's keys, on a scale of its own.
KeyboardHeat keyShareHeat(const NamedKeyStats &side);
// Each finger's (each row's) share of the keys, one series per side, in percent,
// each bar labelled as the statistics' report writes it.
BarChart fingerLoadChart(const KeyStatsPair &pair);
BarChart rowLoadChart(const KeyStatsPair &pair);

struct NamedPicture {
    QString fileName; // e.g. "champion-heatmap.png"
    QString caption;
    QImage image;
};

// Both heat maps, the difference map and the finger and row load charts.
QVector<NamedPicture> keyStatsPictures(const KeyStatsPair &pair, const PictureStyle &style);

// Writes a picture as PNG whole or not at all: a half-written picture is worse than none.
bool savePng(const QImage &image, const QString &path);
// Makes dir and writes every picture into it under its file name, all of them or
// none (earlier files keep what they held); on failure `failed` names the path that
// could not be written.
bool savePictures(const QVector<NamedPicture> &pictures, const QString &dir,
                  QString *failed = nullptr);

} // namespace lingbo
