/*
 * Tests keyboard statistics over a stream of keys: the class of each consecutive pair, counts per
 * row, finger and hand, left-right bias, pinky interference, row jumps, hand alternation over
 * three-key windows, and same-key runs. pairClasses checks the classifier directly and then
 * through keyStats on a two-key stream. streams compares a whole stats record with a data row and
 * checks two identities that tie the counters together. The remaining tests cover turning recorded
 * text into a key stream and the JSON and text reports built from a stats record.
 */
#include <QJsonObject>
#include <QtTest>

#include "keystats/keystats.h"
#include "keystats/keystatsreport.h"

using namespace lingbo;

namespace
{

// Narrows a fixed-size array of qint64 counters to QVector<int> so QTEST can compare it with a
// data column. The template serves every array size used here: 6 rows, 10 fingers, 9 pair classes
// and 4 run lengths.
template <size_t N> QVector<int> counts(const std::array<qint64, N> &a)
{
    QVector<int> v;
    for (qint64 x : a)
        v.append(int(x));
    return v;
}

} // namespace

class TestKeyStats : public QObject
{
    Q_OBJECT

private slots:
    void pairClasses_data()
    {
        QTest::addColumn<QString>("pair");
        QTest::addColumn<int>("expected");
        QTest::addColumn<bool>("pinky");
        QTest::addColumn<bool>("jump");
        // The pair string doubles as the row name. The class is stored as an int, and the pinky
        // and jump flags default to false.
        const auto row = [](const char *pair, PairClass c, bool pinky = false, bool jump = false) {
            QTest::newRow(pair) << QString::fromUtf8(pair) << int(c) << pinky << jump;
        };
        // A character that is no key makes the pair Other, whichever side it is on.
        row("a中", PairClass::Other);
        row("中中", PairClass::Other);
        row("aa", PairClass::SameKey);
        // Two spaces are the same key, just as two letters are.
        row("  ", PairClass::SameKey);
        // The space bar with a key of either hand makes a Thumb pair.
        row("a ", PairClass::Thumb);
        row(" j", PairClass::Thumb);
        // In these rows the SameFinger index follows the row distance. r and t are 0 rows apart;
        // f-r and '-/ are 1; 4-f is 2; 4-v, -/ and 7-m are 3.
        row("rt", PairClass::SameFinger0);
        row("`1", PairClass::SameFinger0);
        row("fr", PairClass::SameFinger1);
        row("=\\", PairClass::SameFinger1);
        row("'/", PairClass::SameFinger1);
        row("4f", PairClass::SameFinger2);
        row("4v", PairClass::SameFinger3);
        row("-/", PairClass::SameFinger3);
        row("7m", PairClass::SameFinger3);
        row("af", PairClass::SameHand);
        row("sd", PairClass::SameHand);
        // Same-hand pairs with a pinky beside the ring or middle finger set the pinky flag: a-w,
        // q-d and p-9.
        row("aw", PairClass::SameHand, true);
        row("qd", PairClass::SameHand, true);
        row("p9", PairClass::SameHand, true);
        // z-w and /-i pair a pinky with a key two rows away, so they set both flags. 2-c and 1-b
        // jump without a pinky-ring or pinky-middle pairing.
        row("zw", PairClass::SameHand, true, true);
        row("/i", PairClass::SameHand, true, true);
        row("2c", PairClass::SameHand, false, true);
        row("1b", PairClass::SameHand, false, true);
        // Keys of opposite hands form OtherHand pairs, even from opposite corners as z-p.
        row("aj", PairClass::OtherHand);
        row("5y", PairClass::OtherHand);
        row("zp", PairClass::OtherHand);
    }
    void pairClasses()
    {
        QFETCH(QString, pair);
        QFETCH(int, expected);
        QFETCH(bool, pinky);
        QFETCH(bool, jump);
        QCOMPARE(int(pairClassOf(pair.at(0), pair.at(1))), expected);
        const KeyStats s = keyStats(pair);
        // The pairs array is indexed by class value, so a two-key stream must hold exactly one
        // pair, in the expected slot.
        QCOMPARE(s.pairs[size_t(expected)], qint64(1));
        QCOMPARE(s.pinkyInterference, qint64(pinky));
        QCOMPARE(s.rowJumps, qint64(jump));
    }

