// 指法统计: key-pair classes, fingers, hands and the compiled-in key-pair tables.
#include <QFile>
#include <QSet>
#include <QtTest>

#include "race/article.h"
#include "views/fingering.h"

using namespace lingbo;

namespace
{

// Fills only the fields the fingering statistics read; every other field keeps its default.
RaceTally typed(const QString &keys, qint32 keyCount, const TallyList &codes = {})
{
    RaceTally t;
    t.keySequence = keys;
    t.keyCount = keyCount;
    t.allCodes = codes;
    return t;
}

// Runs as the champion with a throwaway report set and keeps only the summary text.
QString fingering(const RaceTally &t, const QString &method = QStringLiteral("空格右手键位"))
{
    ReportSlots reports;
    return computeFingering(t, method, reports, Side::Champion).text;
}

QByteArray raw(const QString &name)
{
    // Called for its side effect: the ":/" resource paths can only be opened after it runs, and a
    // failed open yields empty bytes so the comparisons fail.
    coreResourceText(name); // registers the resources
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The unshifted keys of each finger, left little to left index, then right index
// to right little.
const QStringList &unshifted()
{
    // The index-finger strings hold two keyboard columns each. The right little finger takes every
    // remaining unshifted punctuation key.
    static const QStringList keys = {"`1qaz",    "2wsx", "3edc", "45rtfgvb",
                                     "67yuhjnm", "8ik,", "9ol.", "0-=p[];'/\\"};
    return keys;
}

} // namespace

class TestFingering : public QObject
{
    Q_OBJECT

private slots:
    void sameFingerTableIsExact()
    {
        QStringList lines;
        for (const QString &f : unshifted())
            for (QChar a : f)
                for (QChar b : f)
                    lines << QString(a) + b;
        // The same-finger pairs are the sum of squares of the finger sizes:
        // 25+16+16+64+64+16+16+100 = 317. Then two space lines follow, joined by CRLF with no BOM
        // and no final line break.
        QCOMPARE(lines.size(), 317);
        lines << "__"
              << "====_";
        QCOMPARE(raw(":/image/同指连击.txt"), lines.join("\r\n").toUtf8());
    }

    void sameHandTableIsExact()
    {
        QSet<QString> expected;
        for (int hand = 0; hand < 2; ++hand)
            for (int f = hand * 4; f < hand * 4 + 4; ++f)
                for (int g = hand * 4; g < hand * 4 + 4; ++g)
                    if (f != g)
                        for (QChar a : unshifted()[f])
                            for (QChar b : unshifted()[g])
                                expected.insert(QString(a) + b);
        // Left hand: 21 keys give 21² − 121 same-finger pairs = 320. Right hand: 26² − 196 = 480.
        // Total 800.
        QCOMPARE(expected.size(), 800);
        const QByteArray bytes = raw(":/image/同手异指连击.txt");
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        QVERIFY(!bytes.endsWith("\n"));
        const QStringList lines = QString::fromUtf8(bytes.mid(3)).split("\r\n");
        QCOMPARE(lines.size(), 800);
        // Compared as sets, so the file's line order doesn't matter, but no line may be
        // duplicated.
        QCOMPARE(QSet<QString>(lines.begin(), lines.end()), expected);
        QCOMPARE(KeyPairTables::builtIn().sameHand.entries().size(), 800);
    }

    void spaceLeftTableIsExact()
    {
        QByteArray expected;
        for (int f = 4; f < 8; ++f)
            for (QChar a : unshifted()[f])
                expected += (QString(a) + "_\r\n").toUtf8();
        QCOMPARE(raw(":/image/空格左手.txt"), expected);
        QCOMPARE(KeyPairTables::builtIn().spaceLeft.entries().size(), 26);
    }

    void classes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("cls"); // 0 异手, 1 同手异指, 2 同指
        QTest::newRow("aq") << "aq" << 2;
        QTest::newRow("ju") << "ju" << 2;
        QTest::newRow("as") << "as" << 1;
        QTest::newRow("jk") << "jk" << 1;
        QTest::newRow("aj") << "aj" << 0;
        QTest::newRow("jf") << "jf" << 0;
        QTest::newRow("a") << "a" << 0;
        // aq is same finger and qs same hand, and the code is classed as same finger.
        QTest::newRow("aqs") << "aqs" << 2;
        // Shifted letters appear in no table, so AQ counts as alternating.
        QTest::newRow("AQ") << "AQ" << 0;
        QTest::newRow("__") << "a__" << 2;
        QTest::newRow("====_") << "====_" << 2;
        QTest::newRow("k;") << "k;" << 1;
    }

    void classes()
    {
        QFETCH(QString, code);
        QFETCH(int, cls);
        const QStringList lines =
            fingering(typed(code, code.size(), {{"字\t" + code, 1}})).split('\n');
        // The first three lines are the classes in the order 异手, 同手异指, 同指; exactly the expected
        // one must show the single word at 100%.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(lines.at(i).endsWith(QStringLiteral("：1字 比率：100.00%")), i == cls);
    }

