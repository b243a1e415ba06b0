// Plain text tables in every layout users keep, and the format told from a file's
// first bytes.
#include <QtTest>

#include "formats/qtcore/tableformat.h"
#include "formats/qtcore/textlayout.h"

using namespace lingbo;

class TestTextLayout : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives a source text, the layout name that detection should report, and the table it
    // must import to, always in word TAB code form.
    void layouts_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("layout"); // detected
        QTest::addColumn<QString>("table");

        // The canonical result: every layout in the rows below must import to exactly this text.
        const QString plain = "我\tw\n人\tw\n我们\twm\n";
        QTest::newRow("word tab code") << plain << "word-tab-code" << plain;
        QTest::newRow("code tab word") << "w\t我\nw\t人\nwm\t我们\n"
                                       << "code-tab-word" << plain;
        // "人  w" has two spaces, so a run of blanks counts as one separator.
        QTest::newRow("word space code") << "我 w\n人  w\n我们 wm\n"
                                         << "word-space-code" << plain;
        // Without a final line end the last row is still read, and the result gains the final
        // newline.
        QTest::newRow("code space word, no final line end") << "w 我\nw 人\nwm 我们"
                                                            << "code-space-word" << plain;
        // The candidates of a code in order; a two-column line is one candidate.
        QTest::newRow("code words") << "w 我 人\nwm 我们\n"
                                    << "code-words" << plain;
        // A Latin row, where both columns are keys, and one row the wrong way round
        // do not outvote twenty rows; they are read in the file's layout.
        QTest::newRow("odd rows") << QString("abc\tABC\n人\tr\n") + QString("w\t我\n").repeated(20)
                                  << "code-tab-word"
                                  << QString("ABC\tabc\nr\t人\n") + QString("我\tw\n").repeated(20);
    }

    void layouts()
    {
        QFETCH(QString, source);
        QFETCH(QString, layout);
        QFETCH(QString, table);
        // Detection is checked apart from the import, so a wrong layout and a wrong conversion
        // fail on different lines.
        QCOMPARE(layoutName(detectTextLayout(source)), layout);
        const ImportResult r = importTextTable(source, "t.txt");
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(r.text, table);
        // entries has to equal the number of rows in the expected table, one line end per row.
        QCOMPARE(r.entries, table.count('\n'));
    }

    // One tab makes the file a tab table: its blank-separated lines have no second
    // column, so they are left out, and the user hears how many.
    void mixedSeparatorsCountTheLinesLeftOut()
    {
        const ImportResult r = importTextTable("我 w\n人  w\n我们\twm\n", "t.txt");
        QVERIFY(r.ok());
        QCOMPARE(r.text, QString("我们\twm\n"));
        QCOMPARE(r.skipped, 2);
        QCOMPARE(r.notes, QStringList("t.txt: 2 lines without both a word and a code left out"));
    }

    // Rows where neither column is clearly the code column; the advice is the part of the error
    // that names the --layout values to try.
    void ambiguousColumnsAreRefused_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("advice");
        QTest::newRow("tab") << "abc\tdef\nxy\tz\n"
                             << "--layout word-tab-code or code-tab-word";
        QTest::newRow("blank") << "abc def\n"
                               << "--layout word-space-code";
        // One row each way gives no majority, so the import is refused, not guessed.
        QTest::newRow("half each way") << "w\t我\n我\tw\n"
                                       << "code-tab-word";
    }

    void ambiguousColumnsAreRefused()
    {
        QFETCH(QString, source);
        QFETCH(QString, advice);
        const ImportResult r = importTextTable(source, "t.txt");
        QVERIFY(!r.ok());
        QVERIFY(r.text.isEmpty());
        QVERIFY2(r.error.startsWith("t.txt: cannot tell which column holds the codes"),
                 qPrintable(r.error));
        QVERIFY2(r.error.contains(advice), qPrintable(r.error));
        // Told the layout, or what to take when the columns do not tell, it imports.
        QVERIFY(importTextTable(source, "t.txt", TextLayout::CodeTabWord).ok());
        // The fourth argument is used only when detection cannot decide, while the third stays on
        // Auto.
        QVERIFY(importTextTable(source, "t.txt", TextLayout::Auto, TextLayout::WordTabCode).ok());
    }

    void formatsAreToldByContentAndName_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QString>("format");
        // The SQLite header outweighs the .txt name. The explicit length keeps the NUL inside the
        // header.
        QTest::newRow("sqlite") << "x.txt" << QByteArray("SQLite format 3\0rest", 20) << "ibus";
        // The .dict.yaml name is enough, even though the content looks like a plain tab table.
        QTest::newRow("rime dict by name") << "x.dict.yaml" << QByteArray("a\tb\n") << "rime";
        // A YAML header between "---" and "..." marks a Rime dictionary even under a .txt name.
        QTest::newRow("rime dict by header")
            << "x.txt" << QByteArray("# comment\n---\nname: x\nversion: \"1\"\n...\n我\tw\n")
            << "rime";
        QTest::newRow("rime schema by content")
            << "x.yaml" << QByteArray("schema:\n  schema_id: x\ntranslator:\n  dictionary: y\n")
            << "schema";
        // An empty head: the name alone decides.
        QTest::newRow("schema by name") << "x.schema.yaml" << QByteArray("") << "schema";
        QTest::newRow("plain") << "x.txt" << QByteArray("我\tw\n") << "text";
        // A UTF-16 head with a byte-order mark is still a plain table. The length is given because
        // the bytes contain zeros.
        QTest::newRow("utf-16 plain")
            << "x.txt" << QByteArray("\xFF\xFE\x11\x62\x09\x00", 6) << "text";
    }

    void formatsAreToldByContentAndName()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, head);
        QFETCH(QString, format);
        QCOMPARE(formatName(detectFormat(path, head)), format);
    }

    void optionNamesRoundTrip()
    {
        // Every format name parses and maps back to the same spelling.
        for (const char *name : {"text", "fcitx", "mb", "libime", "rime", "schema", "ibus"}) {
            TableFormat f = TableFormat::Auto;
            QVERIFY(parseFormatName(name, f));
            QCOMPARE(formatName(f), QString(name));
        }
        for (const char *name : {"word-tab-code", "code-tab-word", "word-space-code",
                                 "code-space-word", "code-words"}) {
            TextLayout l = TextLayout::Auto;
            QVERIFY(parseLayoutName(name, l));
            QCOMPARE(layoutName(l), QString(name));
        }
        TableFormat f;
        // Only the false return is checked; f is not read after a failed parse.
        QVERIFY(!parseFormatName("csv", f));
    }
};

QTEST_GUILESS_MAIN(TestTextLayout)
#include "testtextlayout.moc"
