/*
 * Maps the TableFormat and TextLayout values to the names the command line takes and back, through
 * two fixed tables that are searched in order. It also guesses a file's format from its path and
 * its first bytes. Binary signatures are tried first: the SQLite header, then fcitx .mb. Next the
 * head is decoded as text for the Rime schema, Rime dictionary and fcitx text checks, and anything
 * unclaimed falls back to Text. Schema checks run before dictionary checks, so a file that matches
 * both is taken as a schema.
 */
#include "tableformat.h"

#include <array>

#include "fcitxmb.h"
#include "fcitxtext.h"
#include "text/textdecode.h"

namespace lingbo
{

namespace
{

struct FormatName {
    TableFormat format;
    const char *name;
};

// Each name is unique, so formatName and parseFormatName undo each other over this table; Auto is
// listed too, so "auto" parses to Auto.
const std::array<FormatName, 8> kFormats{{{TableFormat::Auto, "auto"},
                                          {TableFormat::Text, "text"},
                                          {TableFormat::FcitxText, "fcitx"},
                                          {TableFormat::FcitxMb, "mb"},
                                          {TableFormat::LibimeDict, "libime"},
                                          {TableFormat::RimeDict, "rime"},
                                          {TableFormat::RimeSchema, "schema"},
                                          {TableFormat::IbusDb, "ibus"}}};

struct LayoutName {
    TextLayout layout;
    const char *name;
};

const std::array<LayoutName, 6> kLayouts{{{TextLayout::Auto, "auto"},
                                          {TextLayout::WordTabCode, "word-tab-code"},
                                          {TextLayout::CodeTabWord, "code-tab-word"},
                                          {TextLayout::WordSpaceCode, "word-space-code"},
                                          {TextLayout::CodeSpaceWord, "code-space-word"},
                                          {TextLayout::CodeWords, "code-words"}}};

// A Rime YAML file: a header of "key: value" lines, closed by a line "...".
bool looksLikeRimeDict(const QString &text)
{
    // Splitting at '\n' alone is enough: a '\r' left at a line end goes with trimmed() below.
    const QStringList lines = text.split(QLatin1Char('\n'));
    bool header = false;
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // Any of these lines marks a header, and a later "..." confirms it. A "..." seen before
        // any of them returns false at once, because header is still false.
        if (line == QLatin1String("---") || line.startsWith(QLatin1String("name:")) ||
            line.startsWith(QLatin1String("version:")))
            header = true;
        else if (line == QLatin1String("..."))
            return header;
    }
    // A head cut off before its "..." is not claimed by content; detectFormat still takes it by a
    // .dict.yaml name.
    return false;
}

// Enough of the head to look for ASCII markers: a cut multi-byte character at its
// end must not turn the rest into GB18030.
QString headText(const QByteArray &head)
{
    // Without a byte order mark the head is read as UTF-8 outright. A character cut at the end
    // then spoils only itself, and the markers looked for are ASCII either way.
    if (hasByteOrderMark(head))
        return textOfBytes(head);
    return normaliseLineEnds(QString::fromUtf8(head));
}

bool looksLikeRimeSchema(const QString &text)
{
    // Both keys must appear somewhere in the head; either one alone is not enough.
    return text.contains(QLatin1String("schema_id:")) &&
           text.contains(QLatin1String("translator:"));
}

} // namespace

// Linear search; a value not in kFormats gives an empty string.
QString formatName(TableFormat format)
{
    for (const FormatName &f : kFormats) {
        if (f.format == format)
            return QString::fromLatin1(f.name);
    }
    return {};
}

// Matching is exact and case-sensitive; on no match `format` keeps its value and false is
// returned.
bool parseFormatName(const QString &name, TableFormat &format)
{
    for (const FormatName &f : kFormats) {
        if (name == QLatin1String(f.name)) {
            format = f.format;
            return true;
        }
    }
    return false;
}

QString layoutName(TextLayout layout)
{
    for (const LayoutName &l : kLayouts) {
        if (l.layout == layout)
            return QString::fromLatin1(l.name);
    }
    return {};
}

// As parseFormatName: an unknown name leaves `layout` unchanged.
bool parseLayoutName(const QString &name, TextLayout &layout)
{
    for (const LayoutName &l : kLayouts) {
        if (name == QLatin1String(l.name)) {
            layout = l.layout;
            return true;
        }
    }
    return false;
}

TableFormat detectFormat(const QString &path, const QByteArray &head)
{
    // The SQLite header is 16 bytes including its final NUL; the explicit length keeps that NUL in
    // the compared prefix.
    if (head.startsWith(QByteArray("SQLite format 3\0", 16)))
        return TableFormat::IbusDb;
    if (looksLikeFcitxMb(head))
        return TableFormat::FcitxMb;
    const QString text = headText(head);
    // A .schema.yaml name alone is enough, whatever its head holds; the first check that matches
    // wins.
    if (path.endsWith(QLatin1String(".schema.yaml")) || looksLikeRimeSchema(text))
        return TableFormat::RimeSchema;
    if (path.endsWith(QLatin1String(".dict.yaml")) || looksLikeRimeDict(text))
        return TableFormat::RimeDict;
    if (looksLikeFcitxText(text))
        return TableFormat::FcitxText;
    return TableFormat::Text;
}

} // namespace lingbo
