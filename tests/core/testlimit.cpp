// The cheapest routes: a worked example by hand, and random small tables where every
// route is enumerated and the race's own split is checked against the race.
#include <QRandomGenerator>
#include <QtTest>

#include <functional>
#include <map>
#include <set>
#include <tuple>

#include "corpus/piecerace.h"
#include "driver/racedriver.h"
#include "keystats/keystats.h"
#include "limit/equivalents.h"
#include "limit/limit.h"
#include "limit/limitsolver.h"
#include "race/article.h"
#include "race/codetable.h"
#include "race/keystream.h"
#include "race/raceengine.h"
#include "testutil.h"

using namespace lingbo;
using lingbo::test::pick;
using lingbo::test::table;

namespace
{

// Parses a key-pair table such as "ab\t1.2" lines into Equivalents; Q_ASSERT checks the parse only
// in debug builds, and Q_UNUSED keeps release builds, where the assert vanishes, from warning
// about ok.
Equivalents equivalents(const QString &text)
{
    Equivalents e;
    QString error;
    const bool ok = e.parse(text, &error);
    Q_ASSERT(ok);
    Q_UNUSED(ok);
    return e;
}

// Every route the definitions allow, by plain recursion.
struct Enumerated {
    // One complete route: text holds the route's non-empty codes joined by spaces, keys counts the
    // key stream and tenths is streamTenths of that whole stream, so pairs across code boundaries
    // are included.
    QString text;
    int missing = 0;
    qint64 keys = 0;
    qint64 tenths = 0;
};

// A word the table or the symbol table can type, with its code; selection codes are already
// rewritten by the constructor.
struct Piece {
    QString word;
    QString code;
};

// Routes computed independently of the solver: all() lists every route by recursion, and
// cheapest() finds the least figures by dynamic programming. Both build their moves from the same
// steps(), so they agree on what a route may do.
class BruteForce
{
public:
    // Keeps references to in and eq, so a BruteForce must not outlive them. For forced rows, only
    // single-character words with a non-empty code count, and the first such row for a character
    // wins; a later row for the same character is ignored.
    BruteForce(const LimitInput &in, const Equivalents &eq) : m_in(in), m_eq(eq)
    {
        for (int r = 0; in.forced && r < in.forced->size(); ++r) {
            const QString w = in.forced->word(r).toString();
            if (w.size() == 1 && !in.forced->code(r).isEmpty() && !m_forced.contains(w[0]))
                m_forced.insert(w[0], in.forced->code(r).toString());
        }
        // The in.table check stops the loop when no table is set. Empty words are skipped, and so
        // are multi-character words under singleCharOnly. Rows with an empty code are kept, as
        // pieces that press no keys.
        for (int r = 0; in.table && r < in.table->size(); ++r) {
            const QString w = in.table->word(r).toString();
            if (w.isEmpty() || (in.options.singleCharOnly && w.size() != 1))
                continue;
            QString code = in.table->code(r).toString();
            if (detail::isSelectionCode(code))
                code = detail::rewriteSelection(code, in.options.selectionKeys);
            m_pieces.append({w, code});
        }
        // Symbol rows count only with both a word and a code, and they are appended after the
        // table's pieces.
        for (int r = 0; in.symbols && r < in.symbols->size(); ++r) {
            if (!in.symbols->word(r).isEmpty() && !in.symbols->code(r).isEmpty())
                m_pieces.append({in.symbols->word(r).toString(), in.symbols->code(r).toString()});
        }
    }

    // Starts at position 0 with no codes, nothing missing and no keys. The count of routes grows
    // exponentially with the article, so it is only used on articles of at most 8 characters.
    QVector<Enumerated> all() const
    {
        QVector<Enumerated> out;
        walk(0, {}, 0, QString(), out);
        return out;
    }

