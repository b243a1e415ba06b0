// Malformed, binary and oversized text reaching every reader of tables, articles,
// word lists and converter sources: nothing may crash, and what can be read is read.
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

#include "formats/qtcore/rimedict.h"
#include "race/article.h"
#include "robustutil.h"
#include "text/textdecode.h"
#include "tools/converter.h"
#include "tools/tablestats.h"
#include "views/otherstats.h"
#include "views/tallyreport.h"

using namespace lingbo;

namespace
{

// Every table statistics report must end with this ruler, whatever text it was made from.
const QString kEndRuler = QStringLiteral("--------------------统计结束--------------------\n");

// Decodes the bytes as a file reader would and normalises the line endings; the mixed-ending row
// below shows that CRLF, CR and LF each end one line.
QString decoded(const QByteArray &bytes)
{
    return normaliseLineEnds(decodeText(bytes));
}

// Every reader of one decoded text, each checked for what holds whatever the input.
void readEverywhere(const QString &text)
{
    // As a table and a symbol file of a race.
    const CodeTable table(text);
    // The same text serves as both the table and the symbol file of one side.
    const CodeTable symbols(text);
    // The article mixes Chinese, Latin letters and full-width punctuation with the first 200
    // characters of the text, so the race can meet the text's own rows.
    const RaceTally t = test::raceBoth(
        test::side(QStringLiteral("中国人的abc，。") + text.left(200), &table, &symbols));
    QVERIFY(t.keyCount >= 0);
    // The code-length text is never empty, even for a race with no keys.
    QCOMPARE(t.codeLengthText.isEmpty(), false);

    // As an article.
    const CodeTable words = test::table({QStringLiteral("中国\tzg_"), QStringLiteral("人\tr_")});
    const QString article = normaliseArticle(text);
    const SideInput in = test::side(article, &words, &words);
    // Both engines are raced and compared only for articles of up to 8192 characters; longer
    // articles run once through runSide without an engine argument.
    const RaceTally a = article.size() <= 8192 ? test::raceBoth(in) : runSide(in).tally;
    // Missing and non-Chinese characters come from the article, so neither list can be longer than
    // the article.
    QVERIFY(a.missingChars.size() <= article.size());
    QVERIFY(a.nonHanzi.size() <= article.size());

    // As a word list of the other statistics.
    ReportSlots reports;
    // The decoded text is used as the word list, with the article's tally standing in for both
    // sides.
    const OtherStatsViews v =
        otherStatsViews(QStringLiteral("x"), text, a, a, article.size(), reports);
    // The switches read from the same text decide which views exist: each view is present exactly
    // when its switch is on.
    const OtherStatsSwitches on = OtherStatsSwitches::of(text);
    QCOMPARE(v.champion.has_value(), on.champion);
    QCOMPARE(v.challenger.has_value(), on.challenger);
    // Each view that exists starts with the label "x" and a full-width colon.
    for (const std::optional<QString> &view : {v.champion, v.challenger})
        QVERIFY(!view || view->startsWith(QStringLiteral("x：")));

    // As a table for the statistics and a source for the converter and the importer.
    QVERIFY(tableStatsReport(text).endsWith(kEndRuler));
    // convertTable and convertTableLiteral must give the same output for texts of up to 8192
    // characters.
    const QString converted = convertTable(text, ConverterOptions());
    if (text.size() <= 8192)
        QCOMPARE(converted, convertTableLiteral(text, ConverterOptions()));
    // Reading the converter's output back as a table gives one row for each newline, so every
    // output line is a well-formed row.
    QCOMPARE(CodeTable(converted).size(), int(converted.count(QLatin1Char('\n'))));
    const ImportResult r = importRimeText(text, QStringLiteral("x.dict.yaml"));
    // The import either succeeds or produces no text; a partial text on failure would break this
    // check.
    QVERIFY(r.ok() || r.text.isEmpty());
}

} // namespace

