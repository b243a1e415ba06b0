// lingbo-cli import run as a user runs it, on both kinds of source.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include "clirunner.h"

namespace
{

// Test data directory, ending in a slash so that file names append directly.
const QString kData = QStringLiteral(LINGBO_TEST_DATA "/import/");

QByteArray readAll(const QString &path)
{
    QFile f(path);
    // An unreadable file reads as empty, so a missing file never matches expected content.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestCliImport : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    int run(const QStringList &args, QString *out = nullptr, QString *err = nullptr)
    {
        // Every call runs the import command, with args after it.
        return lingbo::test::runCli(dir.path(), QStringList{QStringLiteral("import")} + args, out,
                                    err);
    }

    // An ibus-table database with the given phrases (tabkeys, phrase, freq, user_freq).
    void makeDb(const QString &path, const QStringList &statements)
    {
        {
            // The connection is named after the path, so each database gets its own; the inner
            // scope ends the QSqlDatabase and QSqlQuery before removeDatabase, which would
            // otherwise find the connection still in use.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), path);
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QSqlQuery q(db);
            for (const QString &s : statements)
                QVERIFY2(q.exec(s), qPrintable(s));
            db.close();
        }
        QSqlDatabase::removeDatabase(path);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        // Under w, 我 has freq 9, 入 has 5 with user_freq 3 and 人 has 5; under d, 的 has 1 and 在
        // NULL; the full-width space under zxaa is the one entry the import skips.
        makeDb(dir.filePath("ibus.db"),
               {"CREATE TABLE ime (attr TEXT, val TEXT)",
                "CREATE TABLE phrases (id INTEGER PRIMARY KEY, tabkeys TEXT, phrase TEXT, "
                "freq INTEGER, user_freq INTEGER)",
                "INSERT INTO phrases VALUES (1, 'w', '人', 5, 0)",
                "INSERT INTO phrases VALUES (2, 'w', '我', 9, 0)",
                "INSERT INTO phrases VALUES (3, 'd', '的', 1, 0)",
                "INSERT INTO phrases VALUES (4, 'w', '入', 5, 3)",
                "INSERT INTO phrases VALUES (5, 'zxaa', '　', 1, 0)",
                "INSERT INTO phrases VALUES (6, 'd', '在', NULL, NULL)"});
        // A database without a phrases table, for the error row.
        makeDb(dir.filePath("nophrases.db"), {"CREATE TABLE ime (attr TEXT, val TEXT)"});
        // Damaged copies of ibus.db: cut after its first page, or its later pages overwritten.
        const QByteArray good = readAll(dir.filePath("ibus.db"));
        // The database is more than one 4096-byte page, so both damaged copies keep the first page
        // and lose or spoil the rest.
        QVERIFY(good.size() > 4096);
        QVERIFY(lingbo::test::writeFile(dir.filePath("truncated.db"), good.left(4096)));
        QVERIFY(lingbo::test::writeFile(dir.filePath("corrupt.db"),
                                        good.left(4096) + QByteArray(good.size() - 4096, '\xff')));
        // Plain text under a .db name.
        QVERIFY(lingbo::test::writeFile(dir.filePath("text.db"), "人\tw\n"));
        // The freq column has no type, so SQLite keeps 9e999 as an infinite real and 'nan' as
        // text; the file names drop the quotes, giving freq-9e999.db and freq-nan.db.
        for (const char *freq : {"9e999", "'nan'"})
            makeDb(dir.filePath(QStringLiteral("freq-%1.db").arg(QString(freq).remove('\''))),
                   {"CREATE TABLE phrases (id INTEGER PRIMARY KEY, tabkeys TEXT, phrase TEXT, "
                    "freq, user_freq INTEGER)",
                    "INSERT INTO phrases VALUES (1, 'w', '人', 5, 0)",
                    QStringLiteral("INSERT INTO phrases VALUES (7, 'w', '我', %1, 0)").arg(freq)});
    }

    void sources_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("note");

        QTest::newRow("rime") << kData + "mini.dict.yaml"
                              << "戈\ta\n工\ta\n式\taa\n"
                              << "mini.dict.yaml: 3 entries, 0 skipped\n";
        // Within each code the order follows frequency: 我 9, then 入 5 with user_freq 3 ahead of 人
        // 5; then 的 1, and 在 with none.
        QTest::newRow("ibus-table") << "ibus.db"
                                    << "我\tw\n入\tw\n人\tw\n的\td\n在\td\n"
                                    << "ibus.db: 5 entries, 1 skipped\n";
    }

