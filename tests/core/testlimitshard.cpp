// The least-当量 figures of an article cut into parts, each part reduced to what it
// does to the search's carry and the parts then folded in order, against the whole.
#include <QRandomGenerator>
#include <QtTest>

#include <algorithm>

#include "corpus/piecerace.h"
#include "driver/racedriver.h"
#include "limit/equivalents.h"
#include "limit/limit.h"
#include "limit/limitshard.h"
#include "race/codetable.h"
#include "race/raceengine.h"
#include "testutil.h"

using namespace lingbo;
using lingbo::test::pick;
using lingbo::test::table;

namespace
{

// The transfer of article[from, to) as the limit command finds it, the part cut at
// every `target` characters' next safe place: with a target of one, raced and searched
// piece by piece; otherwise raced whole and searched in stretches of it.
LimitTransfer transferOver(const RaceSetup &setup, Side side, const Equivalents &eq, int from,
                           int to, int target)
{
    const CutRule rule(setup);
    const QString text = setup.article.mid(from, to - from);
    const QVector<int> starts = pieceStarts(text, rule, target);
    LimitFigures figures(eq, QString());
    LimitTransferRun run(eq);
    RaceSetup piece = setup;
    piece.recordSplits = true;
    if (target > 1) {
        piece.article = text;
        const SideResult pass = raceSide(piece, side);
        figures.add(piece, pass, side);
        const LimitInput in = pieceInput(piece, pass, side);
        for (int i = 0; i < starts.size(); ++i)
            run.add(in, starts[i], i + 1 < starts.size() ? starts[i + 1] : text.size());
        return run.result(figures.carry());
    }
    for (int i = 0; i < starts.size(); ++i) {
        const int end = i + 1 < starts.size() ? starts[i + 1] : text.size();
        piece.article = text.mid(starts[i], end - starts[i]);
        const SideResult pass = raceSide(piece, side);
        figures.add(piece, pass, side);
        run.add(piece, pass, side);
    }
    return run.result(figures.carry());
}

bool same(const LimitCarry::State &a, const LimitCarry::State &b)
{
    return a.missing == b.missing && a.tenths == b.tenths && a.keys == b.keys;
}

bool sameTransfer(const LimitTransfer &a, const LimitTransfer &b)
{
    if (a.from.size() != b.from.size() || a.ends.size() != b.ends.size())
        return false;
    for (size_t i = 0; i < a.from.size(); ++i) {
        const LimitTransfer::From &x = a.from[i], &y = b.from[i];
        if (x.key != y.key || x.end != y.end || !same(x.add, y.add))
            return false;
    }
    for (size_t e = 0; e < a.ends.size(); ++e) {
        if (!std::equal(a.ends[e].states.begin(), a.ends[e].states.end(), b.ends[e].states.begin(),
                        b.ends[e].states.end(),
                        [](const LimitCarry::State &x, const LimitCarry::State &y) {
                            return x.key == y.key && same(x, y);
                        }))
            return false;
    }
    return true;
}

} // namespace

class TestLimitShard : public QObject
{
    Q_OBJECT

private slots:
    // k = 1 … 5 parts cut at random safe places, each part's pieces cut at every safe
    // place or a few: the fold from nothing pressed gives the whole's least 当量, and
    // the parts' transfers chained are the whole's transfer. Equivalents that list few
    // pairs make the keys starting none matter; 七 is missing everywhere, 8 and the
    // full stop are symbols.
    void foldsLikeWhole_data()
    {
        QTest::addColumn<bool>("fewPairs");
        QTest::addColumn<int>("target");
        QTest::newRow("many pairs, every safe place") << false << 1;
        QTest::newRow("many pairs, every 40 characters") << false << 40;
        QTest::newRow("few pairs, every safe place") << true << 1;
        QTest::newRow("few pairs, every 40 characters") << true << 40;
    }

    void foldsLikeWhole()
    {
        QFETCH(bool, fewPairs);
        QFETCH(int, target);
        QRandomGenerator g(quint32(target * 31 + fewPairs));
        const QString keys = QStringLiteral("abce ;',.");
        for (int round = 0; round < 10; ++round) {
            RaceSetup setup;
            setup.symbolsOpen = true;
            setup.symbols =
                table({QStringLiteral("，\t,"), QStringLiteral("。\t."), QStringLiteral("8\tb")});
            lingbo::test::randomEntrants(g, setup);
            QStringList pairs;
            for (QChar a : keys) {
                for (QChar b : keys) {
                    if (fewPairs ? g.bounded(12) == 0 : g.bounded(3) > 0)
                        pairs << QString(a) + b + QLatin1Char('\t') +
                                     QString::number(double(5 + g.bounded(25)) / 10, 'f', 1);
                }
            }
            Equivalents eq;
            QVERIFY(eq.parse(pairs.join(QLatin1Char('\n'))));
            setup.article = pick(g, QStringLiteral("一二三四五六七，。a8"), 100, 220);
            const CutRule rule(setup);
            const QVector<int> safe = pieceStarts(setup.article, rule, 1);
            const int n = setup.article.size();
            for (Side side : kSides) {
                const Route want = sideLimit(setup, side, eq).minEquivalent;
                const LimitTransfer whole = transferOver(setup, side, eq, 0, n, target);
                for (int k = 1; k <= 5; ++k) {
                    QVector<int> cuts = {0};
                    for (int i = 1; i < k && safe.size() > 1; ++i)
                        cuts << safe[1 + int(g.bounded(safe.size() - 1))];
                    std::sort(cuts.begin(), cuts.end());
                    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
                    cuts << n;
                    LimitCarry carry;
                    carry.states.push_back({-1, 0, 0, 0});
                    LimitTransfer chained;
                    for (int i = 0; i + 1 < cuts.size(); ++i) {
                        const LimitTransfer t =
                            transferOver(setup, side, eq, cuts[i], cuts[i + 1], target);
                        carry = t.after(carry);
                        chained = i == 0 ? t : chain(chained, t);
                    }
                    const Route got = leastOf(carry);
                    QVERIFY2(got.missing == want.missing && got.tenths == want.tenths &&
                                 got.keys == want.keys,
                             qPrintable(setup.article +
                                        QStringLiteral(" in %7 parts: %1 %2 %3 want %4 %5 %6")
                                            .arg(got.missing)
                                            .arg(got.tenths)
                                            .arg(got.keys)
                                            .arg(want.missing)
                                            .arg(want.tenths)
                                            .arg(want.keys)
                                            .arg(cuts.size() - 1)));
                    QVERIFY2(sameTransfer(chained, whole), qPrintable(setup.article));
                }
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestLimitShard)
#include "testlimitshard.moc"