    // The least (missing, tenths, keys) by a plain search over position and last key.
    std::tuple<int, qint64, qint64> cheapest() const
    {
        using Figures = std::tuple<int, qint64, qint64>;
        // at[p] maps the last key pressed to the best (missing, tenths, keys) on reaching position
        // p. States with different last keys stay apart because the next step's first pair is
        // priced from that key. The null QChar marks that nothing has been pressed yet. Tuples
        // compare lexicographically, so fewer missing beats any saving in tenths, and tenths beat
        // keys.
        const int n = m_in.article.size();
        std::vector<std::map<QChar, Figures>> at(size_t(n) + 1);
        at[0][QChar()] = {0, 0, 0};
        for (int p = 0; p < n; ++p) {
            for (const auto &[last, figures] : at[size_t(p)]) {
                for (const Step &step : steps(p)) {
                    auto [missing, tenths, keys] = figures;
                    QChar to = last;
                    missing += step.missing;
                    if (!step.keys.isEmpty()) {
                        // The step's own pairs plus the pair joining the previous last key to its
                        // first key. At the start there is no previous key, so that joining pair
                        // costs nothing.
                        tenths += streamTenths(step.keys, m_eq) +
                                  (last.isNull() ? 0 : m_eq.tenths(last, step.keys.front()));
                        keys += step.keys.size();
                        // A missing step, or a code with an empty key stream, leaves the last key
                        // as it was, so the next step is still priced against it.
                        to = step.keys.back();
                    }
                    // Every step has length at least 1 and lies inside the article (a matched word
                    // or one character), so p + length never passes n.
                    auto &there = at[size_t(p + step.length)];
                    const auto it = there.find(to);
                    if (it == there.end() || Figures{missing, tenths, keys} < it->second)
                        there[to] = {missing, tenths, keys};
                }
            }
        }
        // steps() always returns at least one step, so every position is reached and at[n] is
        // never empty, even for an empty article where it holds the start state. Its first entry
        // seeds the minimum.
        Figures least = at[size_t(n)].begin()->second;
        for (const auto &[last, figures] : at[size_t(n)])
            least = std::min(least, figures);
        return least;
    }

private:
    // One way on from a position: a code (the character alone, for one typed as
    // itself) or a missing character.
    struct Step {
        // length is the number of article characters covered, code is what the route's text shows,
        // and keys is keyStream(code). missing is true for a set character with no
        // single-character row.
        int length;
        QString code;
        QString keys;
        bool missing;
    };
    // A forced character allows only its forced code, even where a longer word starts with it.
    // Pieces whose word contains any forced character are dropped. If some single-character piece
    // matched, the character has its own row and no fallback is added. Otherwise a character in
    // the hanzi set becomes missing, and any other is pressed as itself through keyOf; for example
    // ♛ with no row becomes one key.
    QVector<Step> steps(int p) const
    {
        const QString &a = m_in.article;
        if (m_forced.contains(a[p]))
            return {{1, m_forced[a[p]], keyStream(m_forced[a[p]]), false}};
        QVector<Step> out;
        bool ownRow = false;
        for (const Piece &piece : m_pieces) {
            if (QStringView(a).mid(p).startsWith(piece.word) && !hasForced(piece.word)) {
                ownRow = ownRow || piece.word.size() == 1;
                out.append({int(piece.word.size()), piece.code, keyStream(piece.code), false});
            }
        }
        if (ownRow)
            return out;
        if (m_in.hanzi->contains(a[p]))
            out.append({1, QString(), QString(), true});
        else
            out.append({1, QString(a[p]), QString(keyOf(a[p])), false});
        return out;
    }

    // codes is taken by value, so each branch extends its own copy. At the end, empty codes from
    // code-less pieces are removed before joining. Tenths are taken over the whole concatenated
    // stream, which matches the pairwise sum cheapest() accumulates step by step.
    void walk(int p, QStringList codes, int missing, const QString &keys,
              QVector<Enumerated> &out) const
    {
        if (p == m_in.article.size()) {
            codes.removeAll(QString());
            out.append(
                {codes.join(QLatin1Char(' ')), missing, keys.size(), streamTenths(keys, m_eq)});
            return;
        }
        for (const Step &step : steps(p)) {
            walk(p + step.length, step.missing ? codes : codes + QStringList{step.code},
                 missing + step.missing, keys + step.keys, out);
        }
    }
    // True if any character of the word has a forced code. steps() uses this so that forced
    // characters are only ever typed alone.
    bool hasForced(const QString &word) const
    {
        for (QChar c : word) {
            if (m_forced.contains(c))
                return true;
        }
        return false;
    }

    const LimitInput &m_in;
    const Equivalents &m_eq;
    // Single character to its forced code, taken from the first qualifying forced row.
    QHash<QChar, QString> m_forced;
    QVector<Piece> m_pieces;
};

// The side's race, run with the limit's input, and the routes compared with it.
struct Raced {
    // race keeps the side's result alive, because the LimitInput passed to cheapestRoutes points
    // into race.split.
    SideResult race;
    Routes routes;
};

Raced raceAndRoutes(LimitInput in, const Equivalents &eq, Engine engine = Engine::Fast,
                    const QString *hanziText = &hanziResourceText())
{
    SideInput side;
    side.article = in.article;
    side.table = in.table;
    side.symbols = in.symbols;
    side.forced = in.forced;
    side.hanziText = hanziText;
    side.options = in.options;
    side.recordSplit = true;
    Raced r;
    r.race = runSide(side, engine);
    in.race = &r.race.split;
    r.routes = cheapestRoutes(in, eq);
    return r;
}

// The least 当量, with the route and as figures only, against the plain search.
void checkLeastEquivalent(const LimitInput &in, const Equivalents &eq, const QString &context)
{
    // Three checks against the plain search. First, the least-当量 route's missing, tenths and keys
    // must match. Second, its pressed keys, re-priced with streamTenths, must give the same tenths
    // and key count. Third, the call that takes a LimitCarry must reach the same figures.
    const auto [missing, tenths, keyCount] = BruteForce(in, eq).cheapest();
    const Route r = cheapestRoutes(in, eq).minEquivalent;
    QVERIFY2(r.missing == missing && r.tenths == tenths && r.keys == keyCount, qPrintable(context));
    const QString pressed = r.pressedKeys();
    QVERIFY2(streamTenths(pressed, eq) == tenths && pressed.size() == keyCount,
             qPrintable(context));
    LimitCarry carry;
    const Route f = cheapestRoutes(in, eq, carry).minEquivalent;
    QVERIFY2(f.missing == missing && f.tenths == tenths && f.keys == keyCount, qPrintable(context));
}

} // namespace

