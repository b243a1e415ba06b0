// Times the result analyses on a race of a large synthetic article.
// usage: lingbo-bench-analysis [SIZE]   (default 1000000 characters)
// Builds a table of every common character and many two-character words, races
// both sides on a random article of SIZE characters, then times key usage,
// fingering, the detail views and a word-list statistic.
#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <random>

#include "benchutil.h"
#include "race/article.h"
#include "race/codetable.h"
#include "race/raceengine.h"
#include "views/detailviews.h"
#include "views/fingering.h"
#include "views/keyusage.h"
#include "views/otherstats.h"

using namespace lingbo;

namespace
{

using lingbo::bench::letters;

// Characters 一 to 龥, one to four letters each, every tenth a selection code;
// then two-character words with four-letter codes.
CodeTable syntheticTable(unsigned seed)
{
    std::mt19937 rng(seed);
    QString text;
    for (ushort c = 0x4E00; c <= 0x9FA5; ++c) {
        QString code = letters(rng, 1 + int(rng() % 4));
        if (rng() % 10 == 0)
            code += QLatin1Char('2');
        else if (rng() % 3 == 0)
            code += QLatin1Char('_');
        text += QChar(c) + QLatin1Char('\t') + code + QLatin1Char('\n');
    }
    for (int i = 0; i < 20000; ++i) {
        const QChar a(ushort(0x4E00 + rng() % 3000)), b(ushort(0x4E00 + rng() % 3000));
        text += QString(a) + b + QLatin1Char('\t') + letters(rng, 4) + QLatin1Char('\n');
    }
    // Words first: the table's order is the typing strategy.
    QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    std::rotate(lines.begin(), lines.begin() + (0x9FA5 - 0x4E00 + 1), lines.end());
    return CodeTable(lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

QString syntheticArticle(int size)
{
    std::mt19937 rng(7);
    QString s;
    s.reserve(size);
    for (int i = 0; i < size; ++i)
        s += i % 40 == 39 ? QChar(0xFF0C) : QChar(ushort(0x4E00 + rng() % 3000));
    return s;
}

template <typename F> double timed(F &&f)
{
    QElapsedTimer t;
    t.start();
    f();
    return t.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int size = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1000000;
    const QString article = syntheticArticle(size);
    const CodeTable za = syntheticTable(1), kb = syntheticTable(2);
    const CodeTable symbols(QStringLiteral("，\t,\n"));
    KeyPairTables::builtIn();

    RaceTally t[2];
    const double race = timed([&] {
        const CodeTable *tables[2] = {&za, &kb};
        for (int i = 0; i < 2; ++i) {
            SideInput in = SideInput::withResources();
            in.article = article;
            in.table = tables[i];
            in.symbols = &symbols;
            in.options.selectionKeys = true;
            t[i] = runSide(in).tally;
        }
    });
    std::printf("article %d chars; keys %d / %d; conversions %d / %d\n", int(article.size()),
                t[0].keyCount, t[1].keyCount, int(t[0].allCodes.size()), int(t[1].allCodes.size()));
    std::printf("  race (both sides)        %8.3f s\n", race);

    ReportSlots reports;
    std::printf("  key usage, all keys      %8.3f s\n",
                timed([&] { keyUsageViews(t[0], t[1], false, reports); }));
    std::printf("  key usage, letters       %8.3f s\n",
                timed([&] { keyUsageViews(t[0], t[1], true, reports); }));
    std::printf("  fingering (both sides)   %8.3f s\n", timed([&] {
                    runFingering(t[0], t[1], keyMethodAlternate(), keyMethodNoSpace(), reports);
                }));
    std::printf("  every detail view        %8.3f s\n", timed([&] {
                    for (int d = int(Detail::Keys); d <= int(Detail::AllCodes); ++d)
                        for (int i = 0; i < 2; ++i)
                            detailView(Detail(d), t[i], article.size(), reports,
                                       i == 0 ? Side::Champion : Side::Challenger);
                }));
    QString patterns = QStringLiteral("擂主=是擂客=是\n完全匹配=否\n完全匹配=是\n");
    std::mt19937 rng(3);
    for (int i = 0; i < 200; ++i)
        patterns += letters(rng, 2) + QLatin1Char('\n');
    std::printf("  word-list statistic      %8.3f s   (200 patterns)\n", timed([&] {
                    otherStatsViews(QStringLiteral("bench"), patterns, t[0], t[1], article.size(),
                                    reports);
                }));
    return 0;
}
