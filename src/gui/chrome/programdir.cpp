/*
 * Returns LINGBO_PROGRAM_DIR when it is set and non-empty, and otherwise the executable's folder.
 */
#include "programdir.h"

#include <QCoreApplication>

namespace lingbo {

QString programDir()
{
    const QString overridden = qEnvironmentVariable("LINGBO_PROGRAM_DIR");
    if (!overridden.isEmpty())
        return overridden;
    return QCoreApplication::applicationDirPath();
}

} // namespace lingbo
