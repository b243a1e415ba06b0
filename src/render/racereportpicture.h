#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include "racereport/racereport.h"
#include "render/picturestyle.h"

class QPainter;

namespace lingbo
{

// The picture of a race to share (战报): the two report lines, the verdict, race
// against limit for both sides, both heat maps on one scale and the finger load.
// Its logical size.
QSize raceReportSize();
void paintRaceReport(QPainter &painter, const RaceReport &report, const PictureStyle &style);
QImage drawRaceReport(const RaceReport &report, const PictureStyle &style);

// Writes the picture whole or not at all: SVG (sharp in print, text kept as text)
// for a path ending in .svg, PNG otherwise. False when it cannot be written.
bool saveRaceReport(const RaceReport &report, const QString &path, const PictureStyle &style);

} // namespace lingbo
