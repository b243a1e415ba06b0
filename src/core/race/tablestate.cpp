/*
 * Sorts a contestant's code table into one of four states and gives each failing state its mark.
 * The checks run in a fixed order: a file that could not be read, then binary bytes, then a table
 * with no rows. An unreadable file never reaches the byte or row checks.
 */
#include "tablestate.h"

#include "codetable.h"

namespace lingbo
{

QString tableStateText(TableState state)
{
    switch (state) {
    case TableState::Ok:
        break;
    case TableState::Unreadable:
        return QStringLiteral("无法读取");
    case TableState::Empty:
        return QStringLiteral("空码表");
    case TableState::Binary:
        return QStringLiteral("非文本文件");
    }
    // Ok, like any value outside the enum, gives an empty mark.
    return {};
}

bool looksBinary(const QByteArray &bytes)
{
    // UTF-16 and UTF-32 text is full of zero bytes and announces itself with its mark.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF") ||
        bytes.startsWith(QByteArray("\0\0\xFE\xFF", 4)))
        return false;
    // Without a UTF-16 or UTF-32 mark, a single zero byte anywhere makes the table binary.
    return bytes.contains('\0');
}

TableState tableStateOf(bool readable, const QByteArray &bytes, const CodeTable &table)
{
    if (!readable)
        return TableState::Unreadable;
    if (looksBinary(bytes))
        return TableState::Binary;
    return table.isEmpty() ? TableState::Empty : TableState::Ok;
}

} // namespace lingbo
