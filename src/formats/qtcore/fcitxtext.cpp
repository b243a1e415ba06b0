/*
 * Reads fcitx 4 / libime text tables: a header of NAME=VALUE settings, an optional [Rule] section,
 * then [Data] lines of code and word, and an optional [Phrase] section. Both entry points walk the
 * text with nextLine and trim each line. They move through sections in order, and each name can be
 * written in English or Chinese. looksLikeFcitxText accepts a file only when at least one setting
 * comes before [Data], with nothing but '='-bearing rule lines in between. importFcitxText keeps
 * KeyCode and the mark settings from the header. In [Data] it drops marked, wordless and repeated
 * lines, counts [Phrase] lines, and hands the rest to plainTable with a note for each kind left
 * out.
 */
#include "fcitxtext.h"

#include <QSet>
#include <QVector>

namespace lingbo
{

namespace
{

// The order matches the rows of settingNames. None is also the number of settings, which bounds
// the loop in settingOf.
enum Setting { KeyCode, Length, InvalidChar, Pinyin, PinyinLength, Prompt, ConstructPhrase, None };

// txt2mb and libime take the English and the Chinese names alike.
const char *const settingNames[][2] = {
    {"KeyCode=", "键码="},         {"Length=", "码长="},           {"InvalidChar=", "规避字符="},
    {"Pinyin=", "拼音="},          {"PinyinLength=", "拼音长度="}, {"Prompt=", "提示="},
    {"ConstructPhrase=", "构词="},
};

enum Section { NoSection, Rule, Data, Phrase };

const char *const sectionNames[][2] = {
    {"", ""}, {"[Rule]", "[组词规则]"}, {"[Data]", "[数据]"}, {"[Phrase]", "[词组]"}};

bool startsWithUtf8(QStringView line, const char *name)
{
    return line.startsWith(QString::fromUtf8(name));
}

// The trailing '=' keeps "Pinyin=" from matching a "PinyinLength=4" line; for "Length=4" this
// returns Length with value "4".
Setting settingOf(QStringView line, QStringView &value)
{
    for (int s = 0; s < None; ++s) {
        for (const char *name : settingNames[s]) {
            const QString n = QString::fromUtf8(name);
            if (line.startsWith(n)) {
                value = line.mid(n.size()).trimmed();
                return Setting(s);
            }
        }
    }
    return None;
}

// Matching is by prefix, so "[Data] anything" still counts as [Data]; the '[' test spares most
// lines the name loop.
Section sectionOf(QStringView line)
{
    if (!line.startsWith(QLatin1Char('[')))
        return NoSection;
    for (int s = Rule; s <= Phrase; ++s) {
        for (const char *name : sectionNames[s]) {
            if (startsWithUtf8(line, name))
                return Section(s);
        }
    }
    return NoSection;
}

bool isComment(QStringView line)
{
    return line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char(';'));
}

// The next line of text from `pos` on, without its line feed.
QStringView nextLine(const QString &text, int &pos)
{
    // Without a final line feed, end is the text's size and pos becomes size + 1, which ends the
    // callers' loops. A '\r' before the feed stays in the line, and callers trim it.
    int end = text.indexOf(QLatin1Char('\n'), pos);
    if (end < 0)
        end = text.size();
    const QStringView line = QStringView(text).mid(pos, end - pos);
    pos = end + 1;
    return line;
}

// libime lets a word be quoted so it may hold blanks, quotes and backslashes.
QString unquoted(QStringView value)
{
    // A value that does not both start and end with '"' is returned unchanged.
    if (value.size() < 2 || !value.startsWith(QLatin1Char('"')) ||
        !value.endsWith(QLatin1Char('"')))
        return value.toString();
    QString out;
    for (int i = 1; i + 1 < value.size(); ++i) {
        QChar c = value.at(i);
        // A backslash takes the next character literally, as in "a\"b" giving a"b, with \n as a
        // line feed; a backslash just before the closing quote is kept.
        if (c == QLatin1Char('\\') && i + 2 < value.size()) {
            c = value.at(++i);
            if (c == QLatin1Char('n'))
                c = QLatin1Char('\n');
        }
        out += c;
    }
    return out;
}

// A null character in `of` means that kind has no mark; leftOut counts the lines dropped for each
// kind, both indexed by markIndex.
struct Marks {
    QChar of[3]; // Pinyin, Prompt, ConstructPhrase
    int leftOut[3] = {0, 0, 0};
};

const char *const markNames[3] = {"Pinyin", "Prompt", "ConstructPhrase"};

int markIndex(Setting s)
{
    // Called only with the three mark settings, so anything that is not Pinyin or Prompt is
    // ConstructPhrase.
    return s == Pinyin ? 0 : s == Prompt ? 1 : 2;
}

// For example "t.txt: 3 Prompt (&) lines left out".
QString leftOutNote(const QString &fileName, const Marks &m)
{
    QStringList parts;
    for (int i = 0; i < 3; ++i) {
        if (m.leftOut[i])
            parts << QStringLiteral("%1 %2 (%3)")
                         .arg(m.leftOut[i])
                         .arg(QLatin1String(markNames[i]))
                         .arg(m.of[i]);
    }
    if (parts.isEmpty())
        return QString();
    return QStringLiteral("%1: %2 lines left out").arg(fileName, parts.join(QStringLiteral(", ")));
}

} // namespace

