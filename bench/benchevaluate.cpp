// Times the table evaluation (码表评测).
// usage: lingbo-bench-evaluate [TABLE [FREQUENCIES]]
// Without files: a synthetic plain table of 150,000 lines (every character 一 to 龥
// with a full code and often a short one, characters of extension B, two-character
// words) and a frequency list of 20,000 entries. Prints the best of five runs.
#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <random>

#include "evaluate/evaluation.h"
#include "text/textdecode.h"

using namespace lingbo;

namespace
{

QString letters(std::mt19937 &rng, int n)
{
    QString s;
    for (int i = 0; i < n; ++i)
        s += QLatin1Char(char('a' + rng() % 25));
    return s;
}

QString syntheticTable(int lines, unsigned seed)
{
    std::mt19937 rng(seed);
    QString text;
    int n = 0;
    for (uint c = 0x4E00; c <= 0x9FA5 && n < lines; ++c, ++n) {
        const QString full = letters(rng, 4);
        text += QString::fromUcs4(&c, 1) + QLatin1Char('\t') + full + QLatin1Char('\n');
        if (rng() % 3 == 0 && ++n < lines)
            text += QString::fromUcs4(&c, 1) + QLatin1Char('\t') + full.left(1 + int(rng() % 3)) +
                    QLatin1Char('\n');
    }
    for (uint c = 0x20000; c < 0x2A6D0 && n < lines / 2; ++c, ++n)
        text += QString::fromUcs4(&c, 1) + QLatin1Char('\t') + letters(rng, 4) + QLatin1Char('\n');
    for (; n < lines; ++n) {
        const QChar a(ushort(0x4E00 + rng() % 3000)), b(ushort(0x4E00 + rng() % 3000));
        text += QString(a) + b + QLatin1Char('\t') + letters(rng, 4) + QLatin1Char('\n');
    }
    return text;
}

QString syntheticFrequencies(int entries, unsigned seed)
{
    std::mt19937 rng(seed);
    QString text;
    for (int i = 0; i < entries; ++i) {
        const uint c = i < 20000 ? 0x4E00 + uint(i) : 0x20000 + uint(i);
        text += QString::fromUcs4(&c, 1) + QLatin1Char('\t') +
                QString::number(1 + rng() % 1000000 / (i + 1)) + QLatin1Char('\n');
    }
    return text;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QString table, frequencies;
    if (!args.isEmpty() && !readTextFile(args.at(0), table)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(args.at(0)));
        return 1;
    }
    if (args.size() > 1 && !readTextFile(args.at(1), frequencies)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(args.at(1)));
        return 1;
    }
    if (args.isEmpty())
        table = syntheticTable(150000, 7);
    if (args.size() < 2)
        frequencies = syntheticFrequencies(20000, 11);
    standardCharSets(); // built once per process, not part of an evaluation
    Equivalents::builtIn();

    qint64 best = -1;
    Evaluation ev;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer t;
        t.start();
        ev = evaluateTable(table, frequenciesFromList(frequencies));
        const qint64 ms = t.elapsed();
        best = best < 0 ? ms : std::min(best, ms);
    }
    std::printf("evaluate: %d lines, %d characters, frequency total %.0f: best of 5 %lld ms\n",
                int(splitLines(table).size()), ev.characters, ev.total, best);
    return 0;
}
