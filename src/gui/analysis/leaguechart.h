#pragma once

#include <QStringList>
#include <QVector>

#include "render/barchart.h"

// The ranking as horizontal bars of speed, each labelled with its speed as the table
// writes it.
lingbo::BarChart leagueChart(const QString &title, const QStringList &names,
                             const QVector<double> &speeds, const QStringList &speedTexts);
