// The Rime dictionary parser and the plain table it gives: every line of an
// imported table must be one word and one code, neither empty nor holding white
// space, because the converter splits lines at white space.
#include "formats/qtcore/rimedict.h"
#include "fuzzutil.h"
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
    // Rime reads its dictionaries as UTF-8.
    const QString text = normaliseLineEnds(
        QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<int>(size)));
    const RimeDict dict = parseRimeDict(text, QStringLiteral("fuzz.dict.yaml"));
    if (!dict.ok() && !dict.rows.isEmpty())
        fuzz::fail("a dictionary with an error still has rows");
    fuzz::checkPlainTable(plainTable(dict.rows));
    const ImportResult imported = importRimeText(text, QStringLiteral("fuzz.dict.yaml"));
    fuzz::checkPlainTable(imported);
    if (imported.ok())
        convertTable(imported.text, ConverterOptions());
    return 0;
}
