#pragma once

#include <QString>
#include <QStringList>

#include "formats/qtcore/tableformat.h"
#include "tools/converter.h"

namespace lingbo
{

// A table file made ready to race, whatever its format.
struct AnyTable {
    QString text;          // the race table; empty when not readable
    bool readable = false; // false: `error` says why
    bool imported = false; // read from another format and converted
    TableFormat format = TableFormat::Text;
    QString error;
    QStringList notes; // what the user should hear, one line each
};

// A race-format text (word TAB code, or one whose columns do not tell) is used as
// it is; any other table is imported and converted with `converter`, and a note
// says so.
AnyTable readAnyTable(const QString &path, const ConverterOptions &converter = {});

// What the converter window and `lingbo-cli convert` turn a chosen source into: the
// race table and the file name it is stored under in 参赛输入法.
struct ConvertedSource {
    QString table;
    QString fileName;
    QString error; // names the file; nothing is to be written then
    QStringList notes;
    bool ok() const { return error.isEmpty(); }
};
// A plain text source is read as the converter always read it (word first, any
// blanks between); every other format is imported first, its candidates in order.
ConvertedSource convertSource(const QString &path, const ConverterOptions &converter,
                              const ImportOptions &options = {});

} // namespace lingbo
