#pragma once

#include <QByteArray>
#include <QString>

#include "importedtable.h"

namespace lingbo
{

// Whether a file's first bytes look like an fcitx 4 binary table (.mb).
bool looksLikeFcitxMb(const QByteArray &head);

// The plain source table of an fcitx 4 binary table, candidates in the order the
// input method shows them. Truncated or hostile files give an error naming the
// offset, never a crash.
ImportResult importFcitxMb(const QByteArray &bytes, const QString &fileName);

} // namespace lingbo
