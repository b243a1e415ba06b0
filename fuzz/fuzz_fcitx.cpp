// The fcitx 4 readers, binary and text, on the same bytes: neither may crash, and
// every table they give must be one word and one code a line, neither empty nor
// holding white space, because the converter splits lines at white space.
#include "fuzzutil.h"
#include "import/fcitxmb.h"
#include "import/fcitxtext.h"
#include "race/textdecode.h"

using namespace lingbo;

namespace
{

void checkPlain(const ImportResult &r)
{
    if (!r.ok()) {
        if (!r.text.isEmpty() || r.entries != 0)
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
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<int>(size));
    looksLikeFcitxMb(bytes);
    checkPlain(importFcitxMb(bytes, QStringLiteral("fuzz.mb")));
    // The caller hands the text reader decoded text with line feeds only.
    const QString text = normaliseLineEnds(QString::fromUtf8(bytes.constData(), bytes.size()));
    looksLikeFcitxText(text);
    checkPlain(importFcitxText(text, QStringLiteral("fuzz.txt")));
    return 0;
}
