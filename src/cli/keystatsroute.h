#pragma once

#include "cli.h"
#include "keystats/keystatsides.h"

namespace lingbo::cli
{

// --route R of keystats and heatmap: whose keys are described.
Option routeOption();

// The article's name as the pictures and reports write it: its file name without
// the extension, or its opening words for standard input.
QString articleName(const QString &path, const QString &article);

// Races as `race` does (ARTICLE, the race options, --route) and describes both sides'
// keys along the route: the one pipeline of keystats, heatmap and report. Returns
// false with `status` set when the command stops.
bool raceKeyStats(const Args &a, const AppSettings &settings, KeyStatsPair &pair, int &status,
                  RaceSetup *setup = nullptr, RaceOutcome *race = nullptr);

} // namespace lingbo::cli
