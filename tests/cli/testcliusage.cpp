// lingbo-cli's command line as a whole: the option forms every command accepts, the
// usage errors, the --help of every command made from its declarations, and the one
// rule of exit statuses.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include "clirunner.h"

class TestCliUsage : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    // Filled once in initTestCase from the "commands" array of lingbo-cli --help-json;
    // helpOfEveryCommand walks it for each command's name and declared options.
    QJsonArray commands; // lingbo-cli --help-json

    // Runs lingbo-cli with the temporary folder as the working directory, so relative names such
    // as a.txt resolve there. It returns the exit status and fills out and err only when they are
    // given.
    int run(const QStringList &args, QString *out = nullptr, QString *err = nullptr)
    {
        return lingbo::test::runCli(dir.path(), args, out, err);
    }

    // A failed QVERIFY here returns only from this helper, so the calling test goes on but is
    // already marked as failed.
    void write(const QString &rel, const QByteArray &bytes)
    {
        QVERIFY(lingbo::test::writeBelow(dir.path(), rel, bytes));
    }

    // Given as separate option and value words so rows can put them before or after the article. 甲
    // is the champion, which is why the expected report names 甲.
    const QStringList tables{"--champion", "参赛输入法/甲.txt", "--challenger",
                             "参赛输入法/乙.txt"};

