// Key statistics of a stream cut anywhere and joined again are those of the whole:
// the pairs, windows and runs across each cut are added back.
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QtTest>

#include "keystats/keystatsjoin.h"
#include "keystats/keystatsreport.h"

using namespace lingbo;

namespace
{

// Folds everything that must survive joining into one string: the JSON report, the perKey counts
// in sorted key order and the piece's head, tail and run lengths. Sorting the keys keeps the text
// independent of container order, so two equal pieces compare equal as text.
QString describe(const KeyStatsPiece &p)
{
    QString perKey;
    QList<QChar> keys = p.stats.perKey.keys();
    std::sort(keys.begin(), keys.end());
    for (QChar k : keys)
        perKey += QStringLiteral("%1=%2 ").arg(k).arg(p.stats.perKey.value(k));
    return QString::fromUtf8(QJsonDocument(keyStatsJson(QString(), p.stats)).toJson()) + perKey +
           QStringLiteral("|%1|%2|%3|%4").arg(p.head, p.tail).arg(p.headRun).arg(p.tailRun);
}

} // namespace

class TestKeyStatsJoin : public QObject
{
    Q_OBJECT

private slots:
    void joinedIsWhole_data()
    {
        QTest::addColumn<QString>("stream");
        QTest::newRow("run across the cut") << QStringLiteral("qaaaaaaw");
        QTest::newRow("one key only") << QStringLiteral("jjjjjjj");
        QTest::newRow("alternation") << QStringLiteral("fjfjdkdk ");
        QTest::newRow("pinky and row jumps") << QStringLiteral("qzaqs;p/lp");
        // Non-key characters, one of them beyond the BMP, sit between keys, so runs and windows
        // must break across them even at a cut.
        QTest::newRow("no keys between")
            << QStringLiteral("a中aa") + QString::fromUcs4(U"\U00020000") + QStringLiteral("aa  ");
        // A fixed seed keeps the random streams the same on every run. Listing a, f, j and the
        // space twice makes them twice as likely, which favours runs and alternations.
        QRandomGenerator g(7);
        const QStringList keys = {"a",
                                  "a",
                                  "f",
                                  "f",
                                  "j",
                                  "j",
                                  " ",
                                  " ",
                                  ";",
                                  "q",
                                  "/",
                                  "z",
                                  "1",
                                  QStringLiteral("中"),
                                  QString::fromUcs4(U"\U00020000")};
        for (int n = 0; n < 4; ++n) {
            QString s;
            for (int i = 0; i < 40; ++i)
                s += keys.at(g.bounded(keys.size()));
            QTest::newRow(qPrintable(QStringLiteral("random %1").arg(n))) << s;
        }
    }

    // Every cut into two, and cuts into three to five at random places.
    void joinedIsWhole()
    {
        QFETCH(QString, stream);
        const QString whole = describe(keyStatsPiece(stream));
        // The cuts are bracketed by 0 and the stream size and must be ascending. Each slice
        // becomes a piece that is folded into an empty one from left to right. A repeated cut
        // gives an empty slice, which must join without changing anything.
        auto joined = [&](QVector<int> cuts) {
            cuts.prepend(0);
            cuts.append(stream.size());
            KeyStatsPiece p;
            for (int i = 0; i + 1 < cuts.size(); ++i)
                joinKeyStats(p, keyStatsPiece(stream.mid(cuts[i], cuts[i + 1] - cuts[i])));
            return describe(p);
        };
        // A cut is allowed anywhere except just before a low surrogate, so no piece starts or ends
        // inside a pair.
        auto safe = [&](int at) {
            return at == 0 || at == stream.size() || !stream.at(at).isLowSurrogate();
        };
        for (int c = 0; c <= stream.size(); ++c)
            if (safe(c))
                QCOMPARE(joined({c}), whole);
        QRandomGenerator g(11);
        for (int n = 0; n < 200; ++n) {
            QVector<int> cuts;
            // Two to four cut positions are drawn; rejected positions are dropped, so some rounds
            // cut fewer times.
            for (int k = g.bounded(2, 5); k > 0; --k) {
                const int c = g.bounded(stream.size() + 1);
                if (safe(c))
                    cuts.append(c);
            }
            // Random cuts arrive unordered, and joined needs them ascending.
            std::sort(cuts.begin(), cuts.end());
            QCOMPARE(joined(cuts), whole);
        }
    }
};

QTEST_GUILESS_MAIN(TestKeyStatsJoin)
#include "testkeystatsjoin.moc"
