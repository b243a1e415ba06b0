#pragma once

#include <QImage>
#include <QPalette>
#include <QStringList>
#include <QVector>

// The ranking as horizontal bars of speed, in the window's colours; a null image
// when there is nothing ranked.
QImage leagueChart(const QString &title, const QStringList &names, const QVector<double> &speeds,
                   const QPalette &palette);