    void streams_data()
    {
        QTest::addColumn<QString>("stream");
        QTest::addColumn<int>("keys");
        QTest::addColumn<QVector<int>>("rows");    // 数排 上排 中排 下排 空格 其他
        QTest::addColumn<QVector<int>>("fingers"); // 左小指 … 右小指 拇指 其他
        QTest::addColumn<QVector<int>>("hands");
        QTest::addColumn<QString>("bias");
        QTest::addColumn<QVector<int>>("pairs"); // 其他 同键 拇指 同指0–3 同手异指 异手
        QTest::addColumn<int>("pinky");
        QTest::addColumn<int>("jumps");
        QTest::addColumn<int>("alternations");
        QTest::addColumn<QVector<int>>("runs"); // 2 3 4 5+

        using V = QVector<int>;
        // With no hand keys at all, the bias is 0.00% rather than a division by zero.
        QTest::newRow("empty") << QString() << 0 << V{0, 0, 0, 0, 0, 0}
                               << V{0, 0, 0, 0, 0, 0, 0, 0, 0, 0} << V{0, 0} << "0.00%"
                               << V{0, 0, 0, 0, 0, 0, 0, 0, 0} << 0 << 0 << 0 << V{0, 0, 0, 0};
        // Every bias row fits (left − right) / (left + right). One left key gives 100.00%, and
        // "hello world" gives (4 − 6) / 10 = −20.00%.
        QTest::newRow("one key") << "a" << 1 << V{0, 0, 1, 0, 0, 0}
                                 << V{1, 0, 0, 0, 0, 0, 0, 0, 0, 0} << V{1, 0} << "100.00%"
                                 << V{0, 0, 0, 0, 0, 0, 0, 0, 0} << 0 << 0 << 0 << V{0, 0, 0, 0};
        // h e l l o _ w o r l d: alternating windows h-e-l, w-o-r, o-r-l, r-l-d.
        QTest::newRow("hello world")
            << "hello world" << 11 << V{0, 5, 5, 0, 1, 0} << V{0, 1, 2, 1, 1, 0, 5, 0, 1, 0}
            << V{4, 6} << "-20.00%" << V{0, 1, 2, 0, 1, 0, 0, 0, 6} << 0 << 0 << 4 << V{1, 0, 0, 0};
        // Runs of 3, 4, 7 and 2 (the space bar); characters that are no key never run.
        QTest::newRow("runs") << "aaabbbbccccccc  中中e" << 19 << V{0, 1, 3, 11, 2, 2}
                              << V{3, 0, 8, 4, 0, 0, 0, 0, 2, 2} << V{15, 0} << "100.00%"
                              << V{3, 12, 1, 0, 0, 0, 0, 2, 0} << 0 << 0 << 0 << V{1, 1, 1, 1};
        // Same hand, other fingers: pinky next to ring or middle, rows two or more apart.
        QTest::newRow("interference")
            << "1c/i2caw" << 8 << V{2, 2, 1, 3, 0, 0} << V{2, 2, 2, 0, 0, 1, 0, 1, 0, 0} << V{6, 2}
            << "50.00%" << V{0, 0, 0, 0, 0, 0, 0, 5, 2} << 4 << 3 << 0 << V{0, 0, 0, 0};
        // Six alternating keys give 4 windows, all alternating, and 5 other-hand pairs.
        QTest::newRow("alternating")
            << "ajajaj" << 6 << V{0, 0, 6, 0, 0, 0} << V{3, 0, 0, 0, 3, 0, 0, 0, 0, 0} << V{3, 3}
            << "0.00%" << V{0, 0, 0, 0, 0, 0, 0, 0, 5} << 0 << 0 << 4 << V{0, 0, 0, 0};
        // The thumb belongs to neither hand and breaks the alternation.
        QTest::newRow("thumb between")
            << "aj ja" << 5 << V{0, 0, 4, 0, 1, 0} << V{2, 0, 0, 0, 2, 0, 0, 0, 1, 0} << V{2, 2}
            << "0.00%" << V{0, 0, 2, 0, 0, 0, 0, 0, 2} << 0 << 0 << 0 << V{0, 0, 0, 0};
        // One left key against two right keys gives (1 − 2) / 3 = −33.33%.
        QTest::newRow("bias thirds")
            << "ajk" << 3 << V{0, 0, 3, 0, 0, 0} << V{1, 0, 0, 0, 1, 1, 0, 0, 0, 0} << V{1, 2}
            << "-33.33%" << V{0, 0, 0, 0, 0, 0, 0, 1, 1} << 0 << 0 << 0 << V{0, 0, 0, 0};
        // A character beyond the basic plane is one key, not two.
        QTest::newRow("surrogates")
            << QString::fromUtf8("a\xF0\x9F\x98\x80\xF0\x9F\x98\x80") << 3 << V{0, 0, 1, 0, 0, 2}
            << V{1, 0, 0, 0, 0, 0, 0, 0, 0, 2} << V{1, 0} << "100.00%"
            << V{2, 0, 0, 0, 0, 0, 0, 0, 0} << 0 << 0 << 0 << V{0, 0, 0, 0};
        // Neither 中 nor the space belongs to a hand, so the hand counts are zero and the bias
        // falls back to 0.00%.
        QTest::newRow("no hand") << "中 " << 2 << V{0, 0, 0, 0, 1, 1}
                                 << V{0, 0, 0, 0, 0, 0, 0, 0, 1, 1} << V{0, 0} << "0.00%"
                                 << V{1, 0, 0, 0, 0, 0, 0, 0, 0} << 0 << 0 << 0 << V{0, 0, 0, 0};
    }
    void streams()
    {
        QFETCH(QString, stream);
        const KeyStats s = keyStats(stream);
        QTEST(int(s.keys), "keys");
        QTEST(counts(s.rows), "rows");
        QTEST(counts(s.fingers), "fingers");
        QTEST(counts(s.hands), "hands");
        QTEST(biasText(s), "bias");
        QTEST(counts(s.pairs), "pairs");
        QTEST(int(s.pinkyInterference), "pinky");
        QTEST(int(s.rowJumps), "jumps");
        QTEST(int(s.alternations), "alternations");
        QTEST(counts(s.runs), "runs");

        // Every pair has one class, and a run of length k holds k − 1 same-key pairs.
        qint64 pairs = 0;
        for (qint64 c : s.pairs)
            pairs += c;
        QCOMPARE(pairs, s.pairCount());
        // perKey counts only real keys: its total equals the keys pressed minus those in the Other
        // row.
        qint64 perKey = 0;
        for (qint64 c : s.perKey)
            perKey += c;
        QCOMPARE(perKey, s.keys - s.rows[size_t(KeyRow::Other)]);
    }

