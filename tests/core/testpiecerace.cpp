// Racing an article in pieces cut at safe places, on any number of threads, gives
// exactly the race of the whole: generated races cut at every safe place, and the
// conditions of a safe place one by one.
#include <QBuffer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

#include "corpus/articlereader.h"
#include "corpus/piecerace.h"
#include "corpus/piecestream.h"
#include "driver/racedriver.h"
#include "race/article.h"
#include "settings/appsettings.h"
#include "testutil.h"
#include "text/textdecode.h"

using namespace lingbo;

// Lets StreamEnd serve as a QTest column type, so articleStreamEnds_data can list each row's
// expected ending and QTEST can compare it.
Q_DECLARE_METATYPE(StreamEnd)

namespace
{

// Few characters, so that words overlap and barriers are sometimes there and
// sometimes spoilt by a word that contains them.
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
                            QStringLiteral("〇"),
                            QStringLiteral("↓"),
                            QString::fromUcs4(U"\U00020000")};

// Draws a length from minLen to maxLen inclusive (bounded's upper end is exclusive, hence the + 1)
// and that many units; since 𠀀 takes two QChars, the string's size can exceed maxLen.
QString randomText(QRandomGenerator &g, int minLen, int maxLen)
{
    QString s;
    const int len = g.bounded(minLen, maxLen + 1);
    for (int i = 0; i < len; ++i)
        s += kUnits.at(g.bounded(kUnits.size()));
    return s;
}

QString randomCode(QRandomGenerator &g)
{
    static const QStringList pieces = {
        QStringLiteral("a"), QStringLiteral("z"), QStringLiteral("_"), QStringLiteral("2"),
        QStringLiteral("3"), QStringLiteral(";"), QStringLiteral("1")};
    QString c;
    // Zero to four pieces, so empty codes occur too.
    const int len = g.bounded(0, 5);
    for (int i = 0; i < len; ++i)
        c += pieces.at(g.bounded(pieces.size()));
    // Rarely a code with a Chinese character, or a word with a blank: no cut is safe.
    if (g.bounded(50) == 0)
        c += QStringLiteral("中");
    return c;
}

CodeTable randomTable(QRandomGenerator &g, int rows)
{
    QString text;
    for (int i = 0; i < rows; ++i) {
        // Mostly single characters, so that barriers exist, and rarely a word that
        // could match inside codes.
        QString word = randomText(g, 1, g.bounded(4) == 0 ? 3 : 1);
        // Seven rows in eight drop _ and ↓, so those units seldom get rows of their own; a word
        // emptied by this falls back to 人 on the next step.
        if (g.bounded(8) != 0)
            word.remove(QLatin1Char('_')).remove(QChar(u'↓'));
        if (word.isEmpty())
            word = QStringLiteral("人");
        // One row in sixty gets a blank at any position, either end included, which by
        // cutRule_data's blank row leaves no safe place.
        if (g.bounded(60) == 0)
            word.insert(g.bounded(word.size() + 1), QLatin1Char(' '));
        text += word + QLatin1Char('\t') + randomCode(g) + QLatin1Char('\n');
    }
    return CodeTable(text);
}

Entrant entrant(const QString &name, const CodeTable &table, SideOptions options)
{
    Entrant e;
    e.name = name;
    e.table = table;
    // A side with no rows is entered closed; randomSetup gives the challenger zero rows one time
    // in thirty.
    e.open = !table.isEmpty();
    e.options = options;
    return e;
}

RaceSetup randomSetup(QRandomGenerator &g, int articleLength)
{
    RaceSetup setup = raceSetup(AppSettings());
    // The first option, the one cutRule_data calls 只测单字, is on one time in four, the second half
    // the time, drawn separately for each side.
    const SideOptions z{g.bounded(4) == 0, g.bounded(2) == 0};
    const SideOptions k{g.bounded(4) == 0, g.bounded(2) == 0};
    // The champion always has at least one row while the challenger may have none; symbols get up
    // to four rows and are open nine times in ten.
    setup.champion = entrant(QStringLiteral("甲"), randomTable(g, g.bounded(1, 30)), z);
    setup.challenger = entrant(QStringLiteral("乙"), randomTable(g, g.bounded(0, 30)), k);
    setup.symbols = randomTable(g, g.bounded(0, 5));
    setup.symbolsOpen = g.bounded(10) != 0;
    setup.fingering = g.bounded(2) == 0;
    setup.article = randomText(g, 1, articleLength);
    return setup;
}