private slots:
    void initTestCase()
    {
        // 甲 has a code for the word 中国, while 乙 has only single characters.
        write(QStringLiteral("参赛输入法/甲.txt"), "中\tz\n国\tg\n中国\tzg\n");
        write(QStringLiteral("参赛输入法/乙.txt"), "中\tzh\n国\tgu\n");
        write(QStringLiteral("参赛输入法/符号文件/符号文件.txt"), "，\t,\n");
        write(QStringLiteral("a.txt"), "中国，中国\n");
        // A file whose name looks like an option, for doubleDashKeepsFileNames.
        write(QStringLiteral("--a.txt"), "中国，中国\n");
        // Holds only a blank line; exitStatus expects every article command to refuse it with
        // status 1 rather than fail to read it.
        write(QStringLiteral("empty.txt"), " \n");
        // A single "abc\t1" line; exitStatus expects limit to refuse it as --equivalents with
        // status 1.
        write(QStringLiteral("eq.tsv"), "abc\t1\n");
        // A folder given where a file is expected, which must give status 2.
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("folder")));
        QString out;
        QCOMPARE(run({"--help-json"}, &out), 0);
        // If the output is not valid JSON, fromJson yields a null document and an empty array, so
        // the size check below fails instead of crashing.
        commands = QJsonDocument::fromJson(out.toUtf8()).object().value("commands").toArray();
        // Pins the number of commands. A command added or removed must change this number.
        QCOMPARE(commands.size(), 14);
    }

    // Every way of writing the same race gives the same race.
    void optionForms_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("--name=VALUE") << QStringList{
            "race", "a.txt", "--champion=参赛输入法/甲.txt", "--challenger=参赛输入法/乙.txt"};
        // Options come before the positional argument, with no "=".
        QTest::newRow("options first") << QStringList{"race"} + tables + QStringList{"a.txt"};
        QTest::newRow("-- ends the options")
            << QStringList{"race"} + tables + QStringList{"--", "a.txt"};
        // --champion is first set to 乙 and then to 甲 by the appended tables. The report still
        // matches the baseline only if the last value wins.
        QTest::newRow("the last of one option counts")
            << QStringList{"race", "a.txt", "--champion", "参赛输入法/乙.txt"} + tables;
        // "-" takes the article from standard input, which optionForms feeds with the same text as
        // a.txt.
        QTest::newRow("- reads standard input") << QStringList{"race", "-"} + tables;
    }

    void optionForms()
    {
        QFETCH(QStringList, args);
        QString expected, out;
        // The baseline is the plain form; every row must print exactly this.
        QCOMPARE(run(QStringList{"race", "a.txt"} + tables, &expected), 0);
        // 中国，中国 counts as five characters, the punctuation included, so the baseline really read
        // a.txt.
        QVERIFY(expected.contains(QStringLiteral("擂主：甲——文章字数：5 ")));
        // Every row gets a.txt's text on standard input, so the "-" row races the same article as
        // the rows that name the file.
        QCOMPARE(lingbo::test::runCli(dir.path(), args, &out, nullptr, "中国，中国\n"), 0);
        QCOMPARE(out, expected);
    }

    // After "--" even a name that looks like an option is a file.
    void doubleDashKeepsFileNames()
    {
        QString out;
        // After "--", "--a.txt" is taken as a positional name rather than an unknown option.
        QCOMPARE(run(QStringList{"race"} + tables + QStringList{"--", "--a.txt"}, &out), 0);
        // A count of five shows the file's content was raced, not an empty article.
        QVERIFY(out.contains(QStringLiteral("文章字数：5 ")));
    }

    // Options that may be given again add up.
    void repeatableOptions()
    {
        QString out;
        // Two --set options must both take effect. Zf=true is what brings in the fingering section
        // checked next.
        QCOMPARE(run(QStringList{"race", "a.txt", "--set", "Zf=true", "--set", "Sf=false"} + tables,
                     &out),
                 0);
        QVERIFY(out.contains(QStringLiteral("指法统计：")));
        // The report still ends with its closing line after the added section.
        QVERIFY(out.endsWith(QStringLiteral("\n赛码结束！\n")));
        QCOMPARE(run({"league", "--tables", "参赛输入法/甲.txt", "--tables", "参赛输入法/乙.txt",
                      "--articles", "a.txt", "--articles", "a.txt"},
                     &out),
                 0);
        // a.txt is given twice, so the league lists it twice; duplicates are not merged.
        QCOMPARE(out.count(QStringLiteral("a（5字）")), 2);
        QVERIFY(out.contains(QStringLiteral("甲")) && out.contains(QStringLiteral("乙")));
    }

    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        // Each message is only a prefix checked with startsWith, so a row may show just the start
        // of the usage text that follows.
        QTest::newRow("unknown option") << QStringList{"race", "a.txt", "--bogus"}
                                        << "unknown option --bogus\n\nusage: lingbo-cli race ";
        QTest::newRow("unknown single-dash option")
            << QStringList{"race", "a.txt", "-x"} << "unknown option -x\n";
        QTest::newRow("value missing")
            << QStringList{"race", "a.txt", "--rate"} << "option --rate needs a value\n";
        QTest::newRow("value to a switch")
            << QStringList{"race", "a.txt", "--json=yes"} << "option --json takes no value\n";
        QTest::newRow("no article") << QStringList{"race"} << "needs exactly one ARTICLE\n";
        QTest::newRow("two articles")
            << QStringList{"limit", "a.txt", "a.txt"} << "needs exactly one ARTICLE\n";
        QTest::newRow("league with an article")
            << QStringList{"league", "a.txt"} << "league takes no positional argument\n";
        QTest::newRow("merge with nothing")
            << QStringList{"merge"} << "needs at least one SHARD.json\n";
        QTest::newRow("required option")
            << QStringList{"heatmap", "a.txt"} << "needs --out DIR\n\nusage: lingbo-cli heatmap ";
        // An empty value after "=" counts the same as a missing required option.
        QTest::newRow("required option empty")
            << QStringList{"split", "a.txt", "--out-dir="} << "needs --out-dir DIR\n";
        QTest::newRow("unknown command")
            << QStringList{"frobnicate"} << "unknown command \"frobnicate\"\n\nusage: lingbo-cli ";
        // With no command at all, the usage text is the whole error.
        QTest::newRow("no command") << QStringList{} << "usage: lingbo-cli COMMAND";
    }

    void usageErrors()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        QString out, err;
        // Every usage error exits with 2, puts its message on standard error and prints nothing on
        // standard output.
        QCOMPARE(run(args, &out, &err), 2);
        QVERIFY2(err.startsWith(message), qPrintable(err));
        QCOMPARE(out, QString());
    }

    // Every command's help comes from its declarations: each option listed once, the
    // exit statuses said, and nothing from the toolkit on standard error (the picture
    // commands make no display connection just to print it).
    void helpOfEveryCommand()
    {
        // The option names of all commands together. A name mentioned in any help must be declared
        // by some command, not necessarily the same one.
        QSet<QString> declared;
        for (const QJsonValue &c : commands)
            for (const QJsonValue &o : c.toObject().value("options").toArray())
                declared.insert(o.toObject().value("name").toString());
        // Without XDG_RUNTIME_DIR and QT_QPA_PLATFORM, any attempt to reach a display would print
        // toolkit warnings, and the empty standard error check below would fail.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        QString programHelp;
        // The program's help must list every command, checked per command below.
        QCOMPARE(run({"--help"}, &programHelp), 0);
        // Captures the name after "--" in any lowercase option mention, option lines included.
        const QRegularExpression mentioned(QStringLiteral("--([a-z][a-z-]*)"));
        for (const QJsonValue &value : commands) {
            const QJsonObject c = value.toObject();
            const QString name = c.value("name").toString();
            QProcess p;
            p.setWorkingDirectory(dir.path());
            p.setProcessEnvironment(env);
            // Uses QProcess directly instead of run() so the help can be checked under the reduced
            // environment.
            p.start(QStringLiteral(LINGBO_CLI), {name, QStringLiteral("--help")});
            QVERIFY(p.waitForFinished(60000));
            QCOMPARE(p.exitCode(), 0);
            QCOMPARE(p.readAllStandardError(), QByteArray());
            const QString help = QString::fromUtf8(p.readAllStandardOutput());
            QVERIFY2(help.startsWith(QStringLiteral("usage: lingbo-cli ") + name),
                     qPrintable(name));
            QVERIFY2(help.contains(QStringLiteral("\nExit status: 0 on success, 1 for ")),
                     qPrintable(name));
            // The program help lists each command at the start of an indented line, followed by a
            // space.
            QVERIFY2(programHelp.contains(QStringLiteral("\n  ") + name + QLatin1Char(' ')),
                     qPrintable(name));
            for (const QJsonValue &o : c.value("options").toArray()) {
                // Options with a value are followed by a space (e.g. "--rate RATE"), switches by a
                // newline (e.g. "--json"). Summing both counts and requiring exactly 1 catches an
                // option that is missing or listed twice.
                const QString line =
                    QStringLiteral("\n  --") + o.toObject().value("name").toString();
                QCOMPARE(help.count(line + QLatin1Char(' ')) + help.count(line + QLatin1Char('\n')),
                         1);
            }
            // Prose that names an option names one that exists.
            for (auto it = mentioned.globalMatch(help); it.hasNext();) {
                const QString option = it.next().captured(1);
                // A failure names the command and the undeclared option.
                QVERIFY2(declared.contains(option), qPrintable(name + ": --" + option));
            }
            QString viaHelp;
            // "help NAME" must print the same text as "NAME --help", though it runs under the
            // normal environment.
            QCOMPARE(run({"help", name}, &viaHelp), 0);
            QCOMPARE(viaHelp, help);
        }
    }

    // 0 done; 1 the input is read but refused; 2 bad usage or a file that cannot be
    // read or written. The same for every command.
    void exitStatus_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        // Each of these commands takes one article and gets three rows: a missing file gives 2, a
        // folder gives 2, and a blank file gives 1.
        const QStringList articleCommands{"race", "limit", "keystats", "freq", "sort-freq"};
        for (const QString &c : articleCommands) {
            // addRow formats tags such as "race unreadable".
            QTest::addRow("%s unreadable", qPrintable(c)) << QStringList{c, "none.txt"} << 2;
            QTest::addRow("%s a folder", qPrintable(c)) << QStringList{c, "folder"} << 2;
            QTest::addRow("%s empty", qPrintable(c)) << QStringList{c, "empty.txt"} << 1;
        }
        QTest::newRow("heatmap unreadable")
            << QStringList{"heatmap", "none.txt", "--out", "pics"} << 2;
        QTest::newRow("heatmap empty") << QStringList{"heatmap", "empty.txt", "--out", "pics"} << 1;
        QTest::newRow("report unreadable")
            << QStringList{"report", "none.txt", "--out", "r.png"} << 2;
        // --out names an existing folder, so the picture cannot be written there as a file.
        QTest::newRow("report not writable")
            << QStringList{"report", "a.txt", "--out", "folder"} << 2;
        QTest::newRow("split unreadable")
            << QStringList{"split", "none.txt", "--out-dir", "parts"} << 2;
        QTest::newRow("split empty")
            << QStringList{"split", "empty.txt", "--out-dir", "parts"} << 1;
        // --out-dir names an existing file, which cannot be used as a folder.
        QTest::newRow("split into a file")
            << QStringList{"split", "a.txt", "--out-dir", "a.txt"} + tables << 2;
        QTest::newRow("table-stats a folder") << QStringList{"table-stats", "folder"} << 2;
        QTest::newRow("evaluate unreadable") << QStringList{"evaluate", "none.txt"} << 2;
        QTest::newRow("import unreadable") << QStringList{"import", "none.txt"} << 2;
        QTest::newRow("import a folder") << QStringList{"import", "folder"} << 2;
        // a.txt is readable but is not in the named format, so it is refused with 1.
        QTest::newRow("import malformed")
            << QStringList{"import", "a.txt", "--format", "ibus"} << 1;
        QTest::newRow("import not writable")
            << QStringList{"import", "参赛输入法/甲.txt", "--out", "folder"} << 2;
        QTest::newRow("convert unreadable") << QStringList{"convert", "none.txt"} << 2;
        QTest::newRow("merge unreadable") << QStringList{"merge", "none.json"} << 2;
        // a.txt can be read but is not a shard, so merge has nothing to output and exits with 1,
        // not 2.
        QTest::newRow("merge no output") << QStringList{"merge", "a.txt"} << 1;
        QTest::newRow("limit malformed equivalents")
            << QStringList{"limit", "a.txt", "--equivalents", "eq.tsv"} << 1;
        QTest::newRow("limit unreadable equivalents")
            << QStringList{"limit", "a.txt", "--equivalents", "none.tsv"} << 2;
        // The article here is missing, yet the expected status is 1 because the league has nothing
        // to race, not 2.
        QTest::newRow("league nothing to race")
            << QStringList{"league", "--tables", "参赛输入法", "--articles", "none.txt"} << 1;
        // An unknown setting name is a usage error.
        QTest::newRow("bad setting") << QStringList{"race", "a.txt", "--set", "Nope=1"} << 2;
        // The only row expected to succeed; it has no check on standard error.
        QTest::newRow("done") << QStringList{"race", "a.txt"} + tables << 0;
    }

    void exitStatus()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QString out, err;
        // On any failure, standard error must explain why and standard output must stay empty. On
        // success, neither stream is checked.
        QCOMPARE(run(args, &out, &err), status);
        if (status != 0) {
            QVERIFY2(!err.isEmpty(), "a failure says why");
            QCOMPARE(out, QString());
        }
    }
};

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestCliUsage)
#include "testcliusage.moc"
