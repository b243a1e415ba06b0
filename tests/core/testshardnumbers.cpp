// The numbers of a shard given to merge: counts are whole numbers from 0 that fit
// their field, sums do not overflow, and the parts of a split come in their order.
#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

#include "corpus/shardnumbers.h"
#include "corpus/splitmanifest.h"

using namespace lingbo;

class TestShardNumbers : public QObject
{
    Q_OBJECT

private slots:
    void counts_data()
    {
        // Each row passes a JSON value and the largest count allowed. A count must be a number
        // with no fraction, from 0 to that limit. Strings, booleans, null, arrays, missing values,
        // negatives, fractions and values at or past 2^63 are refused.
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<qint64>("most");
        QTest::addColumn<qint64>("expected"); // -1: refused
        const qint64 all = ShardNumbers::kMost;
        const qint64 int32 = ShardNumbers::kMost32;
        QTest::newRow("zero") << QJsonValue(0) << all << qint64(0);
        // 2^53 is the end of the range in which doubles hold every integer, and it still reads
        // exactly.
        QTest::newRow("2^53") << QJsonValue(9007199254740992.0) << all << qint64(9007199254740992);
        QTest::newRow("the largest double below 2^63")
            << QJsonValue(9223372036854774784.0) << all << qint64(9223372036854774784);
        // 2^63 is one past the largest qint64 and is refused.
        QTest::newRow("2^63") << QJsonValue(9223372036854775808.0) << all << qint64(-1);
        QTest::newRow("1e308") << QJsonValue(1e308) << all << qint64(-1);
        QTest::newRow("infinity") << QJsonValue(qInf()) << all << qint64(-1);
        QTest::newRow("1.5") << QJsonValue(1.5) << all << qint64(-1);
        QTest::newRow("-1") << QJsonValue(-1) << all << qint64(-1);
        // Negative zero is zero and reads as 0.
        QTest::newRow("-0.0") << QJsonValue(-0.0) << all << qint64(0);
        QTest::newRow("a string") << QJsonValue(QStringLiteral("5")) << all << qint64(-1);
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << all << qint64(-1);
        QTest::newRow("true") << QJsonValue(true) << all << qint64(-1);
        QTest::newRow("an array") << QJsonValue(QJsonArray{1}) << all << qint64(-1);
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << all << qint64(-1);
        // kMost32 is 2^31 - 1: this row expects the value itself back, and one more is refused.
        QTest::newRow("2^31-1 in 32 bits") << QJsonValue(2147483647.0) << int32 << int32;
        QTest::newRow("2^31 in 32 bits") << QJsonValue(2147483648.0) << int32 << qint64(-1);
    }

    void counts()
    {
        QFETCH(QJsonValue, value);
        QFETCH(qint64, most);
        QFETCH(qint64, expected);
        // The name given here starts every error message, as the a.json: prefix below shows.
        ShardNumbers n(QStringLiteral("a.json"));
        // The key path appears quoted in the error; the last argument is the row's limit.
        const qint64 read = n.count(value, QStringLiteral("side.keyCount"), most);
        QCOMPARE(n.ok(), expected >= 0);
        if (expected >= 0) {
            QCOMPARE(read, expected);
        } else {
            // A refused count reads as 0 and sets ok() to false.
            QCOMPARE(read, qint64(0));
            QVERIFY2(n.error().startsWith(QStringLiteral("a.json: \"side.keyCount\" is ")),
                     qPrintable(n.error()));
            // Later reads give 0 and keep the first message.
            const QString first = n.error();
            QCOMPARE(n.count(QJsonValue(3), QStringLiteral("other")), qint64(0));
            QCOMPARE(n.error(), first);
        }
    }

    // add() sums into the target in place only when the result fits the target's type and limit.
    // Otherwise it leaves the target as it was and records the error.
    void sums()
    {
        ShardNumbers n;
        qint32 small = 2147483000;
        // 2147483000 + 647 = 2147483647, exactly the qint32 maximum, so it fits.
        n.add(small, 647, QStringLiteral("keyCount"));
        QVERIFY(n.ok());
        QCOMPARE(small, qint32(2147483647));
        // One more would be 2^31, so the sum is refused and small stays at its maximum.
        n.add(small, 1, QStringLiteral("keyCount"));
        QVERIFY(!n.ok());
        QCOMPARE(n.error(), QStringLiteral("the merged \"keyCount\" would pass 2147483647"));
        QCOMPARE(small, qint32(2147483647));
        ShardNumbers wide;
        // For qint64 the limit is kMost: kMost - 1 + 1 fits, and one more does not.
        qint64 big = ShardNumbers::kMost - 1;
        wide.add(big, 1, QStringLiteral("keys"));
        QVERIFY(wide.ok());
        wide.add(big, 1, QStringLiteral("keys"));
        QVERIFY(!wide.ok());
    }

