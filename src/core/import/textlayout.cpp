/*
 * Returns the text unchanged as the result's text; the layout argument is not read.
 */
#include "textlayout.h"

namespace lingbo
{

ImportResult importTextTable(const QString &text, const QString &, TextLayout)
{
    ImportResult r;
    r.text = text;
    return r;
}

} // namespace lingbo
