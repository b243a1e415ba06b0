#pragma once

#include <QString>

#include "import/tableformat.h"
#include "tools/importedtable.h"

namespace lingbo
{

// The plain source table of a text table in any of the text layouts. With Auto the
// column made of keys (ASCII without blanks) is found; a file where both columns
// could be codes is refused with a message that says how to choose.
ImportResult importTextTable(const QString &text, const QString &fileName,
                             TextLayout layout = TextLayout::Auto);

} // namespace lingbo