    // The parts of one split in any order, or none: nothing else merges.
    void order_data()
    {
        // Each row lists every shard's first and last part of a three-part split and the expected
        // error. On success it also gives the indices in merge order, whether that order differs
        // from the input, and the span the merge covers.
        QTest::addColumn<QList<int>>("firsts"); // 0: no part
        QTest::addColumn<QList<int>>("lasts");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QList<int>>("order");
        QTest::addColumn<bool>("sorted");
        QTest::addColumn<int>("mergedFirst"); // 0: the whole, or no corpus
        QTest::addColumn<int>("mergedLast");
        // Shards with no part are allowed and keep their input order.
        QTest::newRow("no parts") << QList<int>{0, 0} << QList<int>{0, 0} << "" << QList<int>{0, 1}
                                  << false << 0 << 0;
        QTest::newRow("all in order") << QList<int>{1, 2, 3} << QList<int>{1, 2, 3} << ""
                                      << QList<int>{0, 1, 2} << false << 0 << 0;
        // Parts 3, 1, 2 give order 1, 2, 0; sorted is true because the input order had to change.
        QTest::newRow("out of order") << QList<int>{3, 1, 2} << QList<int>{3, 1, 2} << ""
                                      << QList<int>{1, 2, 0} << true << 0 << 0;
        // Spans 1-2 and 3-3 together cover all three parts, so the merge is the whole and reads as
        // 0.
        QTest::newRow("merged spans")
            << QList<int>{1, 3} << QList<int>{2, 3} << "" << QList<int>{0, 1} << false << 0 << 0;
        // Part 2 alone merges to the stretch 2-2.
        QTest::newRow("a stretch")
            << QList<int>{2} << QList<int>{2} << "" << QList<int>{0} << false << 2 << 2;
        QTest::newRow("a gap") << QList<int>{1, 3} << QList<int>{1, 3}
                               << "a gap before p1: part 2 of the split is missing (after p0)"
                               << QList<int>{} << false << 0 << 0;
        QTest::newRow("twice") << QList<int>{1, 1, 2} << QList<int>{1, 1, 2}
                               << "p0 and p1 both hold part 1 of the split" << QList<int>{} << false
                               << 0 << 0;
        // Spans 1-2 and 2-3 overlap in part 2.
        QTest::newRow("overlapping spans")
            << QList<int>{1, 2} << QList<int>{2, 3} << "p0 and p1 both hold part 2 of the split"
            << QList<int>{} << false << 0 << 0;
        QTest::newRow("a part and the whole")
            << QList<int>{1, 0} << QList<int>{1, 0}
            << "p1 is no part of the split p0 comes from (a whole run, a merge of every part, or "
               "another article): merge the parts alone"
            << QList<int>{} << false << 0 << 0;
    }

    void order()
    {
        QFETCH(QList<int>, firsts);
        QFETCH(QList<int>, lasts);
        QFETCH(QString, error);
        QVector<CorpusSpan> spans;
        QStringList names;
        for (int i = 0; i < firsts.size(); ++i) {
            // A first of 0 gives a default CorpusSpan, a shard that is no part. The others share
            // one corpus of 64 a's and a total of 3 parts.
            spans.append(firsts[i]
                             ? CorpusSpan{QString(64, QLatin1Char('a')), firsts[i], lasts[i], 3}
                             : CorpusSpan{});
            // The names p0, p1 and so on appear in the error texts.
            names.append(QStringLiteral("p%1").arg(i));
        }
        const ShardOrder o = orderShards(spans, names);
        QCOMPARE(o.error, error);
        if (!error.isEmpty())
            return;
        QTEST(QList<int>(o.order.begin(), o.order.end()), "order");
        QTEST(o.sorted, "sorted");
        QTEST(o.merged.first, "mergedFirst");
        QTEST(o.merged.last, "mergedLast");
        // Another split's part.
        spans.append(CorpusSpan{QString(64, QLatin1Char('b')), 1, 1, 3});
        names.append(QStringLiteral("other"));
        // Only rows whose first shard is a part run this check: a shard of corpus b, part 1 of 3,
        // must be refused by name.
        if (firsts.first() != 0)
            QVERIFY(orderShards(spans, names)
                        .error.startsWith(QStringLiteral("other is a part "
                                                         "of another")));
    }

    void manifestReadsBack()
    {
        SplitManifest m;
        m.corpus = QString(64, QLatin1Char('c'));
        m.name = QStringLiteral("语料");
        m.characters = 12;
        m.parts = {{1, QStringLiteral("语料-0001.txt"), 5, QString(64, QLatin1Char('1'))},
                   {2, QStringLiteral("语料-0002.txt"), 7, QString(64, QLatin1Char('2'))}};
        SplitManifest back;
        QString why;
        QVERIFY2(SplitManifest::fromJson(m.toJson(), back, &why), qPrintable(why));
        // The id comes from the manifest's content, so back must get the same one.
        QCOMPARE(back.id(), m.id());
        QCOMPARE(back.parts.size(), 2);
        QCOMPARE(back.parts[1].file, m.parts[1].file);
        // Another part's digest gives another id, which the manifest must then hold.
        QByteArray forged = m.toJson();
        // Only part 2's digest changes while the stored id stays, so fromJson must refuse these
        // bytes.
        forged.replace(QByteArray(64, '2'), QByteArray(64, '3'));
        QVERIFY(!SplitManifest::fromJson(forged, back, &why));
        // The part number gets at least four digits, and more when the part count has more: 9
        // parts give 0007, 18180 parts give 00007.
        QCOMPARE(splitPartFileName(QStringLiteral("x"), 7, 9), QStringLiteral("x-0007.txt"));
        QCOMPARE(splitPartFileName(QStringLiteral("x"), 7, 18180), QStringLiteral("x-00007.txt"));
    }
};

QTEST_GUILESS_MAIN(TestShardNumbers)
#include "testshardnumbers.moc"
