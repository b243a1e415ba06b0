// Candidate order of imported rows: the plain table the converter numbers.
#include <QtTest>

#include "formats/qtcore/importedtable.h"
#include "formats/qtcore/textlayout.h"
#include "race/codetable.h"

using namespace lingbo;

// Registers the row vector so it can serve as a QTest data column.
Q_DECLARE_METATYPE(QVector<ImportRow>)

class TestImportedTable : public QObject
{
    Q_OBJECT

private slots:
    void order_data()
    {
        QTest::addColumn<QVector<ImportRow>>("rows");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("skipped");

        // Rows sharing code w are ordered by their third field, highest first: 9, 7, 5.
        QTest::newRow("freq highest first")
            << QVector<ImportRow>{{"人", "w", 5, 0}, {"我", "w", 9, 0}, {"入", "w", 7, 0}}
            << "我\tw\n入\tw\n人\tw\n"
            << 0;
        // With the third fields equal, the fourth field decides, highest first: 8, 2, 0.
        QTest::newRow("user_freq breaks freq ties")
            << QVector<ImportRow>{{"甲", "a", 3, 0}, {"乙", "a", 3, 8}, {"丙", "a", 3, 2}}
            << "乙\ta\n丙\ta\n甲\ta\n"
            << 0;
        // With both fields zero, the rows keep their input order; 昌 has its own code aa.
        QTest::newRow("full ties keep row order")
            << QVector<ImportRow>{{"日", "a", 0, 0}, {"曰", "a", 0, 0}, {"昌", "aa", 0, 0}}
            << "日\ta\n曰\ta\n昌\taa\n"
            << 0;
        // Codes stay where they first appear; later rows join their code's group.
        QTest::newRow("grouped by first appearance")
            << QVector<ImportRow>{{"的", "d", 1, 0}, {"中", "k", 1, 0}, {"在", "d", 2, 0}}
            << "在\td\n的\td\n中\tk\n"
            << 0;
        // An ideographic-space word, a word containing a space, an empty word and an empty code
        // are each dropped and counted, leaving only 好.
        QTest::newRow("unusable rows skipped") << QVector<ImportRow>{{"\u3000", "zxaa", 1, 0},
                                                                     {"a b", "ab", 1, 0},
                                                                     {"", "x", 1, 0},
                                                                     {"字", "", 1, 0},
                                                                     {"好", "vb", 1, 0}}
                                               << "好\tvb\n"
                                               << 4;
        // Empty input still succeeds, with empty text and nothing skipped.
        QTest::newRow("nothing") << QVector<ImportRow>{} << "" << 0;
    }

    void order()
    {
        QFETCH(QVector<ImportRow>, rows);
        QFETCH(QString, text);
        QFETCH(int, skipped);
        const ImportResult r = plainTable(rows);
        QVERIFY(r.ok());
        QCOMPARE(r.text, text);
        QCOMPARE(r.skipped, skipped);
        // Each kept row must be exactly one newline-terminated line of text.
        QCOMPARE(r.entries, text.count(QLatin1Char('\n')));
    }

    // Words or codes with NUL or another control character would make the table a
    // binary file: they are left out and counted, through either importer.
    void controlCharactersLeftOut_data()
    {
        // A non-empty source selects the text importer; an empty one sends the rows through
        // plainTable.
        QTest::addColumn<QString>("source"); // text for the text importer, else rows
        QTest::addColumn<QVector<ImportRow>>("rows");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("notes");
        // The explicit length 2 keeps the NUL in the first word. U+0090 is a C1 control and is
        // dropped, while U+200D is a format character and stays, so three of the five rows are
        // left out.
        const QVector<ImportRow> rows{{QString::fromUtf16(u"我\0", 2), "w", 1, 0},
                                      {"人", "w\x01", 1, 0},
                                      {"\u0090", "x", 1, 0},
                                      {"在", "d", 1, 0},
                                      {"\u200d", "y", 1, 0}};
        QTest::newRow("imported rows")
            << QString() << rows << "在\td\n\u200d\ty\n"
            << QStringList{"t.db: 3 entries with control characters left out"};
        // The explicit length 14 keeps the NUL. The second line's code ends in DEL (0x7f), so two
        // lines are left out.
        QTest::newRow("text table")
            << QString::fromUtf16(u"我\0\tw\n人\tw\x7f\n在\td\n", 14) << QVector<ImportRow>{}
            << "在\td\n"
            << QStringList{"t.db: 2 entries with control characters left out"};
        // With nothing left out, no note is added.
        QTest::newRow("clean") << QString() << QVector<ImportRow>{{"在", "d", 1, 0}} << "在\td\n"
                               << QStringList{};
    }

    void controlCharactersLeftOut()
    {
        QFETCH(QString, source);
        QFETCH(QVector<ImportRow>, rows);
        const ImportResult r = source.isEmpty()
                                   ? plainTable(rows, "t.db")
                                   : importTextTable(source, "t.db", TextLayout::WordTabCode);
        QVERIFY(r.ok());
        QTEST(r.text, "text");
        QTEST(r.notes, "notes");
        // Entries left out for control characters go into the notes, not into skipped.
        QCOMPARE(r.skipped, 0);
    }

    void dropSymbolWords_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<int>("dropped");
        // ， is a word of the symbol table built below, so its line goes and 我 stays.
        QTest::newRow("helper code of a comma") << "，\tzzbd\n我\tq\n"
                                                << "我\tq\n"
                                                << 1;
        // Every character of the symbol file's words counts, so …… goes with …….
        QTest::newRow("marks made of symbol characters") << "……\tzzbd\n…\tzzbe\n，。\tzzbf\n"
                                                         << "" << 3;
        // "，我" holds a non-symbol character, and 「 is not in the symbol table, so both lines stay.
        QTest::newRow("words with other characters stay") << "，我\tq\n「\tzzbc\n"
                                                          << "，我\tq\n「\tzzbc\n"
                                                          << 0;
        // The candidates behind a dropped one move up.
        QTest::newRow("candidates close up") << "，\tz\n在\tz\n"
                                             << "在\tz\n"
                                             << 1;
        QTest::newRow("nothing") << ""
                                 << "" << 0;
    }
    void dropSymbolWords()
    {
        QFETCH(QString, text);
        QFETCH(QString, kept);
        QFETCH(int, dropped);
        // A symbol table of three entries: ，, 。 and ……; the dropping looks only at their words.
        const CodeTable symbols(QStringLiteral("，\t,\n。\t.\n……\t6\n"));
        // The result is built by hand, with entries set to its line count, so the test can check
        // that dropping lowers entries to match the kept text.
        ImportResult r;
        r.text = text;
        r.entries = text.count(QLatin1Char('\n'));
        // The return value is the number of lines dropped.
        QCOMPARE(lingbo::dropSymbolWords(r, symbols), dropped);
        QCOMPARE(r.text, kept);
        QCOMPARE(r.entries, kept.count(QLatin1Char('\n')));
    }
};

QTEST_GUILESS_MAIN(TestImportedTable)
#include "testimportedtable.moc"
