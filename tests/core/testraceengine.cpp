// The typing simulation on the worked examples and the cases where the row-by-row
// replacement behaves in ways a segmenting typist would not. Every case runs on
// both engines.
#include <QtTest>

#include "race/article.h"
#include "race/codetable.h"
#include "race/raceengine.h"
#include "testutil.h"

using namespace lingbo;
using lingbo::test::side;
using lingbo::test::table;

// Lets Engine values go into QTest data columns and come back out through QFETCH.
Q_DECLARE_METATYPE(lingbo::Engine)

class TestRaceEngine : public QObject
{
    Q_OBJECT

private:
    // An empty table passed as the symbol table, so symbols either fall through to the forced
    // table or stay unconverted; failurePaths shows that a null pointer here stops the pass
    // instead.
    const CodeTable noSymbols;

    // Adds the engine column and one row per engine, so every test whose _data slot calls it runs
    // once with Engine::Fast and once with Engine::Literal and must reach the same tally on both.
    void addEngines()
    {
        QTest::addColumn<Engine>("engine");
        QTest::newRow("fast") << Engine::Fast;
        QTest::newRow("literal") << Engine::Literal;
    }

private slots:
    void workedExample_data() { addEngines(); }
    void workedExample()
    {
        QFETCH(Engine, engine);
        const CodeTable t = table({QStringLiteral("中国\tzg_"), QStringLiteral("人\tr_")});
        // Traced: 中国 takes zg_ and 人 takes r_, five keys for three characters, so the code length
        // is 5/3 = 1.67; the two underscores are the two spaces; 中国 is one word of two characters,
        // and 2/3 gives 66.67%.
        const SideResult r = runSide(side(QStringLiteral("中国人"), &t, &noSymbols), engine);
        const RaceTally &k = r.tally;
        QCOMPARE(r.end, PassEnd::Figures);
        QCOMPARE(k.keySequence, QStringLiteral("zg_ r_"));
        QCOMPARE(k.keyCount, 5);
        QCOMPARE(k.spaceCount, 2);
        QCOMPARE(k.codeLengthText, QStringLiteral("1.67"));
        QCOMPARE(k.speedText, QStringLiteral("360.00"));
        QCOMPARE(k.wordCount, 1);
        QCOMPARE(k.wordChars, 2);
        QCOMPARE(k.wordRateText, QStringLiteral("66.67%"));
        QCOMPARE(k.selectionRateText, QStringLiteral("0.00%"));
        QCOMPARE(k.nonHanzi, QString());
        QCOMPARE(k.missingChars, QString());
        // codes3 and codes2 hold codes by their key count, three and two; codeUses is indexed by
        // key count minus one, so [1] and [2] are the two-key and three-key uses.
        QCOMPARE(k.codes3, TallyList({{QStringLiteral("中国\tzg_"), 1}}));
        QCOMPARE(k.codes2, TallyList({{QStringLiteral("人\tr_"), 1}}));
        QCOMPARE(k.codeUses[1], 1);
        QCOMPARE(k.codeUses[2], 1);
    }

    // 谢谢 occurs three times (overlapping) but is replaced twice.
    void overlappingWordCountsEveryOccurrence_data() { addEngines(); }
    void overlappingWordCountsEveryOccurrence()
    {
        QFETCH(Engine, engine);
        const CodeTable t = table({QStringLiteral("谢谢\txx_")});
        // keyCount 6 is two three-key codes; wordChars 6 over four article characters gives 150%.
        const RaceTally k = runSide(side(QStringLiteral("谢谢谢谢"), &t, &noSymbols), engine).tally;
        QCOMPARE(k.keySequence, QStringLiteral("xx_ xx_"));
        QCOMPARE(k.keyCount, 6);
        QCOMPARE(k.wordCount, 3);
        QCOMPARE(k.wordChars, 6);
        QCOMPARE(k.wordRateText, QStringLiteral("150.00%"));
    }

