#pragma once

#include <QString>
#include <QStringList>

namespace lingbo
{

struct SeedResult {
    bool usable = false; // `to` is a folder the program can write in
    int error = 0;       // errno of what made it unusable
    QString problem;     // that, in words
    QStringList added;   // files copied, relative to `to`
    QStringList notes;   // what was left alone or could not be copied, in words
};

// The record in a seeded folder of every sample file ever put there or found there,
// one relative path a line: a sample file the user deleted is not brought back.
extern const char kSeedRecord[]; // ".seeded"

// Makes `to` (and the folders above it) when missing and copies into it each file
// under `from` that it lacks and that its record does not list. Nothing already in
// `to` is replaced or written through: a file, folder or symbolic link in the way
// stays as it is, and no symbolic link inside `to` is followed. Each copy appears
// whole under its name or not at all (written beside, then renamed without
// replacing), so an interrupted seeding is completed by the next one, never doubled.
// `to` itself may be a link to a folder elsewhere (a data folder on another disk).
SeedResult seedDataFolder(const QString &from, const QString &to);

} // namespace lingbo
