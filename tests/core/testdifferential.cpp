// The fast engine against the row-by-row reference on generated races built to hit
// the hard cases: overlapping and repeated words, words with "_" or blanks, symbol
// rows for "_", empty codes, selection codes, the single-character option,
// characters outside the BMP and unconverted marks.
#include <QRandomGenerator>
#include <QtTest>

#include "race/codetable.h"
#include "race/raceengine.h"
#include "testutil.h"

using namespace lingbo;

namespace
{

// A small alphabet makes words collide and overlap often.
const QStringList kUnits = {QStringLiteral("谢"),
                            QStringLiteral("的"),
                            QStringLiteral("中"),
                            QStringLiteral("国"),
                            QStringLiteral("人"),
                            QStringLiteral("a"),
                            QStringLiteral("_"),
                            QStringLiteral("！"),
                            QStringLiteral("，"),
                            QStringLiteral("1"),
                            QStringLiteral(";"),
                            QStringLiteral("〇"),
                            QString::fromUcs4(U"\U00020000"),
                            QStringLiteral("↓")};

QString randomText(QRandomGenerator &g, int maxLen)
{
    QString s;
    const int len = g.bounded(1, maxLen + 1);
    for (int i = 0; i < len; ++i)
        s += kUnits.at(g.bounded(kUnits.size()));
    return s;
}

QString randomCode(QRandomGenerator &g)
{
    static const QStringList pieces = {
        QStringLiteral("a"), QStringLiteral("z"),  QStringLiteral("_"),
        QStringLiteral("2"), QStringLiteral("3"),  QStringLiteral("1"),
        QStringLiteral(";"), QStringLiteral("中"), QStringLiteral(" ")};
    QString c;
    const int len = g.bounded(0, 5);
    for (int i = 0; i < len; ++i)
        c += pieces.at(g.bounded(pieces.size()));
    return c;
}

CodeTable randomTable(QRandomGenerator &g, int rows, int maxWord)
{
    QString text;
    for (int i = 0; i < rows; ++i) {
        QString word = randomText(g, maxWord);
        if (g.bounded(40) == 0)
            word.insert(g.bounded(word.size() + 1), QLatin1Char(' '));
        if (g.bounded(60) == 0)
            word.clear();
        text += word + QLatin1Char('\t') + randomCode(g) + QLatin1Char('\n');
    }
    return CodeTable(text);
}

} // namespace

class TestDifferential : public QObject
{
    Q_OBJECT

private slots:
    void enginesAgree_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("articleLength");
        // Many small races hit the corner cases; fewer big ones let them interact.
        for (quint32 seed = 1; seed <= 1500; ++seed)
            QTest::addRow("small %u", seed) << seed << 40 << 60;
        for (quint32 seed = 1; seed <= 60; ++seed)
            QTest::addRow("big %u", seed) << seed << 400 << 2000;
    }

    void enginesAgree()
    {
        QFETCH(quint32, seed);
        QFETCH(int, rows);
        QFETCH(int, articleLength);
        QRandomGenerator g(seed * 7919u + quint32(rows));
        const CodeTable t = randomTable(g, g.bounded(1, rows), 4);
        const CodeTable sym = randomTable(g, g.bounded(0, 6), 1);
        SideInput in = test::side(randomText(g, articleLength), &t, g.bounded(8) ? &sym : nullptr);
        in.options.singleCharOnly = g.bounded(4) == 0;
        in.options.selectionKeys = g.bounded(2) == 0;
        const SideResult fast = runSide(in, Engine::Fast);
        const SideResult literal = runSide(in, Engine::Literal);
        QCOMPARE(fast.end, literal.end);
        QCOMPARE(fast.tally.keySequence, literal.tally.keySequence);
        QCOMPARE(fast.tally.missingChars, literal.tally.missingChars);
        QCOMPARE(fast.tally.allCodes.size(), literal.tally.allCodes.size());
        QVERIFY(fast.tally == literal.tally);
    }
};

QTEST_GUILESS_MAIN(TestDifferential)
#include "testdifferential.moc"
