// The same table and article, saved in every encoding and with every line end, give
// the same figures in every command that reads them.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include "awkwardfiles.h"
#include "clirunner.h"

using namespace lingbo::test;

// All commands run in one temporary directory that holds the UTF-8 reference table ref.txt, the
// article and an empty symbol file; the data functions write each variant beside them, so every
// row compares one variant against the same reference.
class TestAwkwardFiles : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    // Gives standard output only when the command exits with 0; otherwise it logs the command
    // line, the exit code and standard error and returns an empty string, so the comparisons that
    // follow fail with the reason in the log.
    QString run(const QStringList &args)
    {
        QString out, err;
        const int status = runCli(dir.path(), args, &out, &err);
        if (status != 0)
            qWarning("%s: exit %d: %s", qPrintable(args.join(' ')), status, qPrintable(err));
        return status == 0 ? out : QString();
    }

    QJsonObject json(const QStringList &args)
    {
        // Output that is empty or not JSON gives an empty object, whose lookups read as 0 or empty
        // and so make the comparisons fail.
        return QJsonDocument::fromJson(run(args).toUtf8()).object();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        QVERIFY(writeBelow(dir.path(), "ref.txt", awkwardTableText().toUtf8()));
        QVERIFY(writeBelow(dir.path(), "article.txt", awkwardArticleText().toUtf8()));
        // The symbol file is empty, so every key in the figures comes from the table.
        QVERIFY(writeBelow(dir.path(), "symbols.txt", {}));
    }

    void tablesReadAlike_data()
    {
        QTest::addColumn<QString>("file");
        // Each variant is written once, here, named after the variant plus .txt, and the row
        // carries that file name.
        for (const AwkwardFile &f : awkwardVariants(awkwardTableText())) {
            const QString name = QString::fromLatin1(f.name) + ".txt";
            QVERIFY(writeBelow(dir.path(), name, f.bytes));
            QTest::newRow(f.name) << name;
        }
    }

    void tablesReadAlike()
    {
        QFETCH(QString, file);
        // The variant races as champion and ref.txt as challenger, so reading the two alike means
        // both sides match key for key.
        const QStringList race{"article.txt", "--champion", file,         "--challenger",
                               "ref.txt",     "--symbols",  "symbols.txt"};

        const QJsonObject r = json(QStringList{"race"} + race + QStringList{"--json"});
        // Six keys: 不是人 as the word bsr is 3, and 是不 as j plus gi is 3 more; typing each character
        // alone would give gi, j, w, j, gi, which is 7.
        QCOMPARE(r["champion"].toObject()["keyCount"].toInt(), 6);
        QCOMPARE(r["champion"].toObject()["missingChars"].toString(), QString());
        QCOMPARE(r["champion"].toObject()["keySequence"],
                 r["challenger"].toObject()["keySequence"]);

        const QJsonObject limit = json(QStringList{"limit"} + race + QStringList{"--json"});
        QCOMPARE(limit["champion"].toObject()["minKeys"].toInt(), 6);
        QCOMPARE(limit["champion"].toObject()["minKeysRoute"],
                 limit["challenger"].toObject()["minKeysRoute"]);

        const QJsonObject keys = json(QStringList{"keystats"} + race + QStringList{"--json"});
        QCOMPARE(keys["champion"].toObject()["keys"], keys["challenger"].toObject()["keys"]);
        QCOMPARE(keys["champion"].toObject()["pairs"], keys["challenger"].toObject()["pairs"]);

        const QJsonObject league =
            json({"league", "--tables", file, "--tables", "ref.txt", "--articles", "article.txt",
                  "--symbols", "symbols.txt", "--format", "json"});
        const QJsonArray overall = league["overall"].toArray();
        QCOMPARE(overall.size(), 2);
        for (const QJsonValue &row : overall) {
            QCOMPARE(row.toObject()["mark"].toString(), QString());
            QCOMPARE(row.toObject()["keyCount"].toInt(), 6);
        }

        QCOMPARE(run({"evaluate", file}), run({"evaluate", "ref.txt"}));
        QCOMPARE(run({"table-stats", file}), run({"table-stats", "ref.txt"}));

        // convert writes out/ plus the file's name; its bytes must equal those written for the
        // reference, so the output does not depend on how the input was saved.
        QVERIFY(!run({"convert", file, "--out-dir", "out"}).isEmpty());
        QVERIFY(!run({"convert", "ref.txt", "--out-dir", "out"}).isEmpty());
        QFile a(dir.filePath("out/" + file)), b(dir.filePath("out/ref.txt"));
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        QCOMPARE(a.readAll(), b.readAll());
    }

    void articlesReadAlike_data()
    {
        QTest::addColumn<QString>("file");
        for (const AwkwardFile &f : awkwardVariants(awkwardArticleText())) {
            // The article- prefix keeps these files apart from the table variants of the same
            // names in the shared directory.
            const QString name = "article-" + QString::fromLatin1(f.name) + ".txt";
            QVERIFY(writeBelow(dir.path(), name, f.bytes));
            QTest::newRow(f.name) << name;
        }
    }

    void articlesReadAlike()
    {
        QFETCH(QString, file);
        const QJsonObject r = json({"race", file, "--champion", "ref.txt", "--challenger",
                                    "ref.txt", "--symbols", "symbols.txt", "--json"});
        // Five characters, 不是人 and 是不; line ends are not counted, whether they are CR, CR LF or
        // missing at the end.
        QCOMPARE(r["articleLength"].toInt(), 5);
        QCOMPARE(r["champion"].toObject()["keyCount"].toInt(), 6);
    }
};

QTEST_GUILESS_MAIN(TestAwkwardFiles)
#include "testawkwardfiles.moc"
