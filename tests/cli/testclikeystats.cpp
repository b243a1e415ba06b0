// lingbo-cli keystats and heatmap run as a user runs them.
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include "clirunner.h"
#include "render/keyboardpicture.h"

// Runs the keystats, race, heatmap and report commands through lingbo::test::runCli, with the
// temporary folder as the working folder, so every file name in the arguments is relative to
// `dir`. The integer that runCli returns is compared as the command's exit status.
class TestCliKeyStats : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    // QVERIFY returns only from this helper, so a failed write is reported but does not stop the
    // calling test function.
    void write(const QString &rel, const QByteArray &bytes)
    {
        QVERIFY(lingbo::test::writeBelow(dir.path(), rel, bytes));
    }

    // `out` and `err` are optional. `input` is given to the command as standard input, which is
    // how the "-" arguments below get their text.
    int run(const QStringList &args, QString *out = nullptr, QString *err = nullptr,
            const QByteArray &input = {})
    {
        return lingbo::test::runCli(dir.path(), args, out, err, input);
    }

    // Appends --json and parses standard output. A nonzero status yields an empty object, so the
    // callers' field comparisons fail instead of parsing an error message.
    QJsonObject runJson(const QStringList &args)
    {
        QString out;
        if (run(args + QStringList{"--json"}, &out) != 0)
            return {};
        return QJsonDocument::fromJson(out.toUtf8()).object();
    }

    // The champion table is z.txt, the challenger is k.txt, and the article is article.txt.
    // initTestCase never writes none.txt. reportWithoutADisplay copies this list and swaps its
    // last entry for a real symbol file.
    const QStringList race{"article.txt", "--champion", "z.txt",   "--challenger",
                           "k.txt",       "--symbols",  "none.txt"};

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        // Each line is a word, a tab and its code. Only z.txt has the word 我们, and neither table
        // has the full-width comma that article.txt contains.
        write(QStringLiteral("z.txt"), "我\twq\n的\td\n我们\twm\n");
        write(QStringLiteral("k.txt"), "我\tOI\n的\tpp\n");
        write(QStringLiteral("article.txt"), "我们的我的，我\n");
        write(QStringLiteral("hello.txt"), "hello World\n");
    }

    void raceStreamsAreTheKeySequences()
    {
        // What keystats reads is the race's key sequence without the blanks between codes.
        QString out;
        // The race's JSON gives each side's keySequence, which is the reference the keystats
        // figures are checked against.
        QCOMPARE(run(QStringList{"race"} + race + QStringList{"--json"}, &out), 0);
        const QJsonObject raced = QJsonDocument::fromJson(out.toUtf8()).object();
        const QJsonObject stats = runJson(QStringList{"keystats"} + race);
        for (const QString side : {"champion", "challenger"}) {
            QString keys = raced.value(side).toObject().value("keySequence").toString();
            // Blanks and newlines separate the codes in the race's output and are not keys. With
            // them removed, keys.size() must equal keystats' key count.
            keys.remove(QLatin1Char(' ')).remove(QLatin1Char('\n'));
            QVERIFY(!keys.isEmpty());
            // Each side's stream is written to its own file and fed back through --keys, so both
            // ways of reading must give identical figures.
            write(side + ".keys", keys.toUtf8());
            QJsonObject recorded =
                runJson({"keystats", "--keys", side + ".keys"}).value("recorded").toObject();
            QJsonObject got = stats.value(side).toObject();
            QCOMPARE(got.value("name").toString(), side == "champion" ? "z" : "k");
            QCOMPARE(got.value("keys").toInt(), keys.size());
            // The names are dropped because a recorded stream is named after its file,
            // champion.keys, while a race side is named after its table, z or k.
            recorded.remove("name");
            got.remove("name");
            QCOMPARE(got, recorded);
        }
    }

    void recordedStream()
    {
        // A --keys run reports only one side, under "recorded", with no champion or challenger.
        const QJsonObject o = runJson({"keystats", "--keys", "hello.txt"});
        QCOMPARE(o.keys(), QStringList{"recorded"});
        const QJsonObject side = o.value("recorded").toObject();
        QCOMPARE(side.value("name").toString(), QStringLiteral("hello.txt"));
        // 11 is the length of "hello World", so the file's trailing newline is not counted as a
        // key.
        QCOMPARE(side.value("keys").toInt(), 11);
        QCOMPARE(side.value("bias").toString(), QStringLiteral("-20.00%"));
        QCOMPARE(side.value("alternations").toInt(), 4);
        QCOMPARE(side.value("pairs").toObject().value(QStringLiteral("拇指")).toInt(), 2);
        QCOMPARE(side.value("runs").toObject().value(QStringLiteral("2")).toInt(), 1);

        QString out;
        QCOMPARE(run({"keystats", "--keys", "-"}, &out, nullptr, "aj ja"), 0);
        QVERIFY(out.startsWith(QStringLiteral("键流\n键数：5\n")));
        QVERIFY(out.contains(QStringLiteral("拇指 2（50.00%）")));
    }

    void plainReportNamesBothSides()
    {
        QString out;
        QCOMPARE(run(QStringList{"keystats"} + race, &out), 0);
        // In the plain report each side opens with its heading and name, and a blank line
        // separates the two sides.
        QVERIFY(out.startsWith(QStringLiteral("擂主 z\n键数：")));
        QVERIFY(out.contains(QStringLiteral("\n\n擂客 k\n键数：")));
        QVERIFY(out.contains(QStringLiteral("偏倚率")));
    }

    void errors_data()
    {
        // Exit status 2 is expected for conflicting or missing arguments, unreadable files and
        // unusable --out paths. Status 1 is expected only for an empty article, which is what "-"
        // with no input gives.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::newRow("no article") << QStringList{"keystats"} << 2;
        QTest::newRow("article and keys")
            << QStringList{"keystats", "article.txt", "--keys", "hello.txt"} << 2;
        QTest::newRow("keys and a table")
            << QStringList{"keystats", "--keys", "hello.txt", "--champion", "z.txt"} << 2;
        QTest::newRow("unreadable keys") << QStringList{"keystats", "--keys", "none.txt"} << 2;
        QTest::newRow("unreadable article") << QStringList{"keystats", "none.txt"} << 2;
        QTest::newRow("empty article") << QStringList{"keystats", "-"} << 1;
        QTest::newRow("heatmap without --out") << QStringList{"heatmap", "article.txt"} << 2;
        // Here --out names an existing file where a folder is needed.
        QTest::newRow("heatmap into a file")
            << QStringList{"heatmap", "article.txt", "--out", "hello.txt"} << 2;
        QTest::newRow("unknown route")
            << QStringList{"keystats", "article.txt", "--route", "fastest"} << 2;
        QTest::newRow("keys and a route")
            << QStringList{"keystats", "--keys", "hello.txt", "--route", "min-keys"} << 2;
        QTest::newRow("report without --out") << QStringList{"report", "article.txt"} << 2;
        QTest::newRow("report into a folder")
            << QStringList{"report", "article.txt", "--out", "hello.txt/x.png"} << 2;
    }

    // The limit's routes: z types 我们 with wm and 的 with d at the limit, as in the
    // race; the race types 我们的我的 as wm d wq d (7 keys), the limit likewise.
    void routes_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("heading");
        QTest::newRow("race") << "race" << QStringLiteral("擂主 z\n");
        QTest::newRow("fewest keys") << "min-keys" << QStringLiteral("擂主 z（最少键数路线）\n");
        QTest::newRow("least 当量")
            << "min-equivalent" << QStringLiteral("擂主 z（最少当量路线）\n");
    }
    void routes()
    {
        QFETCH(QString, route);
        QFETCH(QString, heading);
        QString out;
        QCOMPARE(run(QStringList{"keystats"} + race + QStringList{"--route", route}, &out), 0);
        // QVERIFY2 prints the whole output when the heading does not match.
        QVERIFY2(out.startsWith(heading), qPrintable(out));
        const QJsonObject json =
            runJson(QStringList{"keystats"} + race + QStringList{"--route", route});
        // The JSON "route" is empty for the default race route and holds the route's own name
        // otherwise.
        QCOMPARE(json.value("route").toString(), route == "race" ? QString() : route);
        QVERIFY(json.value("champion").toObject().value("keys").toInt() > 0);
    }

    // The race's picture to share, without a display: PNG, and SVG with its text as text.
    void reportWithoutADisplay()
    {
        // With a symbol file, so that both races reach their figures.
        write(QStringLiteral("sym.txt"), "，\t,\n");
        // This is a local copy that shadows the member, so the swap to sym.txt does not affect the
        // other tests.
        QStringList race = this->race;
        race.last() = QStringLiteral("sym.txt");
        for (const QString file : {"report.png", "report.svg"}) {
            QProcess p;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            // Removing these variables leaves no platform chosen and no display to reach, so the
            // command must draw its picture without either.
            env.remove(QStringLiteral("QT_QPA_PLATFORM"));
            env.remove(QStringLiteral("DISPLAY"));
            env.remove(QStringLiteral("WAYLAND_DISPLAY"));
            p.setProcessEnvironment(env);
            p.setWorkingDirectory(dir.path());
            p.start(QStringLiteral(LINGBO_CLI),
                    QStringList{"report"} + race + QStringList{"--out", file});
            // waitForFinished returns false if the command takes longer than 60 seconds.
            QVERIFY(p.waitForFinished(60000));
            QCOMPARE(p.exitCode(), 0);
            // On success, standard output holds only the written file name and a newline.
            QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()), file + '\n');
        }
        QVERIFY(!QImage(dir.filePath("report.png")).isNull());

        QFile svg(dir.filePath("report.svg"));
        QVERIFY(svg.open(QIODevice::ReadOnly));
        // Character data is collected from every element, so any text that was drawn as outlines
        // instead of text is missing from `text`.
        QXmlStreamReader xml(&svg);
        QString text;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isCharacters())
                text += xml.text();
        }
        // The error is checked after the loop because the reader stops at the first error, so
        // atEnd ends the loop in both cases.
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        // Both tables, the article and every figure of the report lines.
        QString raced;
        // The plain race report is the source of the figures the picture must show. Its first two
        // lines are taken as the two sides' report lines.
        QCOMPARE(run(QStringList{"race"} + race, &raced), 0);
        const QStringList lines = raced.split('\n');
        QVERIFY(text.contains("z") && text.contains("k") && text.contains("article"));
        for (int i = 0; i < 2; ++i) {
            // Any run of characters other than digits, '.' and '%' acts as a separator, so what
            // remains is the numbers and percentages, each of which must appear in the SVG's text.
            const QStringList figures =
                lines[i].split(QRegularExpression(QStringLiteral("[^0-9.%]+")), Qt::SkipEmptyParts);
            QVERIFY(figures.size() > 10);
            for (const QString &f : figures)
                QVERIFY2(text.contains(f), qPrintable(f));
        }
        QVERIFY(text.contains(QStringLiteral("获胜")));
    }
    void errors()
    {
        QFETCH(QStringList, args);
        // QTEST compares the exit status with the row's "status" column.
        QTEST(run(args), "status");
    }

    void heatmapWithoutADisplay()
    {
        // As from a script on a machine without a display: no platform chosen.
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(dir.path());
        p.start(QStringLiteral(LINGBO_CLI),
                QStringList{"heatmap"} + race + QStringList{"--out", "pics"});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        // There are three keyboard heatmaps and two load charts, and standard output lists them in
        // this order.
        const QStringList files{"champion-heatmap.png", "challenger-heatmap.png",
                                "difference-heatmap.png", "finger-load.png", "row-load.png"};
        QStringList printed;
        for (const QString &f : files)
            printed << QStringLiteral("pics/") + f;
        // Each path is printed relative to the working folder, one per line, with a trailing
        // newline.
        QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()), printed.join('\n') + '\n');
        for (const QString &f : files) {
            const QImage image(dir.filePath(QStringLiteral("pics/") + f));
            QVERIFY2(!image.isNull(), qPrintable(f));
            // Drawn for print: twice the screen's size.
            if (f.endsWith(QLatin1String("heatmap.png")))
                QCOMPARE(image.size(),
                         2 * lingbo::keyboardHeatLayout({}, lingbo::PictureStyle()).size);
        }
    }

    // A link planted at a picture's name is replaced, not followed; a name taken by a
    // folder stops the command before any picture is written.
    void heatmapWritesAllOrNothing_data()
    {
        QTest::addColumn<QString>("blocker");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("written");
        const QStringList all{"challenger-heatmap.png", "champion-heatmap.png",
                              "difference-heatmap.png", "finger-load.png", "row-load.png"};
        QTest::newRow("link") << "link" << 0 << all;
        // When a folder blocks the name, the blocking row-load.png folder must be the only entry
        // left, which shows that no picture was written.
        QTest::newRow("folder") << "folder" << 2 << QStringList{"row-load.png"};
    }
    void heatmapWritesAllOrNothing()
    {
        QFETCH(QString, blocker);
        // Each row gets its own output folder, so the two rows do not see each other's files.
        const QString pics = QStringLiteral("pics-") + blocker;
        QVERIFY(QDir(dir.path()).mkpath(pics));
        // `target` lies outside the output folder. It must still hold "keep me" after the command,
        // whichever blocker was planted.
        const QString target = dir.filePath(pics + QStringLiteral("-outside.txt"));
        write(pics + QStringLiteral("-outside.txt"), "keep me");
        const QString row = dir.filePath(pics + QStringLiteral("/row-load.png"));
        if (blocker == QLatin1String("link"))
            QVERIFY(QFile::link(target, row));
        else
            QVERIFY(QDir().mkpath(row));
        QString err;
        QTEST(run(QStringList{"heatmap"} + race + QStringList{"--out", pics}, nullptr, &err),
              "status");
        QFile outside(target);
        QVERIFY(outside.open(QIODevice::ReadOnly));
        QCOMPARE(outside.readAll(), QByteArray("keep me"));
        // Hidden and system entries are listed too, so any leftover temporary file would make this
        // comparison fail.
        QTEST(QDir(dir.filePath(pics))
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System,
                             QDir::Name),
              "written");
        if (blocker == QLatin1String("link")) {
            // After the command, the link itself has been replaced by a real, readable picture.
            QVERIFY(!QFileInfo(row).isSymLink());
            QVERIFY(!QImage(row).isNull());
        } else {
            // The error names the blocked picture's path, relative to the working folder.
            QVERIFY(err.endsWith(QStringLiteral("cannot write %1/row-load.png\n").arg(pics)));
        }
    }
};

QTEST_GUILESS_MAIN(TestCliKeyStats)
#include "testclikeystats.moc"
