#pragma once

#include <QString>

#include "importedtable.h"

namespace lingbo
{

// Whether decoded text starts like an fcitx 4 / libime text table (a header of
// KEY=VALUE lines, then [Data]).
bool looksLikeFcitxText(const QString &text);

// The plain source table of an fcitx 4 / libime text table. Lines marked as Pinyin,
// Prompt or ConstructPhrase are not typing codes: they are left out and counted in
// the notes. `fileName` only names the file in messages.
ImportResult importFcitxText(const QString &text, const QString &fileName);

} // namespace lingbo
