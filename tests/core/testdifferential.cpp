// The fast engine against the row-by-row reference on generated races built to hit
// the hard cases: overlapping and repeated words, words with "_" or blanks, symbol
// rows for "_", empty codes, selection codes, the single-character option,
// characters outside the BMP and unconverted marks; and junk: random bytes read as
// a file is, raced with tables of its own pieces.
#include <QRandomGenerator>
#include <QtTest>

#include "race/article.h"
#include "race/codetable.h"
#include "race/raceengine.h"
#include "race/wordindex.h"
#include "testutil.h"
#include "text/textdecode.h"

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

// Random bytes decoded like any file: letters, symbols and arrows that the forced
// table's codes hold too, and characters of every kind.
QString junkArticle(QRandomGenerator &g, int bytes)
{
    QByteArray b(bytes, Qt::Uninitialized);
    for (char &c : b)
        c = char(g.bounded(256));
    return normaliseArticle(textOfBytes(b));
}

// Rows whose words are pieces of the text, so that most of them occur.
CodeTable piecesTable(QRandomGenerator &g, const QString &text, int rows)
{
    QString table;
    for (int i = 0; i < rows && !text.isEmpty(); ++i) {
        const int at = g.bounded(text.size());
        QString word = text.mid(at, g.bounded(1, 4));
        word.remove(QLatin1Char('\t'));
        table += word + QLatin1Char('\t') + randomCode(g) + QLatin1Char('\n');
    }
    return CodeTable(table);
}

void compareEngines(const SideInput &in)
{
    const SideResult fast = runSide(in, Engine::Fast);
    const SideResult literal = runSide(in, Engine::Literal);
    QCOMPARE(fast.end, literal.end);
    QCOMPARE(fast.tally.keySequence, literal.tally.keySequence);
    QCOMPARE(fast.tally.missingChars, literal.tally.missingChars);
    QCOMPARE(fast.tally.allCodes.size(), literal.tally.allCodes.size());
    QVERIFY(fast.tally == literal.tally);

    // As the pieces of a long article race: the tables' tries built beforehand, and
    // the texts only counted when the merge needs no more.
    const WordTrie forced(*in.forced, false);
    const WordTrie table = in.table ? WordTrie(*in.table, in.options.singleCharOnly) : WordTrie();
    const WordTrie symbols = in.symbols ? WordTrie(*in.symbols, false) : WordTrie();
    SideInput prepared = in;
    prepared.words = {&forced, in.table ? &table : nullptr, in.symbols ? &symbols : nullptr};
    QVERIFY(runSide(prepared).tally == literal.tally);
    prepared.keepTexts = false;
    const SideResult counted = runSide(prepared);
    QCOMPARE(counted.end, literal.end);
    RaceTally t = counted.tally;
    if (counted.counted) {
        QCOMPARE(counted.nonHanziCount, literal.tally.nonHanzi.size());
        QCOMPARE(counted.missingCount, literal.tally.missingChars.size());
        t.keySequence = literal.tally.keySequence;
        t.nonHanzi = literal.tally.nonHanzi;
        t.missingChars = literal.tally.missingChars;
    }
    QVERIFY(t == literal.tally);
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
        compareEngines(in);
    }

    void junkAgrees_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<int>("bytes");
        for (quint32 seed = 1; seed <= 300; ++seed)
            QTest::addRow("small %u", seed) << seed << 200;
        for (quint32 seed = 1; seed <= 20; ++seed)
            QTest::addRow("big %u", seed) << seed << 6000;
    }

    void junkAgrees()
    {
        QFETCH(quint32, seed);
        QFETCH(int, bytes);
        QRandomGenerator g(seed * 104729u + quint32(bytes));
        const QString article = junkArticle(g, bytes);
        const CodeTable t = piecesTable(g, article, bytes / 4);
        const CodeTable sym = piecesTable(g, article, 8);
        SideInput in = test::side(article, &t, &sym);
        in.options.singleCharOnly = g.bounded(4) == 0;
        compareEngines(in);
    }

    // Words that the forced codes hold (";" types as "↓;↓") match inside those codes
    // too; the fast engine rewrites the codes instead of racing row by row.
    void wordsInsideCodesStayIndexed_data()
    {
        QTest::addColumn<QString>("article");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<bool>("literalRows");
        const QStringList arrow = {QStringLiteral("中\tz"), QStringLiteral("↓\tjt"),
                                   QStringLiteral("国\tg")};
        QTest::newRow("arrow") << QStringLiteral("中;国↓,↓") << arrow << false;
        QTest::newRow("arrow to blank") << QStringLiteral("↓;↓") << QStringList{"↓\t"} << false;
        // "↓中" starts in the code "↓;↓" and ends in the text after it.
        QTest::newRow("across a code's end")
            << QStringLiteral(";中↓中") << QStringList{"↓中\tx"} << true;
    }

    void wordsInsideCodesStayIndexed()
    {
        QFETCH(QString, article);
        QFETCH(QStringList, rows);
        QFETCH(bool, literalRows);
        const CodeTable t = test::table(rows);
        const CodeTable sym = test::table({QStringLiteral("，\t,")});
        const SideInput in = test::side(article, &t, &sym);
        QCOMPARE(runSide(in).literalRows, literalRows);
        compareEngines(in);
    }
};

QTEST_GUILESS_MAIN(TestDifferential)
#include "testdifferential.moc"