    void sources()
    {
        QFETCH(QString, source);
        QFETCH(QString, table);
        QFETCH(QString, note);
        const QByteArray before = readAll(dir.filePath(source));
        QString out, err;
        QCOMPARE(run({source}, &out, &err), 0);
        QCOMPARE(out, table);
        // The summary must be the last thing on standard error.
        QVERIFY2(err.endsWith(note), qPrintable(err));

        // --out writes the same table with a byte-order mark, for any locale's converter.
        QCOMPARE(run({source, "--out", "plain.txt"}, &out), 0);
        // Nothing goes to standard output when --out is given.
        QCOMPARE(out, QString());
        QCOMPARE(readAll(dir.filePath("plain.txt")), "\xEF\xBB\xBF" + table.toUtf8());
        // The source is only read.
        QCOMPARE(readAll(dir.filePath(source)), before);
    }

    // A converted table lands among the contestants, named after --out or the source.
    void convert()
    {
        QString err;
        // Without --out the name comes from the source: mini.dict.yaml gives 参赛输入法/mini.txt.
        QCOMPARE(run({kData + "mini.dict.yaml", "--convert"}, nullptr, &err), 0);
        // 戈 and 工 share a, so 戈 takes a_ and 工 a2, while 式, alone on aa, takes aa_.
        QCOMPARE(readAll(dir.filePath("参赛输入法/mini.txt")),
                 QByteArray("\xEF\xBB\xBF") + QStringLiteral("戈\ta_\n式\taa_\n工\ta2\n").toUtf8());
        QVERIFY2(err.contains(QStringLiteral("参赛输入法/mini.txt: contestant mini")),
                 qPrintable(err));

        // With the three --set options as given, the converted codes are w_, w2, w3 and d_, d2, in
        // import order.
        QCOMPARE(run({"ibus.db", "--out", "极点.txt", "--convert", "--set", "Hx=false", "--set",
                      "Bpx=false", "--set", "Hpx=false"}),
                 0);
        QCOMPARE(readAll(dir.filePath("参赛输入法/极点.txt")),
                 QByteArray("\xEF\xBB\xBF") +
                     QStringLiteral("我\tw_\n入\tw2\n人\tw3\n的\td_\n在\td2\n").toUtf8());
        // --out 极点.txt is written as well, beside the contestant copy.
        QVERIFY(QFile::exists(dir.filePath("极点.txt")));
    }

    // convert on a Rime dictionary imports it first, as the converter window does,
    // instead of taking its YAML header for entries.
    void convertImportsOtherFormats()
    {
        QString out, err;
        QCOMPARE(lingbo::test::runCli(dir.path(),
                                      {"convert", kData + "mini.dict.yaml", "--out-dir", "conv"},
                                      &out, &err),
                 0);
        // The same codes that --convert gives, written under conv/ with the source's base name.
        QCOMPARE(readAll(dir.filePath("conv/mini.txt")),
                 QByteArray("\xEF\xBB\xBF") + QStringLiteral("戈\ta_\n式\taa_\n工\ta2\n").toUtf8());
    }