    void recordedStreams_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("keys");
        // Both space and tab become the space bar.
        QTest::newRow("blanks are the space bar") << "ab c\td"
                                                  << "ab c d";
        QTest::newRow("line breaks are dropped") << "ab\r\ncd\n"
                                                 << "abcd";
        // Capitals fold to lower case and an underscore becomes the space bar.
        QTest::newRow("codes' spellings") << "Ab_C"
                                          << "ab c";
    }
    void recordedStreams()
    {
        QFETCH(QString, text);
        QTEST(recordedKeyStream(text), "keys");
    }

    void jsonFields()
    {
        const QJsonObject o =
            keyStatsJson(QStringLiteral("五笔"), keyStats(QStringLiteral("hello world")));
        QStringList names = o.keys();
        names.sort();
        // Exactly these 11 fields must be present. Both lists are sorted, so the comparison does
        // not depend on key order.
        QStringList expected{"alternations", "bias", "fingers", "hands",
                             "keys",         "name", "pairs",   "pinkyInterference",
                             "rowJumps",     "rows", "runs"};
        expected.sort();
        QCOMPARE(names, expected);
        QCOMPARE(o.value("name").toString(), QStringLiteral("五笔"));
        QCOMPARE(o.value("keys").toInt(), 11);
        QCOMPARE(o.value("bias").toString(), QStringLiteral("-20.00%"));
        // The rows object names all six rows; 上排 holds the 5 top-row keys of "hello world".
        QCOMPARE(o.value("rows").toObject().keys().size(), 6);
        QCOMPARE(o.value("rows").toObject().value(QStringLiteral("上排")).toInt(), 5);
        // l, l, o, o and l are the 5 right-ring keys.
        QCOMPARE(o.value("fingers").toObject().value(QStringLiteral("右无名指")).toInt(), 5);
        QCOMPARE(o.value("hands").toObject().value(QStringLiteral("右手")).toInt(), 6);
        // The pairs object has one entry per class, 9 in all, and the same-finger-one-row class
        // holds 1 pair here.
        QCOMPARE(o.value("pairs").toObject().value(QStringLiteral("同指跨1排")).toInt(), 1);
        QCOMPARE(o.value("pairs").toObject().keys().size(), 9);
        QCOMPARE(o.value("alternations").toInt(), 4);
        QCOMPARE(o.value("runs").toObject().value(QStringLiteral("2")).toInt(), 1);
        QCOMPARE(o.value("runs").toObject().value(QStringLiteral("5+")).toInt(), 0);
    }

    void textReport()
    {
        const QString text =
            keyStatsText(QStringLiteral("擂主 五笔"), keyStats(QStringLiteral("hello world")));
        // The report opens with the name and the key count on their own lines.
        QVERIFY(text.startsWith(QStringLiteral("擂主 五笔\n键数：11\n")));
        // 5 top-row keys of 11 gives 45.45%.
        QVERIFY(text.contains(QStringLiteral("上排 5（45.45%）")));
        QVERIFY(text.contains(QStringLiteral("偏倚率 -20.00%")));
        // 6 other-hand pairs of 10 gives 60.00%.
        QVERIFY(text.contains(QStringLiteral("异手 6（60.00%）")));
        // 11 keys give 9 three-key windows, and 4 of 9 gives 44.44%.
        QVERIFY(text.contains(QStringLiteral("左右互击：4（44.44%，共 9 个三键窗口）")));
        QVERIFY(text.contains(QStringLiteral("2连 1")));
    }
};

QTEST_GUILESS_MAIN(TestKeyStats)
#include "testkeystats.moc"
