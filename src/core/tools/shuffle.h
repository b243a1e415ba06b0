#pragma once

#include <QString>

#include <functional>

namespace lingbo
{

// A source of values 0..32767, one drawn per position.
using ShuffleRandom = std::function<int()>;

// A generator like the C runtime's rand() after srand(seed): 15-bit values.
ShuffleRandom cRuntimeRandom(quint32 seed);

// For i = 0..n-1: j = next value mod n, swap elements i and j. An element is one
// character: a surrogate pair moves as a whole, so nothing is split in two.
QString shuffleText(const QString &text, const ShuffleRandom &random);

// Seeded with the time in whole seconds at every call, so two shuffles within the
// same second draw the same values.
QString shuffleText(const QString &text);

} // namespace lingbo