bool looksLikeFcitxText(const QString &text)
{
    int pos = 0;
    bool settings = false;
    while (pos < text.size()) {
        // The loop never comes back to this point after the first line that is neither blank, a
        // comment nor a setting; every path past it returns.
        const QStringView line = nextLine(text, pos).trimmed();
        if (line.isEmpty() || isComment(line))
            continue;
        QStringView value;
        if (settingOf(line, value) != None) {
            settings = true;
            continue;
        }
        const Section s = sectionOf(line);
        if (s == Data)
            return settings;
        // Only [Rule] may come before [Data], and only after a setting; any other line means this
        // is not such a table.
        if (s != Rule || !settings)
            return false;
        // Rule lines ("e2=p11+p12+p21+p22") lie between [Rule] and [Data].
        while (pos < text.size()) {
            const QStringView rule = nextLine(text, pos).trimmed();
            if (sectionOf(rule) == Data)
                return true;
            if (!rule.isEmpty() && !isComment(rule) && !rule.contains(QLatin1Char('=')))
                return false;
        }
        // Rule lines that reach the end of the text without a [Data] line are not accepted.
        return false;
    }
    return false;
}

ImportResult importFcitxText(const QString &text, const QString &fileName)
{
    // txt2mb marks prompts with & and construction codes with ^ unless told otherwise.
    Marks marks;
    // Pinyin has no default mark: of[0] stays null.
    marks.of[1] = QLatin1Char('&');
    marks.of[2] = QLatin1Char('^');
    bool markSet[3] = {false, false, false};
    QString keys;

    Section section = NoSection;
    int lineNumber = 0;
    int pos = 0;
    QVector<ImportRow> rows;
    QSet<QString> seen;
    int repeated = 0;
    int wordless = 0;
    int firstWordless = 0;
    int phrases = 0;
    while (pos < text.size()) {
        const QStringView line = nextLine(text, pos).trimmed();
        ++lineNumber;
        if (line.isEmpty())
            continue;
        // Before [Data], comments and blank lines are skipped, and settings are read only before
        // any section; lines inside [Rule] are read only as section lines.
        if (section == NoSection || section == Rule) {
            if (isComment(line))
                continue;
            const Section s = sectionOf(line);
            // A [Rule] line inside [Rule] changes nothing. For example, with KeyCode=abc& and no
            // Prompt= line, the '&' mark is cleared at this point, so "&a word" stays a data line.
            if (s == Data || (s == Rule && section == NoSection)) {
                section = s;
                // A default mark the keys use is a key: tables that type '&' keep it.
                for (int m = 0; m < 3; ++m) {
                    if (!markSet[m] && keys.contains(marks.of[m]))
                        marks.of[m] = QChar();
                }
                continue;
            }
            QStringView value;
            const Setting setting = section == NoSection ? settingOf(line, value) : None;
            if (setting == KeyCode) {
                keys = value.toString();
            } else if (setting == Pinyin || setting == Prompt || setting == ConstructPhrase) {
                const int m = markIndex(setting);
                // An empty value clears the mark, so no lines are dropped for that kind.
                marks.of[m] = value.isEmpty() ? QChar() : value.at(0);
                markSet[m] = true;
            }
            continue;
        }
        // Past [Phrase], every line that is not blank is counted and not parsed.
        if (section == Phrase) {
            ++phrases;
            continue;
        }
        // Only [Phrase] ends [Data]; any other bracketed line is read as data.
        if (sectionOf(line) == Phrase) {
            section = Phrase;
            continue;
        }
        // In [Data] '#' starts no comment: a line is the code, blanks, then the word.
        int blank = 0;
        while (blank < line.size() && !line.at(blank).isSpace())
            ++blank;
        const QStringView code = line.left(blank);
        // The code runs up to the first blank; the word is the rest of the line, trimmed.
        const QStringView word = line.mid(blank).trimmed();
        if (word.isEmpty()) {
            if (!wordless++)
                firstWordless = lineNumber;
            continue;
        }
        int m = 0;
        // Only the code's first character is compared; the code is never empty because the line is
        // trimmed and not blank.
        while (m < 3 && (marks.of[m].isNull() || marks.of[m] != code.at(0)))
            ++m;
        if (m < 3) {
            ++marks.leftOut[m];
            continue;
        }
        ImportRow row;
        row.code = code.toString();
        row.word = unquoted(word);
        // Both tools keep one of a repeated line; the candidates follow reading order.
        if (!seen.contains(row.code + QLatin1Char('\t') + row.word)) {
            seen.insert(row.code + QLatin1Char('\t') + row.word);
            rows.append(row);
        } else {
            ++repeated;
        }
    }

    ImportResult r;
    // lineNumber here is the count of lines read, which is the last line of the file.
    if (section == NoSection || section == Rule) {
        r.error = QStringLiteral("%1:%2: the file ends before its [Data] line")
                      .arg(fileName)
                      .arg(lineNumber);
        return r;
    }
    r = plainTable(rows, fileName);
    // Wordless lines add to the rows plainTable itself skipped.
    r.skipped += wordless;
    const QString note = leftOutNote(fileName, marks);
    if (!note.isEmpty())
        r.notes << note;
    if (wordless)
        r.notes << QStringLiteral("%1: %2 lines without a word skipped, the first at line %3")
                       .arg(fileName)
                       .arg(wordless)
                       .arg(firstWordless);
    if (repeated)
        r.notes << QStringLiteral("%1: %2 repeated lines left out").arg(fileName).arg(repeated);
    if (phrases)
        r.notes << QStringLiteral("%1: %2 [Phrase] lines left out (their codes come from the "
                                  "rules)")
                       .arg(fileName)
                       .arg(phrases);
    return r;
}

} // namespace lingbo
