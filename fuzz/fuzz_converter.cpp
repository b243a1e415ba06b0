// The converter: the fast conversion against the text-replacing reference on every
// input, then its output read back as a race table.
// Input: option byte (bits 0-4: 编码排序, 汉字排序, 首选优先, unique-code rule,
// top-screen rule), then Sp, Dp and the source table separated by 0x1F.
#include <cstdio>

#include "fuzzutil.h"
#include "race/codetable.h"
#include "text/textdecode.h"
#include "tools/converter.h"

using namespace lingbo;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::ensureApp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    const fuzz::Input in(data, size, 3);
    ConverterOptions o;
    o.Bpx = in.bit(0);
    o.Hpx = in.bit(1);
    o.Hx = in.bit(2);
    o.Kq = in.bit(3);
    o.Kq2 = in.bit(4);
    o.Sp = QString::fromUtf8(in.parts.at(0));
    o.Dp = QString::fromUtf8(in.parts.at(1));
    const QString source = normaliseLineEnds(decodeText(in.parts.at(2)));

    const QString fast = convertTable(source, o);
    const QString literal = convertTableLiteral(source, o);
    if (fast != literal) {
        std::fprintf(stderr, "fast:\n%s\nliteral:\n%s\n", qUtf8Printable(fast.left(400)),
                     qUtf8Printable(literal.left(400)));
        fuzz::fail("convertTable and convertTableLiteral disagree");
    }
    // What the converter writes, the race must read: one row per output line.
    const CodeTable table(fast);
    const int lines = fast.count(QLatin1Char('\n'));
    if (table.size() != lines)
        fuzz::fail("a converted line does not read back as one table row");
    if (!fast.isEmpty() && !fast.endsWith(QLatin1Char('\n')))
        fuzz::fail("converted table does not end with a line feed");
    const QString name = convertedTableName(convertedFileName(QString::fromUtf8(in.parts.at(0))));
    return name.isNull() ? 0 : 0;
}
