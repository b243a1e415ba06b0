// The equivalents file: parsing either succeeds without a message or fails with one
// naming a line; whatever it reads, the figures built on it stay in range.
#include "fuzzutil.h"
#include "limit/equivalents.h"
#include "text/textdecode.h"

using namespace lingbo;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::ensureApp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    const fuzz::Input in(data, size, 2);
    Equivalents eq;
    QString error;
    const bool ok = eq.parse(normaliseLineEnds(decodeText(in.parts.at(0))), &error);
    if (ok != error.isEmpty())
        fuzz::fail("success and message disagree");
    if (!ok)
        return 0;
    const QString keys = decodeText(in.parts.at(1));
    qint64 sum = 0;
    for (int i = 0; i + 1 < keys.size(); ++i) {
        const int t = eq.tenths(keys.at(i), keys.at(i + 1));
        if (t < 0)
            fuzz::fail("a pair costs less than nothing");
        if (eq.covers(keys.at(i), keys.at(i + 1)) &&
            (!eq.listsFirst(keys.at(i)) || !eq.listsSecond(keys.at(i + 1))))
            fuzz::fail("a listed pair's keys are not marked as listed");
        sum += t;
    }
    if (tenthsText(sum).isEmpty())
        fuzz::fail("no text for a sum");
    return 0;
}
