#include "version.h"

// Written by cmake/version.cmake at every build, changed only with the version.
#include "lingbo_version.h"

namespace lingbo
{

QString programVersion()
{
    return QStringLiteral(LINGBO_FULL_VERSION);
}

} // namespace lingbo
