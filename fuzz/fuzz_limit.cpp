// The theoretical limit against the race it is compared with: on every input the
// race's own split presses exactly the race's keys, the limit never exceeds the race,
// the lost keys account for the difference, and every figure follows from its keys.
// Input: option byte, then article, table, symbol file and an equivalents table,
// separated by 0x1F. Option bits: 0 single characters only, 1 ;' selection keys,
// 2 the literal engine, 3 the full compiled-in character set.
#include "fuzzutil.h"
#include "keystats/keystats.h"
#include "limit/equivalents.h"
#include "limit/limit.h"
#include "limit/limitsolver.h"
#include "race/article.h"
#include "race/codetable.h"
#include "race/keystream.h"
#include "race/raceengine.h"
#include "text/textdecode.h"

using namespace lingbo;

namespace
{

void check(bool holds, const char *what)
{
    if (!holds)
        fuzz::fail(what);
}

bool hasSurrogates(const QString &s)
{
    for (QChar c : s) {
        if (c.isSurrogate())
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::ensureApp();
    hanziSet();
    forcedTable();
    Equivalents::builtIn();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    const fuzz::Input in(data, size, 4);
    const QString article = normaliseArticle(normaliseLineEnds(decodeText(in.parts.at(0))));
    const CodeTable table(normaliseLineEnds(decodeText(in.parts.at(1))));
    const CodeTable symbols(normaliseLineEnds(decodeText(in.parts.at(2))));
    Equivalents custom;
    const bool own = custom.parse(normaliseLineEnds(decodeText(in.parts.at(3))));
    const Equivalents &eq = own && custom.size() > 0 ? custom : Equivalents::builtIn();

    static const QString smallSet =
        QStringLiteral("的一是了我不人在他有这个上们来到时大地为子中你说生国年着就那和要她出也得");
    static const HanziSet smallHanzi(smallSet);
    const bool full = in.bit(3);

    SideInput side = SideInput::withResources();
    side.article = article;
    side.table = &table;
    side.symbols = &symbols;
    side.options = {in.bit(0), in.bit(1)};
    side.hanziText = full ? &hanziResourceText() : &smallSet;
    side.recordSplit = true;
    const SideResult race = runSide(side, in.bit(2) ? Engine::Literal : Engine::Fast);
    if (race.end != PassEnd::Figures)
        return 0;
    const RaceTally &t = race.tally;
    if (!in.bit(2)) {
        // The stretches of a race that only counts its texts are the same.
        SideInput counted = side;
        counted.keepTexts = false;
        const RaceSplit c = runSide(counted, Engine::Fast).split;
        check(c.pieces.size() == race.split.pieces.size(), "a counted race splits otherwise");
        for (int i = 0; i < c.pieces.size(); ++i) {
            const RacedPiece &x = c.pieces[i], &y = race.split.pieces[i];
            check(x.start == y.start && x.length == y.length && x.kind == y.kind &&
                      (x.text < 0) == (y.text < 0) &&
                      (x.text < 0 || c.texts.at(x.text) == race.split.texts.at(y.text)),
                  "a counted race splits otherwise");
        }
    }

    LimitInput li = LimitInput::withResources();
    li.article = article;
    li.table = &table;
    li.symbols = &symbols;
    li.hanzi = full ? &hanziSet() : &smallHanzi;
    li.options = side.options;
    li.race = &race.split;
    const Routes r = cheapestRoutes(li, eq);

    const QString stream = keyStream(t.keySequence);
    check(stream.size() == t.keyCount, "the key sequence shows other keys than 键数");
    if (!hasSurrogates(stream))
        check(keyStats(stream).keys == t.keyCount, "key statistics count other keys than 键数");
    check(r.race.keys == t.keyCount, "the race's split presses other keys than 键数");
    check(r.race.pressedKeys() == stream, "the race's split presses other keys than the race");
    check(r.race.missing == t.missingChars.size(), "the race's split misses other characters");
    check(r.race.tenths == streamTenths(stream, eq), "the race's 当量 is not that of its keys");
    for (const Route *route : {&r.race, &r.minKeys, &r.minEquivalent}) {
        const QString keys = route->pressedKeys();
        check(route->keys == keys.size(), "a route's keys are not those it presses");
        check(route->tenths == streamTenths(keys, eq), "a route's 当量 is not that of its keys");
        int next = 0;
        for (const RoutePiece &p : route->pieces) {
            check(p.start == next, "a route leaves a gap");
            next += p.length;
        }
        check(next == article.size(), "a route does not cover the article");
    }
    check(r.minKeys.missing <= r.race.missing, "the limit misses more than the race");
    if (r.minKeys.missing == r.race.missing) {
        check(r.minKeys.keys <= r.race.keys, "the fewest keys exceed the race's");
        qint64 lost = 0;
        for (const LostKeys &k : lostKeys(article, r.race, r.minKeys))
            lost += k.keysLost;
        check(lost == r.race.keys - r.minKeys.keys, "the lost keys do not add up");
    }
    if (r.minEquivalent.missing == r.race.missing)
        check(r.minEquivalent.tenths <= r.race.tenths, "the least 当量 exceeds the race's");
    check(r.minEquivalent.missing == r.minKeys.missing, "the two minima miss differently");
    // Freeing at every turn the ways back no state leads through leaves the route as it
    // was.
    detail::LookupCaps &caps = detail::lookupCaps();
    const size_t ways = caps.ways;
    caps.ways = 0;
    const Routes freed = cheapestRoutes(li, eq);
    caps.ways = ways;
    check(freed.minEquivalent.text() == r.minEquivalent.text(),
          "freeing the ways back changes the route");
    // The figures alone, searched without a route, are the route's.
    LimitCarry carry;
    const Route f = cheapestRoutes(li, eq, carry).minEquivalent;
    check(f.missing == r.minEquivalent.missing && f.tenths == r.minEquivalent.tenths &&
              f.keys == r.minEquivalent.keys,
          "the least 当量 differs without its route");
    return 0;
}
