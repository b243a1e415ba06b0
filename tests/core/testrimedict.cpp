// Rime dictionaries read into plain source tables.
#include <QtTest>

#include "formats/qtcore/rimedict.h"
#include "testutil.h"

using namespace lingbo;

namespace
{

// A header with four columns and encoder rules, then entries: "#子" is a comment line, and 工
// appears under two codes with different weights, once with a stem.
const char *const kWubiLike = "# Rime dictionary\n"
                              "---\n"
                              "name: mini\n"
                              "sort: by_weight\n"
                              "columns:\n"
                              "  - text\n"
                              "  - code\n"
                              "  - weight\n"
                              "  - stem\n"
                              "encoder:\n"
                              "  rules:\n"
                              "    - length_equal: 2\n"
                              "      formula: \"AaAbBaBb\"\n"
                              "...\n"
                              "\n"
                              "工\ta\t99\taa\n"
                              "#子\ta\t120\n"
                              "戈\ta\t150\n"
                              "式\taa\t7\n"
                              "恭恭敬敬\taaaa\t641\n"
                              "工\taaaa\t22.5\n"
                              "苛\taaaa\t641\n";

} // namespace

class TestRimeDict : public QObject
{
    Q_OBJECT

private slots:
    void tables_data()
    {
        QTest::addColumn<QString>("dict");
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("skipped");

        // Weight orders a code's candidates; equal weights keep file order.
        QTest::newRow("weights") << kWubiLike
                                 << "戈\ta\n工\ta\n式\taa\n恭恭敬敬\taaaa\n苛\taaaa\n工\taaaa\n"
                                 << 0;
        // Without a columns line the order is text, code, weight, and a higher weight ranks first:
        // 人 (3) before 我 (1).
        QTest::newRow("default columns, no header block") << "...\n我\tw\t1\n人\tw\t3\n"
                                                          << "人\tw\n我\tw\n"
                                                          << 0;
        // Once the columns name only text and code, a third field is ignored, so 999 does not
        // reorder.
        QTest::newRow("no weight column keeps file order")
            << "---\ncolumns: [text, code]\n...\n日\ta\t999\n曰\ta\n"
            << "日\ta\n曰\ta\n"
            << 0;
        QTest::newRow("columns in another order")
            << "columns:\n- code\n- text # comment\n...\na\t工\n"
            << "工\ta\n"
            << 0;
        QTest::newRow("sort original ignores weights")
            << "sort: original\n...\n甲\ta\t1\n乙\ta\t9\n"
            << "甲\ta\n乙\ta\n"
            << 0;
        // A percentage weight ranks below any numeric one, so 顶 (50) precedes 丁.
        QTest::newRow("relative weights rank as none") << "...\n丁\tding\t99.93%\n顶\tding\t50\n"
                                                       << "顶\tding\n丁\tding\n"
                                                       << 0;
        QTest::newRow("syllable spaces leave the code") << "...\n中国\tzhong guo\t5\n"
                                                        << "中国\tzhongguo\n"
                                                        << 0;
        // "# no comment" is dropped as a comment while "#\tsharp" is kept as an entry whose text
        // is #.
        QTest::newRow("no comment switch") << "...\n# no comment\n#\tsharp\n"
                                           << "#\tsharp\n"
                                           << 0;
        QTest::newRow("crlf, byte-order mark, blank lines")
            << "\ufeff---\r\nname: x\r\n...\r\n\r\n好\tvb\t1\r\n"
            << "好\tvb\n"
            << 0;
        // Rime encodes such a phrase with or without encoder rules: no error either way.
        QTest::newRow("phrase without code, no encoder") << "---\nname: x\n...\n我\tw\n人\n"
                                                         << "我\tw\n"
                                                         << 1;
        QTest::newRow("encoder leaves phrases without code")
            << "encoder:\n  rules: []\n...\n字\tzi\n词语\n"
            << "字\tzi\n"
            << 1;
        // Texts holding an ideographic or ASCII space are skipped and counted, two here, rather
        // than failing the import.
        QTest::newRow("word with blank skipped") << "...\n\u3000\tzxaa\nhi there\thi\n好\tvb\n"
                                                 << "好\tvb\n"
                                                 << 2;
    }

    void tables()
    {
        QFETCH(QString, dict);
        QFETCH(QString, table);
        QFETCH(int, skipped);
        // Every row must import without error, yield exactly the word-tab-code lines given, and
        // report the stated skip count.
        const ImportResult r = importRimeText(dict, QStringLiteral("x.dict.yaml"));
        QCOMPARE(r.error, QString());
        QCOMPARE(r.text, table);
        QCOMPARE(r.skipped, skipped);
    }

