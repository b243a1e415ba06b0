// A corpus cut with split, raced part by part and merged gives the output of one run
// over the whole; keystats streams a long article exactly; Ctrl-C during a streaming
// race leaves nothing.
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <csignal>

#include "cli/clirunner.h"
#include "driver/racedriver.h"
#include "keystats/keystats.h"
#include "keystats/keystatsreport.h"
#include "race/keystream.h"
#include "settings/appsettings.h"

using namespace lingbo;
using namespace lingbo::test;

namespace
{

const QStringList kTables = {"a.txt", "b.txt", "s.txt"};
const QStringList kOptions = {"--champion", "a.txt", "--challenger", "b.txt", "--symbols", "s.txt"};

// Words across the cuts, selections, a missing character (龘) and characters no table
// types, so that every tally list and text has something on both sides of a cut.
QString generatedArticle(quint32 seed, int units)
{
    static const QStringList pieces = {"中", "国", "人", "的",   "谢",   "们",     "，", "。",
                                       "a",  "1",  "龘", "中国", "人们", "中国人", "\n"};
    QRandomGenerator g(seed);
    QString s;
    for (int i = 0; i < units; ++i)
        s += pieces.at(g.bounded(pieces.size()));
    return s;
}

} // namespace

class TestCliMerge : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    QString path(const QString &rel) const { return QDir(dir.path()).filePath(rel); }

    QJsonObject json(const QStringList &args)
    {
        QString out;
        QString err;
        const int status = runCli(dir.path(), args, &out, &err);
        if (status != 0)
            qWarning() << args << status << err;
        return QJsonDocument::fromJson(out.toUtf8()).object();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        QVERIFY(writeBelow(dir.path(), "a.txt",
                           "中\tz_\n国\tg_\n人\tr_\n的\td_\n中国\tzg_\n中国人\tzgr_\n谢\tx2\n"
                           "们\tm_\n人们\trm_\n国\tgg3\n"));
        QVERIFY(
            writeBelow(dir.path(), "b.txt",
                       "中\tzh_\n国\tguo_\n人\tren_\n的\tde_\n谢\txie_\n中国\tzhgu_\n们\tmen_\n"));
        QVERIFY(writeBelow(dir.path(), "s.txt", "，\t,\n。\t.\n"));
        QVERIFY(writeBelow(dir.path(), "sf.txt", "，\t,\n。\t\xef\xbb\xbf.\n"));
    }

    // Merging the parts of k = 1 … 5 gives every field of the whole's output.
    void mergesLikeWhole_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<int>("parts");
        for (const char *command : {"race", "keystats", "limit"})
            for (quint32 seed : {1u, 2u})
                for (int k = 1; k <= 5; ++k)
                    QTest::addRow("%s seed %u, %d parts", command, seed, k)
                        << QString::fromLatin1(command) << seed << k;
    }

    void mergesLikeWhole()
    {
        QFETCH(QString, command);
        QFETCH(quint32, seed);
        QFETCH(int, parts);
        const QString article = generatedArticle(seed, 2000);
        const QString name = QStringLiteral("art%1-%2-%3").arg(command).arg(seed).arg(parts);
        QVERIFY(writeBelow(dir.path(), name + ".txt", article.toUtf8()));
        // The full stop's code begins with U+FEFF, which Qt's parser takes for a
        // byte-order mark at the front of any string: the parts keep it as written.
        QStringList options = kOptions;
        options.replace(options.indexOf("s.txt"), "sf.txt");
        QString listed;
        QCOMPARE(runCli(dir.path(),
                        QStringList{"split", name + ".txt", "--out-dir", name, "--chars",
                                    QString::number(article.size() / parts)} +
                            options,
                        &listed),
                 0);
        const QStringList files = listed.split('\n', Qt::SkipEmptyParts);
        QVERIFY(files.size() >= parts - 1 && files.size() <= parts);
        // The limit merges its figures only.
        if (command == "limit")
            options << "--figures-only";
        QStringList shards{"merge"};
        for (const QString &f : files) {
            QString part;
            QCOMPARE(runCli(dir.path(), QStringList{command, f, "--json"} + options, &part), 0);
            QVERIFY(writeBelow(dir.path(), f + ".json", part.toUtf8()));
            shards << f + ".json";
        }
        QString wholeText, mergedText;
        QCOMPARE(
            runCli(dir.path(), QStringList{command, name + ".txt", "--json"} + options, &wholeText),
            0);
        QCOMPARE(runCli(dir.path(), shards, &mergedText), 0);
        const QJsonObject whole = QJsonDocument::fromJson(wholeText.toUtf8()).object();
        const QJsonObject merged = QJsonDocument::fromJson(mergedText.toUtf8()).object();
        QVERIFY(!whole.isEmpty());
        for (const QString &key : whole.keys())
            QCOMPARE(merged.value(key), whole.value(key));
        QCOMPARE(merged.keys(), whole.keys());
        QCOMPARE(mergedText, wholeText);
    }

    // Limit outputs of other equivalents, or with routes, are refused, naming why.
    void limitRefuses_data()
    {
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<QStringList>("second");
        QTest::addColumn<QString>("message");
        const QStringList figures{"limit", "p2.txt", "--json", "--figures-only"};
        const QStringList routes{"limit", "p2.txt", "--json"};
        QTest::newRow("other equivalents")
            << figures << figures + QStringList{"--equivalents", "eq.txt"}
            << "differ in \"equivalents\"";
        QTest::newRow("routes with figures") << figures << routes << "differ in \"figuresOnly\"";
        QTest::newRow("routes") << routes << routes << "run limit with --figures-only";
        QTest::newRow("race with limit")
            << QStringList{"race", "p2.txt", "--json"} << figures << "differ in \"kind\"";
    }

    void limitRefuses()
    {
        QFETCH(QStringList, first);
        QFETCH(QStringList, second);
        QFETCH(QString, message);
        QVERIFY(writeBelow(dir.path(), "p1.txt", "中国人，"));
        QVERIFY(writeBelow(dir.path(), "p2.txt", "，人们"));
        QVERIFY(writeBelow(dir.path(), "eq.txt", "zg\t1.5\n"));
        first.replace(1, "p1.txt");
        QVERIFY(writeBelow(dir.path(), "l1.json", QJsonDocument(json(first + kOptions)).toJson()));
        QVERIFY(writeBelow(dir.path(), "l2.json", QJsonDocument(json(second + kOptions)).toJson()));
        QString err;
        QCOMPARE(runCli(dir.path(), {"merge", "l1.json", "l2.json"}, nullptr, &err), 1);
        QVERIFY2(err.contains(message), qPrintable(err));
    }

    // Leagues over sets of articles merge into the league over all of them: every
    // article's ranking and the overall one, limit columns included.
    void leaguesMergeLikeOneLeague_data()
    {
        QTest::addColumn<QList<int>>("sizes"); // articles per league run
        QTest::addColumn<bool>("limit");
        QTest::newRow("one run") << QList<int>{4} << false;
        QTest::newRow("1+3") << QList<int>{1, 3} << false;
        QTest::newRow("2+1+1, limit") << QList<int>{2, 1, 1} << true;
        QTest::newRow("1+1+1+1, limit") << QList<int>{1, 1, 1, 1} << true;
    }

    void leaguesMergeLikeOneLeague()
    {
        QFETCH(QList<int>, sizes);
        QFETCH(bool, limit);
        QStringList articles;
        for (int i = 0; i < 4; ++i) {
            // One name for all: articles are told apart by place, not name. (The same
            // file twice would give the same output twice, which merge refuses.)
            articles << QStringLiteral("league%1/art.txt").arg(i);
            QVERIFY(writeBelow(dir.path(), articles.last(),
                               generatedArticle(30 + quint32(i), 300).toUtf8()));
        }
        QStringList common{"league",    "--tables", "a.txt",    "--tables", "b.txt",
                           "--symbols", "s.txt",    "--format", "json"};
        if (limit)
            common << "--limit";
        auto run = [&](const QStringList &some) {
            QStringList args = common;
            for (const QString &a : some)
                args << "--articles" << a;
            return json(args);
        };
        const QJsonObject whole = run(articles);
        QVERIFY(!whole.isEmpty());
        QStringList merge{"merge"};
        int from = 0;
        for (int k = 0; k < sizes.size(); ++k) {
            const QString shard = QStringLiteral("league-%1.json").arg(k);
            QVERIFY(writeBelow(dir.path(), shard,
                               QJsonDocument(run(articles.mid(from, sizes[k]))).toJson()));
            from += sizes[k];
            merge << shard;
        }
        QCOMPARE(json(merge), whole);
        // Leagues of other tables do not merge.
        QStringList other = common;
        other.removeAt(other.indexOf("a.txt") - 1);
        other.removeAll("a.txt");
        QVERIFY(writeBelow(
            dir.path(), "league-b.json",
            QJsonDocument(json(other + QStringList{"--articles", articles.first()})).toJson()));
        QString err;
        QCOMPARE(runCli(dir.path(), {"merge", "league-0.json", "league-b.json"}, nullptr, &err), 1);
        QVERIFY2(err.contains("differ in \"tables\""), qPrintable(err));
    }

    // A limit read from standard input holds no state of its search: alone it merges
    // into itself, with others it is refused.
    void limitReadWholeMergesOnlyAlone()
    {
        QString text;
        QCOMPARE(runCli(dir.path(),
                        QStringList{"limit", "-", "--json", "--figures-only"} + kOptions, &text,
                        nullptr, QByteArray("，中国人，人们。")),
                 0);
        QVERIFY(writeBelow(dir.path(), "in.json", text.toUtf8()));
        QString merged, err;
        QCOMPARE(runCli(dir.path(), {"merge", "in.json"}, &merged), 0);
        QCOMPARE(merged, text);
        QString other;
        QCOMPARE(runCli(dir.path(),
                        QStringList{"limit", "-", "--json", "--figures-only"} + kOptions, &other,
                        nullptr, QByteArray("，人们。")),
                 0);
        QVERIFY(writeBelow(dir.path(), "in2.json", other.toUtf8()));
        QCOMPARE(runCli(dir.path(), {"merge", "in.json", "in2.json"}, nullptr, &err), 1);
        QVERIFY2(err.contains("so it merges only alone"), qPrintable(err));
    }

    // Outputs that are not parts of one run are refused, naming why.
    void refuses_data()
    {
        QTest::addColumn<QStringList>("second"); // the second shard's run
        QTest::addColumn<QString>("message");
        QTest::newRow("other rate")
            << QStringList{"race", "p2.txt", "--json", "--rate", "7"} << "differ in \"rate\"";
        QTest::newRow("other table")
            << QStringList{"race", "p2.txt", "--json", "--champion", "b.txt"}
            << "differ in \"champion\"";
        QTest::newRow("keystats with race")
            << QStringList{"keystats", "p2.txt", "--json"} << "differ in \"kind\"";
        QTest::newRow("unsafe start") << QStringList{"race", "p3.txt", "--json"}
                                      << "p3.json: its article does not begin at a safe place";
    }

    void refuses()
    {
        QFETCH(QStringList, second);
        QFETCH(QString, message);
        QVERIFY(writeBelow(dir.path(), "p1.txt", "中国人，"));
        QVERIFY(writeBelow(dir.path(), "p2.txt", "，人们"));
        QVERIFY(writeBelow(dir.path(), "p3.txt", "国中"));
        QVERIFY(writeBelow(
            dir.path(), "p1.json",
            QJsonDocument(json(QStringList{"race", "p1.txt", "--json"} + kOptions)).toJson()));
        QStringList args = second;
        for (int i = 0; i < kOptions.size(); i += 2)
            if (!args.contains(kOptions[i]))
                args << kOptions[i] << kOptions[i + 1];
        QVERIFY(writeBelow(dir.path(), "p2.json", QJsonDocument(json(args)).toJson()));
        QFile::remove(path("p3.json"));
        QFile::rename(path("p2.json"), path(args.contains("p3.txt") ? "p3.json" : "p2.json"));
        QString err;
        QCOMPARE(runCli(dir.path(),
                        {"merge", "p1.json", args.contains("p3.txt") ? "p3.json" : "p2.json"},
                        nullptr, &err),
                 1);
        QVERIFY2(err.contains(message), qPrintable(err));
    }

    // keystats on a file of several pieces streams it: the statistics are those of
    // the whole race's key stream.
    void keyStatsStreamsLikeWhole()
    {
        const QString article = generatedArticle(5, 1300000);
        QVERIFY(writeBelow(dir.path(), "long.txt", article.toUtf8()));
        const QJsonObject o =
            json(QStringList{"keystats", "long.txt", "--json", "--jobs", "2"} + kOptions);
        // The settings' defaults, as lingbo-cli has them without CONFIG/settings.ini.
        RaceSetup setup = raceSetup(AppSettings());
        for (Side side : {Side::Champion, Side::Challenger}) {
            Entrant e = openEntrant(path(side == Side::Champion ? "a.txt" : "b.txt"));
            e.options = setup.entrant(side).options;
            e.keyMethod = setup.entrant(side).keyMethod;
            setup.entrant(side) = e;
        }
        openSymbols(setup, path("s.txt"));
        setup.article = QString(article).remove('\n');
        const RaceOutcome race = runRace(setup);
        auto text = [](const QJsonObject &j) { return QJsonDocument(j).toJson(); };
        QCOMPARE(text(o.value("champion").toObject()),
                 text(keyStatsJson("a", keyStats(keyStream(race.champion.tally.keySequence)))));
        QCOMPARE(text(o.value("challenger").toObject()),
                 text(keyStatsJson("b", keyStats(keyStream(race.challenger.tally.keySequence)))));
    }

    // Ctrl-C in the middle of a streaming race: 130, nothing on standard output.
    void interruptStreamingRace()
    {
        QByteArray big;
        const QByteArray line = generatedArticle(9, 4000).toUtf8();
        while (big.size() < 48 * 1024 * 1024)
            big += line;
        QVERIFY(writeBelow(dir.path(), "big.txt", big));
        QProcess p;
        p.setWorkingDirectory(dir.path());
        p.start(QStringLiteral(LINGBO_CLI),
                QStringList{"race", "big.txt", "--jobs", "1"} + kOptions);
        QVERIFY(p.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(catchesInterrupt(p.processId()), 20000);
        // Well into the article (its first megabytes read), not still at the start; looked
        // at every millisecond, since the whole race may take well under a second.
        QElapsedTimer waited;
        waited.start();
        while (bytesRead(p.processId()) < 2 * 1024 * 1024 && waited.elapsed() < 20000)
            QThread::msleep(1);
        QCOMPARE(p.state(), QProcess::Running);
        ::kill(pid_t(p.processId()), SIGINT);
        QVERIFY(p.waitForFinished(20000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 130);
        QCOMPARE(p.readAllStandardOutput(), QByteArray());
        QFile::remove(path("big.txt"));
    }
};

QTEST_GUILESS_MAIN(TestCliMerge)
#include "testclimerge.moc"
