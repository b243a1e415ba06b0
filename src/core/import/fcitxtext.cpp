/*
 * Never recognises a text, and importing returns only an error that names the file.
 */
#include "fcitxtext.h"

namespace lingbo
{

bool looksLikeFcitxText(const QString &)
{
    return false;
}

ImportResult importFcitxText(const QString &, const QString &fileName)
{
    ImportResult r;
    r.error = fileName + QStringLiteral(": fcitx text tables are not read yet");
    return r;
}

} // namespace lingbo
