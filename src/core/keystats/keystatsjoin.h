#pragma once

#include <QString>

#include "keystats.h"

namespace lingbo
{

// Key statistics of a stretch of a key stream with what joining it to the stretches
// beside it needs: the pairs, three-key windows and runs of one key that span the
// join are made of the last keys of the one and the first keys of the other.
struct KeyStatsPiece {
    KeyStats stats;
    // The first and the last two keys at most, as keyStats() tells them apart: a
    // character that is no key of the keyboard is written as U+007F, itself none.
    QString head;
    QString tail;
    // The run of one key the stretch begins and ends with; 0 when that key is no key
    // of the keyboard. Equal to the keys when the whole stretch is one run.
    qint64 headRun = 0;
    qint64 tailRun = 0;
};

KeyStatsPiece keyStatsPiece(const QString &stream);

// `into` becomes the statistics of its stream followed by `next`'s, exactly as
// keyStatsPiece() of the joined stream gives them.
void joinKeyStats(KeyStatsPiece &into, const KeyStatsPiece &next);

} // namespace lingbo
