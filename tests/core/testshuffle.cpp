/*
 * Tests shuffleText, which swaps each position of a text in turn with a partner drawn from a
 * ShuffleRandom, counting a surrogate pair as one position. cRuntimeRandom(seed) gives the classic
 * C rand sequence of 15-bit values. values() replays fixed draws so the swaps can be traced by
 * hand.
 */
#include <QtTest>

#include <algorithm>

#include "tools/shuffle.h"

using namespace lingbo;

namespace
{

// Sorting the UTF-16 units gives a form in which any two permutations of one text compare equal.
QString sorted(QString s)
{
    std::sort(s.begin(), s.end());
    return s;
}

// Hands out the given values in turn, then zeros.
ShuffleRandom values(QVector<int> v)
{
    // The counter is captured in a mutable lambda, so each call moves on; past the end it returns
    // 0.
    return [v, i = 0]() mutable { return i < v.size() ? v.at(i++) : 0; };
}

} // namespace

class TestShuffle : public QObject
{
    Q_OBJECT

private slots:
    void generatorIsTheClassicRand()
    {
        const ShuffleRandom r = cRuntimeRandom(1);
        // 41, 18467 and 6334 are the first three values of the classic rand after seeding with 1.
        QCOMPARE(r(), 41);
        QCOMPARE(r(), 18467);
        QCOMPARE(r(), 6334);
        const ShuffleRandom t = cRuntimeRandom(123456789);
        for (int i = 0; i < 100000; ++i) {
            const int v = t();
            QVERIFY(v >= 0 && v <= 32767);
        }
    }

    void swapsEachPositionWithTheDrawnPartner_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVector<int>>("draws");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one character") << "字" << QVector<int>{32767} << "字";
        QTest::newRow("empty") << "" << QVector<int>{} << "";
        // i=0 j=2: cba; i=1 j=0: bca; i=2 j=2: bca
        QTest::newRow("partner over the whole text") << "abc" << QVector<int>{2, 3, 5} << "bca";
        // i=0 j=1 gives \nab, i=1 j=0 gives a\nb, and i=2 j=1 gives ab\n.
        QTest::newRow("line feeds move too") << "a\nb" << QVector<int>{1, 0, 1} << "ab\n";
        // There are three positions: i=0 j=1 gives 😀ab, i=1 j=1 changes nothing, and i=2 j=0 gives
        // ba😀.
        QTest::newRow("surrogate pair stays whole")
            << QStringLiteral("a😀b") << QVector<int>{1, 1, 0} << QStringLiteral("ba😀");
    }

    void swapsEachPositionWithTheDrawnPartner()
    {
        QFETCH(QString, text);
        QFETCH(QVector<int>, draws);
        QFETCH(QString, expected);
        QCOMPARE(shuffleText(text, values(draws)), expected);
    }

    void keepsEveryCharacter()
    {
        const QString text = QStringLiteral("天地玄黄，宇宙洪荒。\n日月盈昃，辰宿列张。 abc");
        const QString out = shuffleText(text, cRuntimeRandom(7));
        QVERIFY(out != text);
        QCOMPARE(sorted(out), sorted(text));
        QCOMPARE(sorted(shuffleText(text)), sorted(text));
    }

    void sameSeedSameResult()
    {
        QString text;
        for (int i = 0; i < 2000; ++i)
            text += QChar(0x4e00 + i);
        QCOMPARE(shuffleText(text, cRuntimeRandom(99)), shuffleText(text, cRuntimeRandom(99)));
        QVERIFY(shuffleText(text, cRuntimeRandom(99)) != shuffleText(text, cRuntimeRandom(100)));
    }

    // Partners come from 15-bit values: beyond 32768 a character leaves its place
    // only at its own turn, for a place below.
    void farPositionsAreNeverDrawn()
    {
        const QString text = QString(32768, QLatin1Char('a')) + QStringLiteral("XYZ");
        const QString out = shuffleText(text, cRuntimeRandom(2024));
        QCOMPARE(out.right(3), QStringLiteral("aaa"));
        QCOMPARE(sorted(out), sorted(text));

        QVector<int> draws(32768, 0);
        // X, Y and Z, at positions 32768 to 32770, swap with places 1, 2 and 32767. The zero draws
        // before them only swap a's with a's.
        draws << 1 << 2 << 32767;
        const QString exact = shuffleText(text, values(draws));
        QCOMPARE(exact.mid(1, 2), QStringLiteral("XY"));
        QCOMPARE(exact.at(32767), QLatin1Char('Z'));
        QCOMPARE(exact.right(3), QStringLiteral("aaa"));
    }
};

QTEST_GUILESS_MAIN(TestShuffle)
#include "testshuffle.moc"