class TestHostileInput : public QObject
{
    Q_OBJECT

private slots:
    // The locale codec is fixed to UTF-8 for the whole case, so results do not depend on the
    // machine's locale.
    void initTestCase() { QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8")); }

    void malformedText_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("rows");          // table rows; -1: not predictable
        QTest::addColumn<QString>("firstWord"); // checked when rows > 0

        // The length is given explicitly (3) so that the NUL stays inside the expected first word,
        // a, NUL, b.
        const QString nulWord = QString(QLatin1String("a\0b", 3));
        QTest::newRow("binary") << test::randomBytes(65536, 7) << -1 << QString();
        QTest::newRow("binary with bom")
            << QByteArray("\xEF\xBB\xBF") + test::randomBytes(4096, 8) << -1 << QString();
        // The NUL bytes are kept as characters: the row count of 2 and the first word a, NUL, b
        // show that neither rows nor words are cut at a NUL.
        QTest::newRow("nul bytes") << QByteArray("a\0b\tc\0\n\0\t\0\n", 11) << 2 << nulWord;
        QTest::newRow("only nul bytes") << QByteArray(1000, '\0') << 0 << QString();
        // The byte-order-mark rows check only the row count, because firstWord is empty; the
        // decoder must not crash or drop the row.
        QTest::newRow("lone high surrogate utf16le")
            << QByteArray("\xFF\xFE\x00\xD8\x09\x00\x61\x00\x0A\x00", 10) << 1 << QString();
        QTest::newRow("lone low surrogate utf16be")
            << QByteArray("\xFE\xFF\xDC\x00\x00\x09\x00\x62\x00\x0A", 10) << 1 << QString();
        QTest::newRow("reversed surrogate pair utf16le")
            << QByteArray("\xFF\xFE\x00\xDC\x00\xD8\x09\x00\x63\x00", 10) << 1 << QString();
        QTest::newRow("odd byte count utf16le")
            << QByteArray("\xFF\xFE\x61\x00\x09\x00\x62\x00\x0A\x00\x63", 11) << 1
            << QStringLiteral("a");
        QTest::newRow("invalid utf8 after bom") << QByteArray("\xEF\xBB\xBF"
                                                              "a\xC3\tb\xFF\n\xC0\xAF\tx\n")
                                                << 2 << QString();
        QTest::newRow("invalid utf8 without bom")
            << QByteArray("a\xFF\tb\n\xED\xA0\x80\tc\n") << 2 << QString();
        QTest::newRow("utf32 beyond unicode")
            << QByteArray("\xFF\xFE\0\0\x00\x00\x11\x00\x09\0\0\0\x61\0\0\0", 16) << 1 << QString();
        // A file holding only a byte-order mark decodes to no rows in each encoding.
        QTest::newRow("utf8 bom alone") << QByteArray("\xEF\xBB\xBF") << 0 << QString();
        QTest::newRow("utf16le bom alone") << QByteArray("\xFF\xFE") << 0 << QString();
        QTest::newRow("utf16be bom alone") << QByteArray("\xFE\xFF") << 0 << QString();
        QTest::newRow("utf32le bom alone") << QByteArray("\xFF\xFE\0\0", 4) << 0 << QString();
        QTest::newRow("utf32be bom alone") << QByteArray("\0\0\xFE\xFF", 4) << 0 << QString();
        // Bare CR ends a line, so the two rows are read apart.
        QTest::newRow("cr only") << QStringLiteral("我\tw\r的\td\r").toUtf8() << 2
                                 << QStringLiteral("我");
        // CRLF, CR and LF each end one row, and the final blank CRLF line adds none, which makes 3
        // rows.
        QTest::newRow("mixed line ends")
            << QByteArray("a\tb\r\nc\td\re\tf\n\r\n") << 3 << QStringLiteral("a");
        // The expected count of 2 shows that a line with an empty word before its TAB still counts
        // as a row.
        QTest::newRow("tabs only") << QByteArray("\t\t\t\n\t\n") << 2 << QString();
    }

