#pragma once

#include <QByteArray>
#include <QString>

#include "formats/qtcore/importedtable.h"

namespace lingbo
{

// Whether a file's first bytes look like a libime (fcitx 5) binary table.
bool looksLikeLibimeDict(const QByteArray &head);

// The plain source table of a libime binary table (.main.dict), read with libime's
// own table library, candidates in the order fcitx 5 shows them.
ImportResult importLibimeDict(const QString &path);

} // namespace lingbo
