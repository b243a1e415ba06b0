// The indexed race engine against the row-by-row reference, and nothing else: fast
// enough for tens of millions of inputs. fuzz_race adds the analyses on top.
// Input: option byte, then article, table and symbol file, separated by 0x1F.
// Option bits: 0 single characters only, 1 ;' selection keys, 2 no symbol file,
// 3 the fast pass also with the tables' tries built beforehand and with its texts only
// counted, as the pieces of a long article race.
#include "fuzzutil.h"
#include "race/article.h"
#include "race/codetable.h"
#include "race/raceengine.h"
#include "race/wordindex.h"
#include "text/textdecode.h"

using namespace lingbo;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::ensureApp();
    hanziSet();
    forcedTable();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    const fuzz::Input in(data, size, 3);
    const CodeTable table(normaliseLineEnds(decodeText(in.parts.at(1))));
    const CodeTable symbols(normaliseLineEnds(decodeText(in.parts.at(2))));
    SideInput side = SideInput::withResources();
    side.article = normaliseArticle(normaliseLineEnds(decodeText(in.parts.at(0))));
    side.table = &table;
    side.symbols = in.bit(2) ? nullptr : &symbols;
    side.options.singleCharOnly = in.bit(0);
    side.options.selectionKeys = in.bit(1);
    // A small character set keeps the reference engine's classification cheap.
    static const QString smallSet =
        QStringLiteral("〇\n的一是了我不人在他有这个上们来到时大地为子中你说生国年着就那和要她出");
    side.hanziText = &smallSet;
    // 65,536 keys instead of 268 million: tables whose codes multiply the key
    // sequence reach the bound in microseconds, through the same checks, and those
    // that stay just below it no longer build hundreds of megabytes per input.
    side.keyBound = qint64(1) << 16;
    const SideResult fast = runSide(side, Engine::Fast);
    const SideResult literal = runSide(side, Engine::Literal);
    if (fast.end != literal.end)
        fuzz::fail("engines stop at different steps");
    if (!(fast.tally == literal.tally))
        fuzz::fail("engines disagree");
    if (!in.bit(3))
        return 0;
    const WordTrie forced(*side.forced, false);
    const WordTrie words(table, side.options.singleCharOnly);
    const WordTrie symbolWords(symbols, false);
    SideInput prepared = side;
    prepared.words = {&forced, &words, side.symbols ? &symbolWords : nullptr};
    if (!(runSide(prepared).tally == literal.tally))
        fuzz::fail("prepared tries disagree");
    prepared.keepTexts = false;
    const SideResult counted = runSide(prepared);
    RaceTally t = counted.tally;
    if (counted.counted) {
        if (counted.nonHanziCount != literal.tally.nonHanzi.size() ||
            counted.missingCount != literal.tally.missingChars.size())
            fuzz::fail("counted texts disagree");
        t.keySequence = literal.tally.keySequence;
        t.nonHanzi = literal.tally.nonHanzi;
        t.missingChars = literal.tally.missingChars;
    }
    if (counted.end != literal.end || !(t == literal.tally))
        fuzz::fail("counted pass disagrees");
    return 0;
}
