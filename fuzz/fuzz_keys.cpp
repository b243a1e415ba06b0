// keystats --keys: a recorded key stream of any bytes. Rows, fingers and hands add up
// to the keys; pairs and runs stay within the stream; the report and JSON are made.
#include <numeric>

#include "fuzzutil.h"
#include "keystats/keystats.h"
#include "keystats/keystatsreport.h"
#include "text/textdecode.h"

using namespace lingbo;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::ensureApp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<int>(size));
    const QString stream = recordedKeyStream(decodeText(bytes));
    const KeyStats s = keyStats(stream);
    auto sum = [](const auto &a) { return std::accumulate(a.begin(), a.end(), qint64(0)); };
    if (sum(s.rows) != s.keys || sum(s.fingers) != s.keys)
        fuzz::fail("rows or fingers do not add up to the keys");
    if (sum(s.hands) > s.keys)
        fuzz::fail("more hand presses than keys");
    if (sum(s.pairs) != s.pairCount())
        fuzz::fail("pair classes do not add up to the pairs");
    qint64 perKey = 0;
    for (qint64 n : s.perKey)
        perKey += n;
    if (perKey > s.keys || s.alternations > s.windowCount())
        fuzz::fail("counts beyond the stream");
    if (keyStatsText(QStringLiteral("recorded"), s).isEmpty() ||
        keyStatsJson(QStringLiteral("recorded"), s).isEmpty())
        fuzz::fail("no report");
    return 0;
}
