#pragma once

#include <QByteArray>
#include <QString>

namespace lingbo
{

// The kinds of table file an import reads. Auto detects the kind by content and name.
enum class TableFormat {
    Auto,
    Text,       // plain text: word and code columns in one of the TextLayouts
    FcitxText,  // fcitx 4 / libime text: header, [Data], "code word" lines
    FcitxMb,    // fcitx 4 binary .mb
    LibimeDict, // fcitx 5 / libime binary .main.dict
    RimeDict,   // Rime .dict.yaml
    RimeSchema, // Rime .schema.yaml: its dictionary with the speller's algebra applied
    IbusDb,     // ibus-table SQLite .db
};

// How the columns of a plain text table lie. Auto finds the column made of keys.
enum class TextLayout {
    Auto,
    WordTabCode, // today's race and converter format
    CodeTabWord,
    WordSpaceCode, // any run of blanks between the two
    CodeSpaceWord,
    CodeWords, // "code w1 w2 ...": the candidates of the code, in order
};

struct ImportOptions {
    TableFormat format = TableFormat::Auto;
    TextLayout layout = TextLayout::Auto;
    QString dictionary; // a Rime schema's dictionary file, instead of the one it names
    // What a plain text whose columns do not tell takes; Auto refuses it.
    TextLayout whenAmbiguous = TextLayout::Auto;
};

// The names --format and --layout take ("text", "fcitx", "mb", "libime", "rime",
// "schema", "ibus"; "word-tab-code", "code-tab-word", "word-space-code",
// "code-space-word", "code-words"), and back.
QString formatName(TableFormat format);
bool parseFormatName(const QString &name, TableFormat &format);
QString layoutName(TextLayout layout);
bool parseLayoutName(const QString &name, TextLayout &layout);

// The kind of a file from its name and its first bytes (`head`, a few kilobytes).
// Never Auto: a file nothing else claims is Text.
TableFormat detectFormat(const QString &path, const QByteArray &head);

} // namespace lingbo
