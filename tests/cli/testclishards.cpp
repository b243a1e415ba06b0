// Shards that cannot add up wrong: split writes a complete set or nothing and never
// mixes two splits in one folder; merge takes the parts of one split in their order
// only once each, and refuses every number that is no count.
#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <csignal>

#include "cli/clirunner.h"

using namespace lingbo::test;

namespace
{

// The three tables written in initTestCase; every split and every per-part run passes them, so
// parts and the whole are measured against the same tables.
const QStringList kOptions = {"--champion", "a.txt", "--challenger", "b.txt", "--symbols", "s.txt"};

// Builds text that is the same on every call: piece i is (i * 7 + i / 3) % 9, so i = 0 gives 中, i
// = 1 gives 。, i = 2 gives 人们 and i = 3 (21 + 1 = 22, 22 % 9 = 4) gives 中国. `units` counts pieces,
// not characters, because some pieces are two characters long.
QString article(int units)
{
    static const QStringList pieces = {"中", "国", "人", "的", "中国", "人们", "，", "。", "a"};
    QString s;
    for (int i = 0; i < units; ++i)
        s += pieces.at((i * 7 + i / 3) % pieces.size());
    return s;
}

// Lists hidden and system entries too, sorted by name. A comparison against an expected list
// therefore also fails on a leftover hidden folder or any stray file.
QStringList entries(const QString &dir)
{
    return QDir(dir).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
}

// Text that does not parse gives an empty object, so a caller sees missing members rather than an
// error.
QJsonObject object(const QString &text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

} // namespace

// All test functions share one temporary directory. Later rows reuse folders and files that
// earlier rows made (merge-*, forged-*, big.txt), and they check whether each exists before
// splitting again.
class TestCliShards : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    // Resolves a path relative to the shared directory, which is also the working directory of
    // every run.
    QString path(const QString &rel) const { return QDir(dir.path()).filePath(rel); }

    // split ARTICLE --out-dir DIR --chars N with the fixture's tables.
    int split(const QString &from, const QString &to, int chars, const QStringList &more = {},
              QString *listed = nullptr, QString *err = nullptr, const QByteArray &input = {})
    {
        // Returns the exit status. `listed` receives standard output, one part path per line
        // relative to the working directory, which is how callers split it.
        return runCli(
            dir.path(),
            QStringList{"split", from, "--out-dir", to, "--chars", QString::number(chars)} +
                kOptions + more,
            listed, err, input);
    }

