// Code-table statistics on any table text. The code elements must add up to the
// key total the report states.
#include <cstdio>

#include "fuzzutil.h"
#include "race/characters.h"
#include "text/textdecode.h"
#include "tools/tablestats.h"

using namespace lingbo;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::ensureApp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<int>(size));
    TallyList elements;
    const QString report = tableStatsReport(normaliseLineEnds(decodeText(bytes)), &elements);

    // Searched by hand: a regular expression refuses texts with surrogate halves,
    // which a code element can be when the table holds one alone.
    const QString label = QStringLiteral("\n总键数：");
    const int from = report.indexOf(label) + label.size();
    const int to = report.indexOf(QStringLiteral("键\n"), from);
    bool number = false;
    const qint64 keys =
        from >= label.size() && to > from ? report.mid(from, to - from).toLongLong(&number) : 0;
    if (!number) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(report.left(600)));
        fuzz::fail("the report has no key total");
    }
    qint64 sum = 0;
    for (const TallyEntry &e : elements) {
        if (characterCount(e.text) != 1 || e.count <= 0)
            fuzz::fail("a code element is not one character with a positive count");
        sum += e.count;
    }
    if (sum != keys)
        fuzz::fail("the code elements do not add up to the key total");
    if (!report.endsWith(QStringLiteral("--------------------统计结束--------------------\n")))
        fuzz::fail("the report is cut short");
    return 0;
}