    void malformedText()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, rows);
        QFETCH(QString, firstWord);

        const QString text = decoded(bytes);
        // The byte-order mark is removed during decoding, so it never becomes part of the first
        // word.
        QVERIFY(!text.startsWith(QChar(0xFEFF)));
        const CodeTable table(text);
        if (rows >= 0)
            QCOMPARE(table.size(), rows);
        // Skipped when firstWord is empty; those rows check only the count.
        if (rows > 0 && !firstWord.isEmpty())
            QCOMPARE(table.word(0).toString(), firstWord);
        readEverywhere(text);
    }

    // A surrogate half in the article is one non-Chinese character, one key.
    void loneSurrogatesInArticle()
    {
        // A lone high half, 中, then a lone low half: the halves are two separate characters, not
        // one pair.
        const QString article = QString(QChar(0xD800)) + QStringLiteral("中") + QChar(0xDC00);
        const CodeTable t = test::table({QStringLiteral("中\tz")});
        const CodeTable none;
        const RaceTally r = test::raceBoth(test::side(article, &t, &none));
        QCOMPARE(r.nonHanzi, QString(QChar(0xD800)) + QChar(0xDC00));
        QCOMPARE(r.missingChars, QString());
        // Three keys: one for each surrogate half and z for 中, which over three characters gives
        // the code length 1.00.
        QCOMPARE(r.keyCount, 3);
        QCOMPARE(r.codeLengthText, QStringLiteral("1.00"));
    }

    // A NUL in a word is an ordinary character: the row converts it.
    void nulCharacterIsAWord()
    {
        const QString nul(QChar(0));
        const CodeTable t(nul + QStringLiteral("\tn_\n中\tz\n"));
        const CodeTable none;
        // The article is NUL, 中, NUL, so the NUL row is used twice.
        const RaceTally r = test::raceBoth(test::side(nul + QStringLiteral("中") + nul, &t, &none));
        // Five keys with two spaces follow from using the NUL row twice and the 中 row once.
        QCOMPARE(r.keyCount, 5);
        QCOMPARE(r.codeUses[1], 2);
        QCOMPARE(r.spaceCount, 2);
    }

    // A row whose word is a blank puts its code after every blank of the key sequence:
    // with a blank in the code, each such row doubles the text. Both engines stop
    // where the bound would, with the rows before it counted, without building it.
    void blankWordRows_data()
    {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("symbolRows");
        QTest::addColumn<int>("entries"); // tally entries; 0: the race finishes
        QTest::addColumn<QString>("last");
        QTest::addColumn<int>("lastCount");

        // Builds a list that repeats one row n times.
        const auto times = [](int n, const char *row) {
            QStringList rows;
            for (int i = 0; i < n; ++i)
                rows << QString::fromUtf8(row);
            return rows;
        };
        const QStringList wq = {QStringLiteral("我\twq")};
        const QStringList sym = {QStringLiteral("，\t,")};
        // The pre-bound entry count (27) fits in the test's int column; an int suffices for it.
        QTest::newRow("run in the table")
            << wq + times(30, " \ta ") << sym << 27 << QStringLiteral(" \ta ") << 1;
        QTest::newRow("run into the symbol file")
            << wq + times(20, " \ta ") << sym + times(10, " \tb ") << 27 << QStringLiteral(" \tb ")
            << 1;
        QTest::newRow("a word converting inside the run")
            << wq + times(5, " \ta ") + times(1, "x\ty") + times(1, "的\td") + times(30, " \ta ")
            << sym << 28 << QStringLiteral(" \ta ") << 2;
        // A code with two inner blanks triples the text instead of doubling it, so the bound is
        // reached after fewer rows (18 entries).
        QTest::newRow("tripling codes")
            << wq + times(30, " \ta b ") << sym << 18 << QStringLiteral(" \ta b ") << 1;
        QTest::newRow("ten rows fit") << wq + times(10, " \ta ") << sym << 0 << QString() << 0;
    }

    void blankWordRows()
    {
        QFETCH(QStringList, rows);
        QFETCH(QStringList, symbolRows);
        QFETCH(int, entries);
        QFETCH(QString, last);
        QFETCH(int, lastCount);

        const CodeTable t = test::table(rows);
        const CodeTable symbols = test::table(symbolRows);
        const SideInput in = test::side(QStringLiteral("我的"), &t, &symbols);
        const RaceTally r = test::raceBoth(in);
        if (entries == 0) {
            QCOMPARE(runSide(in).end, PassEnd::Figures);
            // The count 2^10 − 1 = 1023 matches one 'a' after the first row and each later row
            // doubling the count and adding one (1, 3, 7, ...).
            QCOMPARE(r.keySequence.count(QLatin1Char('a')), (1 << 10) - 1);
            return;
        }
        // Past the bound, both engines end with KeySequenceTooLong and an empty key sequence, but
        // the entries counted before the stop are kept in allCodes.
        QCOMPARE(runSide(in).end, PassEnd::KeySequenceTooLong);
        QCOMPARE(r.keySequence, QString());
        QCOMPARE(r.allCodes.size(), entries);
        QCOMPARE(r.allCodes.last(), (TallyEntry{last, lastCount}));
    }

    // One line of 10 MB: as a table line without and with a TAB, as an article, as a
    // converter source and as a word list.
    void tenMegabyteLine_data()
    {
        QTest::addColumn<QString>("role");
        for (const char *role :
             {"table without tab", "table with tab", "article", "converter source", "word list"})
            QTest::newRow(role) << QString::fromLatin1(role);
    }

    void tenMegabyteLine()
    {
        QFETCH(QString, role);
        // Integer division gives 10485760 / 9 = 1,165,084 repeats, just under 10 MiB of UTF-8.
        const int repeats = 10 * 1024 * 1024 / 9; // 中国人 is 9 bytes of UTF-8
        const QString line = QStringLiteral("中国人").repeated(repeats);
        const CodeTable words =
            test::table({QStringLiteral("中国\tzg_"), QStringLiteral("人\tr_")});
        const CodeTable none;

        if (role.startsWith(QLatin1String("table"))) {
            const bool tab = role.endsWith(QLatin1String("with tab"));
            // Without a TAB the line is not a row; with "\tx" it becomes one row whose word is the
            // whole 10 MB line.
            const CodeTable t(line + (tab ? QStringLiteral("\tx\n") : QStringLiteral("\n")));
            QCOMPARE(t.size(), tab ? 1 : 0);
            const RaceTally r =
                test::raceBoth(test::side(QStringLiteral("中国人中国人"), &t, &none));
            // The only row is the huge one, which matches none of the article's single characters,
            // so all six are reported missing.
            QCOMPARE(r.missingChars, QStringLiteral("中国人中国人"));
            QVERIFY(tableStatsReport(line).endsWith(kEndRuler));
        } else if (role == QLatin1String("article")) {
            const RaceTally r = runSide(test::side(line, &words, &none)).tally;
            QCOMPARE(r.keyCount, 5 * repeats);
            QCOMPARE(r.spaceCount, 2 * repeats);
            QCOMPARE(r.wordCount, repeats);
            // Each 中国人 takes zg_ and r_, 5 keys for 3 characters, so the code length is 5 / 3 =
            // 1.67.
            QCOMPARE(r.codeLengthText, QStringLiteral("1.67"));
        } else if (role == QLatin1String("converter source")) {
            // A line without a TAB converts to nothing; with a code, it becomes one row with "_"
            // added to the code.
            QCOMPARE(convertTable(line, ConverterOptions()), QString());
            QCOMPARE(convertTable(line + QStringLiteral("\tabc"), ConverterOptions()),
                     line + QStringLiteral("\tabc_\n"));
        } else {
            const RaceTally r = runSide(test::side(QStringLiteral("中国人"), &words, &none)).tally;
            ReportSlots reports;
            const QString v =
                otherStatsView(QStringLiteral("x"), line, r, 3, reports, Side::Champion);
            // The view still starts with its label followed by a zero count.
            QVERIFY(v.startsWith(QStringLiteral("x：0字")));
        }
    }

    // A 50 MB table read from disk and raced: the word the article needs sits on the
    // last line, behind millions of rows that find nothing.
    void fiftyMegabyteTable()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("big.txt"));
        QByteArray bytes;
        // 52 MB are reserved up front, so the array does not have to grow again before it passes
        // 50 MB.
        bytes.reserve(52 * 1024 * 1024);
        bytes += "\xEF\xBB\xBF";
        QRandomGenerator g(50);
        int lines = 0;
        // Each line is 4 three-byte characters, a TAB, abcd, a digit and a newline, 19 bytes in
        // all, so the loop makes about 2.76 million lines.
        while (bytes.size() < 50 * 1024 * 1024) {
            // Words from CJK Extension A, which the article never uses.
            QString word;
            for (int i = 0; i < 4; ++i)
                word += QChar(0x3400 + g.bounded(6000));
            bytes += word.toUtf8() + "\tabcd" + QByteArray::number(lines % 10) + '\n';
            ++lines;
        }
        // The two rows the article needs come last, after all the filler rows.
        bytes += QStringLiteral("中国\tzg_\n人\tr_\n").toUtf8();
        lines += 2;
        QVERIFY(test::writeFile(path, bytes));
        // clear and squeeze free the 50 MB buffer before the table is loaded, so the data is not
        // held in memory twice.
        bytes.clear();
        bytes.squeeze();

        CodeTable t;
        QVERIFY(CodeTable::load(path, t));
        QCOMPARE(t.size(), lines);
        const CodeTable none;
        const RaceTally r =
            runSide(test::side(QStringLiteral("中国人").repeated(1000), &t, &none)).tally;
        // 1000 copies of 中国人 at 5 keys each (zg_ and r_) make 5000 keys.
        QCOMPARE(r.keyCount, 5000);
        QCOMPARE(r.wordCount, 1000);
        QCOMPARE(r.missingChars, QString());

        const TableStatsResult stats = tableStatsOfFile(path);
        QCOMPARE(stats.status, TableStatsResult::Ok);
        // The line count in the report includes the two rows added at the end.
        QVERIFY(stats.report.contains(QStringLiteral("编码总行数：%1行\n").arg(lines)));
    }
};

QTEST_GUILESS_MAIN(TestHostileInput)
#include "testhostileinput.moc"