    // `command` --json over each file, written beside it as FILE.json.
    QStringList outputs(const QStringList &files, const QString &command = "race")
    {
        // Each output is written as the file name plus "." + command + ".json", for example
        // m/corpus-0002.txt.race.json.
        QStringList written;
        for (const QString &f : files) {
            QString text;
            const QStringList extra =
                command == "limit" ? QStringList{"--figures-only"} : QStringList{};
            // One failing run empties the whole result, so callers that check its size fail
            // instead of merging a short list.
            if (runCli(dir.path(), QStringList{command, f, "--json"} + kOptions + extra, &text) !=
                0)
                return {};
            writeBelow(dir.path(), f + "." + command + ".json", text.toUtf8());
            written << f + "." + command + ".json";
        }
        return written;
    }

private slots:
    // a.txt has the words 中国 and 人们 that b.txt lacks. corpus.txt (3000 pieces) is split by most
    // tests, and other.txt (2000 pieces) is a second article for league.
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        QVERIFY(writeBelow(dir.path(), "a.txt",
                           "中\tz_\n国\tg_\n人\tr_\n的\td_\n中国\tzg_\n人们\trm_\n们\tm_\n"));
        QVERIFY(
            writeBelow(dir.path(), "b.txt", "中\tzh_\n国\tguo_\n人\tren_\n的\tde_\n们\tmen_\n"));
        QVERIFY(writeBelow(dir.path(), "s.txt", "，\t,\n。\t.\n"));
        QVERIFY(writeBelow(dir.path(), "corpus.txt", article(3000).toUtf8()));
        QVERIFY(writeBelow(dir.path(), "other.txt", article(2000).toUtf8()));
    }

    // The manifest lists the corpus's digest and each part's index, count and digest;
    // a race of a part says which part of which split it is, one of the corpus none.
    void manifestAndCorpusIds()
    {
        QString listed;
        // With 700 characters per part, the 3000-piece corpus must give at least three parts.
        QCOMPARE(split("corpus.txt", "m", 700, {}, &listed), 0);
        const QStringList files = listed.split('\n', Qt::SkipEmptyParts);
        QVERIFY(files.size() >= 3);
        // The folder must hold exactly the listed parts and the manifest; the "m/" prefix is
        // stripped to match names inside it.
        QCOMPARE(entries(path("m")),
                 QStringList(files).replaceInStrings("m/", "") + QStringList{"split.manifest"});
        const QJsonObject m = object(QString::fromUtf8(readFile(path("m/split.manifest"))));
        // Joins the parts in listed order. The corpus digest must equal the digest of this join,
        // which holds only if the parts are complete, in order and unaltered.
        QByteArray whole;
        const QJsonArray parts = m.value("parts").toArray();
        QCOMPARE(parts.size(), files.size());
        for (int i = 0; i < parts.size(); ++i) {
            const QJsonObject p = parts.at(i).toObject();
            const QByteArray bytes = readFile(path(files[i]));
            whole += bytes;
            // Indexes run from 1, so part i of the list must carry index i + 1.
            QCOMPARE(p.value("index").toInt(), i + 1);
            QCOMPARE(p.value("count").toInt(), files.size());
            QCOMPARE(p.value("file").toString(), QFileInfo(files[i]).fileName());
            QCOMPARE(p.value("digest").toString(),
                     QString(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()));
        }
        QCOMPARE(m.value("corpus").toString(),
                 QString(QCryptographicHash::hash(whole, QCryptographicHash::Sha256).toHex()));
        // Part 2 (files.mid(1, 1)) is run through each command; its shard.corpus must carry the
        // manifest's id, index 2 and the part count.
        for (const char *command : {"race", "keystats", "limit"}) {
            const QStringList json = outputs(files.mid(1, 1), command);
            QCOMPARE(json.size(), 1);
            const QJsonObject corpus = object(QString::fromUtf8(readFile(path(json.first()))))
                                           .value("shard")
                                           .toObject()
                                           .value("corpus")
                                           .toObject();
            QCOMPARE(corpus.value("id").toString(), m.value("id").toString());
            QCOMPARE(corpus.value("index").toInt(), 2);
            QCOMPARE(corpus.value("count").toInt(), files.size());
        }
        // The unsplit corpus must produce no corpus member, even though its text is the join of
        // the parts.
        QString whole2;
        QCOMPARE(
            runCli(dir.path(), QStringList{"race", "corpus.txt", "--json"} + kOptions, &whole2), 0);
        QVERIFY(!object(whole2).value("shard").toObject().contains("corpus"));
        // A part edited after the split is no part of it any more, and says why.
        QVERIFY(writeFile(path(files.last()), readFile(path(files.last())) + "中"));
        QString edited, err;
        QCOMPARE(runCli(dir.path(), QStringList{"race", files.last(), "--json"} + kOptions, &edited,
                        &err),
                 0);
        QVERIFY(!object(edited).value("shard").toObject().contains("corpus"));
        QVERIFY2(err.contains("is not what split wrote"), qPrintable(err));
    }

    // A second split into the folder of a first is refused and leaves it whole;
    // --force replaces that split whole and nothing else.
    void secondSplitIntoOneFolder()
    {
        QString first, second, err;
        // The first split at 300 characters gives more parts than the second at 1200. notes.json
        // is a file the split did not write.
        QCOMPARE(split("corpus.txt", "twice", 300, {}, &first), 0);
        QVERIFY(writeBelow(dir.path(), "twice/notes.json", "mine"));
        const QStringList before = entries(path("twice"));
        // Refused with status 1, nothing listed, and the folder listing identical to the one taken
        // before.
        QCOMPARE(split("corpus.txt", "twice", 1200, {}, &second, &err), 1);
        QVERIFY2(err.contains("holds the parts of another split"), qPrintable(err));
        QCOMPARE(second, QString());
        QCOMPARE(entries(path("twice")), before);
        QCOMPARE(split("corpus.txt", "twice", 1200, {"--force"}, &second), 0);
        const QStringList files = second.split('\n', Qt::SkipEmptyParts);
        // The --force split makes fewer parts, and the listing equals only its parts plus
        // notes.json and the manifest. Every part of the 300-character split is therefore gone,
        // while notes.json keeps its bytes.
        QVERIFY(files.size() < first.split('\n', Qt::SkipEmptyParts).size());
        QStringList expected = QStringList(files).replaceInStrings("twice/", "");
        expected << "notes.json"
                 << "split.manifest";
        QCOMPARE(entries(path("twice")), expected);
        QCOMPARE(readFile(path("twice/notes.json")), QByteArray("mine"));
        // Parts of a split without a manifest are nobody's to remove.
        QVERIFY(QDir(dir.path()).mkpath("old"));
        QVERIFY(writeBelow(dir.path(), "old/corpus-0004.txt", "old part"));
        QCOMPARE(split("corpus.txt", "old", 300, {"--force"}, nullptr, &err), 1);
        QVERIFY2(err.contains("corpus-0004.txt, named like a part"), qPrintable(err));
        QCOMPARE(entries(path("old")), QStringList{"corpus-0004.txt"});
        QCOMPARE(readFile(path("old/corpus-0004.txt")), QByteArray("old part"));
    }

    // A split that fails half-way leaves no part, no hidden folder, no folder it made,
    // and the files that were there.
    void failedSplitLeavesNothing()
    {
        // 的_ lies inside the earlier code d_: an article holding it cannot be cut.
        QVERIFY(writeBelow(dir.path(), "spoil.txt", "中\tz_\n的\td_\n的_\tx\n"));
        // The spoiled article ends with 的_, so under the spoil table it fails only after the
        // earlier text has been read.
        QVERIFY(writeBelow(dir.path(), "spoiled.txt", (article(2000) + "的_").toUtf8()));
        const QStringList tables{"--champion", "spoil.txt"};
        QString err;
        // Neither new nor new/deeper exists beforehand. After the failure not even new may exist,
        // so folders the split created must be removed.
        QCOMPARE(split("spoiled.txt", "new/deeper", 100, tables, nullptr, &err), 1);
        QVERIFY2(err.contains("cannot be split"), qPrintable(err));
        QVERIFY(!QFileInfo::exists(path("new")));
        // A file whose name begins with the first part's name must survive the failed split, and
        // nothing is added beside it.
        QVERIFY(writeBelow(dir.path(), "kept/spoiled-0001.txt.json", "mine"));
        QCOMPARE(split("spoiled.txt", "kept", 100, tables, nullptr, &err), 1);
        QCOMPARE(entries(path("kept")), QStringList{"spoiled-0001.txt.json"});
    }

    // Past 9,999 parts the numbers are padded to the count, so the names sort in order.
    void namesSortPastTenThousand()
    {
        // 10001 fullwidth commas with one character per part give 10001 parts, so the numbers take
        // five digits.
        QVERIFY(writeBelow(dir.path(), "commas.txt", QString(10001, QChar(0xFF0C)).toUtf8()));
        QString listed;
        QCOMPARE(split("commas.txt", "many", 1, {}, &listed), 0);
        const QStringList files = listed.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(files.size(), 10001);
        QCOMPARE(files.first(), QStringLiteral("many/commas-00001.txt"));
        QCOMPARE(files.last(), QStringLiteral("many/commas-10001.txt"));
        QStringList sorted = files;
        sorted.sort();
        QCOMPARE(sorted, files);
        // Removes the 10001 parts so they do not sit in the shared directory for the rest of the
        // run.
        QVERIFY(QDir(path("many")).removeRecursively());
    }

    // split - reads standard input.
    void splitsStandardInput()
    {
        QString listed, err;
        // article(3000) gives the same bytes as corpus.txt, so the joined parts must equal that
        // file. Parts of standard input are named after "stdin".
        QCOMPARE(split("-", "stdin", 700, {}, &listed, &err, article(3000).toUtf8()), 0);
        const QStringList files = listed.split('\n', Qt::SkipEmptyParts);
        QVERIFY2(files.size() >= 3, qPrintable(err));
        QCOMPARE(files.first(), QStringLiteral("stdin/stdin-0001.txt"));
        QByteArray joined;
        for (const QString &f : files)
            joined += readFile(path(f));
        QCOMPARE(joined, readFile(path("corpus.txt")));
        // Standard error must stay empty: reading standard input raises no warning.
        QCOMPARE(err, QString());
    }

    // merge of a split's parts: in any order (said so), never with a gap, a part
    // twice, a part of another split or a run that is no part.
    void mergeChecksTheParts_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("how");
        // 0 for the orders merge accepts, 1 for refusals. An empty message is contained in any
        // error text, so the "in order" rows check nothing on standard error.
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        // Seven rows per command, 21 in all.
        for (const char *command : {"race", "keystats", "limit"}) {
            QTest::addRow("%s, in order", command) << command << "in order" << 0 << "";
            QTest::addRow("%s, out of order", command)
                << command << "out of order" << 0 << "not given in their order";
            QTest::addRow("%s, a gap", command)
                << command << "gap" << 1 << "part 2 of the split is missing";
            QTest::addRow("%s, a part twice", command)
                << command << "twice" << 1 << "is the same output as";
            QTest::addRow("%s, another split's part", command)
                << command << "other split" << 1 << "part of another corpus";
            QTest::addRow("%s, the whole with its parts", command)
                << command << "whole" << 1 << "is no part of the split";
            QTest::addRow("%s, the whole before its parts", command)
                << command << "whole first" << 1 << "is no part of the split";
        }
    }

    void mergeChecksTheParts()
    {
        QFETCH(QString, command);
        QFETCH(QString, how);
        QFETCH(int, status);
        QFETCH(QString, message);
        QString listed;
        const QString folder = "merge-" + command;
        // Each command splits the corpus at 900 characters only once. Later rows list the parts
        // from the folder, and the pattern keeps the .json outputs written beside them out of the
        // list.
        if (!QFileInfo::exists(path(folder)))
            QCOMPARE(split("corpus.txt", folder, 900, {}, &listed), 0);
        else
            listed =
                QStringList(entries(path(folder)).filter(QRegularExpression("^corpus-\\d+\\.txt$")))
                    .replaceInStrings(QRegularExpression("^"), folder + "/")
                    .join('\n');
        // Outputs are made again for every row, overwriting those of the row before.
        QStringList parts = outputs(listed.split('\n', Qt::SkipEmptyParts), command);
        QVERIFY(parts.size() >= 3);
        QString wholeText;
        const QStringList extra =
            command == "limit" ? QStringList{"--figures-only"} : QStringList{};
        // The whole corpus run with the same options is what a successful merge must reproduce
        // exactly.
        QCOMPARE(runCli(dir.path(), QStringList{command, "corpus.txt", "--json"} + kOptions + extra,
                        &wholeText),
                 0);
        QVERIFY(writeBelow(dir.path(), folder + ".whole.json", wholeText.toUtf8()));
        // Out of order swaps the first and third outputs, a gap drops the second, twice repeats
        // the second, and whole adds the corpus's own output at the end or the start.
        if (how == "out of order")
            std::swap(parts[0], parts[2]);
        else if (how == "gap")
            parts.removeAt(1);
        else if (how == "twice")
            parts.insert(1, parts[1]);
        else if (how == "whole")
            parts.append(folder + ".whole.json");
        else if (how == "whole first")
            parts.prepend(folder + ".whole.json");
        else if (how == "other split") {
            QString other;
            // The other split is of the same corpus at 1100 characters. Its part 2 replaces part 2
            // here, so index and count may fit while the split differs.
            if (!QFileInfo::exists(path(folder + "-b")))
                QCOMPARE(split("corpus.txt", folder + "-b", 1100, {}, &other), 0);
            else
                other = folder + "-b/corpus-0002.txt";
            parts[1] = outputs({other.split('\n', Qt::SkipEmptyParts).value(1)}, command).first();
        }
        QString merged, err;
        // On success stdout must equal the whole run's text; on refusal it must stay empty.
        QCOMPARE(runCli(dir.path(), QStringList{"merge"} + parts, &merged, &err), status);
        QVERIFY2(err.contains(message), qPrintable(err));
        if (status == 0)
            QCOMPARE(merged, wholeText);
        else
            QCOMPARE(merged, QString());
    }

    // The same league output twice would count its articles twice.
    void leagueOutputTwice()
    {
        QString text;
        // One league run over the corpus with two tables.
        QCOMPARE(runCli(dir.path(),
                        {"league", "--tables", "a.txt", "--tables", "b.txt", "--symbols", "s.txt",
                         "--articles", "corpus.txt", "--format", "json"},
                        &text),
                 0);
        QVERIFY(writeBelow(dir.path(), "l1.json", text.toUtf8()));
        // Laid out anew, it is still the same output.
        QVERIFY(writeBelow(dir.path(), "l2.json",
                           QJsonDocument(object(text)).toJson(QJsonDocument::Compact)));
        QString err;
        // l2.json differs from l1.json only in layout, yet merge refuses it with status 1 and
        // names l2 as the same output as l1. The test therefore expects duplicates to be found by
        // content, not by bytes.
        QCOMPARE(runCli(dir.path(), {"merge", "l1.json", "l2.json"}, nullptr, &err), 1);
        QVERIFY2(err.contains("l2.json is the same output as l1.json"), qPrintable(err));
    }

    // Every count must be a whole number from 0 that fits its field, and so must every
    // sum; the message names the field.
    void forgedNumbersAreRefused_data()
    {
        QTest::addColumn<QString>("command");
        // A numeric segment indexes an array, for example champion.allCodes.0.1 is the second
        // entry of the first entry of allCodes.
        QTest::addColumn<QString>("field");    // a path of members, "." between them
        QTest::addColumn<QJsonValue>("value"); // undefined: the member removed
        QTest::addColumn<bool>("both");        // forged in every shard
        QTest::addColumn<QString>("message");
        const QString keyCount = "champion.keyCount";
        // 2^63 does not fit a signed 64-bit count, and 1e308 fits nothing.
        QTest::newRow("2^63") << "race" << keyCount << QJsonValue(9223372036854775808.0) << false
                              << "\"champion.keyCount\" is not a whole number";
        QTest::newRow("1e308") << "race" << keyCount << QJsonValue(1e308) << false
                               << "\"champion.keyCount\" is not a whole number";
        // The message for keyCount gives its range as 0 to 2147483647, a 32-bit int, and quotes
        // the offending value.
        QTest::newRow("1.5")
            << "race" << keyCount << QJsonValue(1.5) << false
            << "\"champion.keyCount\" is not a whole number from 0 to 2147483647: 1.5";
        QTest::newRow("a string") << "race" << keyCount << QJsonValue("12") << false
                                  << "\"champion.keyCount\" is not a whole number";
        QTest::newRow("negative") << "race" << keyCount << QJsonValue(-1) << false
                                  << "\"champion.keyCount\" is not a whole number";
        QTest::newRow("missing") << "race" << keyCount << QJsonValue(QJsonValue::Undefined) << false
                                 << "\"champion.keyCount\" is missing";
        QTest::newRow("no champion") << "race"
                                     << "champion" << QJsonValue(QJsonValue::Undefined) << false
                                     << "\"champion\" is missing";
        // Each shard alone is valid at 2147483647, but the two together make 4294967294, past the
        // field's range.
        QTest::newRow("2^31-1 twice") << "race" << keyCount << QJsonValue(2147483647.0) << true
                                      << "the merged \"champion.keyCount\" would pass 2147483647";
        // The message names the field without the indexes that led to the number.
        QTest::newRow("a tally count") << "race"
                                       << "champion.allCodes.0.1" << QJsonValue(-3) << false
                                       << "\"champion.allCodes\" is not a whole number";
        QTest::newRow("article length") << "race"
                                        << "articleLength" << QJsonValue(1e10) << false
                                        << "\"articleLength\" is not a whole number";
        // keys is checked against the 64-bit range, unlike keyCount.
        QTest::newRow("keystats keys")
            << "keystats"
            << "challenger.keys" << QJsonValue(1e300) << false
            << "\"challenger.keys\" is not a whole number from 0 to 9223372036854775807";
        // Each shard holds 4e18. Their sum of 8e18 is past 2^62 (about 4.61e18) though still below
        // 2^63 − 1, and the row expects it refused.
        QTest::newRow("keystats sum past 2^62")
            << "keystats"
            << "champion.alternations" << QJsonValue(4e18) << true
            << "the merged \"champion.alternations\" would pass";
        // A key left out of the per-key counts looks like a key never pressed: only the
        // sum over the keys shows it.
        QTest::newRow("keystats key left out")
            << "keystats"
            << "shard.champion.perKey.z" << QJsonValue(QJsonValue::Undefined) << false
            << "\"champion.perKey\" does not add up to the keys off the row Other";
        QTest::newRow("limit 1e300") << "limit"
                                     << "champion.minKeys" << QJsonValue(1e300) << false
                                     << "\"champion.minKeys\" is not a whole number";
        QTest::newRow("limit tenths") << "limit"
                                      << "shard.challenger.raceTenths" << QJsonValue(1e300) << false
                                      << "\"shard.challenger.raceTenths\" is not a whole number";
        // A single forged value is refused here; the message names the results entry as [article]
        // rather than by index.
        QTest::newRow("league count 2^31-1")
            << "league"
            << "shard.results.0.0" << QJsonValue(2147483647.0) << false
            << "\"shard.results[article]\" is not a whole number";
        QTest::newRow("league keyCount") << "league"
                                         << "results.0.keyCount" << QJsonValue(-5) << false
                                         << "\"results.keyCount\" is not a whole number";
    }

    void forgedNumbersAreRefused()
    {
        QFETCH(QString, command);
        QFETCH(QString, field);
        QFETCH(QJsonValue, value);
        QFETCH(bool, both);
        QFETCH(QString, message);
        QStringList shards;
        // League outputs come from two separate runs, one per article, rather than from a split.
        if (command == "league") {
            for (const char *a : {"corpus.txt", "other.txt"}) {
                QString text;
                QCOMPARE(runCli(dir.path(),
                                {"league", "--tables", "a.txt", "--tables", "b.txt", "--symbols",
                                 "s.txt", "--articles", a, "--format", "json"},
                                &text),
                         0);
                QVERIFY(writeBelow(dir.path(), QString(a) + ".league.json", text.toUtf8()));
                shards << QString(a) + ".league.json";
            }
        } else {
            QString listed;
            const QString folder = "forged-" + command;
            // The per-command folder is split at 1400 characters only once; its first two parts
            // give the two shards.
            if (!QFileInfo::exists(path(folder)))
                QCOMPARE(split("corpus.txt", folder, 1400, {}, &listed), 0);
            shards = outputs({folder + "/corpus-0001.txt", folder + "/corpus-0002.txt"}, command);
            QCOMPARE(shards.size(), 2);
        }
        // Only the first shard is forged unless `both` is set; the other shard stays as its
        // command wrote it.
        for (int k = 0; k < (both ? shards.size() : 1); ++k) {
            QJsonObject o = object(QString::fromUtf8(readFile(path(shards[k]))));
            // Sets `value` at the path of members and indexes, rebuilding each level.
            std::function<QJsonValue(QJsonValue, QStringList)> set = [&](QJsonValue at,
                                                                         QStringList keys) {
                // QJsonObject and QJsonArray are values, so a change to a nested copy must be
                // handed back and stored into each parent in turn, up to the root.
                const QString key = keys.takeFirst();
                bool isIndex = false;
                const int i = key.toInt(&isIndex);
                if (isIndex) {
                    QJsonArray a = at.toArray();
                    a[i] = keys.isEmpty() ? value : set(a.at(i), keys);
                    return QJsonValue(a);
                }
                // An undefined value removes the last member, which is how the "missing" rows are
                // made; anything else is stored, or descended into.
                QJsonObject m = at.toObject();
                if (keys.isEmpty() && value.isUndefined())
                    m.remove(key);
                else
                    m[key] = keys.isEmpty() ? value : set(m.value(key), keys);
                return QJsonValue(m);
            };
            o = set(o, field.split('.')).toObject();
            // The forged copy is written beside the original under a .forged name, and the list is
            // pointed at it.
            QVERIFY(writeBelow(dir.path(), shards[k] + ".forged", QJsonDocument(o).toJson()));
            shards[k] += ".forged";
        }
        QString merged, err;
        // Any forged number must fail the whole merge with status 1 and no output.
        QCOMPARE(runCli(dir.path(), QStringList{"merge"} + shards, &merged, &err), 1);
        QVERIFY2(err.contains(message), qPrintable(err));
        QCOMPARE(merged, QString());
    }

    // SIGINT and SIGTERM during a split: no part, no hidden file, no folder it made.
    void signalsLeaveNothing_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGTERM") << int(SIGTERM);
    }

    // The same two rows run against one shared big.txt, which is made only once.
    void signalsLeaveNothing()
    {
        QFETCH(int, signal);
        if (!QFileInfo::exists(path("big.txt"))) {
            QByteArray big;
            const QByteArray line = article(4000).toUtf8();
            // Repeats article(4000) until the file reaches 48 MiB, so the split runs long enough
            // to be caught mid-way.
            while (big.size() < 48 * 1024 * 1024)
                big += line;
            QVERIFY(writeBelow(dir.path(), "big.txt", big));
        }
        QVERIFY(QDir(dir.path()).mkpath("signalled"));
        QVERIFY(writeBelow(dir.path(), "signalled/keep.txt", "mine"));
        // The first target already exists and holds keep.txt; the second does not exist before the
        // run.
        for (const char *to : {"signalled", "signalled-new"}) {
            QProcess p;
            p.setWorkingDirectory(dir.path());
            p.start(QStringLiteral(LINGBO_CLI),
                    QStringList{"split", "big.txt", "--out-dir", to, "--chars", "20000"} +
                        kOptions);
            QVERIFY(p.waitForStarted());
            // Polls catchesInterrupt for the child's pid for up to 20 s before any signal is sent.
            QTRY_VERIFY_WITH_TIMEOUT(catchesInterrupt(p.processId()), 20000);
            // Well into the article, parts written already: telling its encoding reads
            // it once whole before the parts are cut.
            const qint64 into = QFileInfo(path("big.txt")).size() + 4 * 1024 * 1024;
            QElapsedTimer waited;
            waited.start();
            while (bytesRead(p.processId()) < into && waited.elapsed() < 20000)
                QThread::msleep(1);
            // The process must still be running when the signal is sent. Otherwise a split that
            // had already finished would pass for one that cleaned up.
            QCOMPARE(p.state(), QProcess::Running);
            ::kill(pid_t(p.processId()), signal);
            QVERIFY(p.waitForFinished(20000));
            // SIGINT must end normally with 130, that is 128 + 2. SIGTERM must end the process by
            // the signal, which QProcess reports as a crash.
            if (signal == SIGINT) {
                QCOMPARE(p.exitStatus(), QProcess::NormalExit);
                QCOMPARE(p.exitCode(), 130);
            } else {
                QCOMPARE(p.exitStatus(), QProcess::CrashExit);
            }
            // No part paths may have been printed.
            QCOMPARE(p.readAllStandardOutput(), QByteArray());
        }
        // After both signals the existing folder holds only keep.txt, and the folder the split
        // would have made does not exist.
        QCOMPARE(entries(path("signalled")), QStringList{"keep.txt"});
        QVERIFY(!QFileInfo::exists(path("signalled-new")));
    }
};

QTEST_GUILESS_MAIN(TestCliShards)
#include "testclishards.moc"
