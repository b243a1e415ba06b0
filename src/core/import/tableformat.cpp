/*
 * Names come back empty, both name parsers return false, and detection answers Text for any input.
 */
#include "tableformat.h"

namespace lingbo
{

QString formatName(TableFormat)
{
    return {};
}
bool parseFormatName(const QString &, TableFormat &)
{
    return false;
}
QString layoutName(TextLayout)
{
    return {};
}
bool parseLayoutName(const QString &, TextLayout &)
{
    return false;
}
TableFormat detectFormat(const QString &, const QByteArray &)
{
    return TableFormat::Text;
}

} // namespace lingbo
