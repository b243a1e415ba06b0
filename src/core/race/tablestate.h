#pragma once

#include <QByteArray>
#include <QString>

namespace lingbo
{

class CodeTable;

// Why a contestant's table types nothing: it is never silently raced as "all missing".
enum class TableState { Ok, Unreadable, Empty, Binary };

// The mark of such a table: "无法读取", "空码表", "非文本文件"; empty for Ok.
QString tableStateText(TableState state);

// A zero byte without a UTF-16 or UTF-32 byte-order mark: no text table holds one.
bool looksBinary(const QByteArray &bytes);

// The state of a table read from `bytes` (`readable` false: the file could not be read).
TableState tableStateOf(bool readable, const QByteArray &bytes, const CodeTable &table);

} // namespace lingbo
