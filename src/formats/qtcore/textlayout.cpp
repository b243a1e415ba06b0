/*
 * Reads a plain text table whose lines pair a word with a code and writes each pair into the
 * ImportResult's text as "word\tcode\n". With Auto, sample() scans every line once, counting lines
 * where only the first or only the second column is made of keys. detect() picks a side only when
 * it holds at least 95% of those decisive lines. Otherwise whenAmbiguous applies, and if that is
 * Auto too, ambiguity() builds the error. A tab anywhere in the file makes every line be read by
 * tabs; otherwise runs of blanks separate the columns.
 */
#include "textlayout.h"

#include <QVector>

#include "text/textdecode.h"

namespace lingbo
{

namespace
{

// A code is made of keys: printable ASCII, no blanks.
bool isKeys(QStringView s)
{
    // An empty column is never a code, so a line with an empty field decides nothing.
    if (s.isEmpty())
        return false;
    for (QChar c : s) {
        // 0x20 and below are space and control characters, 0x7F and above are DEL and non-ASCII,
        // so any Chinese character makes the column a word.
        if (c.unicode() <= 0x20 || c.unicode() >= 0x7F)
            return false;
    }
    return true;
}

// Splits at runs of QChar::isSpace characters without making empty pieces: "  ab  cd " gives "ab"
// and "cd". The views point into `line`, which must outlive them.
QVector<QStringView> blankPieces(QStringView line)
{
    QVector<QStringView> pieces;
    const int n = int(line.size());
    int i = 0;
    while (i < n) {
        while (i < n && line.at(i).isSpace())
            ++i;
        int j = i;
        while (j < n && !line.at(j).isSpace())
            ++j;
        if (j > i)
            pieces.append(line.mid(i, j - i));
        i = j;
    }
    return pieces;
}

// Counts gathered by sample() over every line of the file.
struct Sample {
    bool tabs = false;
    int codeFirst = 0; // lines whose first column alone is made of keys
    int codeSecond = 0;
    int many = 0;      // blank-separated lines of three or more pieces
    // Zero means no such line, since line numbers here start at 1.
    int firstBoth = 0; // line number of the first line where both could be codes
    QString firstBothText;
};

Sample sample(const QStringList &lines)
{
    Sample s;
    for (const QString &line : lines) {
        // One tab anywhere switches the whole file to tab columns, and lines without a tab are
        // then not sampled.
        if (line.contains(QLatin1Char('\t'))) {
            s.tabs = true;
            break;
        }
    }
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        QStringView a;
        QStringView b;
        if (s.tabs) {
            const int tab = line.indexOf(QLatin1Char('\t'));
            if (tab < 0)
                continue;
            a = QStringView(line).left(tab);
            // The second column ends at the next tab or at the line end; later columns are
            // ignored, and mid() with -1 runs to the end.
            int end = line.indexOf(QLatin1Char('\t'), tab + 1);
            b = QStringView(line).mid(tab + 1, end < 0 ? -1 : end - tab - 1);
        } else {
            const QVector<QStringView> p = blankPieces(line);
            if (p.size() < 2)
                continue;
            // Counted whatever the columns hold; detect() uses it only to tell CodeWords from
            // CodeSpaceWord.
            if (p.size() > 2)
                ++s.many;
            a = p.at(0);
            b = p.at(1);
        }
        const bool ka = isKeys(a);
        const bool kb = isKeys(b);
        // Lines where neither column is keys tell nothing. Where both are, only the first such
        // line is kept, for the message.
        if (ka && !kb)
            ++s.codeFirst;
        else if (kb && !ka)
            ++s.codeSecond;
        else if (ka && kb && s.firstBoth == 0) {
            s.firstBoth = i + 1;
            s.firstBothText = line;
        }
    }
    return s;
}

QString ambiguity(const QString &fileName, const Sample &s)
{
    // The layouts offered follow the separator the sample found; code-words is offered only for
    // blank-separated files.
    const QString choices = s.tabs ? QStringLiteral("--layout word-tab-code or code-tab-word")
                                   : QStringLiteral("--layout word-space-code, code-space-word "
                                                    "or code-words");
    QString where;
    if (s.firstBoth > 0)
        where = QStringLiteral(" (line %1: \"%2\")").arg(s.firstBoth).arg(s.firstBothText.left(40));
    return QStringLiteral("%1: cannot tell which column holds the codes%2; choose with %3")
        .arg(fileName, where, choices);
}

// The layout of the lines, or Auto when they do not say.
TextLayout detect(const Sample &s)
{
    const int decisive = s.codeFirst + s.codeSecond;
    if (decisive == 0)
        return TextLayout::Auto;
    // A few odd lines (a symbol row, a Latin word) must not outvote the table.
    const bool first = s.codeFirst * 20 >= decisive * 19;
    // The same 95% bar for the second column. With 100 decisive lines, 95 code-first lines give
    // 1900 >= 1900 and choose the first column; 94 do not, and with 6 code-second lines neither
    // side wins. Both cannot hold at once, since the two counts sum to `decisive`.
    const bool second = s.codeSecond * 20 >= decisive * 19;
    if (s.tabs)
        return first ? TextLayout::CodeTabWord
                     : (second ? TextLayout::WordTabCode : TextLayout::Auto);
    // Without tabs, one line of three or more pieces is enough to make a code-first file
    // CodeWords.
    if (first)
        return s.many > 0 ? TextLayout::CodeWords : TextLayout::CodeSpaceWord;
    return second ? TextLayout::WordSpaceCode : TextLayout::Auto;
}

QStringList linesOf(const QString &rawText)
{
    QString text = rawText;
    // A leading byte order mark would join the first column and keep it from counting as keys.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return splitLines(normaliseLineEnds(text));
}

} // namespace