    void wholeTextAndView()
    {
        ReportSlots reports;
        // The blank in the key sequence is not a key: a, b, c, d are left hand and "_" goes right,
        // giving 4 and 1 of 5. "ab_" pairs little and index (same hand) and "cd" one middle
        // finger.
        const RaceTally t = typed("ab_ cd", 5, {{"中\tab_", 1}, {"国\tcd", 1}});
        const FingeringResult r = computeFingering(t, "空格右手键位", reports, Side::Challenger);
        const QString text = QStringLiteral(
            "异手连击：0字 比率：0.00%\n同手异指连击：1字 比率：50.00%\n同指连击：1字 "
            "比率：50.00%\n"
            "(空格右手键位)\n左手：4键 比率：80.00%\n右手：1键 比率：20.00%\n"
            "小指：1键 比率：20.00%\n无名指：0键 比率：0.00%\n中指：2键 比率：40.00%\n"
            "食指：1键 比率：20.00%\n大拇指：1键 比率 ：20.00%\n"
            "左小指：1键 比率：20.00%\n左无名指：0键 比率：0.00%\n左中指：2键 比率：40.00%\n"
            "左食指：1键 比率：20.00%\n右小指：0键 比率：0.00%\n右无名指：0键 比率：0.00%\n"
            "右中指：0键 比率：0.00%\n右食指：0键 比率：0.00%\n");
        QCOMPARE(r.text, text);
        QCOMPARE(r.view, text + "异手连击：\n字/词\t编码\t次数\n同手异指连击：\n字/词\t编码\t次数\n"
                                "中\tab_\t1\n同指连击：\n字/词\t编码\t次数\n国\tcd\t1\n");
        // The report slot gets the non-alternating lines, each with its count.
        QCOMPARE(reports.slot("kzcp"), QStringLiteral("中\tab_\t1\n国\tcd\t1\n"));
    }

    void hands_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("keyCount");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("expected");
        // Each space goes to the hand opposite the previous key. After k it goes left and after a
        // it goes right, so left a plus one space is 2 and right j, k plus one space is 3.
        QTest::newRow("alternate")
            << "jk_ a_" << 5 << "左右手互击"
            << "(左右手互击)\n左手：2键 比率：40.00%\n右手：3键 比率：60.00%\n";
        QTest::newRow("space left")
            << "jk_ a_" << 5 << "空格左手键位"
            << "(空格左手键位)\n左手：3键 比率：60.00%\n右手：2键 比率：40.00%\n";
        QTest::newRow("space right")
            << "jk_ a_" << 5 << "空格右手键位"
            << "(空格右手键位)\n左手：1键 比率：20.00%\n右手：4键 比率：80.00%\n";
        // With spaces uncounted, the denominator is 2, not 4.
        QTest::newRow("no space")
            << "a_ j_" << 4 << "不统计空格"
            << "(不统计空格)\n左手：1键 比率：50.00%\n右手：1键 比率：50.00%\n";
        // No counted keys gives 0.00% rather than a division by zero.
        QTest::newRow("only spaces")
            << "_ _" << 2 << "不统计空格"
            << "(不统计空格)\n左手：0键 比率：0.00%\n右手：0键 比率：0.00%\n";
        QTest::newRow("capitals count")
            << "AQ!" << 3 << "不统计空格"
            << "(不统计空格)\n左手：3键 比率：100.00%\n右手：0键 比率：0.00%\n";
    }

    void hands()
    {
        QFETCH(QString, keys);
        QFETCH(int, keyCount);
        QFETCH(QString, method);
        QFETCH(QString, expected);
        const QString text = fingering(typed(keys, keyCount), method);
        // The "0.00%\n" anchor is the end of the same-finger line, so the hand block must directly
        // follow the three class lines.
        QVERIFY2(text.contains("0.00%\n" + expected), qPrintable(text));
    }

    void oneKeyCodesAllAlternate()
    {
        // Counts are weighted by tally: 的 twice plus 是 once gives 3 words, all alternating.
        const QString text = fingering(typed("a b a", 3, {{"的\ta", 2}, {"是\tb", 1}}));
        QVERIFY(text.startsWith("异手连击：3字 比率：100.00%\n同手异指连击：0字 比率：0.00%\n"
                                "同指连击：0字 比率：0.00%\n"));
    }

    void repeatedLines()
    {
        // A pair class holds a line once; the alternating class keeps every copy.
        ReportSlots reports;
        const TallyList codes = {{"的\tas", 3}, {"人\tr", 2}, {"的\tas", 3}, {"人\tr", 2}};
        const FingeringResult r =
            computeFingering(typed("as r", 3, codes), "不统计空格", reports, Side::Champion);
        QVERIFY(r.text.startsWith("异手连击：4字 比率：57.14%\n同手异指连击：3字 比率：42.86%\n"));
        QVERIFY(r.view.endsWith("异手连击：\n字/词\t编码\t次数\n人\tr\t2\n人\tr\t2\n"
                                "同手异指连击：\n字/词\t编码\t次数\n的\tas\t3\n"
                                "同指连击：\n字/词\t编码\t次数\n"));
    }

    void bothSidesOrNeither()
    {
        ReportSlots reports;
        RaceTally z = typed("a", 1, {{"的\ta", 1}});
        RaceTally k;
        k.fingeringText = "old";
        // With one side empty, nothing runs: the result is false, and neither side's existing
        // fingering text is changed.
        QVERIFY(!runFingering(z, k, "不统计空格", "不统计空格", reports));
        QVERIFY(z.fingeringText.isEmpty());
        QCOMPARE(k.fingeringText, QStringLiteral("old"));
        k = typed("j_", 2, {{"人\tj_", 1}});
        const auto v = runFingering(z, k, "不统计空格", "左右手互击", reports);
        QVERIFY(v);
        // Once both sides have data, each side's stored text is set, and the returned champion
        // view begins with it.
        QVERIFY(v->champion.startsWith(z.fingeringText));
        QVERIFY(k.fingeringText.contains("(左右手互击)\n左手：1键 比率：50.00%\n"));
        QVERIFY(v->challenger.endsWith("同指连击：\n字/词\t编码\t次数\n"));
    }
};

QTEST_GUILESS_MAIN(TestFingering)
#include "testfingering.moc"
