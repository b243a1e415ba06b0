#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include "importedtable.h"

namespace lingbo
{

// How a dictionary's codes come out: joined into one key sequence, or with their
// syllables kept, separated by one space, for a speller to spell each.
enum class RimeCodes { Joined, Syllables };

// A Rime dictionary (.dict.yaml) as far as a code table needs it.
struct RimeDict {
    QString name;             // the header's name:
    QStringList importTables; // import_tables:, dictionaries named without .dict.yaml
    QVector<ImportRow> rows;  // the entries in file order, rank = weight
    int codeless = 0;         // phrases left for Rime's encoder to give a code
    QString error;            // "FILE:LINE: what is wrong"; rows are then empty
    bool ok() const { return error.isEmpty(); }
};

// Parses a dictionary's text. The YAML header runs up to the line "..."; of it only
// name, sort, columns (text, code, weight; default text, code, weight) and
// import_tables matter. Body lines are TAB-separated fields in the order of columns; a
// phrase without a code, which Rime encodes itself, is skipped and counted; lines starting with "#"
// are comments until a line
// "# no comment". A weight ending in "%" is relative to Rime's preset vocabulary,
// which an import does not have, so it ranks like no weight. Spaces in a code
// separate syllables and are not keys: they are removed, unless `codes` keeps the
// syllables. `fileName` only names the file in error messages.
RimeDict parseRimeDict(const QString &text, const QString &fileName,
                       RimeCodes codes = RimeCodes::Joined);

// The entries of a dictionary file and of the tables it imports (looked for beside
// it as NAME.dict.yaml), the file's own entries first; `name` is the first file's.
// Files are read as UTF-8, as Rime reads them. An error names the file.
RimeDict readRimeDict(const QString &path, RimeCodes codes = RimeCodes::Joined);

// The plain source table of readRimeDict(path).
ImportResult importRimeDict(const QString &path);

// The same for text already read; imports cannot be resolved and are an error.
ImportResult importRimeText(const QString &text, const QString &fileName);

} // namespace lingbo