// QtTest runs each private slot as a test function; a slot ending in _data supplies rows for the
// slot of the same name.
class TestLimit : public QObject
{
    Q_OBJECT

private slots:
    // 中国人民鑫A: the race types 人民 first and then 中 and 国 apart; 鑫 is in no
    // table, A is forced.
    void workedExample()
    {
        const CodeTable t = table({QStringLiteral("人民\trm_"), QStringLiteral("中\tz_"),
                                   QStringLiteral("国人\tgr_"), QStringLiteral("国\tg_"),
                                   QStringLiteral("民\tm_"), QStringLiteral("中国\tzg_")});
        const CodeTable symbols;
        // A space is a key here, so "z " is z then the space pressed after a code. gr at 0.5 is 5
        // tenths, while zg at 5 is 50.
        const Equivalents eq = equivalents(QStringLiteral(
            "zg\t5\nz \t1\n g\t1\ngr\t0.5\nr \t1\n m\t1\nm \t1\ng \t1\n r\t1\nrm\t1\n"));
        LimitInput in = LimitInput::withResources();
        in.article = QStringLiteral("中国人民鑫A");
        in.table = &t;
        in.symbols = &symbols;
        // 鑫 must be in the resource set of characters, so it counts as missing rather than being
        // pressed as itself.
        QVERIFY(in.hanzi->contains(QChar(u'鑫')));
        const Routes r = raceAndRoutes(in, eq).routes;

        QCOMPARE(r.race.text(), QStringLiteral("z_ g_ rm_ A"));
        QCOMPARE(r.race.keys, 8);
        QCOMPARE(r.race.missing, 1);
        // z␣ ␣g g␣ ␣r rm m␣ at 1, then ␣a uncovered.
        QCOMPARE(r.race.tenths, 75);

        // Keys z g ␣ r m ␣ a, which is 7. Tenths: zg 50, g␣ 10, ␣r 10, rm 10, m␣ 10, and the
        // uncovered ␣a 15, giving 105.
        QCOMPARE(r.minKeys.text(), QStringLiteral("zg_ rm_ A"));
        QCOMPARE(r.minKeys.keys, 7);
        QCOMPARE(r.minKeys.missing, 1);
        QCOMPARE(r.minKeys.tenths, 50 + 10 + 10 + 10 + 10 + 15);

        // One key more, but zg is slow and gr fast.
        QCOMPARE(r.minEquivalent.text(), QStringLiteral("z_ gr_ m_ A"));
        // Keys z ␣ g r ␣ m ␣ a, which is 8. Tenths: z␣ 10, ␣g 10, gr 5, r␣ 10, ␣m 10, m␣ 10, ␣a
        // 15, giving 70, less than 105.
        QCOMPARE(r.minEquivalent.keys, 8);
        QCOMPARE(r.minEquivalent.missing, 1);
        QCOMPARE(r.minEquivalent.tenths, 10 + 10 + 5 + 10 + 10 + 10 + 15);
        // The missing 鑫 is the fourth piece, after 中, 国人 and 民, and it starts at article position
        // 4.
        QCOMPARE(r.minEquivalent.pieces.at(3).kind, RoutePiece::Missing);
        QCOMPARE(r.minEquivalent.pieces.at(3).start, 4);

        // Only 中国 differs between the race and the fewest-keys route: z_ g_ against zg_, one key,
        // which is the whole 8 − 7 difference.
        const QVector<LostKeys> lost = lostKeys(in.article, r.race, r.minKeys);
        QCOMPARE(lost.size(), 1);
        QCOMPARE(lost[0].text, QStringLiteral("中国"));
        QCOMPARE(lost[0].raceCodes, QStringLiteral("z_ g_"));
        QCOMPARE(lost[0].limitCodes, QStringLiteral("zg_"));
        QCOMPARE(lost[0].count, 1);
        QCOMPARE(lost[0].keysLost, 1);
        QCOMPARE(lost[0].firstPosition, 0);
    }

