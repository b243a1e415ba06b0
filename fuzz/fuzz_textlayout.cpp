// The text-layout importer on any bytes, in every layout: whatever it hands back is a
// plain table of lines "word TAB code" that the converter reads one row per line.
#include "formats/qtcore/textlayout.h"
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
    const fuzz::Input in(data, size, 1);
    static const TextLayout layouts[8] = {TextLayout::Auto,          TextLayout::WordTabCode,
                                          TextLayout::CodeTabWord,   TextLayout::WordSpaceCode,
                                          TextLayout::CodeSpaceWord, TextLayout::CodeWords,
                                          TextLayout::Auto,          TextLayout::Auto};
    const TextLayout ambiguous = in.bit(3) ? TextLayout::WordSpaceCode : TextLayout::Auto;
    fuzz::checkPlainTable(importTextTable(decodeText(in.parts.at(0)), QStringLiteral("t.txt"),
                                          layouts[in.options & 7], ambiguous));
    return 0;
}
