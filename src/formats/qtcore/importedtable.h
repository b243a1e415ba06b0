#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace lingbo
{

class CodeTable;

// One candidate as an input method's own files hold it, with what ranks it among
// the candidates of its code: Rime's weight, or ibus-table's freq and user_freq.
struct ImportRow {
    QString word;
    QString code;
    double rank = 0;
    double rank2 = 0;
};

// What an importer hands back: the plain source table, or why there is none.
struct ImportResult {
    QString text;      // "word\tcode\n" lines, the candidates of each code in order
    int entries = 0;   // lines in text
    int skipped = 0;   // rows left out: a word that cannot stand in a table line
    QString error;     // names the file (and line); text is then empty
    QStringList notes; // what the user should hear about the import, one line each
    bool ok() const { return error.isEmpty(); }
};

// The plain table for rows in reading order. Codes keep the order in which they
// first appear; the candidates of one code follow it by rank, then rank2, highest
// first, equal ranks in reading order. Rows with an empty word or code, or with
// white space in either (the converter splits lines at white space), are skipped
// and counted. Rows with a control character (NUL and the like) in either, which
// would make the table a binary file, are left out and counted in a note that names
// `fileName`.
ImportResult plainTable(const QVector<ImportRow> &rows, const QString &fileName = QString());

// Whether a text holds a control character (category Cc) other than white space.
bool hasControlCharacter(QStringView text);

// The note for entries left out by hasControlCharacter, or nothing when there are none.
QString controlCharacterNote(const QString &fileName, int count);

// Leaves out the entries whose word consists only of characters the symbol file
// types (every character of its words), so punctuation is typed through the symbol
// file as on a real keyboard rather than through a table's helper codes. Returns how
// many entries it left out; the candidates behind them move up.
int dropSymbolWords(ImportResult &result, const CodeTable &symbols);

// Whether a path names a Rime dictionary, by its ".dict.yaml" ending.
bool isRimeDictPath(const QString &path);

// The race table's file name for an imported source: its file name with the
// format's ending (.dict.yaml, .schema.yaml, .main.dict, .mb, .db, ...) replaced by
// ".txt".
QString importedTableFileName(const QString &sourcePath);

} // namespace lingbo
