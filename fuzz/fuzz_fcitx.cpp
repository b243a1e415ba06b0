// The fcitx 4 readers, binary and text, on the same bytes: neither may crash, and
// every table they give must be one word and one code a line, neither empty nor
// holding white space, because the converter splits lines at white space.
#include "formats/qtcore/fcitxmb.h"
#include "formats/qtcore/fcitxtext.h"
#include "fuzzutil.h"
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
    looksLikeFcitxMb(bytes);
    fuzz::checkPlainTable(importFcitxMb(bytes, QStringLiteral("fuzz.mb")));
    // The caller hands the text reader decoded text with line feeds only.
    const QString text = normaliseLineEnds(QString::fromUtf8(bytes.constData(), bytes.size()));
    looksLikeFcitxText(text);
    fuzz::checkPlainTable(importFcitxText(text, QStringLiteral("fuzz.txt")));
    return 0;
}