// Compares the named fields one by one before the whole tally, so a failure points at the field
// that differs; of the fingering views only their presence is compared. A failing QCOMPARE returns
// from this helper only.
void compareOutcomes(const RaceOutcome &pieces, const RaceOutcome &whole)
{
    for (Side side : kSides) {
        QCOMPARE(pieces.side(side).end, whole.side(side).end);
        const RaceTally &p = pieces.side(side).tally;
        const RaceTally &w = whole.side(side).tally;
        QCOMPARE(p.keySequence, w.keySequence);
        QCOMPARE(p.missingChars, w.missingChars);
        QCOMPARE(p.nonHanzi, w.nonHanzi);
        QCOMPARE(p.allCodes.size(), w.allCodes.size());
        QVERIFY(p == w);
    }
    QCOMPARE(pieces.championLine, whole.championLine);
    QCOMPARE(pieces.challengerLine, whole.challengerLine);
    QCOMPARE(pieces.message, whole.message);
    QCOMPARE(pieces.verdict, whole.verdict);
    QCOMPARE(pieces.fingeringViews.has_value(), whole.fingeringViews.has_value());
}

} // namespace

// Checks CutRule's safe places and spoilers on fixed tables, then that piece races, the block-wise
// reader and the streamed article agree with their whole-article counterparts.
class TestPieceRace : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives one code table used by both sides; every barrier must be safe to cut before,
    // every notBarrier must not, and a non-empty spoiler, written after 中国, must spoil the rule.
    void cutRule_data()
    {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<bool>("singleCharOnly");
        QTest::addColumn<QString>("barriers");
        QTest::addColumn<QString>("notBarriers");
        QTest::addColumn<QString>("spoiler");
        const QStringList base{QStringLiteral("中\tz"), QStringLiteral("国\tg"),
                               QStringLiteral("人\tr")};
        QTest::newRow("own rows only")
            << base << false << QStringLiteral("中国人") << QStringLiteral("的") << QString();
        // The word 中国 takes 中 and 国 out of the barriers; 人 stays one.
        QTest::newRow("inside a word")
            << base + QStringList{QStringLiteral("中国\tzg")} << false << QStringLiteral("人")
            << QStringLiteral("中国") << QString();
        // With 只测单字 on, the same word no longer matters.
        QTest::newRow("word not raced under 只测单字")
            << base + QStringList{QStringLiteral("中国\tzg")} << true << QStringLiteral("中国人")
            << QString() << QString();
        // One word with a blank leaves no character safe, not even those with rows of their own.
        QTest::newRow("a word with a blank")
            << base + QStringList{QStringLiteral("的 的\td")} << false << QString()
            << QStringLiteral("中国人") << QString();
        QTest::newRow("a code with a Chinese character")
            << base + QStringList{QStringLiteral("的\t中")} << false << QString()
            << QStringLiteral("中国人的") << QString();
        QTest::newRow("a word the forced table spoils never converts")
            << base + QStringList{QStringLiteral("a中\tx")} << false << QStringLiteral("中国人ab")
            << QString() << QString();
        // Row order matters: with 的 d_ before 的_ x, 的 stays safe and only the text 的_ spoils; in
        // the reverse order below, 的 is no barrier at all.
        QTest::newRow("a word inside an earlier code spoils only where it stands")
            << base + QStringList{QStringLiteral("的\td_"), QStringLiteral("的_\tx")} << false
            << QStringLiteral("中国人的") << QString() << QStringLiteral("的_");
        QTest::newRow("a word inside a later code")
            << base + QStringList{QStringLiteral("的_\tx"), QStringLiteral("的\td_")} << false
            << QStringLiteral("中国人") << QStringLiteral("的") << QString();
    }

    void cutRule()
    {
        QFETCH(QStringList, rows);
        QFETCH(bool, singleCharOnly);
        QFETCH(QString, barriers);
        QFETCH(QString, notBarriers);
        RaceSetup setup = raceSetup(AppSettings());
        setup.champion = entrant(QStringLiteral("甲"), test::table(rows), {singleCharOnly, false});
        setup.challenger =
            entrant(QStringLiteral("乙"), test::table(rows), {singleCharOnly, false});
        setup.symbols = test::table({QStringLiteral("！\t1")});
        setup.symbolsOpen = true;
        const CutRule rule(setup);
        for (QChar c : barriers)
            QVERIFY2(rule.safeBefore(c), qPrintable(QString(c)));
        for (QChar c : notBarriers)
            QVERIFY2(!rule.safeBefore(c), qPrintable(QString(c)));
        // Whenever a row has barriers, the open symbol ！ is one as well.
        QVERIFY(barriers.isEmpty() || rule.safeBefore(QChar(u'！')));
        QFETCH(QString, spoiler);
        QVERIFY(spoiler.isEmpty() || rule.spoiledBy(QStringLiteral("中国") + spoiler));
        // No row lets 中国人的 spoil the rule, even rows where some of its characters are not
        // barriers.
        QVERIFY(!rule.spoiledBy(QStringLiteral("中国人的")));
    }

    // A barrier of one side only is no safe place.
    void bothSidesDecide()
    {
        RaceSetup setup = raceSetup(AppSettings());
        setup.champion = entrant(QStringLiteral("甲"), test::table({QStringLiteral("中\tz")}), {});
        setup.challenger =
            entrant(QStringLiteral("乙"),
                    test::table({QStringLiteral("中\tz"), QStringLiteral("中国\tzg")}), {});
        setup.symbolsOpen = true;
        // 中 is a barrier for the champion, whose only row is 中, but not for the challenger, whose
        // word 中国 contains it.
        QVERIFY(!CutRule(setup).safeBefore(QChar(u'中')));
        setup.symbolsOpen = false;
        // With symbols closed this setup has no safe place at all.
        QVERIFY(!CutRule(setup).any());
    }

    void piecesEqualWhole_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<int>("articleLength");
        // 600 short articles of up to 80 units and 30 long ones of up to 3000.
        for (quint32 seed = 1; seed <= 600; ++seed)
            QTest::addRow("small %u", seed) << seed << 80;
        for (quint32 seed = 1; seed <= 30; ++seed)
            QTest::addRow("big %u", seed) << seed << 3000;
    }

    // Cut at every safe place (pieces of one character where they may be), raced on
    // one, two and three threads, with either engine.
    void piecesEqualWhole()
    {
        QFETCH(quint32, seed);
        QFETCH(int, articleLength);
        // Mixing the length into the seed keeps a small and a big row of the same seed from
        // drawing the same numbers.
        QRandomGenerator g(seed * 104729u + quint32(articleLength));
        RaceSetup setup = randomSetup(g, articleLength);
        // The literal engine runs one race in five.
        setup.engine = g.bounded(5) == 0 ? Engine::Literal : Engine::Fast;
        const RaceOutcome whole = runRace(setup);
        for (int jobs : {1, 2, 3}) {
            // A target of 1 cuts at every safe place, on each thread count in turn.
            const RaceOutcome pieces = runPieceRace(setup, jobs, 1);
            compareOutcomes(pieces, whole);
            // QCOMPARE inside compareOutcomes returns only from the helper, so the loop checks for
            // a failure itself and stops at the first one.
            if (QTest::currentTestFailed())
                return;
        }
        // Then a coarser cut, a random target of 2 to 39, on two threads.
        const RaceOutcome coarse = runPieceRace(setup, 2, g.bounded(2, 40));
        compareOutcomes(coarse, whole);
    }

    // Blocks of a few bytes cut characters, byte-order marks and whitespace runs
    // anywhere; joined they are the article the whole file gives.
    void readerMatchesWholeFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The text opens with a byte-order mark, which the rows without one drop with mid(1), and
        // holds CR LF, a tab, an ideographic space, a two-QChar character, an empty line and a
        // trailing blank.
        const QString text = QStringLiteral("\uFEFF中 国\r\n\t人𠀀 \u3000a\n\n，b ");
        QTest::newRow("UTF-8") << text.mid(1).toUtf8();
        QTest::newRow("UTF-8 with a mark") << text.toUtf8();
        QTest::newRow("UTF-16 LE with a mark")
            << QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
        QTest::newRow("GB18030") << QTextCodec::codecForName("GB18030")->fromUnicode(text.mid(1));
        QTest::newRow("broken UTF-8 at the end") << text.toUtf8() + QByteArray("\xE4\xB8");
        QTest::newRow("broken UTF-8 without a mark")
            << text.mid(1).toUtf8() + QByteArray("\xE4\xB8");
        QTest::newRow("UTF-16 with an odd byte")
            << QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2) + "x";
        QTest::newRow("broken GB18030 at the end")
            << QTextCodec::codecForName("GB18030")->fromUnicode(text.mid(1)) + "\x81";
        QTest::newRow("empty") << QByteArray();
    }

    void readerMatchesWholeFile()
    {
        QFETCH(QByteArray, bytes);
        // The expected text is the whole byte array decoded and normalised at once; each block
        // size then reads a fresh buffer over the same bytes.
        const QString whole = normaliseArticle(textOfBytes(bytes));
        for (int block : {1, 2, 3, 5, 64}) {
            QBuffer buffer(&bytes);
            QVERIFY(buffer.open(QIODevice::ReadOnly));
            ArticleReader reader(buffer, block);
            QString read;
            // Each call adds to read; the loop ends when readMore returns false.
            while (reader.readMore(read)) {
            }
            QCOMPARE(read, whole);
        }
    }

    // How a file streamed piece by piece ends, and what its work saw before that.
    void articleStreamEnds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("refused"); // the piece the work says no to, 0: none
        QTest::addColumn<bool>("symbolsOpen");
        QTest::addColumn<StreamEnd>("end");
        QTest::addColumn<QString>("seen");
        // Blanks and line breaks never reach the work: 中国 人\n的中 arrives as 中国人的中.
        QTest::newRow("done") << "中国 人\n的中" << 0 << true << StreamEnd::Done << "中国人的中";
        // Refusing the second piece cancels the stream after the first piece, 中, was taken.
        QTest::newRow("stopped by the work")
            << "中国人的" << 2 << true << StreamEnd::Cancelled << "中";
        // The text 的_ spoils the rule, so the stream ends Whole once it is met, after 中国 was
        // already handed on.
        QTest::newRow("a word that forbids cutting")
            << "中国的_人" << 0 << true << StreamEnd::Whole << "中国";
        // With symbols closed the stream ends Whole without handing on any piece.
        QTest::newRow("no safe place") << "中国" << 0 << false << StreamEnd::Whole << "";
        // Only whitespace: Whole, with nothing seen.
        QTest::newRow("empty") << " \n" << 0 << true << StreamEnd::Whole << "";
    }

    void articleStreamEnds()
    {
        QFETCH(QString, text);
        QFETCH(int, refused);
        QFETCH(bool, symbolsOpen);
        RaceSetup setup = raceSetup(AppSettings());
        const CodeTable t =
            test::table({QStringLiteral("中\tz"), QStringLiteral("国\tg"), QStringLiteral("人\tr"),
                         QStringLiteral("的\td_"), QStringLiteral("的_\tx")});
        setup.champion = entrant(QStringLiteral("甲"), t, {});
        setup.challenger = entrant(QStringLiteral("乙"), t, {});
        setup.symbolsOpen = symbolsOpen;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.txt"));
        QVERIFY(test::writeFile(path, text.toUtf8()));
        ArticleStream stream(path, 1);
        QVERIFY(stream.opened());
        QString seen;
        int pieces = 0;
        const StreamEnd end = stream.run(CutRule(setup), [&](const QString &piece) {
            // pieces counts from 1, so refused = 2 says no to the second piece; a refused piece is
            // not added to seen.
            if (++pieces == refused)
                return false;
            seen += piece;
            return true;
        });
        QTEST(end, "end");
        QTEST(seen, "seen");
        // After a complete run total() equals the characters handed on, five in the done row,
        // blanks not counted.
        if (end == StreamEnd::Done)
            QCOMPARE(stream.total(), seen.size());
    }

    // The generated races do cut: most of them have safe places.
    void generatedRacesCut()
    {
        int cut = 0;
        const int n = 300;
        for (quint32 seed = 1; seed <= n; ++seed) {
            QRandomGenerator g(seed);
            const RaceSetup setup = randomSetup(g, 80);
            cut += pieceStarts(setup.article, CutRule(setup), 1).size() > 1;
        }
        // More than a fifth of the 300 races, over 60, must have more than one piece start.
        QVERIFY2(cut > n / 5, qPrintable(QString::number(cut)));
    }
};

QTEST_GUILESS_MAIN(TestPieceRace)
#include "testpiecerace.moc"
