// Times the race on big inputs: the indexed engine, the row-by-row reference, and
// the floor (reading and decoding both tables and the article, nothing else).
// usage: lingbo-bench TABLE1 TABLE2 ARTICLE [SIZE...]
// Each SIZE (default 30000 1000000) takes the article's first SIZE characters,
// repeating it if it is shorter. The reference engine is skipped above
// LINGBO_BENCH_LITERAL_MAX characters (default 100000): it would take minutes.
// Then 1 MB of random bytes against 1 MB of the article, per character: junk holds
// letters and symbols that the forced codes hold too, and must not race far slower.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <random>
#include <sys/resource.h>

#include "race/article.h"
#include "race/codetable.h"
#include "race/raceengine.h"
#include "text/textdecode.h"

using namespace lingbo;

namespace
{

double seconds(const QElapsedTimer &t)
{
    return t.nsecsElapsed() / 1e9;
}

long peakMegabytes()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024;
}

QByteArray slurp(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        std::exit(2);
    }
    return f.readAll();
}

// Both sides, as the race button runs them.
double race(const QString &article, const CodeTable &a, const CodeTable &b, Engine e,
            RaceTally *tallies)
{
    const CodeTable symbols;
    QElapsedTimer t;
    t.start();
    for (const CodeTable *table : {&a, &b}) {
        SideInput in = SideInput::withResources();
        in.article = article;
        in.table = table;
        in.symbols = &symbols;
        in.options.selectionKeys = true;
        *tallies++ = runSide(in, e).tally;
    }
    return seconds(t);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: lingbo-bench TABLE1 TABLE2 ARTICLE [SIZE...]\n");
        return 2;
    }
    QList<int> sizes;
    for (int i = 4; i < args.size(); ++i)
        sizes.append(args.at(i).toInt());
    if (sizes.isEmpty())
        sizes = {30000, 1000000};
    const int literalMax = qEnvironmentVariableIsSet("LINGBO_BENCH_LITERAL_MAX")
                               ? qEnvironmentVariableIntValue("LINGBO_BENCH_LITERAL_MAX")
                               : 100000;
    hanziSet(); // resources are read once per process, not per race
    forcedTable();

    const QString source = normaliseArticle(decodeText(slurp(args.at(3))));
    for (int size : sizes) {
        QString article;
        while (article.size() < size)
            article += source;
        article.truncate(size);
        const QByteArray articleBytes = article.toUtf8();

        // The floor: what any engine must do before it can start.
        QElapsedTimer t;
        t.start();
        CodeTable ta, tb;
        CodeTable::load(args.at(1), ta);
        CodeTable::load(args.at(2), tb);
        const QString decoded = normaliseArticle(decodeText(articleBytes));
        const double floor = seconds(t);

        RaceTally fastKeys[2], literalKeys[2];
        const double fast = race(decoded, ta, tb, Engine::Fast, fastKeys);
        std::printf("article %d chars, tables %d + %d lines\n", int(decoded.size()), ta.size(),
                    tb.size());
        std::printf("  floor (read + decode)     %8.3f s\n", floor);
        std::printf("  fast engine (both sides)  %8.3f s   floor + race = %.2f x floor\n", fast,
                    (floor + fast) / floor);
        if (decoded.size() <= literalMax) {
            const double literal = race(decoded, ta, tb, Engine::Literal, literalKeys);
            std::printf("  literal engine            %8.3f s   %.1f x slower than fast%s\n",
                        literal, literal / fast,
                        (fastKeys[0] == literalKeys[0] && fastKeys[1] == literalKeys[1])
                            ? "   (identical tallies)"
                            : "   (TALLIES DIFFER)");
        } else {
            std::printf("  literal engine            skipped (over %d characters: minutes)\n",
                        literalMax);
        }
        std::printf("  keys: %d / %d, peak memory so far %ld MB\n", fastKeys[0].keyCount,
                    fastKeys[1].keyCount, peakMegabytes());
        std::fflush(stdout);
    }

    CodeTable ta, tb;
    CodeTable::load(args.at(1), ta);
    CodeTable::load(args.at(2), tb);
    const int megabyte = 1 << 20;
    QByteArray chinese;
    while (chinese.size() < megabyte)
        chinese += source.toUtf8();
    // Cut at a character's start, so that the bytes stay UTF-8.
    int cut = megabyte;
    while ((uchar(chinese.at(cut)) & 0xC0) == 0x80)
        --cut;
    chinese.truncate(cut);
    std::mt19937 rng(20240229);
    QByteArray junk(megabyte, Qt::Uninitialized);
    for (char &c : junk)
        c = char(rng());
    double perChar[2] = {0, 0};
    int i = 0;
    for (const auto &[name, bytes] :
         {std::pair{"Chinese", chinese}, std::pair{"random bytes", junk}}) {
        const QString decoded = normaliseArticle(decodeText(bytes));
        RaceTally tallies[2];
        double best = 1e9;
        for (int run = 0; run < 3; ++run)
            best = std::min(best, race(decoded, ta, tb, Engine::Fast, tallies));
        perChar[i++] = best / decoded.size();
        std::printf("1 MB of %-12s %8d chars  fast engine %7.3f s  %6.1f ns per char\n", name,
                    int(decoded.size()), best, best / decoded.size() * 1e9);
    }
    std::printf("random bytes per character: %.1f x Chinese\n", perChar[1] / perChar[0]);
    return 0;
}