    // With the option on, a trailing 2 is typed as ";" and a trailing 3 as "'" (x22 becomes x;),
    // while ab12 and the off row keep their digits; 2b, whose digit comes first, is not a
    // selection.
    void selectionKeys_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("option");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("selection");
        const Engine engines[] = {Engine::Fast, Engine::Literal};
        for (Engine e : engines) {
            const char *n = e == Engine::Fast ? "fast" : "literal";
            QTest::addRow("%s d2 on", n) << e << "d2" << true << "d;" << true;
            QTest::addRow("%s d2 off", n) << e << "d2" << false << "d2" << true;
            QTest::addRow("%s d3 on", n) << e << "d3" << true << "d'" << true;
            QTest::addRow("%s ab12 on", n) << e << "ab12" << true << "ab12" << true;
            QTest::addRow("%s 2b", n) << e << "2b" << true << "2b" << false;
            QTest::addRow("%s x22 on", n) << e << "x22" << true << "x;" << true;
        }
    }
    void selectionKeys()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, code);
        QFETCH(bool, option);
        QFETCH(QString, typed);
        QFETCH(bool, selection);
        const CodeTable t = table({QStringLiteral("的\t") + code});
        SideOptions opt;
        opt.selectionKeys = option;
        const RaceTally k = runSide(side(QStringLiteral("的"), &t, &noSymbols, opt), engine).tally;
        QCOMPARE(k.keySequence, typed);
        QCOMPARE(k.selectionCount, selection ? 1 : 0);
        if (selection) {
            const int len = typed.size();
            // selectionsByCodeLength puts typed lengths 2 to 5 at indexes 0 to 3 and any other
            // length at 4; "ab12" has length 4 and lands at index 2.
            QCOMPARE(k.selectionsByCodeLength[len >= 2 && len <= 5 ? len - 2 : 4], 1);
            QCOMPARE(k.selections.first().text, QStringLiteral("的\t") + typed);
        }
    }

    void singleCharOnlyLeavesWordsMissing_data() { addEngines(); }
    void singleCharOnlyLeavesWordsMissing()
    {
        QFETCH(Engine, engine);
        const CodeTable t = table({QStringLiteral("中国\tzg")});
        SideOptions opt;
        // Only single-character entries are used, so 中国 has no code; the two letters go through
        // the forced table at one key each, and a code length of 1.00 from two keys shows the
        // missing characters are left out of its divisor.
        opt.singleCharOnly = true;
        const RaceTally k =
            runSide(side(QStringLiteral("中国ab"), &t, &noSymbols, opt), engine).tally;
        QCOMPARE(k.missingChars, QStringLiteral("中国"));
        QCOMPARE(k.keyCount, 2);
        QCOMPARE(k.codeLengthText, QStringLiteral("1.00"));
        QCOMPARE(k.nonHanzi, QStringLiteral("ab"));
    }

    void nothingTyped_data() { addEngines(); }
    void nothingTyped()
    {
        QFETCH(Engine, engine);
        // A null code table leaves both characters missing; every rate must still come out as zero
        // text.
        const RaceTally k =
            runSide(side(QStringLiteral("中国"), nullptr, &noSymbols), engine).tally;
        QCOMPARE(k.codeLengthText, QStringLiteral("0.00"));
        QCOMPARE(k.speedText, QStringLiteral("0.00"));
        QCOMPARE(k.selectionRateText, QStringLiteral("0.00%"));
        QCOMPARE(k.wordRateText, QStringLiteral("0.00%"));
        QCOMPARE(k.keySequence, QString());
        QCOMPARE(k.missingChars, QStringLiteral("中国"));
    }

    // The forced table: letters one key, ;',. three keys with arrows, - one key.
    void forcedTable_data() { addEngines(); }
    void forcedTable()
    {
        QFETCH(Engine, engine);
        const RaceTally k =
            runSide(side(QStringLiteral("ab;c-"), nullptr, &noSymbols), engine).tally;
        // a, b, c and - cost one key each and ; costs the three keys ↓;↓, seven in all;
        // codeUses[0] counts the four one-key codes and codeUses[2] the three-key one.
        QCOMPARE(k.keyCount, 7);
        QCOMPARE(k.keySequence, QStringLiteral("a b ↓;↓ c -"));
        QCOMPARE(k.nonHanzi.size(), 5);
        QCOMPARE(k.missingChars.size(), 0);
        QCOMPARE(k.codeUses[0], 4);
        QCOMPARE(k.codeUses[2], 1);
    }

    // An unconverted full-width mark leads the key sequence: only a blank before the
    // first code is dropped, so the mark is shown and counted as the key it is.
    void leadingUnconvertedMark_data() { addEngines(); }
    void leadingUnconvertedMark()
    {
        QFETCH(Engine, engine);
        const CodeTable t = table({QStringLiteral("好\th_")});
        // One key for the mark plus two for h_ gives three.
        const RaceTally k = runSide(side(QStringLiteral("！好"), &t, &noSymbols), engine).tally;
        QCOMPARE(k.keySequence, QStringLiteral("！ h_"));
        QCOMPARE(k.keyCount, 3);
        QCOMPARE(k.nonHanzi, QStringLiteral("！"));
    }

    void symbolRowForUnderscoreRewritesInsertedCodes_data() { addEngines(); }
    // The symbol table maps _ to kg, and that row rewrites the underscore ending the inserted code
    // zh_ as well as the article's own underscore, so no space is counted, while allCodes records
    // the symbol entry once, for the article character.
    void symbolRowForUnderscoreRewritesInsertedCodes()
    {
        QFETCH(Engine, engine);
        const CodeTable t = table({QStringLiteral("中\tzh_")});
        const CodeTable sym = table({QStringLiteral("_\tkg")});
        const RaceTally k = runSide(side(QStringLiteral("_中"), &t, &sym), engine).tally;
        QCOMPARE(k.keySequence, QStringLiteral("kg zh kg"));
        QCOMPARE(k.spaceCount, 0);
        QCOMPARE(k.allCodes.last(), TallyEntry({QStringLiteral("_\tkg"), 1}));
    }

    void emptyCodeConvertsForFree_data() { addEngines(); }
    void emptyCodeConvertsForFree()
    {
        QFETCH(Engine, engine);
        const CodeTable t = table({QStringLiteral("的\t")});
        // An entry with an empty code converts 的 at no cost, so the one key is the forced a; a
        // code of no keys is tallied in codesOther.
        const RaceTally k = runSide(side(QStringLiteral("的a"), &t, &noSymbols), engine).tally;
        QCOMPARE(k.keyCount, 1);
        QCOMPARE(k.codesOther, TallyList({{QStringLiteral("的\t"), 1}}));
        QCOMPARE(k.missingChars, QString());
    }

    void firstLineOfARepeatedWordWins_data() { addEngines(); }
    void firstLineOfARepeatedWordWins()
    {
        QFETCH(Engine, engine);
        const CodeTable t = table({QStringLiteral("我们\tabc2"), QStringLiteral("我们\tab"),
                                   QStringLiteral("我\tw"), QStringLiteral("我们的\twmd")});
        const RaceTally k =
            runSide(side(QStringLiteral("我们我们的"), &t, &noSymbols), engine).tally;
        QCOMPARE(k.allCodes, TallyList({{QStringLiteral("我们\tabc2"), 2}}));
        // 我 comes after 我们 and finds nothing; 我们的 never matches either.
        QCOMPARE(k.missingChars, QStringLiteral("的"));
    }

    // 〇 and a private-use character are Chinese; one beyond U+9FA5 or outside the
    // BMP is not, and costs one key per code unit when nothing converts it.
    void classification_data() { addEngines(); }
    void classification()
    {
        QFETCH(Engine, engine);
        const QString beyond = QString(QChar(0x9FA6));
        const QString astral = QString::fromUcs4(U"\U00020000");
        // 〇 and U+E815 count as missing Chinese; U+9FA6 costs one key and the astral character
        // two, one per UTF-16 unit, three in all.
        const RaceTally k = runSide(side(QStringLiteral("〇") + QChar(0xE815) + beyond + astral,
                                         nullptr, &noSymbols),
                                    engine)
                                .tally;
        QCOMPARE(k.missingChars, QStringLiteral("〇") + QChar(0xE815));
        QCOMPARE(k.nonHanzi, beyond + astral);
        QCOMPARE(k.keyCount, 3);
    }

    // Huge codes typed many times would outgrow any string: the pass stops before.
    void keySequenceTooLong_data() { addEngines(); }
    void keySequenceTooLong()
    {
        QFETCH(Engine, engine);
        // A code of 1 << 20 letters typed 300 times would need over 314 million characters in the
        // key sequence.
        const CodeTable t = table(
            {QStringLiteral("人\tr"), QStringLiteral("中\t") + QString(1 << 20, QLatin1Char('a'))});
        const SideResult r =
            runSide(side(QStringLiteral("人中").repeated(300), &t, &noSymbols), engine);
        // The pass ends with an empty sequence and no speed, yet 人's 300 uses are kept and 中's
        // huge code is never tallied.
        QCOMPARE(r.end, PassEnd::KeySequenceTooLong);
        QCOMPARE(r.tally.keySequence, QString());
        QCOMPARE(r.tally.allCodes, TallyList({{QStringLiteral("人\tr"), 300}}));
        QCOMPARE(r.tally.speedText, QString());
    }

    void failurePaths_data() { addEngines(); }
    void failurePaths()
    {
        QFETCH(Engine, engine);
        const CodeTable t = table({QStringLiteral("中\tz")});
        // Without a symbol table the pass stops with NoSymbols after recording both codes, leaving
        // keys, speed and non-Chinese text empty; the sequence keeps the blank before its first
        // code that a completed pass drops.
        SideInput in = side(QStringLiteral("中a"), &t, nullptr);
        SideResult r = runSide(in, engine);
        QCOMPARE(r.end, PassEnd::NoSymbols);
        QCOMPARE(r.tally.allCodes.size(), 2);
        QCOMPARE(r.tally.keyCount, 0);
        QCOMPARE(r.tally.speedText, QString());
        QCOMPARE(r.tally.nonHanzi, QString());
        QCOMPARE(r.tally.keySequence, QStringLiteral(" z a"));

        // With symbols present but no forced table the pass stops earlier: the sequence is still
        // the raw article and no code is recorded.
        in.symbols = &noSymbols;
        in.forced = nullptr;
        r = runSide(in, engine);
        QCOMPARE(r.end, PassEnd::NoForcedTable);
        QCOMPARE(r.tally.keySequence, QStringLiteral("中a"));
        QVERIFY(r.tally.allCodes.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestRaceEngine)
#include "testraceengine.moc"
