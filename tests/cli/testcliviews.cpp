// lingbo-cli race --json: the detail views of both sides and the fingering report.
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "clirunner.h"

// Runs lingbo-cli race --json on a three-character article and checks the per-side views and the
// fingering report it returns.
class TestCliViews : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    void write(const QString &rel, const QString &text)
    {
        QVERIFY(lingbo::test::writeBelow(dir.path(), rel, text.toUtf8()));
    }

    // The exit status is not checked. If the run fails, the parsed object is empty and the
    // comparisons that follow fail.
    QJsonObject race(const QStringList &extra)
    {
        QString out;
        lingbo::test::runCli(dir.path(), QStringList{"race", "a.txt", "--json"} + extra, &out);
        return QJsonDocument::fromJson(out.toUtf8()).object();
    }

    // side is "champion" or "challenger"; a missing key yields an empty object.
    static QJsonObject views(const QJsonObject &o, const char *side)
    {
        return o.value(side).toObject().value("views").toObject();
    }

private slots:
    void initTestCase()
    {
        // The views show this table as the champion and the 6.0 table as the challenger. Its codes
        // end in "_", so "_" shows up as a key.
        write("参赛输入法/云拓词库4.3.txt", "中国\tzg_\n人\tr_\n");
        write("参赛输入法/云拓词库6.0.txt", "中\tz\n国\tg\n人\tr\n");
        // An empty symbol file.
        write("参赛输入法/符号文件/符号文件.txt", QString());
        // Three characters, with no punctuation and no newline.
        write("a.txt", "中国人");
        // The name 下划线 becomes the view key "other:下划线", checked below only for its champion and
        // challenger values.
        write("其余统计/下划线.txt", "擂主=是\n完全匹配=否\n_\n");
        // Both ".txt" endings drop, so the view key becomes "other:x".
        write("其余统计/x.txt.txt", "擂主=是擂客=是\n完全匹配=是\nr\n");
    }

    void everyView()
    {
        const QJsonObject o = race({});
        const QJsonObject z = views(o, "champion");
        const QJsonObject k = views(o, "challenger");
        // Each side has 15 views.
        QCOMPARE(z.size(), 15);
        QCOMPARE(z.value("keys").toString(), QStringLiteral("zg_ r_"));
        QCOMPARE(z.value("codes3").toString(), QStringLiteral("字/词\t编码\t次数\n中国\tzg_\t1\n"));
        // The champion types zg_ and r_, five keys in all: "_" twice gives 2/5 = 40.00%, and z, g
        // and r once each give 20.00%.
        QCOMPARE(z.value("keyUsageAll").toString(),
                 QStringLiteral("编码\t次数\t比率\n_\t2\t40.00%\nz\t1\t20.00%\ng\t1\t20.00%\n"
                                "r\t1\t20.00%\n"));
        // The challenger types z, g and r once each, so each gets 1/3 = 33.33%.
        QCOMPARE(k.value("keyUsageLetters").toString(),
                 QStringLiteral("编码\t次数\t比率\nz\t1\t33.33%\ng\t1\t33.33%\nr\t1\t33.33%\n"));
        QVERIFY(z.value("allCodes")
                    .toString()
                    .startsWith(QStringLiteral(
                        "一键：0个 共0字 比率：0.00%\n二键：1个 共1字 比率：33.33%\n")));
        QVERIFY(k.value("fingering")
                    .toString()
                    .startsWith(QStringLiteral("异手连击：3字 比率：100.00%\n")));
        QVERIFY(z.value("fingering").toString().contains(QStringLiteral("\n(空格右手键位)\n")));
        // Without Zf=true, fingeringText stays empty even though the fingering view is filled.
        QVERIFY(o.value("champion").toObject().value("fingeringText").toString().isEmpty());
    }

    void guardedViewsAreNull()
    {
        // The challenger's table does not exist, so that side has no codes at all.
        const QJsonObject o = race({"--challenger", "none.txt"});
        const QJsonObject z = views(o, "champion");
        const QJsonObject k = views(o, "challenger");
        // With one side missing its table, the key usage and fingering views are null on both
        // sides.
        for (const char *name : {"keyUsageAll", "keyUsageLetters", "fingering"}) {
            QVERIFY2(z.value(name).isNull(), name);
            QVERIFY2(k.value(name).isNull(), name);
        }
        // The champion still gets its code views; only the missing side's views are null.
        for (const char *name : {"selections", "words", "codes1", "codesOther", "allCodes"}) {
            QVERIFY2(k.value(name).isNull(), name);
            QVERIFY2(z.value(name).isString(), name);
        }
        QCOMPARE(k.value("keys").toString(), QString());
        // With no table, all three characters of the article are reported missing.
        QCOMPARE(k.value("missing").toString(), QStringLiteral("中国人"));
    }

    void otherStatistics()
    {
        // Both --other forms are accepted; 其余统计/nope.txt does not exist.
        const QJsonObject o = race({"--other", "其余统计/下划线.txt", "--other=其余统计/x.txt.txt",
                                    "--other", "其余统计/nope.txt"});
        const QJsonObject z = views(o, "champion");
        const QJsonObject k = views(o, "challenger");
        QCOMPARE(z.value("other:下划线").toString(),
                 QStringLiteral("下划线：3字 比率：100.00%\n字/词\t编码\t次数\n中国\tzg_\t1\n"
                                "人\tr_\t1\n"));
        // The key exists but holds null, because this file is counted for the champion only.
        QVERIFY(k.contains("other:下划线"));
        QVERIFY(k.value("other:下划线").isNull());
        QCOMPARE(k.value("other:x").toString(),
                 QStringLiteral("x：1字 比率：33.33%\n字/词\t编码\t次数\n人\tr\t1\n"));
        // Counted for both sides: the champion has no matching code, so it gets a zero row with
        // just the header.
        QCOMPARE(z.value("other:x").toString(),
                 QStringLiteral("x：0字 比率：0.00%\n字/词\t编码\t次数\n"));
        // A missing statistics file leaves null under its key on both sides, not an error.
        QVERIFY(z.value("other:nope").isNull());
        QVERIFY(k.value("other:nope").isNull());
    }

    void fingeringInTheReport()
    {
        // Zf=true puts fingering into the report; Kjf chooses how the space key is counted.
        QJsonObject o = race({"--set", "Zf=true", "--set", "Kjf=不统计空格"});
        const QString kText = o.value("challenger").toObject().value("fingeringText").toString();
        QVERIFY(kText.contains(
            QStringLiteral("(不统计空格)\n左手：3键 比率：100.00%\n右手：0键 比率：0.00%\n")));
        // The report ends with the fingering heading followed by exactly the challenger's
        // fingeringText.
        QVERIFY(o.value("report").toString().endsWith(QStringLiteral("\n指法统计：\n") + kText));
        QVERIFY(views(o, "challenger").value("fingering").toString().startsWith(kText));

        // With the challenger missing, the fingering heading is still printed but has nothing
        // under it, right after the missing-character count of 3.
        o = race({"--set", "Zf=true", "--challenger", "none.txt"});
        QVERIFY(o.value("report").toString().endsWith(QStringLiteral("缺字：3\n指法统计：\n")));
        QVERIFY(o.value("champion").toObject().value("fingeringText").toString().isEmpty());
    }
};

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestCliViews)
#include "testcliviews.moc"
