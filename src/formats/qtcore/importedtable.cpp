/*
 * Turns importers' rows into the "word TAB code" text they all return, and edits that text
 * afterwards. plainTable filters the rows, groups them by code in order of first appearance and
 * orders each group by rank. dropSymbolWords removes lines from a finished result based on a
 * CodeTable's words. The remaining helpers build notes and map source paths to names.
 */
#include "importedtable.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>

#include "race/codetable.h"

namespace lingbo
{

namespace
{

bool hasSpace(const QString &s)
{
    return std::any_of(s.cbegin(), s.cend(), [](QChar c) { return c.isSpace(); });
}

} // namespace

bool hasControlCharacter(QStringView text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        // Tab and line feed are controls but also spaces, so they do not count here; NUL does.
        return c.category() == QChar::Other_Control && !c.isSpace();
    });
}

QString controlCharacterNote(const QString &fileName, int count)
{
    if (count == 0)
        return QString();
    const QString note = QStringLiteral("%1 entries with control characters left out").arg(count);
    return fileName.isEmpty() ? note : fileName + QStringLiteral(": ") + note;
}

// For rows (a,x,1), (b,y,0), (c,x,5) as word, code, rank: x groups rows 0 and 2, y groups row 1,
// and the text is "c\tx\na\tx\nb\ty\n".
ImportResult plainTable(const QVector<ImportRow> &rows, const QString &fileName)
{
    ImportResult r;
    int controlled = 0;
    // Group the rows of each code, codes in order of first appearance.
    QHash<QString, int> groupOf;
    QVector<QVector<int>> groups;
    for (int i = 0; i < rows.size(); ++i) {
        const ImportRow &row = rows.at(i);
        // Blank or empty fields are tested first, so a row that also has a control character
        // counts only as skipped.
        if (row.word.isEmpty() || row.code.isEmpty() || hasSpace(row.word) || hasSpace(row.code)) {
            ++r.skipped;
            continue;
        }
        if (hasControlCharacter(row.word) || hasControlCharacter(row.code)) {
            ++controlled;
            continue;
        }
        auto it = groupOf.constFind(row.code);
        if (it == groupOf.constEnd()) {
            it = groupOf.insert(row.code, groups.size());
            groups.append(QVector<int>());
        }
        groups[*it].append(i);
    }
    const auto higher = [&rows](int a, int b) {
        const ImportRow &x = rows.at(a);
        const ImportRow &y = rows.at(b);
        if (x.rank != y.rank)
            return x.rank > y.rank;
        return x.rank2 > y.rank2;
    };
    for (QVector<int> &g : groups) {
        // The sort is stable, so rows with the same rank and rank2 keep their reading order.
        std::stable_sort(g.begin(), g.end(), higher);
        for (int i : g) {
            const ImportRow &row = rows.at(i);
            r.text += row.word + QLatin1Char('\t') + row.code + QLatin1Char('\n');
            ++r.entries;
        }
    }
    if (controlled > 0)
        r.notes << controlCharacterNote(fileName, controlled);
    return r;
}

int dropSymbolWords(ImportResult &result, const CodeTable &symbols)
{
    // Every character of every symbol word goes into one set; a word counts as symbols when all of
    // its characters are in it.
    QSet<QChar> typed;
    for (int i = 0; i < symbols.size(); ++i) {
        for (QChar c : symbols.word(i))
            typed.insert(c);
    }
    auto onlySymbols = [&typed](QStringView word) {
        return std::all_of(word.cbegin(), word.cend(),
                           [&typed](QChar c) { return typed.contains(c); });
    };
    QString kept;
    kept.reserve(result.text.size());
    int dropped = 0;
    int start = 0;
    while (start < result.text.size()) {
        int end = result.text.indexOf(QLatin1Char('\n'), start);
        end = end < 0 ? result.text.size() : end + 1;
        const QStringView line = QStringView(result.text).mid(start, end - start);
        const int tab = line.indexOf(QLatin1Char('\t'));
        // tab > 0 keeps lines with no tab or an empty word; the line's own line feed is kept along
        // with it, and a last line without one is handled too.
        if (tab > 0 && onlySymbols(line.left(tab)))
            ++dropped;
        else
            kept.append(line.data(), int(line.size()));
        start = end;
    }
    result.text = kept;
    // Only the line count changes; notes and skipped stay as they were.
    result.entries -= dropped;
    return dropped;
}

bool isRimeDictPath(const QString &path)
{
    return path.endsWith(QLatin1String(".dict.yaml"));
}

QString importedTableFileName(const QString &sourcePath)
{
    QString name = QFileInfo(sourcePath).fileName();
    // Longer endings come before their suffixes (".dict.yaml" before ".yaml", ".main.dict" before
    // ".dict"), and only the first match is cut: "wubi.dict.yaml" gives "wubi.txt", and "a.txt"
    // stays "a.txt".
    for (const char *ending :
         {".schema.yaml", ".dict.yaml", ".main.dict", ".yaml", ".dict", ".db", ".mb", ".txt"}) {
        if (name.endsWith(QLatin1String(ending))) {
            name.chop(int(qstrlen(ending)));
            break;
        }
    }
    return name + QStringLiteral(".txt");
}

} // namespace lingbo
