#pragma once

#include <QString>

#include "race/racetally.h"

namespace lingbo
{

// The statistics report of a code table (decoded text, LF line ends): entries,
// code lengths, keys and their use, selections, word lengths. Lines without a
// code (empty lines, a word alone) are not entries and are not counted. Words and
// codes are measured in characters: one beyond the BMP counts once.
// `elements`, when given, receives the code elements in order of first use with
// their counts.
QString tableStatsReport(const QString &tableText, TallyList *elements = nullptr);

struct TableStatsResult {
    enum Status {
        Ok,        // read and reported
        Missing,   // no such file: reported with every count 0
        Unreadable // exists but cannot be read: no report
    };
    Status status = Ok;
    QString report;
};

// Reads the table file as the race reads it and reports on it.
TableStatsResult tableStatsOfFile(const QString &path);

} // namespace lingbo
