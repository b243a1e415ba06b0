/*
 * Keeps the version in a function-local static that stays empty until setProgramVersion stores
 * one.
 */
#include "version.h"

namespace lingbo
{

namespace
{
QString &slot()
{
    static QString version;
    return version;
}
} // namespace

void setProgramVersion(const QString &version)
{
    slot() = version;
}

QString programVersion()
{
    return slot();
}

} // namespace lingbo
