// Decoding, table parsing and the race: every input is raced by the indexed engine
// and by the row-by-row reference, and any difference between them is a failure.
// The analyses and article tools then run on the result.
// Input: option byte, then article, table, symbol file and a word list for the
// other statistics, separated by 0x1F.
// Option bits: 0 single characters only, 1 ;' selection keys, 2 no table,
// 3 no symbol file, 4-6 keystroke rate, 7 the full compiled-in character set (the
// reference engine's classification costs one pass over the article per character
// of the set, so most inputs use a small set and run many times faster).
#include <cstdio>

#include "fuzzutil.h"
#include "race/article.h"
#include "race/codetable.h"
#include "race/raceengine.h"
#include "race/report.h"
#include "text/textdecode.h"
#include "tools/frequency.h"
#include "tools/shuffle.h"
#include "views/detailviews.h"
#include "views/fingering.h"
#include "views/keyusage.h"
#include "views/otherstats.h"
#include "views/tallyreport.h"

using namespace lingbo;

namespace
{

void describe(const char *name, const QString &a, const QString &b)
{
    if (a != b)
        std::fprintf(stderr, "%s differs:\n  fast:    %s\n  literal: %s\n", name,
                     qUtf8Printable(a.left(200)), qUtf8Printable(b.left(200)));
}

void compare(const SideResult &fast, const SideResult &literal)
{
    if (fast.end != literal.end)
        fuzz::fail("engines stop at different steps");
    if (fast.tally == literal.tally)
        return;
    describe("keySequence", fast.tally.keySequence, literal.tally.keySequence);
    describe("missingChars", fast.tally.missingChars, literal.tally.missingChars);
    describe("nonHanzi", fast.tally.nonHanzi, literal.tally.nonHanzi);
    describe("allCodes", rankedTallyReport(fast.tally.allCodes),
             rankedTallyReport(literal.tally.allCodes));
    describe("codeLength", fast.tally.codeLengthText, literal.tally.codeLengthText);
    fuzz::fail("the fast engine and the literal engine disagree");
}

// Everything that reads a finished race, as the window's buttons and menu run it.
void analyse(const SideResult &champion, const SideResult &challenger, const QString &article,
             const QString &wordList, std::uint8_t options)
{
    RaceTally z = champion.tally;
    RaceTally k = challenger.tally;
    ReportSlots reports;
    for (int d = int(Detail::Keys); d <= int(Detail::AllCodes); ++d) {
        detailView(Detail(d), z, article.size(), reports, Side::Champion);
        detailView(Detail(d), k, article.size(), reports, Side::Challenger);
    }
    keyUsageViews(z, k, options & 1, reports);
    const QString methods[] = {keyMethodNoSpace(), keyMethodAlternate(), keyMethodSpaceLeft(),
                               keyMethodSpaceRight()};
    runFingering(z, k, methods[options & 3], methods[(options >> 2) & 3], reports);
    otherStatsViews(QStringLiteral("词表"), wordList, z, k, article.size(), reports);

    coverageReport(article, options & 2);
    frequencySortText(article, options & 4);
    const QString shuffled = shuffleText(article, cRuntimeRandom(options));
    if (shuffled.size() != article.size())
        fuzz::fail("shuffling changed the article's length");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::ensureApp();
    // Load the compiled-in resources once, outside the measured inputs.
    hanziSet();
    forcedTable();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    const fuzz::Input in(data, size, 4);
    const QString article = normaliseArticle(normaliseLineEnds(decodeText(in.parts.at(0))));
    const CodeTable table(normaliseLineEnds(decodeText(in.parts.at(1))));
    const CodeTable symbols(normaliseLineEnds(decodeText(in.parts.at(2))));

    SideInput side = SideInput::withResources();
    side.article = article;
    side.table = in.bit(2) ? nullptr : &table;
    side.symbols = in.bit(3) ? nullptr : &symbols;
    side.options.singleCharOnly = in.bit(0);
    side.options.selectionKeys = in.bit(1);
    static const double rates[8] = {10, 0, 0.01, 99999, 7.5, 1e-300, 12.34, 1e300};
    side.rate = clampRate(rates[(in.options >> 4) & 7]);
    static const QString smallSet = QStringLiteral(
        "〇\n的一是了我不人在他有这个上们来到时大地为子中你说生国年着就那和要她出也得里后"
        "自以会家可下而过天去能对小多然于心学么之都好看起发当没成只如事把还用第样道想作种"
        "开美总从无情己面最女但现前些所同日手又行意动方期它头经长儿回位分爱老因很给名法间"
        "谢字文第二行民平爱\uE815");
    side.hanziText = in.bit(7) ? &hanziResourceText() : &smallSet;

    const SideResult fast = runSide(side, Engine::Fast);
    const SideResult literal = runSide(side, Engine::Literal);
    compare(fast, literal);

    // The texts built from a tally must cope with whatever the race produced.
    const QString line = reportLine(Side::Champion, contestantName(QStringLiteral("x.txt")),
                                    article.size(), side.rate, fast.tally, true);
    const QString other =
        reportLine(Side::Challenger, QString(), article.size(), side.rate, literal.tally, false);
    const QString closing = closingMessage(true, verdictOf(fast.tally, literal.tally),
                                           QStringLiteral("a"), QStringLiteral("b"));
    // The challenger: the same race with the selection keys the other way round.
    SideInput challengerSide = side;
    challengerSide.options.selectionKeys = !side.options.selectionKeys;
    const SideResult challenger = runSide(challengerSide, Engine::Fast);
    analyse(fast, challenger, article, normaliseLineEnds(decodeText(in.parts.at(3))), in.options);
    return line.size() + other.size() + closing.size() > 0 ? 0 : 0;
}
