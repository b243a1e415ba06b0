/*
 * Reads Rime .dict.yaml dictionaries into import rows. parseRimeDict splits the text at its first
 * "..." line. readHeader picks name, sort, columns and import_tables out of the YAML above that
 * line, and each TAB-separated line below becomes a row whose fields are chosen by the header's
 * column order. readRimeDict loads a file and then, depth first, the tables it imports from beside
 * each importing file, adding up their rows. importRimeText and importRimeDict pass the rows to
 * plainTable and count codeless phrases as skipped.
 */
#include "rimedict.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cmath>
#include <functional>

#include "text/textdecode.h"

namespace lingbo
{

namespace
{

// A YAML scalar without its quotes.
QString unquote(QString v)
{
    // Quotes are removed only when the scalar starts and ends with the same quote character;
    // escapes inside are kept as written.
    v = v.trimmed();
    if (v.size() >= 2 && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\'')) &&
        v.back() == v.front())
        return v.mid(1, v.size() - 2);
    return v;
}

// The line without a YAML comment: "#" at its start or after a blank, outside quotes.
QString withoutComment(const QString &line)
{
    QChar quote;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char('#') && (i == 0 || line.at(i - 1).isSpace())) {
            return line.left(i);
        }
    }
    return line;
}

// Takes the items from after the first character up to the last "]"; blank items are left out, and
// a comma inside quotes still splits.
QStringList flowList(const QString &value)
{
    QStringList items;
    const QString inner = value.mid(1, value.lastIndexOf(QLatin1Char(']')) - 1);
    for (const QString &item : inner.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString v = unquote(item);
        if (!v.isEmpty())
            items.append(v);
    }
    return items;
}

struct Header {
    QStringList columns{QStringLiteral("text"), QStringLiteral("code"), QStringLiteral("weight")};
    int columnsLine = 0;
    bool sortOriginal = false;
};

// Reads the header lines [0, end); returns the lists it names through `d`.
Header readHeader(const QStringList &lines, int end, RimeDict &d)
{
    Header h;
    // Set when a key's colon has nothing after it, so the "- item" lines that follow are gathered
    // into that key's list; the next top-level key ends it.
    QStringList *list = nullptr; // the block list being read, if any
    for (int i = 0; i < end; ++i) {
        const QString line = withoutComment(lines.at(i));
        const QString t = line.trimmed();
        if (t.isEmpty() || t == QLatin1String("---"))
            continue;
        // Top-level keys start in column 0; indented lines and lines beginning with "-" are read
        // only as list items.
        if (!line.at(0).isSpace() && line.at(0) != QLatin1Char('-')) {
            list = nullptr;
            const int colon = line.indexOf(QLatin1Char(':'));
            if (colon < 0)
                continue;
            const QString key = line.left(colon).trimmed();
            const QString raw = line.mid(colon + 1).trimmed();
            const QString value = unquote(raw);
            QStringList *target = nullptr;
            if (key == QLatin1String("name")) {
                d.name = value;
            } else if (key == QLatin1String("sort")) {
                // Any other sort value, or none, leaves the weights in use as ranks.
                h.sortOriginal = value == QLatin1String("original");
            } else if (key == QLatin1String("columns")) {
                target = &h.columns;
                // Stored 1-based, so a columns error can point at this line.
                h.columnsLine = i + 1;
            } else if (key == QLatin1String("import_tables")) {
                target = &d.importTables;
            }
            if (!target)
                continue;
            // "columns: [text, code]" is read in place, "columns:" alone opens a block list after
            // clearing the default columns, and a single value makes a one-item list.
            if (raw.startsWith(QLatin1Char('['))) {
                *target = flowList(raw);
            } else if (value.isEmpty()) {
                target->clear();
                list = target;
            } else {
                *target = QStringList{value};
            }
            continue;
        }
        if (list && t.startsWith(QLatin1Char('-')))
            list->append(unquote(t.mid(1)));
    }
    return h;
}

} // namespace

