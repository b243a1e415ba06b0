// The league: every table on every article, in parallel, must give exactly what
// separate races give, rank as the figures say and survive bad table files.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include "league/league.h"
#include "league/leaguereport.h"
#include "limit/equivalents.h"
#include "limit/limitreport.h"
#include "race/article.h"

using namespace lingbo;

namespace
{

// RFC 4180 fields, as a spreadsheet reads them.
QVector<QStringList> parseCsv(const QString &text)
{
    // Reads CSV with one quote state. Inside quotes, a doubled quote yields one quote and a single
    // quote closes the field. Outside quotes, a comma ends a field, a newline ends the field and
    // the row, and a carriage return is dropped. A last row with no newline after it is never
    // returned, so the row counts below also check that every CSV row is terminated.
    QVector<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            // The index is advanced past the second quote of the pair so it is not read again.
            if (c == QLatin1Char('"') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"'))
                field += text.at(++i);
            else if (c == QLatin1Char('"'))
                quoted = false;
            else
                field += c;
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            row << field;
            field.clear();
        } else if (c == QLatin1Char('\n')) {
            row << field;
            rows << row;
            row.clear();
            field.clear();
        } else if (c != QLatin1Char('\r')) {
            field += c;
        }
    }
    return rows;
}

} // namespace