    // table-stats, evaluate and the league take any format, importing it on the fly
    // with the converter's defaults and saying so.
    void analysesTakeAnyFormat()
    {
        const QString mb = QStringLiteral(LINGBO_TEST_DATA "/import/fcitx/mini.mb");
        QString out, err;
        QCOMPARE(lingbo::test::runCli(dir.path(), {"table-stats", mb}, &out, &err), 0);
        QVERIFY2(err.contains(QStringLiteral("read as an fcitx 4 table (.mb)")), qPrintable(err));
        QVERIFY2(out.contains(QStringLiteral("编码总行数：")), qPrintable(out));
        // The line count must not be 0, so the table's entries were read.
        QVERIFY(!out.contains(QStringLiteral("编码总行数：0行")));
        QCOMPARE(lingbo::test::runCli(dir.path(), {"evaluate", mb}, &out, &err), 0);
        QVERIFY2(err.contains(QStringLiteral("read as an fcitx 4 table (.mb)")), qPrintable(err));
        QVERIFY(lingbo::test::writeFile(dir.filePath("a.txt"), "中国工\n"));
        QVERIFY(lingbo::test::writeFile(dir.filePath("s.txt"), ""));
        QCOMPARE(lingbo::test::runCli(dir.path(),
                                      {"league", "--tables", mb, "--articles", "a.txt", "--symbols",
                                       "s.txt", "--format", "csv"},
                                      &out, &err),
                 0);
        QVERIFY2(err.contains(QStringLiteral("read as an fcitx 4 table (.mb)")), qPrintable(err));
        // The contestant, named mini after the file, appears as a CSV field, either at a line
        // start or after a comma.
        QVERIFY2(out.contains(QStringLiteral("\nmini,")) || out.contains(QStringLiteral(",mini,")),
                 qPrintable(out));
        QVERIFY(!out.contains(QStringLiteral("非文本文件")));
    }

    // Punctuation a table lists under helper codes is left out; its code's next
    // candidate moves up. An unreadable symbol file stops before anything is written.
    void dropSymbolWords()
    {
        makeDb(dir.filePath("punct.db"),
               {"CREATE TABLE phrases (id INTEGER PRIMARY KEY, tabkeys TEXT, phrase TEXT, "
                "freq INTEGER, user_freq INTEGER)",
                "INSERT INTO phrases VALUES (1, 'zzbd', '，', 9, 0)",
                "INSERT INTO phrases VALUES (2, 'zzbd', '＃', 5, 0)",
                "INSERT INTO phrases VALUES (3, 'q', '我', 5, 0)",
                "INSERT INTO phrases VALUES (4, 'zzbe', '……', 5, 0)"});
        // The symbol file types ， and …, so ， and ……, which is made of … only, are left out, while
        // ＃ keeps zzbd.
        QVERIFY(lingbo::test::writeBelow(dir.path(), "符号.txt",
                                         QStringLiteral("，\t,\n…\t6\n").toUtf8()));
        QString out, err;
        QCOMPARE(run({"punct.db", "--drop-symbol-words", "符号.txt"}, &out, &err), 0);
        QCOMPARE(out, QStringLiteral("＃\tzzbd\n我\tq\n"));
        QVERIFY2(err.contains(QStringLiteral(
                     "punct.db: 2 entries left out: their words are typed through 符号.txt\n")),
                 qPrintable(err));
        // Without the option the import is as before.
        QCOMPARE(run({"punct.db"}, &out), 0);
        QCOMPARE(out, QStringLiteral("，\tzzbd\n＃\tzzbd\n我\tq\n……\tzzbe\n"));
        QCOMPARE(run({"punct.db", "--drop-symbol-words", "无.txt", "--out", "p.txt"}, &out, &err),
                 2);
        QVERIFY(!QFile::exists(dir.filePath("p.txt")));
    }

    void errors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");

