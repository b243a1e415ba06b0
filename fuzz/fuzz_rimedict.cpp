// The Rime dictionary parser and the plain table it gives: every line of an
// imported table must be one word and one code, neither empty nor holding white
// space, because the converter splits lines at white space.
#include "fuzzutil.h"
#include "race/textdecode.h"
#include "tools/converter.h"
#include "tools/rimedict.h"

using namespace lingbo;

namespace
{

void checkPlain(const ImportResult &r)
{
    if (!r.ok()) {
        if (!r.text.isEmpty())
            fuzz::fail("an import with an error still has a table");
        return;
    }
    const QStringList lines = splitLines(r.text);
    if (lines.size() != r.entries)
        fuzz::fail("entries does not count the lines of the table");
    if (!r.text.isEmpty() && !r.text.endsWith(QLatin1Char('\n')))
        fuzz::fail("imported table does not end with a line feed");
    for (const QString &line : lines) {
        const QStringList f = line.split(QLatin1Char('\t'));
        if (f.size() != 2 || f.at(0).isEmpty() || f.at(1).isEmpty())
            fuzz::fail("an imported line is not word TAB code");
        for (const QString &piece : f) {
            for (QChar c : piece) {
                if (c.isSpace())
                    fuzz::fail("an imported word or code holds white space");
            }
        }
    }
}

} // namespace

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
    checkPlain(plainTable(dict.rows));
    const ImportResult imported = importRimeText(text, QStringLiteral("fuzz.dict.yaml"));
    checkPlain(imported);
    if (imported.ok())
        convertTable(imported.text, ConverterOptions());
    return 0;
}