class TestLeague : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Filled once in initTestCase with the three tables and three articles; most tests reuse it.
    LeagueSetup m_setup;

    // Writes bytes into the temporary folder and returns the path, which tests pass on as a table
    // file.
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }

    // Rate 10 and a two-entry symbol table are shared by every race. Each path goes through
    // openLeagueTable, so even an unreadable or empty file yields a table entry, which the
    // bad-file tests depend on.
    LeagueSetup setupWith(const QStringList &tablePaths)
    {
        LeagueSetup s;
        s.base.rate = 10;
        s.base.symbols = CodeTable(QStringLiteral("，\t,\n。\t.\n"));
        s.base.symbolsOpen = true;
        for (const QString &p : tablePaths)
            s.tables.append(openLeagueTable(p));
        s.articles = {{QStringLiteral("甲"), QStringLiteral("中国人，大家好。中国"), QString()},
                      {QStringLiteral("乙"), QStringLiteral("人人好，国家大。"), QString()},
                      {QStringLiteral("丙"), QStringLiteral("好大的人"), QString()}};
        return s;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // A word table whose codes cover multi-character words; 的 carries a code with an
        // underscore.
        const QString words =
            write(QStringLiteral("词.txt"),
                  "中国\tzg\n人\tr\n大家\tdj\n好\th\n大\td\n国\tg\n家\tj\n的\td_2\n");
        // One two-letter code per character, with no words.
        const QString chars = write(QStringLiteral("单字.txt"),
                                    "中\tzh\n国\tgu\n人\tre\n大\tda\n家\tji\n好\tha\n的\tde\n");
        // No 的 and no 好: characters go missing.
        const QString holes =
            write(QStringLiteral("缺字.txt"), "中\tz\n国\tg\n人\tr\n大\td\n家\tj\n");
        // Three tables over three articles give the 9 results the tests expect.
        m_setup = setupWith({words, chars, holes});
    }

    // Every result is the champion's side of a plain race of that table on that article.
    void equalsSeparateRaces()
    {
        // Each league result is checked against runRace with that table as champion on that
        // article.
        const LeagueOutcome league = runLeague(m_setup);
        QCOMPARE(league.results.size(), 9);
        QVERIFY(!league.cancelled);
        for (const LeagueResult &r : league.results) {
            RaceSetup race = m_setup.base;
            race.article = m_setup.articles.at(r.article).text;
            race.champion = m_setup.tables.at(r.table).entrant;
            const RaceTally t = runRace(race).champion.tally;
            QCOMPARE(r.keyCount, t.keyCount);
            QCOMPARE(r.speedText, t.speedText);
            QCOMPARE(r.codeLengthText, t.codeLengthText);
            QCOMPARE(r.selectionRateText, t.selectionRateText);
            QCOMPARE(r.wordRateText, t.wordRateText);
            QCOMPARE(r.spaceCount, t.spaceCount);
            QCOMPARE(r.missing, t.missingChars.size());
            // The article length is the QChar count of the article text.
            QCOMPARE(r.articleLength, race.article.size());
        }
    }

    void parallelEqualsSerial_data()
    {
        QTest::addColumn<int>("jobs");
        QTest::newRow("2") << 2;
        QTest::newRow("4") << 4;
        QTest::newRow("16") << 16;
    }
    void parallelEqualsSerial()
    {
        QFETCH(int, jobs);
        const LeagueOutcome serial = runLeague(m_setup);
        LeagueControl control;
        control.jobs = jobs;
        // The -1 starting values make the final checks fail if progress is never reported. Done
        // must never decrease, and the last call must report 9 of 9.
        int lastDone = -1, lastTotal = -1;
        control.progress = [&](int done, int total) {
            QVERIFY(done >= lastDone);
            lastDone = done;
            lastTotal = total;
        };
        const LeagueOutcome parallel = runLeague(m_setup, control);
        // Parallel runs must give the same results in the same order as the serial run.
        QCOMPARE(parallel.results, serial.results);
        QCOMPARE(parallel.overall, serial.overall);
        QCOMPARE(lastDone, 9);
        QCOMPARE(lastTotal, 9);
    }

    // With the limit, each race also carries its side's limit as the limit computes it.
    void limitEqualsTheSidesLimit()
    {
        LeagueSetup setup = m_setup;
        // Supplying equivalents switches on the limit figures for every race.
        setup.equivalents = &Equivalents::builtIn();
        LeagueControl control;
        control.jobs = 3;
        const LeagueOutcome o = runLeague(setup, control);
        QVERIFY(o.withLimit);
        // The serial run with the limit must match the three-job run.
        QCOMPARE(runLeague(setup).results, o.results);
        for (const LeagueResult &r : o.results) {
            RaceSetup race = setup.base;
            race.article = setup.articles.at(r.article).text;
            race.champion = setup.tables.at(r.table).entrant;
            const SideLimit limit = sideLimit(race, Side::Champion, Equivalents::builtIn());
            QCOMPARE(r.limitKeys, limit.minKeys.keys);
            // The minimum number of keys can never exceed the keys actually typed.
            QVERIFY(r.limitKeys <= r.keyCount);
            QCOMPARE(r.limitCodeLengthText, ratioText(double(limit.minKeys.keys), r.typedChars()));
            QCOMPARE(r.perKeyText,
                     typingFigures(limit.raceKeys, limit.raceTenths, r.typedChars()).perKey);
            // With the limit on, cells 4 and 5 hold the limit code length and the per-key figure,
            // and columns 3 to 5 are named to match.
            const QStringList cells = leagueCells(r, true);
            QCOMPARE(cells.at(4), r.limitCodeLengthText);
            QCOMPARE(cells.at(5), r.perKeyText);
        }
        QCOMPARE(leagueColumns(true).mid(3, 3),
                 (QStringList{QStringLiteral("码长"), QStringLiteral("理论码长"),
                              QStringLiteral("码均当量")}));
        // The JSON output carries the limit code length in each overall row; the first row is
        // checked.
        const QJsonObject first =
            QJsonDocument::fromJson(leagueText(o, LeagueFormat::Json).toUtf8())
                .object()
                .value(QStringLiteral("overall"))
                .toArray()
                .at(0)
                .toObject();
        QCOMPARE(first.value(QStringLiteral("limitCodeLengthText")).toString(),
                 o.overall.first().limitCodeLengthText);
        // With no equivalents, the limit stays off.
        QVERIFY(!runLeague(m_setup).withLimit);
    }

    // An article raced from its file piece by piece gives the figures of its text
    // raced whole, limit included; a table no place is safe for races it whole.
    void streamedArticleEqualsText_data()
    {
        QTest::addColumn<bool>("limit");
        QTest::newRow("race") << false;
        QTest::newRow("limit") << true;
    }
    void streamedArticleEqualsText()
    {
        QFETCH(bool, limit);
        // A fixed seed builds 400 characters. 龘 is in no table, so pieces must also handle
        // characters a table lacks.
        QRandomGenerator rng(5);
        const QString alphabet = QStringLiteral("中国人大家好的，。龘");
        QString text;
        for (int i = 0; i < 400; ++i)
            text += alphabet.at(int(rng.bounded(alphabet.size())));
        QByteArray bytes = text.toUtf8();
        // A newline and two spaces follow every 。 in the file. The text version is normalised from
        // the same bytes, and its 400-character length shows the normalisation removes them again.
        bytes.replace("。", "。\n  ");
        const QString path = write(QStringLiteral("长文.txt"), bytes);
        LeagueSetup whole = m_setup;
        // A fourth table has a word containing a space, so the league holds 4 results.
        whole.tables.append(
            leagueTableFromText(QStringLiteral("空格词"), QStringLiteral("中国\tzg\n好 人\thr\n")));
        whole.equivalents = limit ? &Equivalents::builtIn() : nullptr;
        whole.articles = {
            {QStringLiteral("长文"), normaliseArticle(QString::fromUtf8(bytes)), QString()}};
        LeagueSetup streamed = whole;
        streamed.articles = {{QStringLiteral("长文"), QString(), path}};
        // Pieces of 3 characters make the streamed article break in many places.
        streamed.pieceChars = 3;
        LeagueControl control;
        control.jobs = 2;
        const LeagueOutcome expected = runLeague(whole);
        QCOMPARE(expected.results.size(), 4);
        QCOMPARE(expected.results.first().articleLength, 400);
        const LeagueOutcome got = runLeague(streamed, control);
        QCOMPARE(got.results, expected.results);
        QCOMPARE(got.overall, expected.overall);
    }

    void ranksByTheVerdictsSpeed()
    {
        const LeagueOutcome o = runLeague(m_setup);
        // Results are grouped by article. Within a group, speed never rises and rank never falls,
        // and two neighbours share a rank exactly when their speed texts match.
        for (int i = 0; i + 1 < o.results.size(); ++i) {
            const LeagueResult &a = o.results.at(i), &b = o.results.at(i + 1);
            if (a.article != b.article)
                continue;
            QVERIFY(a.speedText.toDouble() >= b.speedText.toDouble());
            QVERIFY(a.rank <= b.rank);
            QCOMPARE(a.rank == b.rank, a.speedText == b.speedText);
        }
        // Overall speed follows from total keys over total characters typed.
        for (const LeagueOverall &row : o.overall) {
            qint64 keys = 0, typed = 0;
            for (const LeagueResult &r : o.results) {
                if (r.table == row.table) {
                    keys += r.keyCount;
                    typed += r.typedChars();
                }
            }
            QCOMPARE(row.keyCount, keys);
            QCOMPARE(row.typedChars, typed);
            // Speed is rate × 60 divided by keys per typed character. At rate 10, 12 keys over 6
            // characters gives 600 / 2 = 300, which fixed2 then formats.
            QCOMPARE(row.speedText, fixed2(10 * 60 / (double(keys) / double(typed))));
        }
    }

    void equalSpeedsSharePlace()
    {
        // Three results, two of them tied at 300. Ranking puts 400 first with rank 1 and gives
        // both 300s rank 2.
        QVector<LeagueResult> rs(3);
        const char *speeds[] = {"300.00", "400.00", "300.00"};
        for (int i = 0; i < 3; ++i) {
            rs[i].table = i;
            rs[i].speedText = QString::fromLatin1(speeds[i]);
        }
        rankResults(rs);
        QCOMPARE(rs.at(0).table, 1);
        QCOMPARE(rs.at(0).rank, 1);
        QCOMPARE(rs.at(1).rank, 2);
        QCOMPARE(rs.at(2).rank, 2);
        QCOMPARE(rs.at(1).table, 0); // ties keep the tables' order
    }

    void missingCharactersAreMarked()
    {
        const LeagueOutcome o = runLeague(m_setup);
        for (const LeagueResult &r : o.results) {
            // Every article contains 好, which 缺字 lacks, so every 缺字 result misses characters and
            // no other table does.
            QCOMPARE(r.missing > 0, r.tableName == QStringLiteral("缺字"));
            const QStringList cells = leagueCells(r);
            // A table missing characters gets a star after its first cell and 有缺字 as its last
            // cell.
            QCOMPARE(cells.first().endsWith(QLatin1Char('*')), r.missing > 0);
            QCOMPARE(cells.last(), r.missing > 0 ? QStringLiteral("有缺字") : QString());
        }
        for (const LeagueOverall &row : o.overall) {
            QCOMPARE(row.missing > 0, row.tableName == QStringLiteral("缺字"));
            QCOMPARE(leagueCells(row).first().endsWith(QLatin1Char('*')), row.missing > 0);
        }
        // The text format adds the note explaining the mark.
        QVERIFY(leagueText(o, LeagueFormat::Text).contains(leagueMissingNote()));
    }

    void badFilesGiveMarkedRows_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("mark");
        // Bytes with NUL and other control bytes must be flagged as not a text file.
        QTest::newRow("binary") << QStringLiteral("二进制.txt")
                                << QByteArray("\x7f"
                                              "ELF\x02\x01\x00\x00\t\x00\n",
                                              11)
                                << QStringLiteral("非文本文件");
        // An empty file and a file without any tab line both count as an empty table.
        QTest::newRow("empty") << QStringLiteral("空.txt") << QByteArray()
                               << QStringLiteral("空码表");
        QTest::newRow("no table line")
            << QStringLiteral("无行.txt") << QByteArray("just text\n") << QStringLiteral("空码表");
        // A missing path and a folder are both unreadable.
        QTest::newRow("missing") << QString() << QByteArray() << QStringLiteral("无法读取");
        QTest::newRow("folder") << QStringLiteral("夹.txt") << QByteArray()
                                << QStringLiteral("无法读取");
    }
    void badFilesGiveMarkedRows()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, mark);
        QString path;
        // An empty name means a path that was never written; an unreadable case with a name gets a
        // folder at that path.
        if (name.isEmpty()) {
            path = m_dir.filePath(QStringLiteral("不存在.txt"));
        } else if (mark == QStringLiteral("无法读取")) {
            path = m_dir.filePath(name);
            QVERIFY(QDir().mkpath(path));
        } else {
            path = write(name, bytes);
        }
        LeagueSetup s = setupWith({path});
        // A working table is put first, so the bad one is table 1 and 2 tables × 3 articles give 6
        // results.
        s.tables.prepend(m_setup.tables.first());
        LeagueControl control;
        control.jobs = 2;
        const LeagueOutcome o = runLeague(s, control);
        QCOMPARE(o.results.size(), 6);
        for (const LeagueResult &r : o.results) {
            // Only the bad table's results are unranked (rank 0), and only they carry the mark as
            // their last cell.
            QCOMPARE(r.rank == 0, r.table == 1);
            QCOMPARE(leagueCells(r).last(), r.table == 1 ? mark : QString());
        }
        QCOMPARE(o.overall.size(), 2);
        QCOMPARE(o.overall.at(0).rank, 1);
        QCOMPARE(o.overall.at(1).rank, 0);
        QCOMPARE(leagueCells(o.overall.at(1)).last(), mark);
    }

    // UTF-16 and UTF-32 tables are text, zero bytes and all.
    void wideTablesAreText_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QString text = QStringLiteral("中\tz\n");
        // A little-endian byte order mark followed by the string's UTF-16 units.
        QByteArray utf16("\xFF\xFE", 2);
        utf16.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
        // A big-endian UTF-32 byte order mark, then each code point as four bytes, most
        // significant first. Both encodings are full of zero bytes, which must not make them look
        // binary.
        QByteArray utf32be("\0\0\xFE\xFF", 4);
        for (uint c : text.toUcs4()) {
            const char be[] = {char(c >> 24), char(c >> 16), char(c >> 8), char(c)};
            utf32be.append(be, 4);
        }
        QTest::newRow("UTF-16LE") << utf16;
        QTest::newRow("UTF-32BE") << utf32be;
    }
    void wideTablesAreText()
    {
        QFETCH(QByteArray, bytes);
        const LeagueTable t = openLeagueTable(write(QStringLiteral("宽.txt"), bytes));
        QCOMPARE(t.state, TableState::Ok);
        QCOMPARE(t.entrant.table.size(), 1);
        QCOMPARE(t.entrant.table.word(0).toString(), QStringLiteral("中"));
    }

    void tablesOpenInParallelInOrder()
    {
        QStringList paths;
        // The paths are rebuilt from the table names plus .txt, which match the files written in
        // initTestCase. A missing file is then inserted at index 1.
        for (const LeagueTable &t : qAsConst(m_setup.tables))
            paths << m_dir.filePath(t.entrant.name + QStringLiteral(".txt"));
        paths.insert(1, m_dir.filePath(QStringLiteral("没有.txt")));
        // Opened with 3 jobs; the result must keep the order of the paths and match opening each
        // path alone.
        const QVector<LeagueTable> tables = openLeagueTables(paths, 3);
        QCOMPARE(tables.size(), paths.size());
        for (int i = 0; i < paths.size(); ++i) {
            const LeagueTable one = openLeagueTable(paths.at(i));
            QCOMPARE(tables.at(i).entrant.name, one.entrant.name);
            QCOMPARE(tables.at(i).state, one.state);
            QCOMPARE(tables.at(i).entrant.table.text(), one.entrant.table.text());
        }
        QCOMPARE(tables.at(1).state, TableState::Unreadable);
    }

    void cancelStopsEarly()
    {
        // Cancellation is set before the run starts, so no result is produced. The overall list
        // still has one row per table.
        std::atomic<bool> cancel{true};
        LeagueControl control;
        control.jobs = 2;
        control.cancel = &cancel;
        const LeagueOutcome o = runLeague(m_setup, control);
        QVERIFY(o.cancelled);
        QVERIFY(o.results.isEmpty());
        QCOMPARE(o.overall.size(), 3);
    }

    void csvParsesBack()
    {
        const LeagueOutcome o = runLeague(m_setup);
        const QVector<QStringList> rows = parseCsv(leagueText(o, LeagueFormat::Csv));
        // One heading row, plus one row per result and one per overall row.
        QCOMPARE(rows.size(), 1 + o.results.size() + o.overall.size());
        // The heading row is 赛文 followed by the league columns.
        QCOMPARE(rows.first(), QStringList{QStringLiteral("赛文")} + leagueColumns());
        for (int i = 0; i < o.results.size(); ++i) {
            const LeagueResult &r = o.results.at(i);
            const QStringList &row = rows.at(1 + i);
            // Each result row has 12 cells: 0 article, 1 rank, 2 table, 3 speed, 8 missing, 9 key
            // count.
            QCOMPARE(row.size(), 12);
            QCOMPARE(row.at(0), r.articleName);
            QCOMPARE(row.at(1).toInt(), r.rank);
            QCOMPARE(row.at(2), r.tableName);
            QCOMPARE(row.at(3), r.speedText);
            QCOMPARE(row.at(8).toInt(), r.missing);
            QCOMPARE(row.at(9).toInt(), r.keyCount);
        }
        const QStringList &last = rows.last();
        // Overall rows leave the article cell empty and carry the typed characters in cell 10.
        QCOMPARE(last.at(0), QString());
        QCOMPARE(last.at(2), o.overall.last().tableName);
        QCOMPARE(last.at(10).toLongLong(), o.overall.last().typedChars);
    }

    void csvQuotesWhatNeedsIt()
    {
        LeagueOutcome o;
        LeagueResult r;
        // A comma and quotes in the table name and a newline in the article name must all be
        // quoted so they parse back intact.
        r.tableName = QStringLiteral("a,\"b\"");
        r.articleName = QStringLiteral("x\ny");
        r.rank = 1;
        o.results = {r};
        const QVector<QStringList> rows = parseCsv(leagueText(o, LeagueFormat::Csv));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(1).at(0), r.articleName);
        QCOMPARE(rows.at(1).at(2), r.tableName);
    }

    void jsonParsesBack()
    {
        const LeagueOutcome o = runLeague(m_setup);
        QJsonParseError error;
        const QJsonDocument doc =
            QJsonDocument::fromJson(leagueText(o, LeagueFormat::Json).toUtf8(), &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        const QJsonArray results = doc.object().value(QStringLiteral("results")).toArray();
        const QJsonArray overall = doc.object().value(QStringLiteral("overall")).toArray();
        QCOMPARE(results.size(), o.results.size());
        QCOMPARE(overall.size(), o.overall.size());
        for (int i = 0; i < results.size(); ++i) {
            const QJsonObject j = results.at(i).toObject();
            const LeagueResult &r = o.results.at(i);
            QCOMPARE(j.value(QStringLiteral("table")).toString(), r.tableName);
            QCOMPARE(j.value(QStringLiteral("article")).toString(), r.articleName);
            QCOMPARE(j.value(QStringLiteral("articleLength")).toInt(), r.articleLength);
            QCOMPARE(j.value(QStringLiteral("keyCount")).toInt(), r.keyCount);
            QCOMPARE(j.value(QStringLiteral("speedText")).toString(), r.speedText);
            QCOMPARE(j.value(QStringLiteral("codeLengthText")).toString(), r.codeLengthText);
            QCOMPARE(j.value(QStringLiteral("selectionRateText")).toString(), r.selectionRateText);
            QCOMPARE(j.value(QStringLiteral("wordRateText")).toString(), r.wordRateText);
            QCOMPARE(j.value(QStringLiteral("spaceCount")).toInt(), r.spaceCount);
            QCOMPARE(j.value(QStringLiteral("missing")).toInt(), r.missing);
            QCOMPARE(j.value(QStringLiteral("rank")).toInt(), r.rank);
        }
        for (int i = 0; i < overall.size(); ++i) {
            const QJsonObject j = overall.at(i).toObject();
            const LeagueOverall &row = o.overall.at(i);
            QCOMPARE(j.value(QStringLiteral("table")).toString(), row.tableName);
            // Overall counts are qint64, so they are read as doubles and cast back before
            // comparing.
            QCOMPARE(qint64(j.value(QStringLiteral("keyCount")).toDouble()), row.keyCount);
            QCOMPARE(qint64(j.value(QStringLiteral("typedChars")).toDouble()), row.typedChars);
            QCOMPARE(j.value(QStringLiteral("speedText")).toString(), row.speedText);
            QCOMPARE(qint64(j.value(QStringLiteral("missing")).toDouble()), row.missing);
            QCOMPARE(j.value(QStringLiteral("rank")).toInt(), row.rank);
        }
    }
};

QTEST_GUILESS_MAIN(TestLeague)
#include "testleague.moc"
