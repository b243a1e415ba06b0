#pragma once

#include <QByteArray>
#include <QFile>
#include <QRandomGenerator>
#include <QTest>

#include "race/codetable.h"
#include "race/raceengine.h"
#include "testutil.h"

namespace lingbo::test
{

// Reproducible noise: the same bytes on every run.
inline QByteArray randomBytes(int size, quint32 seed)
{
    QRandomGenerator g(seed);
    QByteArray b(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        b[i] = char(g.bounded(256));
    return b;
}

// Races with both engines, which must agree, and returns the tally.
inline RaceTally raceBoth(const SideInput &in)
{
    const SideResult fast = runSide(in, Engine::Fast);
    const SideResult literal = runSide(in, Engine::Literal);
    [&] {
        QCOMPARE(fast.end, literal.end);
        QCOMPARE(fast.tally.keySequence, literal.tally.keySequence);
        QVERIFY(fast.tally == literal.tally);
    }();
    return fast.tally;
}

} // namespace lingbo::test
