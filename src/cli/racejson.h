// The object race --json prints.
#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include "cli.h"
#include "jsonout.h"

namespace lingbo::cli
{

// A word-list file of race --other, read once.
struct OtherFile {
    QString name;
    QString text;
    bool readable = false;
};

// The object for a finished race of an article of `articleLength` characters;
// `shard` is what merging it with others needs. With `json`, the long texts go
// through it (print the object with it).
QJsonObject raceJson(const RaceSetup &setup, int articleLength, const RaceOutcome &race,
                     const QList<OtherFile> &others, const QJsonObject &shard,
                     JsonOut *json = nullptr);

} // namespace lingbo::cli