RimeDict parseRimeDict(const QString &rawText, const QString &fileName, RimeCodes codes)
{
    RimeDict d;
    QString text = normaliseLineEnds(rawText);
    // A leading byte order mark is dropped so it cannot become part of the first header line.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    const QStringList lines = text.split(QLatin1Char('\n'));
    // Every error clears rows and importTables, so a failed parse never hands on partial entries.
    auto fail = [&](int line, const QString &what) {
        d.error = QStringLiteral("%1:%2: %3").arg(fileName).arg(line).arg(what);
        d.rows.clear();
        d.importTables.clear();
        return d;
    };

    int end = -1;
    for (int i = 0; i < lines.size() && end < 0; ++i) {
        // Only the first "..." counts; a later one in the body is read as an entry line.
        if (lines.at(i).trimmed() == QLatin1String("..."))
            end = i;
    }
    // The error is reported at the line count, that is, at the end of the file.
    if (end < 0)
        return fail(lines.size(), QStringLiteral("no line \"...\" ends the dictionary's header; "
                                                 "is this a Rime .dict.yaml?"));
    const Header h = readHeader(lines, end, d);
    const int textCol = h.columns.indexOf(QStringLiteral("text"));
    const int codeCol = h.columns.indexOf(QStringLiteral("code"));
    const int weightCol = h.columns.indexOf(QStringLiteral("weight"));
    // The weight column may be missing; field then gives an empty string for it, as it does for
    // any column past a line's last TAB.
    if (textCol < 0 || codeCol < 0)
        return fail(h.columnsLine, QStringLiteral("columns must name both text and code"));

    bool comments = true;
    for (int i = end + 1; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        const int lineNo = i + 1;
        // Only a "#" in the first column marks a comment, and after "# no comment" such lines are
        // read as entries too.
        if (comments && line.startsWith(QLatin1Char('#'))) {
            if (line.trimmed() == QLatin1String("# no comment"))
                comments = false;
            continue;
        }
        if (line.trimmed().isEmpty())
            continue;
        const QStringList f = line.split(QLatin1Char('\t'));
        auto field = [&f](int col) { return col >= 0 && col < f.size() ? f.at(col) : QString(); };
        ImportRow row;
        row.word = field(textCol);
        row.code = field(codeCol);
        // A code "ni  hao" becomes "nihao" when joined and "ni hao" when its syllables are kept.
        if (codes == RimeCodes::Joined)
            row.code.remove(QLatin1Char(' '));
        else
            row.code = row.code.split(QLatin1Char(' '), Qt::SkipEmptyParts).join(QLatin1Char(' '));
        // The text is checked before the code, so a line that has only a code fails here rather
        // than being counted as codeless.
        if (row.word.isEmpty())
            return fail(lineNo,
                        QStringLiteral("an entry without text (column %1)").arg(textCol + 1));
        // Rime gives a phrase without a code one made from its characters' codes,
        // with or without an encoder in the header; an import has no such encoder.
        if (row.code.isEmpty()) {
            ++d.codeless;
            continue;
        }
        const QString weight = field(weightCol).trimmed();
        if (!weight.isEmpty()) {
            // A weight of "80%" is checked as a number like "80", but as a relative weight it sets
            // no rank.
            const bool relative = weight.endsWith(QLatin1Char('%'));
            bool ok = false;
            const double w = (relative ? weight.chopped(1) : weight).toDouble(&ok);
            if (!ok)
                return fail(lineNo, QStringLiteral("weight \"%1\" of \"%2\" is not a number")
                                        .arg(weight, row.word));
            // nan compares false both ways and would leave the candidates unordered
            if (!std::isfinite(w))
                return fail(lineNo, QStringLiteral("weight \"%1\" of \"%2\" is not a finite number")
                                        .arg(weight, row.word));
            // With "sort: original" weights are still checked but never become ranks.
            if (!relative && !h.sortOriginal)
                row.rank = w;
        }
        d.rows.append(row);
    }
    return d;
}

ImportResult importRimeText(const QString &text, const QString &fileName)
{
    ImportResult r;
    const RimeDict d = parseRimeDict(text, fileName);
    if (!d.ok()) {
        r.error = d.error;
        return r;
    }
    // Imported tables are named relative to a file's folder, which text alone does not have.
    if (!d.importTables.isEmpty()) {
        r.error = QStringLiteral("%1: imports %2, which can only be read from its folder")
                      .arg(fileName, d.importTables.join(QStringLiteral(", ")));
        return r;
    }
    r = plainTable(d.rows, fileName);
    r.skipped += d.codeless;
    return r;
}

RimeDict readRimeDict(const QString &path, RimeCodes codes)
{
    RimeDict all;
    QSet<QString> seen;
    // Depth first, each file once, so tables importing each other end.
    std::function<bool(const QString &, const QString &)> load = [&](const QString &file,
                                                                     const QString &by) {
        // Files are told apart by absolute path, so a table that is imported twice, or a cycle of
        // imports, is read only once.
        const QString key = QFileInfo(file).absoluteFilePath();
        if (seen.contains(key))
            return true;
        seen.insert(key);
        // Read as every text is: Rime's own files are UTF-8, which this reads alike.
        QString text;
        QString why;
        if (!readTextFile(file, text, &why)) {
            // by is empty only for the first file; for an imported file, the message names the
            // file that imports it.
            all.error = by.isEmpty() ? QStringLiteral("%1: cannot be read (%2)").arg(file, why)
                                     : QStringLiteral("%1: imports %2, which cannot be read (%3)")
                                           .arg(by, file, why);
            return false;
        }
        const RimeDict d = parseRimeDict(text, file, codes);
        if (!d.ok()) {
            all.error = d.error;
            return false;
        }
        // Only the first file supplies name and importTables; imported tables add only rows and
        // codeless counts.
        if (by.isEmpty()) {
            all.name = d.name;
            all.importTables = d.importTables;
        }
        all.rows += d.rows;
        all.codeless += d.codeless;
        // Each import is looked for beside the file that names it, not beside the first file.
        const QDir dir = QFileInfo(file).dir();
        for (const QString &name : d.importTables) {
            // The first failure stops the whole load, and its error is already in all.
            if (!load(dir.filePath(name + QStringLiteral(".dict.yaml")), file))
                return false;
        }
        return true;
    };
    // On failure the rows and imports are cleared, so only the error is left to use.
    if (!load(path, QString())) {
        all.rows.clear();
        all.importTables.clear();
    }
    return all;
}

ImportResult importRimeDict(const QString &path)
{
    const RimeDict d = readRimeDict(path);
    if (!d.ok()) {
        ImportResult r;
        r.error = d.error;
        return r;
    }
    ImportResult r = plainTable(d.rows, path);
    r.skipped += d.codeless;
    return r;
}

} // namespace lingbo
