// Times the article and code-table tools on generated inputs: the frequency
// report and sort on a 1,000,000-character article, and the converter on a
// 300,000-line source with each rule.
// usage: lingbo-bench-tools [ARTICLE_CHARS [SOURCE_LINES]]
#include <QElapsedTimer>

#include <cstdio>
#include <cstdlib>

#include "tools/converter.h"
#include "tools/frequency.h"

using namespace lingbo;

namespace
{

struct Lcg {
    quint32 s = 12345;
    int next(int n)
    {
        s = s * 1103515245u + 12345u;
        return int((s >> 8) % quint32(n));
    }
};

// Common characters mostly, some rare ones and punctuation, skewed like prose.
QString article(int chars)
{
    Lcg r;
    const QString common = commonCharacters(0) + commonCharacters(1) + commonCharacters(2);
    QString a;
    a.reserve(chars);
    while (a.size() < chars) {
        const int k = r.next(100);
        if (k < 70)
            a += common.at(r.next(200));
        else if (k < 90)
            a += common.at(r.next(common.size()));
        else if (k < 97)
            a += QChar(0x4e00 + r.next(20000));
        else
            a += QStringLiteral("，。").at(r.next(2));
    }
    return a;
}

// Codes of one to six letters, so short codes carry many candidates and long
// codes share endings.
QString source(int lines)
{
    Lcg r;
    QString s;
    for (int i = 0; i < lines; ++i) {
        const int wl = 1 + r.next(4);
        for (int k = 0; k < wl; ++k)
            s += QChar(0x4e00 + r.next(20000));
        s += QLatin1Char('\t');
        const int cl = 1 + r.next(6);
        for (int k = 0; k < cl; ++k)
            s += QChar('a' + r.next(cl < 4 ? 26 : 8));
        s += QLatin1Char('\n');
    }
    return s;
}

template <typename F> void time(const char *what, F f)
{
    QElapsedTimer t;
    t.start();
    const int size = f();
    std::printf("%-40s %8.3f s  (%d)\n", what, t.nsecsElapsed() / 1e9, size);
}

} // namespace

int main(int argc, char **argv)
{
    const int chars = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const int lines = argc > 2 ? std::atoi(argv[2]) : 300000;

    const QString a = article(chars);
    time("coverage report, whole article", [&] { return int(coverageReport(a, false).size()); });
    time("coverage report, Chinese only", [&] { return int(coverageReport(a, true).size()); });
    time("sort by frequency, whole article",
         [&] { return int(frequencySortText(a, false).size()); });
    time("sort by frequency, Chinese only", [&] { return int(frequencySortText(a, true).size()); });

    const QString src = source(lines);
    ConverterOptions o; // the defaults: every ordering, top screen from 4 keys
    time("convert, defaults", [&] { return int(convertTable(src, o).size()); });
    o.Kq = true;
    time("convert, unique code from 4 keys", [&] { return int(convertTable(src, o).size()); });
    o.Kq2 = false;
    o.Sp = QStringLiteral("1");
    time("convert, unique code from 1 key, no top screen",
         [&] { return int(convertTable(src, o).size()); });
    return 0;
}
