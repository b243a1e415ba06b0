// lingbo-cli limit run as a user runs it: in a folder laid out like the program's.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include "clirunner.h"

// Runs the limit command in a folder laid out like the program's. z is the 4.3 table, a word table
// whose codes end in _. k is the 6.0 table, with one key per character. eq.tsv gives key-pair
// equivalents for the limit's least-equivalent route.
class TestCliLimit : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    void write(const QString &rel, const QString &text)
    {
        // Text is written as UTF-8.
        QVERIFY(lingbo::test::writeBelow(dir.path(), rel, text.toUtf8()));
    }

    int run(const QStringList &args, QString *out = nullptr, QString *err = nullptr)
    {
        return lingbo::test::runCli(dir.path(), args, out, err);
    }

private slots:
    void initTestCase()
    {
        // The race types 人民 first, then 中 and 国 apart.
        write(QStringLiteral("参赛输入法/云拓词库4.3.txt"),
              QStringLiteral("人民\trm_\n中\tz_\n国人\tgr_\n国\tg_\n民\tm_\n中国\tzg_\n"));
        write(QStringLiteral("参赛输入法/云拓词库6.0.txt"),
              QStringLiteral("中\tz\n国\tg\n人\tr\n民\tm\n"));
        write(QStringLiteral("参赛输入法/符号文件/符号文件.txt"), QStringLiteral("，\tv\n"));
        // The article's text is 中国人民，, 5 characters, so the newlines are not counted in
        // articleLength.
        write(QStringLiteral("a.txt"), QStringLiteral("中国\n人民，\n"));
        // zg is slow, gr fast; a blank before v is not listed.
        write(QStringLiteral("eq.tsv"), QStringLiteral("zg\t5\nz \t1\n g\t1\ngr\t0.5\nr \t1\n"
                                                       " m\t1\nm \t1\ng \t1\n r\t1\nrm\t1\n"));
    }

    void json()
    {
        QString out;
        QCOMPARE(run({"limit", "a.txt", "--equivalents", "eq.tsv", "--json"}, &out), 0);
        const QJsonObject o = QJsonDocument::fromJson(out.toUtf8()).object();
        QCOMPARE(o.value("articleLength").toInt(), 5);
        const QJsonObject z = o.value("champion").toObject();
        QCOMPARE(z.value("name").toString(), QStringLiteral("云拓词库4.3"));
        QCOMPARE(z.value("raceFinished").toBool(), true);
        QCOMPARE(z.value("typedChars").toInt(), 5);
        // The race types z_ g_ rm_ v, which is 2+2+3+1 = 8 keys.
        QCOMPARE(z.value("raceKeys").toInt(), 8);
        QCOMPARE(z.value("raceEquivalent").toDouble(), 7.5);
        // The fewest-keys route joins 中国 into zg_, giving 3+3+1 = 7 keys.
        QCOMPARE(z.value("minKeys").toInt(), 7);
        QCOMPARE(z.value("minKeysMissing").toInt(), 0);
        QCOMPARE(z.value("minKeysRoute").toString(), QStringLiteral("zg_ rm_ v"));
        // z_ gr_ m_ v uses the 0.5 pair gr instead of the slow zg (5), giving 7.0 against the
        // race's 7.5. Both routes end in the unlisted blank-v pair reported under uncoveredPairs.
        QCOMPARE(z.value("minEquivalent").toDouble(), 7.0);
        QCOMPARE(z.value("minEquivalentKeys").toInt(), 8);
        QCOMPARE(z.value("minEquivalentMissing").toInt(), 0);
        QCOMPARE(z.value("minEquivalentRoute").toString(), QStringLiteral("z_ gr_ m_ v"));
        QCOMPARE(z.value("uncoveredPairs").toObject(), (QJsonObject{{" v", 1}}));
        const QJsonArray lost = z.value("lostKeys").toArray();
        QCOMPARE(lost.size(), 1);
        // 中国 costs the race 4 keys as z_ g_ and the limit 3 as zg_. It occurs once, at position 0,
        // so 1 key is lost.
        QCOMPARE(lost[0].toObject(), (QJsonObject{{"text", "中国"},
                                                  {"raceCodes", "z_ g_"},
                                                  {"limitCodes", "zg_"},
                                                  {"count", 1},
                                                  {"keysLost", 1},
                                                  {"firstPosition", 0}}));
        const QJsonObject k = o.value("challenger").toObject();
        // k types each of the 5 characters with one key, so its race is already the limit and
        // loses nothing.
        QCOMPARE(k.value("raceKeys").toInt(), 5);
        QCOMPARE(k.value("minKeys").toInt(), 5);
        QCOMPARE(k.value("lostKeys").toArray().size(), 0);
    }

    // On an article long enough to be read in pieces, --figures-only gives the whole
    // run's figures without the routes.
    void figuresOnlyEqualsTheWholeRun()
    {
        QString article;
        const QString pieces[] = {QStringLiteral("中国人民，"), QStringLiteral("人民中国，"),
                                  QStringLiteral("国人，中"), QStringLiteral("民，")};
        // The index mix varies the order of the four pieces. The article grows to at least
        // 1,200,000 characters.
        for (int i = 0; article.size() < 1200000; ++i)
            article += pieces[(i * 7 + i / 3) % 4];
        write(QStringLiteral("long.txt"), article);
        QString whole, figures, fromInput;
        QCOMPARE(run({"limit", "long.txt", "--equivalents", "eq.tsv", "--json"}, &whole), 0);
        QCOMPARE(run({"limit", "long.txt", "--equivalents", "eq.tsv", "--json", "--figures-only"},
                     &figures),
                 0);
        // Standard input is read whole, its figures found in one piece.
        QFile file(QDir(dir.path()).filePath(QStringLiteral("long.txt")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The same article is given on standard input, and its figures must match the file's in
        // every compared field.
        QCOMPARE(lingbo::test::runCli(
                     dir.path(),
                     {"limit", "-", "--equivalents", "eq.tsv", "--json", "--figures-only"},
                     &fromInput, nullptr, file.readAll()),
                 0);
        QJsonObject w = QJsonDocument::fromJson(whole.toUtf8()).object();
        const QJsonObject f = QJsonDocument::fromJson(figures.toUtf8()).object();
        QVERIFY(!f.isEmpty());
        const QJsonObject in = QJsonDocument::fromJson(fromInput.toUtf8()).object();
        for (const char *key : {"articleLength", "champion", "challenger"})
            QCOMPARE(in.value(key), f.value(key));
        for (const char *side : {"champion", "challenger"}) {
            QJsonObject ws = w.value(side).toObject();
            const QJsonObject fs = f.value(side).toObject();
            QVERIFY(!fs.contains("lostKeys") && !fs.contains("minKeysRoute"));
            // Only the route fields are removed from the whole run, so every remaining figure must
            // be equal.
            for (const char *route : {"lostKeys", "minKeysRoute", "minEquivalentRoute"})
                ws.remove(route);
            QCOMPARE(fs, ws);
            // This check keeps the comparison from passing on two empty sides.
            QVERIFY(ws.value("minKeys").toInt() > 0);
        }
    }

    // Pairs of keys that are not ASCII live in a hash whose order changes from process
    // to process; the output, and so merging outputs of several runs, must not.
    void sameBytesInEveryProcess()
    {
        // Every listed pair except zg contains a character outside ASCII.
        write(QStringLiteral("eq-cjk.tsv"),
              QStringLiteral("中a\t1.1\n国b\t1.2\n人c\t1.3\na中\t1.4\nb国\t1.5\nc人\t1.6\n"
                             "中国\t1.7\n国人\t1.8\nzg\t1\n"));
        const QStringList args{"limit",      "a.txt",  "--equivalents",
                               "eq-cjk.tsv", "--json", "--figures-only"};
        QString first;
        QCOMPARE(run(args, &first), 0);
        // Four more runs must print exactly the first run's output.
        for (int i = 0; i < 4; ++i) {
            QString again;
            QCOMPARE(run(args, &again), 0);
            QCOMPARE(again, first);
        }
    }

    void plain()
    {
        QString out;
        QCOMPARE(run({"limit", "a.txt", "--equivalents", "eq.tsv"}, &out), 0);
        QVERIFY2(out.contains(QStringLiteral("  中国\tz_ g_\tzg_\t1\t1\n")), qPrintable(out));
        // With 7 keys over 5 characters the code length is 1.40. 当量 10.5 divided by 5 characters
        // is 2.10, and divided by 7 keys is 1.50.
        QVERIFY(
            out.contains(QStringLiteral("  最少键数  键数 7  码长 1.40  当量 10.5  字均当量 2.10"
                                        "  码均当量 1.50  缺字 0\n")));
        QVERIFY(out.contains(QStringLiteral("效率 1.00")));
        // With --top 0, no lost-key lines such as the 中国 one are printed.
        QCOMPARE(run({"limit", "a.txt", "--top", "0"}, &out), 0);
        QVERIFY(!out.contains(QStringLiteral("中国\t")));
    }

    // Without its symbol file the race stops before its figures: nothing to compare.
    void unfinishedRace()
    {
        QString out;
        QCOMPARE(run({"limit", "a.txt", "--symbols", "none.txt", "--json"}, &out), 0);
        const QJsonObject z =
            QJsonDocument::fromJson(out.toUtf8()).object().value("champion").toObject();
        QCOMPARE(z.value("raceFinished").toBool(), false);
        QCOMPARE(z.value("lostKeys").toArray().size(), 0);
        // With no symbol code, the fewest-keys route writes the comma ，itself.
        QCOMPARE(z.value("minKeysRoute").toString(), QStringLiteral("zg_ rm_ ，"));
        QCOMPARE(run({"limit", "a.txt", "--symbols", "none.txt"}, &out), 0);
        QVERIFY(out.contains(QStringLiteral("  赛码没有算完，不比较失分点\n")));
    }

    void errors()
    {
        QString err;
        write(QStringLiteral("bad.tsv"), QStringLiteral("abc\t1\n"));
        // A three-character key in the equivalents file gives status 1, and the error message
        // starts with the option's name.
        QCOMPARE(run({"limit", "a.txt", "--equivalents", "bad.tsv"}, nullptr, &err), 1);
        QVERIFY(err.startsWith(QStringLiteral("--equivalents: ")));
        // A non-numeric --top value and a missing article are both refused with status 2.
        QCOMPARE(run({"limit", "a.txt", "--top", "x"}), 2);
        QCOMPARE(run({"limit"}), 2);
    }
};

QTEST_GUILESS_MAIN(TestCliLimit)
#include "testclilimit.moc"