    // The race as it typed, codes changed by later rows included: its keys are those
    // of its key stream and of its route, the limit never exceeds it, and the lost
    // keys account for the whole difference.
    void limitAgreesWithTheRace_data()
    {
        // Each row gives the race's key count, the fewest keys, and the expected raced figure of
        // the race's route.
        QTest::addColumn<QString>("article");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("symbolRows");
        QTest::addColumn<int>("raceKeys");
        QTest::addColumn<int>("minKeys");
        QTest::addColumn<int>("raced");
        const QStringList rows{QStringLiteral("我\two_"), QStringLiteral("们\tmen_")};
        // The symbol row for _ also converts the blanks' _ inside the codes.
        QTest::newRow("symbol inside codes")
            << QStringLiteral("我_们") << rows << QStringList{QStringLiteral("_\tzz")} << 11 << 9
            << 2;
        // A character no table types comes first: pressed as itself.
        QTest::newRow("first character alone")
            << QStringLiteral("♛我们") << rows << QStringList() << 8 << 8 << 0;
        // 我 is missing, and dropped from the code of 他 too.
        QTest::newRow("missing inside a code")
            << QStringLiteral("他我") << QStringList{QStringLiteral("他\t我k")} << QStringList()
            << 1 << 1 << 1;
    }

    void limitAgreesWithTheRace()
    {
        QFETCH(QString, article);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, symbolRows);
        QFETCH(int, raceKeys);
        QFETCH(int, minKeys);
        QFETCH(int, raced);
        const CodeTable t = table(rows), symbols = table(symbolRows);
        LimitInput in = LimitInput::withResources();
        in.article = article;
        in.table = &t;
        in.symbols = &symbols;
        // Both race engines must give the same split figures for the same rows.
        for (Engine engine : {Engine::Fast, Engine::Literal}) {
            const Raced r = raceAndRoutes(in, Equivalents::builtIn(), engine);
            const RaceTally &race = r.race.tally;
            // The race's key sequence, turned into a key stream, is what its route must press, key
            // for key, and what its tenths are priced from.
            const QString stream = keyStream(race.keySequence);
            QCOMPARE(race.keyCount, raceKeys);
            QCOMPARE(keyStats(stream).keys, qint64(raceKeys));
            QCOMPARE(r.routes.race.keys, qint64(raceKeys));
            QCOMPARE(r.routes.race.pressedKeys(), stream);
            QCOMPARE(r.routes.race.tenths, streamTenths(stream, Equivalents::builtIn()));
            QCOMPARE(r.routes.race.raced, raced);
            QCOMPARE(r.routes.minKeys.keys, qint64(minKeys));
            // The least-当量 route never costs more than the race in these rows.
            QVERIFY(r.routes.minEquivalent.tenths <= r.routes.race.tenths);
            // Summing keysLost over every lost stretch must give exactly the gap between the race
            // and the fewest keys.
            qint64 lost = 0;
            for (const LostKeys &k : lostKeys(article, r.routes.race, r.routes.minKeys))
                lost += k.keysLost;
            QCOMPARE(lost, qint64(raceKeys - minKeys));
        }
    }

    // Equal stretches are grouped and ranked by keys lost in total.
    void lostKeysAreGroupedAndRanked()
    {
        // 一 has abcd before a, and the race types abcd; 二三 at six keys is never the cheaper
        // choice.
        const CodeTable t = table({QStringLiteral("一\tabcd"), QStringLiteral("二\tb"),
                                   QStringLiteral("一\ta"), QStringLiteral("三\tc"),
                                   QStringLiteral("二三\tabcdef"), QStringLiteral("三二\td")});
        LimitInput in = LimitInput::withResources();
        const CodeTable symbols;
        in.article = QStringLiteral("一一三二三二一");
        in.table = &t;
        in.symbols = &symbols;
        const Routes r = raceAndRoutes(in, Equivalents::builtIn()).routes;
        QCOMPARE(r.race.text(), QStringLiteral("abcd abcd c b c b abcd"));
        // Fewest keys: 一 as a, 三二 as d. The race pays 4+4+1+1+1+1+4 = 16 keys against 5 here, a
        // gap of 11.
        QCOMPARE(r.minKeys.text(), QStringLiteral("a a d d a"));
        const QVector<LostKeys> lost = lostKeys(in.article, r.race, r.minKeys);
        // 一 loses 3 keys at each of 3 places, 9 in all, so it ranks before 三二, which loses 1 key
        // twice, 2 in all. 三二 first occurs at position 2.
        QCOMPARE(lost.size(), 2);
        QCOMPARE(lost[0].text, QStringLiteral("一"));
        QCOMPARE(lost[0].count, 3);
        QCOMPARE(lost[0].keysLost, 9);
        QCOMPARE(lost[1].text, QStringLiteral("三二"));
        QCOMPARE(lost[1].raceCodes, QStringLiteral("c b"));
        QCOMPARE(lost[1].limitCodes, QStringLiteral("d"));
        QCOMPARE(lost[1].count, 2);
        QCOMPARE(lost[1].keysLost, 2);
        QCOMPARE(lost[1].firstPosition, 2);
    }

    void streamTenthsCountsUncoveredPairs()
    {
        // abab has the pairs ab 12, ba uncovered at 15, then ab 12. Only ba is recorded as
        // uncovered, once. A single key forms no pair, so it costs 0.
        const Equivalents eq = equivalents(QStringLiteral("ab\t1.2\n"));
        QMap<QString, int> uncovered;
        QCOMPARE(streamTenths(QStringLiteral("abab"), eq, &uncovered), 12 + 15 + 12);
        QCOMPARE(uncovered, (QMap<QString, int>{{QStringLiteral("ba"), 1}}));
        QCOMPARE(streamTenths(QStringLiteral("a"), eq), 0);
    }

    // Every route of small random cases, enumerated; the race's split typed the way
    // the race itself types.
    void matchesEnumerationOfEveryRoute()
    {
        // A fixed seed makes every failing round repeat. The race gets the same three-character
        // set as text, so both sides agree on what is missing. x has two forced rows, and only the
        // first, b;, is used.
        QRandomGenerator g(20261215);
        const HanziSet hanzi(QStringLiteral("一二三"));
        const QString hanziText = QStringLiteral("一二三");
        const CodeTable forced = table({QStringLiteral("x\tb;"), QStringLiteral("x\ta")});
        const QString articleChars = QStringLiteral("一二三一二三，x_");
        const QString wordChars = QStringLiteral("一二三一二三，x");
        const QString codeChars = QStringLiteral("ab_;'23z"); // z starts no listed pair
        const QString keys = QStringLiteral("ab ;'23");
        for (int round = 0; round < 2000; ++round) {
            QStringList rows, symbolRows, pairs;
            // Up to 6 rows with words of 1 to 3 characters and codes of 0 to 3 keys, so empty
            // codes occur.
            const int tableRows = int(g.bounded(7));
            for (int i = 0; i < tableRows; ++i)
                rows << pick(g, wordChars, 1, 3) + QLatin1Char('\t') + pick(g, codeChars, 0, 3);
            const int symbolCount = int(g.bounded(3));
            for (int i = 0; i < symbolCount; ++i)
                symbolRows << pick(g, QStringLiteral("，一"), 1, 2) + QLatin1Char('\t') +
                                  pick(g, codeChars, 0, 2);
            for (QChar a : keys) {
                for (QChar b : keys) {
                    // Each ordered pair of keys is listed two rounds in three, at 5 to 29 tenths
                    // (0.5 to 2.9).
                    if (g.bounded(3) > 0)
                        pairs << QString(a) + b + QLatin1Char('\t') +
                                     QString::number(double(5 + g.bounded(25)) / 10, 'f', 1);
                }
            }
            const CodeTable t = table(rows), symbols = table(symbolRows);
            const Equivalents eq = equivalents(pairs.join(QLatin1Char('\n')));
            LimitInput in;
            // At most 8 characters keeps full enumeration affordable. An empty article yields one
            // empty route, so the list is never empty.
            in.article = pick(g, articleChars, 0, 8);
            in.table = &t;
            in.symbols = &symbols;
            in.forced = &forced;
            in.hanzi = &hanzi;
            // The braced initialiser evaluates left to right, so the random draws keep their
            // order. The first flag is true one round in four, the second one in two.
            in.options = {g.bounded(4) == 0, g.bounded(2) == 0};
            const QString context = in.article + QLatin1Char('|') + rows.join(QLatin1Char('|')) +
                                    QLatin1String(" || ") + symbolRows.join(QLatin1Char('|'));

            const Raced raced = raceAndRoutes(in, eq, Engine::Literal, &hanziText);
            const Routes &r = raced.routes;
            const QVector<Enumerated> all = BruteForce(in, eq).all();
            QVERIFY2(!all.isEmpty(), qPrintable(context));
            // Fewest keys orders by missing and then keys only, so minKeys is checked on those two
            // figures, not on tenths.
            auto byKeys = [](const Enumerated &x, const Enumerated &y) {
                return std::make_pair(x.missing, x.keys) < std::make_pair(y.missing, y.keys);
            };
            auto byTenths = [](const Enumerated &x, const Enumerated &y) {
                return std::make_tuple(x.missing, x.tenths, x.keys) <
                       std::make_tuple(y.missing, y.tenths, y.keys);
            };
            const Enumerated fewest = *std::min_element(all.begin(), all.end(), byKeys);
            const Enumerated cheapest = *std::min_element(all.begin(), all.end(), byTenths);
            QVERIFY2(r.minKeys.missing == fewest.missing && r.minKeys.keys == fewest.keys,
                     qPrintable(context + QStringLiteral(" got ") + r.minKeys.text() +
                                QStringLiteral(" want ") + fewest.text));
            QVERIFY2(r.minEquivalent.missing == cheapest.missing &&
                         r.minEquivalent.tenths == cheapest.tenths &&
                         r.minEquivalent.keys == cheapest.keys,
                     qPrintable(context + QStringLiteral(" got ") + r.minEquivalent.text() +
                                QStringLiteral(" want ") + cheapest.text));
            // The routes returned are real routes with the figures they claim.
            std::set<std::tuple<QString, int, qint64, qint64>> routes;
            // Every returned route, the race's split included, must equal some enumerated route in
            // text and all three figures.
            for (const Enumerated &e : all)
                routes.insert({e.text, e.missing, e.keys, e.tenths});
            for (const Route *route : {&r.minKeys, &r.minEquivalent, &r.race}) {
                QVERIFY2(routes.count({route->text(), route->missing, route->keys, route->tenths}),
                         qPrintable(context + QStringLiteral(": ") + route->text()));
                QCOMPARE(route->textLength(), qint64(route->text().size()));
            }

            // The race's split presses exactly the race's keys.
            const RaceTally &race = raced.race.tally;
            // The race's split must press exactly the keys the race pressed and miss exactly the
            // characters it missed.
            QVERIFY2(r.race.keys == race.keyCount, qPrintable(context));
            QVERIFY2(r.race.missing == race.missingChars.size(), qPrintable(context));
            QVERIFY2(r.race.pressedKeys() == keyStream(race.keySequence), qPrintable(context));
            // Fewest keys never exceeds the race, unless it leaves fewer characters missing.
            QVERIFY(r.minKeys.keys <= r.race.keys || r.minKeys.missing < r.race.missing);
        }
    }

    // Longer articles, words with many codes and key-pair tables from sparse to full,
    // against a plain search over position and last key: the least 当量 and its
    // route, with and without a carry.
    void matchesAPlainSearch()
    {
        QRandomGenerator g(20261216);
        // Every other round through the hashed and sorted look-ups huge key sets use,
        // the figures alone by the plain search, and the ways back freed at every turn.
        detail::LookupCaps &caps = detail::lookupCaps();
        // The usual caps are saved so they can be restored after the loop.
        const detail::LookupCaps usual = caps;
        const HanziSet hanzi(QStringLiteral("一二三"));
        const CodeTable forced = table({QStringLiteral("x\ta;")});
        const QString keys = QStringLiteral("abcdef ;'2");
        for (int round = 0; round < 400; ++round) {
            // Odd rounds set every cap to zero and even rounds keep the usual ones, so both
            // look-up paths face the same kind of case.
            caps = round % 2 ? detail::LookupCaps{0, 0, 0, 0} : usual;
            QStringList rows, pairs;
            // Up to 79 rows over five characters, where 四 and 五 are outside the set and typed as
            // themselves when no row covers them. Codes may be empty or hold _, z and ;.
            const int tableRows = int(g.bounded(80));
            for (int i = 0; i < tableRows; ++i)
                rows << pick(g, QStringLiteral("一二三四五"), 1, 2) + QLatin1Char('\t') +
                            pick(g, QStringLiteral("abcdef_;'2z"), 0, 4);
            // From 0 to 10 tenths of all 100 key pairs are listed, from none to every one.
            const int listed = int(g.bounded(11)); // in tenths of all pairs
            for (QChar a : keys) {
                for (QChar b : keys) {
                    if (int(g.bounded(10)) < listed)
                        pairs << QString(a) + b + QLatin1Char('\t') +
                                     QString::number(double(5 + g.bounded(25)) / 10, 'f', 1);
                }
            }
            const CodeTable t = table(rows), symbols = table({QStringLiteral("，\t,")});
            const Equivalents eq = equivalents(pairs.join(QLatin1Char('\n')));
            LimitInput in;
            // Up to 60 characters, too many for all(), so only the plain search's figures are
            // compared.
            in.article = pick(g, QStringLiteral("一二三四五六，xa"), 0, 60);
            in.table = &t;
            in.symbols = &symbols;
            in.forced = &forced;
            in.hanzi = &hanzi;
            in.options = {g.bounded(4) == 0, g.bounded(2) == 0};
            const QString context = in.article + QLatin1Char('|') + rows.join(QLatin1Char('|'));

            checkLeastEquivalent(in, eq, context);
            // QVERIFY2 inside the helper returns only from the helper, so the loop checks for
            // failure itself and stops at the first failing case.
            if (QTest::currentTestFailed())
                return;
        }
        // Restores the caps so later tests run with the usual look-ups.
        caps = usual;
    }

    // Many keys, a character with a code from every one of them and pairs listed at
    // random: many states before every first key at once, against the plain search.
    void aCodeFromEveryKey()
    {
        QRandomGenerator g(20261217);
        QString keys;
        // 24 consecutive code points starting at 0x3400 serve as keys, many more than the plain
        // key set.
        for (int i = 0; i < 24; ++i)
            keys += QChar(0x3400 + i);
        const HanziSet hanzi(QStringLiteral("一二三"));
        // Every other round the figures alone by the plain search too.
        detail::LookupCaps &caps = detail::lookupCaps();
        const detail::LookupCaps usual = caps;
        for (int round = 0; round < 60; ++round) {
            // Odd rounds turn packed slots off; the other caps stay usual.
            caps.packedSlots = round % 2 ? 0 : usual.packedSlots;
            QStringList rows, pairs;
            // 一 gets one two-key code starting with each of the 24 keys, so many states open
            // before the first key. Thirty more random rows follow.
            for (QChar k : keys)
                rows << QStringLiteral("一\t") + k + keys[int(g.bounded(keys.size()))];
            for (int i = 0; i < 30; ++i)
                rows << pick(g, QStringLiteral("一二三"), 1, 2) + QLatin1Char('\t') +
                            pick(g, keys, 1, 3);
            // From 1 to 6 tenths of the pairs are listed, so most pairs are uncovered.
            const int listed = 1 + int(g.bounded(6)); // in tenths of all pairs
            for (QChar a : keys) {
                for (QChar b : keys) {
                    if (int(g.bounded(10)) < listed)
                        pairs << QString(a) + b + QLatin1Char('\t') +
                                     QString::number(double(5 + g.bounded(20)) / 10, 'f', 1);
                }
            }
            const CodeTable t = table(rows);
            const Equivalents eq = equivalents(pairs.join(QLatin1Char('\n')));
            LimitInput in;
            in.article = pick(g, QStringLiteral("一一一二三"), 1, 40);
            in.table = &t;
            in.hanzi = &hanzi;
            const QString context = in.article + QLatin1Char('|') + rows.join(QLatin1Char('|'));

            checkLeastEquivalent(in, eq, context);
            if (QTest::currentTestFailed())
                return;
            // Freeing at every turn the ways back no state leads through leaves the route
            // as it was.
            const QString route = cheapestRoutes(in, eq).minEquivalent.text();
            // Setting ways to 0 frees ways back at every turn, and the route's text must stay the
            // same.
            caps.ways = 0;
            const QString freed = cheapestRoutes(in, eq).minEquivalent.text();
            caps.ways = usual.ways;
            QVERIFY2(freed == route, qPrintable(context));
        }
        caps = usual;
    }

    // Thousands of missing characters among words of many codes: the figures alone
    // count from a base that moves as they grow, and must stay those of the route.
    void longArticleManyMissing()
    {
        QRandomGenerator g(20261218);
        const HanziSet hanzi(QStringLiteral("一二三"));
        // 三 has no row and is in the set, so each 三 in the article is missing, while 一 and 二 have
        // several codes and words.
        const CodeTable t =
            table({QStringLiteral("一\tab"), QStringLiteral("一\tc"), QStringLiteral("二\tba"),
                   QStringLiteral("一二\tabc"), QStringLiteral("二一\td")});
        const Equivalents eq = equivalents(QStringLiteral("ab\t0.5\nba\t2.5\ncd\t1.2\nda\t0.1"));
        LimitInput in;
        // Twelve thousand characters, checked by the plain search's figures only, since
        // enumeration is out of reach.
        in.article = pick(g, QStringLiteral("一二三三"), 12000, 12000);
        in.table = &t;
        in.hanzi = &hanzi;
        checkLeastEquivalent(in, eq, QStringLiteral("long article"));
    }

    // A word listed with thousands of codes ending in keys no pair lists: they all
    // cost alike, so the work stays that of one code.
    void manyCodesOfOneWord()
    {
        QStringList rows;
        // One word with 3000 codes, each a followed by a distinct second key.
        for (int i = 0; i < 3000; ++i)
            rows << QStringLiteral("一\ta") + QChar(0x4E00 + i);
        const CodeTable t = table(rows);
        LimitInput in = LimitInput::withResources();
        // 2000 copies of one character, so the route is 2000 two-key codes.
        in.article = QString(2000, QChar(0x4E00));
        in.table = &t;
        const Routes r = cheapestRoutes(in, Equivalents::builtIn());
        // 2000 codes of 2 keys each give 4000 keys.
        QCOMPARE(r.minEquivalent.keys, 4000);
        // a then the odd key inside each code, the odd key then a between codes.
        QCOMPARE(r.minEquivalent.tenths, (2000 + 1999) * 15);
    }

    // Articles too long to enumerate: the race's split against the indexed race, and
    // with every pair costing the same the least 当量 is the fewest keys.
    void longerArticlesAgreeWithTheRace()
    {
        // Equivalents with no pairs at all, so every pair costs the same uncovered rate and least
        // 当量 must coincide with fewest keys.
        QRandomGenerator g(7);
        const QString chars = QStringLiteral("一二三四五六，a");
        const CodeTable symbols = table({QStringLiteral("，\t,")});
        const Equivalents flat;
        for (int round = 0; round < 100; ++round) {
            QStringList rows;
            // Thirty rows of words of 1 to 3 characters with codes of 0 to 4 keys, some containing
            // _ and ;.
            for (int i = 0; i < 30; ++i)
                rows << pick(g, QStringLiteral("一二三四五六"), 1, 3) + QLatin1Char('\t') +
                            pick(g, QStringLiteral("abcde_;2"), 0, 4);
            const CodeTable t = table(rows);
            LimitInput in = LimitInput::withResources();
            in.article = pick(g, chars, 200, 300);
            in.table = &t;
            in.symbols = &symbols;
            in.options = {g.bounded(4) == 0, g.bounded(2) == 0};
            const Raced raced = raceAndRoutes(in, flat);
            const Routes &r = raced.routes;
            const RaceTally &race = raced.race.tally;
            QCOMPARE(r.race.keys, qint64(race.keyCount));
            QCOMPARE(r.race.missing, race.missingChars.size());
            // The limit never leaves more characters missing than the race. Only with equal
            // missing must it also use no more keys.
            QVERIFY(r.minKeys.missing <= r.race.missing);
            if (r.minKeys.missing == r.race.missing)
                QVERIFY(r.minKeys.keys <= r.race.keys);
            QCOMPARE(r.minEquivalent.missing, r.minKeys.missing);
            QCOMPARE(r.minEquivalent.keys, r.minKeys.keys);
            // Each route's pieces must tile the article: each starts where the previous one ended,
            // from 0 to the article's length.
            for (const Route *route : {&r.race, &r.minKeys, &r.minEquivalent}) {
                int next = 0;
                for (const RoutePiece &piece : route->pieces) {
                    QCOMPARE(piece.start, next);
                    next += piece.length;
                }
                QCOMPARE(next, in.article.size());
            }
        }
    }

    // Figures over an article raced piece by piece, cut at safe places (every one,
    // or a few), against the whole: the least-当量 search's state crosses each cut.
    void figuresAcrossCuts_data()
    {
        QTest::addColumn<int>("target");
        // A target of 1 cuts at every safe place; 40 cuts about every 40 characters.
        QTest::newRow("every safe place") << 1;
        QTest::newRow("every 40 characters") << 40;
    }

    void figuresAcrossCuts()
    {
        QFETCH(int, target);
        // The seed depends on the target, so the two rows draw different cases, each repeatable.
        QRandomGenerator g(target * 7919 + 3);
        const QString keys = QStringLiteral("abce ;',");
        for (int round = 0; round < 60; ++round) {
            RaceSetup setup;
            setup.symbolsOpen = true;
            setup.symbols = table({QStringLiteral("，\t,"), QStringLiteral("。\t.")});
            lingbo::test::randomEntrants(g, setup);
            QStringList pairs;
            for (QChar a : keys) {
                for (QChar b : keys) {
                    if (g.bounded(3) > 0)
                        pairs << QString(a) + b + QLatin1Char('\t') +
                                     QString::number(double(5 + g.bounded(25)) / 10, 'f', 1);
                }
            }
            const Equivalents eq = equivalents(pairs.join(QLatin1Char('\n')));
            setup.article = pick(g, QStringLiteral("一二三四五六七，。a"), 150, 250);
            // The cut rule derives from the setup, and it must find some safe place, giving more
            // than two pieces.
            const CutRule rule(setup);
            QVERIFY(rule.any());
            const QVector<int> starts = pieceStarts(setup.article, rule, target);
            QVERIFY(starts.size() > 2);
            for (Side side : kSides) {
                // The figures for the whole article are computed in one go, as the reference for
                // the summed pieces.
                const SideLimit whole = sideLimit(setup, side, eq);
                LimitFigures figures(eq, whole.name);
                // Pieces are added in article order, because the figures carry the search's state
                // from one piece into the next.
                for (int i = 0; i < starts.size(); ++i) {
                    RaceSetup piece = setup;
                    piece.recordSplits = true;
                    // Either way the race gives the same pieces to price.
                    piece.keepTexts = round % 2 == 0;
                    // The last piece runs to the article's end.
                    const int end = i + 1 < starts.size() ? starts[i + 1] : setup.article.size();
                    piece.article = setup.article.mid(starts[i], end - starts[i]);
                    figures.add(piece, raceSide(piece, side), side);
                }
                const SideLimit s = figures.result();
                const QString context = setup.article;
                // Every race figure and the uncovered pairs must match the whole race after
                // summing.
                QVERIFY2(s.raceFinished == whole.raceFinished, qPrintable(context));
                QCOMPARE(s.raceKeys, whole.raceKeys);
                QCOMPARE(s.raceMissing, whole.raceMissing);
                QCOMPARE(s.typedChars, whole.typedChars);
                QCOMPARE(s.raceRaced, whole.raceRaced);
                QCOMPARE(s.raceTenths, whole.raceTenths);
                QCOMPARE(s.uncoveredPairs, whole.uncoveredPairs);
                // Both limits must match the whole in keys, missing and tenths. On a mismatch the
                // message reports got and want figures.
                for (const auto &[got, want] :
                     {std::make_pair(&s.minKeys, &whole.minKeys),
                      std::make_pair(&s.minEquivalent, &whole.minEquivalent)}) {
                    QVERIFY2(got->keys == want->keys && got->missing == want->missing &&
                                 got->tenths == want->tenths,
                             qPrintable(context + QStringLiteral(": %1 %2 %3 want %4 %5 %6")
                                                      .arg(got->keys)
                                                      .arg(got->missing)
                                                      .arg(got->tenths)
                                                      .arg(want->keys)
                                                      .arg(want->missing)
                                                      .arg(want->tenths)));
                }
            }
        }
    }
};

// Runs the tests without a GUI application object; the moc include is needed because the Q_OBJECT
// class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestLimit)
#include "testlimit.moc"
