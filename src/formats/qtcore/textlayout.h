#pragma once

#include <QString>

#include "importedtable.h"
#include "tableformat.h"

namespace lingbo
{

// The plain source table of a text table in any of the text layouts. With Auto the
// column made of keys (ASCII without blanks) is found; a file where both columns
// could be codes takes `whenAmbiguous`, or with Auto there is refused with a message
// that says how to choose. Lines keep their order; blank lines are passed over, and
// lines without both a word and a code are left out and counted.
ImportResult importTextTable(const QString &text, const QString &fileName,
                             TextLayout layout = TextLayout::Auto,
                             TextLayout whenAmbiguous = TextLayout::Auto);

// The layout the lines of a text table show, or Auto when they do not tell.
TextLayout detectTextLayout(const QString &text);

} // namespace lingbo
