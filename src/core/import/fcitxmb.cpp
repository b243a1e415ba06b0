/*
 * Never recognises a file, and importing returns only an error that names the file.
 */
#include "fcitxmb.h"

namespace lingbo
{

bool looksLikeFcitxMb(const QByteArray &)
{
    return false;
}

ImportResult importFcitxMb(const QByteArray &, const QString &fileName)
{
    ImportResult r;
    r.error = fileName + QStringLiteral(": fcitx .mb tables are not read yet");
    return r;
}

} // namespace lingbo