    void header()
    {
        // The header parser strips quotes and trailing comments from values and gathers a block
        // list into importTables.
        const RimeDict d = parseRimeDict(
            QString::fromUtf8(
                "---\nname: \"cangjie5\"  # the name\nimport_tables:\n  - a\n  - \"b\"\n"
                "columns: [text, code]\n...\n"),
            QStringLiteral("c.dict.yaml"));
        QVERIFY(d.ok());
        QCOMPARE(d.name, QStringLiteral("cangjie5"));
        QCOMPARE(d.importTables, (QStringList{"a", "b"}));
    }

    void errors_data()
    {
        QTest::addColumn<QString>("dict");
        QTest::addColumn<QString>("error");

        // Messages start with the file name and a 1-based line number; with no "..." the number is
        // 4, one past the last of the three lines.
        QTest::newRow("no end of header") << "---\nname: x\n我\tw\n"
                                          << "d.dict.yaml:4: no line \"...\" ends the dictionary's "
                                             "header; is this a Rime .dict.yaml?";
        QTest::newRow("no text") << "...\n\tw\n"
                                 << "d.dict.yaml:2: an entry without text (column 1)";
        QTest::newRow("weight not a number")
            << "...\n我\tw\tmany\n"
            << "d.dict.yaml:2: weight \"many\" of \"我\" is not a number";
        // The error points at 丙's line, 4, even though the weights before it were valid.
        QTest::newRow("weight nan")
            << "...\n甲\tj\t1\n乙\tj\t3\n丙\tj\tnan\n丁\tj\t2\n"
            << "d.dict.yaml:4: weight \"nan\" of \"丙\" is not a finite number";
        QTest::newRow("weight inf")
            << "...\n甲\tj\t-inf\n"
            << "d.dict.yaml:2: weight \"-inf\" of \"甲\" is not a finite number";
        // 1e999 overflows a double and is reported as not a number, unlike nan and inf, which are
        // reported as not finite.
        QTest::newRow("weight beyond a double")
            << "...\n甲\tj\t1e999\n"
            << "d.dict.yaml:2: weight \"1e999\" of \"甲\" is not a number";
        QTest::newRow("columns without code")
            << "---\ncolumns:\n  - text\n  - weight\n...\n我\t1\n"
            << "d.dict.yaml:2: columns must name both text and code";
        // Given only text, no folder is known, so any import is an error.
        QTest::newRow("imports need the folder") << "import_tables: [other]\n...\n"
                                                 << "d.dict.yaml: imports other, which can only be "
                                                    "read from its folder";
    }

    void errors()
    {
        QFETCH(QString, dict);
        QFETCH(QString, error);
        // A failed import returns the error with no text and no entries.
        const ImportResult r = importRimeText(dict, QStringLiteral("d.dict.yaml"));
        QCOMPARE(r.error, error);
        QCOMPARE(r.text, QString());
        QCOMPARE(r.entries, 0);
    }

    // Imported tables are read beside the file, after its own entries, each once.
    void importTables()
    {
        QTemporaryDir dir;
        auto write = [&](const char *name, const char *text) {
            QVERIFY(test::writeFile(dir.filePath(QString::fromUtf8(name)), text));
        };
        // main imports extra and extra imports main back; each file is read once, so the cycle
        // ends.
        write("main.dict.yaml", "---\nname: main\nimport_tables:\n  - extra\n...\n的\td\t5\n");
        write("extra.dict.yaml",
              "---\nname: extra\nimport_tables: [main]\n...\n在\td\t9\n地\td\t5\n");
        ImportResult r = importRimeDict(dir.filePath(QStringLiteral("main.dict.yaml")));
        QCOMPARE(r.error, QString());
        // Entries of both files are merged and ordered by weight: 在 (9) first, then the two of
        // weight 5 with main's 的 ahead of extra's 地.
        QCOMPARE(r.text, QStringLiteral("在\td\n的\td\n地\td\n"));

        write("lost.dict.yaml", "import_tables: [gone]\n...\n的\td\n");
        const QString lost = dir.filePath(QStringLiteral("lost.dict.yaml"));
        r = importRimeDict(lost);
        // A missing import fails the whole import, naming the full path of the file it looked for.
        QCOMPARE(r.error, lost + QStringLiteral(": imports ") +
                              dir.filePath(QStringLiteral("gone.dict.yaml")) +
                              QStringLiteral(", which cannot be read (no such file)"));
        QCOMPARE(r.text, QString());

        // A missing main file gives an error ending in its own name.
        r = importRimeDict(dir.filePath(QStringLiteral("none.dict.yaml")));
        QVERIFY(r.error.endsWith(QStringLiteral("none.dict.yaml: cannot be read (no such file)")));
    }
};

QTEST_GUILESS_MAIN(TestRimeDict)
#include "testrimedict.moc"