// Uses the same sampling and 95% bar as the Auto path of importTextTable.
TextLayout detectTextLayout(const QString &text)
{
    return detect(sample(linesOf(text)));
}

ImportResult importTextTable(const QString &rawText, const QString &fileName, TextLayout layout,
                             TextLayout whenAmbiguous)
{
    ImportResult r;
    // Entries dropped for control characters are counted apart from the skipped ones and get a
    // note of their own.
    int controlled = 0;
    const QStringList lines = linesOf(rawText);
    if (layout == TextLayout::Auto) {
        const Sample s = sample(lines);
        layout = detect(s);
        if (layout == TextLayout::Auto)
            layout = whenAmbiguous;
        if (layout == TextLayout::Auto) {
            r.error = ambiguity(fileName, s);
            return r;
        }
    }
    // Appends one "word\tcode\n" entry; an empty word or code counts as skipped instead.
    auto add = [&r, &controlled](QStringView word, QStringView code) {
        if (word.isEmpty() || code.isEmpty()) {
            ++r.skipped;
            return;
        }
        if (hasControlCharacter(word) || hasControlCharacter(code)) {
            ++controlled;
            return;
        }
        r.text.append(word.data(), int(word.size()));
        r.text.append(QLatin1Char('\t'));
        r.text.append(code.data(), int(code.size()));
        r.text.append(QLatin1Char('\n'));
        ++r.entries;
    };
    for (const QString &line : lines) {
        // Blank lines are neither entries nor skipped.
        if (line.trimmed().isEmpty())
            continue;
        if (layout == TextLayout::WordTabCode || layout == TextLayout::CodeTabWord) {
            // split() keeps empty fields: "word\t\tcode" gives an empty second field, so the entry
            // is empty and add() skips it.
            const QStringList f = line.split(QLatin1Char('\t'));
            if (f.size() < 2) {
                ++r.skipped;
                continue;
            }
            // Trimmed so blanks around a tab do not reach the entry.
            const QString word = (layout == TextLayout::WordTabCode ? f.at(0) : f.at(1)).trimmed();
            const QString code = (layout == TextLayout::WordTabCode ? f.at(1) : f.at(0)).trimmed();
            // Neither may hold a blank: the converter splits its lines at blanks.
            if (blankPieces(word).size() > 1 || blankPieces(code).size() > 1)
                ++r.skipped;
            else
                add(QStringView(word), QStringView(code));
            continue;
        }
        const QVector<QStringView> p = blankPieces(line);
        if (p.size() < 2) {
            ++r.skipped;
            continue;
        }
        switch (layout) {
        case TextLayout::WordSpaceCode:
            add(p.at(0), p.at(1));
            break;
        case TextLayout::CodeSpaceWord:
            add(p.at(1), p.at(0));
            break;
        // Only CodeWords gets here: Auto has already returned and the tab layouts continued above.
        // "abc w1 w2" adds w1 and then w2, both with the code abc.
        default: // CodeWords: the candidates of the code, first candidate first
            for (int i = 1; i < p.size(); ++i)
                add(p.at(i), p.at(0));
            break;
        }
    }
    // These are notes, not errors: the entries that were read are still returned.
    if (r.skipped > 0)
        r.notes.append(QStringLiteral("%1: %2 lines without both a word and a code left out")
                           .arg(fileName)
                           .arg(r.skipped));
    if (controlled > 0)
        r.notes.append(controlCharacterNote(fileName, controlled));
    return r;
}

} // namespace lingbo
