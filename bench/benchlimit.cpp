// Times the theoretical limit of both sides beside the race itself.
// usage: lingbo-bench-limit [CHAMPION CHALLENGER ARTICLE] [SIZE]
// Without files: two synthetic tables of over 100,000 lines (every character 一 to 龥,
// then words of two to four characters in a shuffled order) and a random article.
// The article is repeated or cut to SIZE characters (default 1,000,000).
// Then the hostile cases on SIZE characters of one word: a word with 2,116 codes, and
// an equivalents table of 1,600 keys, each with its routes and as figures only.
#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <random>
#include <sys/resource.h>

#include "benchutil.h"
#include "driver/racedriver.h"
#include "limit/equivalents.h"
#include "limit/limitreport.h"
#include "race/article.h"
#include "race/codetable.h"
#include "text/textdecode.h"

using namespace lingbo;

namespace
{

using lingbo::bench::letters;

// A common character, the small ones far more often.
QChar common(std::mt19937 &rng)
{
    std::geometric_distribution<int> rank(0.002);
    return QChar(ushort(0x4E00 + rank(rng) % 6000));
}

CodeTable syntheticTable(unsigned seed)
{
    std::mt19937 rng(seed);
    QStringList lines;
    for (ushort c = 0x4E00; c <= 0x9FA5; ++c) {
        QString code = letters(rng, 1 + int(rng() % 4));
        if (rng() % 8 == 0)
            code += QLatin1Char(rng() % 2 ? '2' : '3');
        lines << QChar(c) + QLatin1Char('\t') + code;
    }
    for (int i = 0; i < 90000; ++i) {
        QString word;
        const int length = 2 + int(rng() % 3);
        for (int k = 0; k < length; ++k)
            word += common(rng);
        lines << word + QLatin1Char('\t') + letters(rng, 4);
    }
    std::shuffle(lines.begin(), lines.end(), rng);
    return CodeTable(lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

QString syntheticArticle(int size)
{
    std::mt19937 rng(7);
    QString s;
    s.reserve(size);
    for (int i = 0; i < size; ++i)
        s += i % 25 == 24 ? QChar(0xFF0C) : common(rng);
    return s;
}

template <typename F> double timed(F &&f)
{
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e9;
}

// User and system time of the whole process: what the work costs however busy
// the machine is.
double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

long peakMegabytes()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024;
}

// One side typing a word the table lists with many codes, over and over: the cost
// must stay that of the article, not of the codes times their keys.
void hostile(const char *what, const QStringList &codes, const Equivalents &eq, int size)
{
    RaceSetup setup;
    setup.symbolsOpen = true;
    setup.recordSplits = true;
    setup.champion.open = true;
    QStringList lines;
    for (const QString &code : codes)
        lines << QStringLiteral("一\t") + code;
    setup.champion.table = CodeTable(lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    setup.article = QString(size, QChar(0x4E00));
    const SideResult race = raceSide(setup, Side::Champion);
    RaceOutcome outcome;
    outcome.champion = race;
    SideLimit s;
    double cpu = cpuSeconds();
    double seconds = timed([&] { s = sideLimit(setup, outcome, Side::Champion, eq); });
    std::printf("%-26s %7.3f s wall %7.3f s cpu: %d codes, %d characters, least 当量 %s\n", what,
                seconds, cpuSeconds() - cpu, int(codes.size()), size,
                qPrintable(tenthsText(s.minEquivalent.tenths)));
    // As corpora are measured: the figures without the routes.
    LimitFigures figures(eq, QString());
    cpu = cpuSeconds();
    seconds = timed([&] { figures.add(setup, race, Side::Champion); });
    std::printf("%-26s %7.3f s wall %7.3f s cpu: figures only, least 当量 %s\n", "", seconds,
                cpuSeconds() - cpu, qPrintable(tenthsText(figures.result().minEquivalent.tenths)));
}

void hostileCases(int size)
{
    // 46 keys of the built-in table: every first key with every last key.
    const QString keys = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789,./;'[]-= ");
    QStringList codes;
    for (QChar a : keys) {
        for (QChar b : keys)
            codes << QString(a) + QLatin1Char('x') + (b == QLatin1Char(' ') ? QChar('_') : b);
    }
    hostile("word with 2116 codes", codes, Equivalents::builtIn(), size);

    // 1,600 keys, each listed before ten others, and a code for every key.
    QStringList pairs;
    codes.clear();
    const int n = 1600;
    auto key = [](int i) { return QChar(ushort(0x3400 + i)); };
    for (int i = 0; i < n; ++i) {
        for (int k = 1; k <= 10; ++k)
            pairs << QString(key(i)) + key((i + k * 37) % n) + QStringLiteral("\t1.") +
                         QString::number(k % 10);
        codes << QString(key(i)) + key((i * 7 + 3) % n);
    }
    Equivalents eq;
    eq.parse(pairs.join(QLatin1Char('\n')));
    hostile("1600-key equivalents", codes, eq, size);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    int size = 1000000;
    RaceSetup setup;
    setup.symbolsOpen = true;
    setup.champion.open = setup.challenger.open = true;
    QString article;
    if (args.size() >= 3) {
        setup.champion = openEntrant(args[0]);
        setup.challenger = openEntrant(args[1]);
        if (!readTextFile(args[2], article)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(args[2]));
            return 2;
        }
        article = normaliseArticle(article);
        if (args.size() > 3)
            size = args[3].toInt();
    } else {
        if (!args.isEmpty())
            size = args[0].toInt();
        setup.champion.name = QStringLiteral("synthetic-1");
        setup.champion.table = syntheticTable(1);
        setup.challenger.name = QStringLiteral("synthetic-2");
        setup.challenger.table = syntheticTable(2);
        article = syntheticArticle(size);
    }
    if (article.isEmpty())
        return 2;
    while (article.size() < size)
        article += article.left(size - article.size());
    setup.article = article.left(size);
    setup.symbols = CodeTable(QStringLiteral("，\t,\n。\t.\n"));
    std::printf("article %d characters, tables %d and %d lines\n", int(setup.article.size()),
                setup.champion.table.size(), setup.challenger.table.size());

    setup.recordSplits = true;
    RaceOutcome race;
    double cpu = cpuSeconds();
    const double raceSeconds = timed([&] { race = runRace(setup); });
    std::printf("race (both sides)          %7.3f s wall %7.3f s cpu\n", raceSeconds,
                cpuSeconds() - cpu);
    LimitOutcome limit;
    cpu = cpuSeconds();
    const double limitSeconds =
        timed([&] { limit = raceLimit(setup, race, Equivalents::builtIn()); });
    std::printf("limit (both sides)         %7.3f s wall %7.3f s cpu, peak memory %ld MB\n",
                limitSeconds, cpuSeconds() - cpu, peakMegabytes());
    for (const SideLimit *s : {&limit.champion, &limit.challenger})
        std::printf("  %s: race %lld keys, fewest %lld keys (%.1f%%), least 当量 %s, "
                    "%d lost-keys kinds\n",
                    qPrintable(s->name), s->raceKeys, s->minKeys.keys,
                    s->raceKeys ? 100.0 * double(s->minKeys.keys) / double(s->raceKeys) : 0.0,
                    qPrintable(tenthsText(s->minEquivalent.tenths)), int(s->lostKeys.size()));
    hostileCases(size);
    return 0;
}