        // Exit 1 for content that cannot be imported and 2 for bad arguments or a missing file;
        // each message names the file, and the line or id where there is one.
        QTest::newRow("weight")
            << QStringList{kData + "bad-weight.dict.yaml"} << 1
            << "bad-weight.dict.yaml:5: weight \"lots\" of \"戈\" is not a number\n";
        QTest::newRow("header") << QStringList{kData + "no-end.dict.yaml"} << 1
                                << "no-end.dict.yaml:4: no line \"...\" ends the dictionary's "
                                   "header; is this a Rime .dict.yaml?\n";
        QTest::newRow("no phrases") << QStringList{"nophrases.db"} << 1
                                    << "nophrases.db: no table \"phrases\"; is this an ibus-table "
                                       "database?\n";
        QTest::newRow("missing") << QStringList{"none.db"} << 2 << "none.db: no such file\n";
        QTest::newRow("truncated database")
            << QStringList{"truncated.db"} << 1 << "truncated.db: damaged database (SQLite: ";
        QTest::newRow("corrupt database")
            << QStringList{"corrupt.db"} << 1 << "corrupt.db: damaged database (SQLite: ";
        QTest::newRow("not SQLite, told ibus") << QStringList{"text.db", "--format", "ibus"} << 1
                                               << "text.db: not an SQLite database\n";
        // 9e999 is stored as infinity and reported as inf.
        QTest::newRow("freq inf") << QStringList{"freq-9e999.db"} << 1
                                  << "freq-9e999.db: id 7: freq \"inf\" of \"我\" is not a "
                                     "finite number\n";
        QTest::newRow("freq nan") << QStringList{"freq-nan.db"} << 1
                                  << "freq-nan.db: id 7: freq \"nan\" of \"我\" is not a "
                                     "finite number\n";
        QTest::newRow("two sources") << QStringList{"a", "b"} << 2 << "needs exactly one SOURCE";
        QTest::newRow("unknown option")
            << QStringList{"ibus.db", "--to", "x"} << 2 << "unknown option --to";
    }

    // Errors name the file and line, and leave every output as it was.
    void errors()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, message);
        QVERIFY(lingbo::test::writeFile(dir.filePath("kept.txt"), "old"));
        QString out, err;
        // Each row adds --out kept.txt and --convert, so an error must leave both the out file and
        // the contestant copy untouched.
        QCOMPARE(run(args + QStringList{"--out", "kept.txt", "--convert"}, &out, &err), status);
        QCOMPARE(out, QString());
        QVERIFY2(err.contains(message), qPrintable(err));
        QCOMPARE(readAll(dir.filePath("kept.txt")), QByteArray("old"));
        QVERIFY(!QFile::exists(dir.filePath("参赛输入法/kept.txt")));
    }

    // A WAL database imports without SQLite making its -shm or -wal beside it.
    void walDatabaseLeavesNothingBeside()
    {
        // A directory of its own, so the file listing sees only this database.
        QTemporaryDir wal;
        const QString db = wal.filePath("wal.db");
        makeDb(db, {"PRAGMA journal_mode=WAL",
                    "CREATE TABLE phrases (id INTEGER PRIMARY KEY, tabkeys TEXT, phrase TEXT)",
                    "INSERT INTO phrases VALUES (1, 'w', '我')"});
        // Bytes 18 and 19 of an SQLite header are the write and read format versions; 2 in both
        // means WAL mode.
        QCOMPARE(readAll(db).mid(18, 2), QByteArray("\x02\x02"));
        // Before the import, only wal.db is in the directory, with no -wal or -shm beside it.
        QCOMPARE(QDir(wal.path()).entryList(QDir::Files), QStringList{"wal.db"});
        QString out;
        QCOMPARE(lingbo::test::runCli(wal.path(), {"import", "wal.db"}, &out), 0);
        // The table has no frequency columns; standard output carries the entry without a
        // byte-order mark.
        QCOMPARE(out, QStringLiteral("\uFEFF我\tw\n").mid(1));
        QCOMPARE(QDir(wal.path()).entryList(QDir::Files), QStringList{"wal.db"});
    }

    void help()
    {
        QString out;
        QCOMPARE(run({"--help"}, &out), 0);
        for (const char *option : {"--out FILE", "--convert", "--set KEY=VALUE"})
            QVERIFY2(out.contains(QLatin1String(option)), option);
    }
};

QTEST_GUILESS_MAIN(TestCliImport)
#include "testcliimport.moc"
