#pragma once

#include <QString>

#include "formats/qtcore/importedtable.h"
#include "formats/qtcore/tableformat.h"

namespace lingbo
{

// Reads any table file users keep as a plain source table ("word TAB code" lines,
// the candidates of each code in order), whatever its format: detected by content
// and name unless `options.format` names it. Errors name the file and the line or
// offset; the result's text is then empty.
ImportResult importTable(const QString &path, const ImportOptions &options = {});

// The format importTable takes the file to be in when it is not told.
TableFormat detectFileFormat(const QString &path);

} // namespace lingbo
