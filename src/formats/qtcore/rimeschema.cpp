/*
 * Imports a Rime schema's dictionary as a plain code table, with codes written as the schema's
 * speller would type them. readYaml turns the schema's lines into flat tables of scalars, lists,
 * key lines and child keys, all keyed by slash-joined paths. importRimeSchema looks up
 * translator/dictionary and speller/algebra, alphabet and delimiter in these tables. It reads the
 * dictionary with syllables kept, spells each syllable once through the algebra and caches the
 * result, and gives each entry one code per combination of its syllables' normal spellings, capped
 * per word and merged when word and code repeat.
 */
#include "rimeschema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include "rimealgebra.h"
#include "rimedict.h"
#include "text/textdecode.h"

namespace lingbo
{

namespace
{

// Codes one word may take: the product of its syllables' spellings grows fast with
// fuzzy or derived spellings, and a race needs only a few ways to type a word.
constexpr int kMaxCodesPerWord = 32;

struct Scalar {
    QString value;
    // 1-based, for error messages.
    int line = 0;
    // When set, value holds the item's raw text after the "-", not parsed.
    bool mapping = false; // a list item that is a mapping, not text
};

// The little of YAML a schema needs: block mappings by indentation, block and flow
// lists, plain and quoted scalars, comments; values by their slash-joined path.
struct Yaml {
    QHash<QString, Scalar> scalars;
    // Lists by owning path; top-level list items go under the empty path.
    QHash<QString, QVector<Scalar>> lists;
    QHash<QString, int> keyLines;     // where each key stands
    // Child keys of each mapping in order of appearance, with top-level keys under the empty path.
    QHash<QString, QStringList> keys; // the keys of each mapping
};

// A double-quoted scalar's escapes.
QString unescapeDouble(const QString &s)
{
    QString out;
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c != QLatin1Char('\\') || i + 1 == s.size()) {
            out += c;
            continue;
        }
        const QChar e = s.at(++i);
        const int hex = e == QLatin1Char('x')   ? 2
                        : e == QLatin1Char('u') ? 4
                        : e == QLatin1Char('U') ? 8
                                                : 0;
        bool ok = false;
        const uint cp = hex ? s.mid(i + 1, hex).toUInt(&ok, 16) : 0;
        if (ok && cp > 0 && cp <= 0x10FFFF) {
            const char32_t c32 = cp;
            out += QString::fromUcs4(&c32, 1);
            i += hex;
        } else if (e == QLatin1Char('n')) {
            out += QLatin1Char('\n');
        } else if (e == QLatin1Char('t')) {
            out += QLatin1Char('\t');
        } else {
            out += e;
        }
    }
    return out;
}

// A scalar that may be quoted and followed by a comment; `end` gets where it stops.
QString scalarAt(const QString &t, int from, int *end = nullptr, const QString &stops = {})
{
    const QChar q = from < t.size() ? t.at(from) : QChar();
    if (q == QLatin1Char('"') || q == QLatin1Char('\'')) {
        QString raw;
        int i = from + 1;
        for (; i < t.size(); ++i) {
            const QChar c = t.at(i);
            // In double quotes a backslash and the character after it are kept together, so an
            // escaped quote does not end the scalar; unescapeDouble decodes them afterwards.
            if (q == QLatin1Char('"') && c == QLatin1Char('\\') && i + 1 < t.size()) {
                raw += c;
                raw += t.at(++i);
            } else if (c == q && q == QLatin1Char('\'') && i + 1 < t.size() && t.at(i + 1) == q) {
                raw += c;
                ++i;
            } else if (c == q) {
                break;
            } else {
                raw += c;
            }
        }
        // end is placed just past the closing quote.
        if (end)
            *end = i + 1;
        return q == QLatin1Char('"') ? unescapeDouble(raw) : raw;
    }
    // An unquoted scalar ends at any character of stops or at a "#" after a blank, and is trimmed.
    int i = from;
    for (; i < t.size(); ++i) {
        if (stops.contains(t.at(i)))
            break;
        if (t.at(i) == QLatin1Char('#') && i > from && t.at(i - 1).isSpace())
            break;
    }
    if (end)
        *end = i;
    return t.mid(from, i - from).trimmed();
}

// Where a "key: value" line's colon is, or -1.
int keyColon(const QString &t)
{
    // A quoted key is skipped first, so a colon inside its quotes is not taken for the separator.
    int from = 0;
    if (t.startsWith(QLatin1Char('"')) || t.startsWith(QLatin1Char('\'')))
        scalarAt(t, 0, &from);
    for (int i = from; i < t.size(); ++i) {
        if (t.at(i) == QLatin1Char('#') && i > 0 && t.at(i - 1).isSpace())
            return -1;
        // The colon must end the line or be followed by a blank: "url: a:b" splits at the first
        // colon, while "a:b" alone is no key.
        if (t.at(i) == QLatin1Char(':') && (i + 1 == t.size() || t.at(i + 1).isSpace()))
            return i;
    }
    return -1;
}

// The items of "[a, 'b', ...]".
QVector<Scalar> flowList(const QString &t, int line)
{
    QVector<Scalar> items;
    int i = 1;
    while (i < t.size()) {
        while (i < t.size() && (t.at(i).isSpace() || t.at(i) == QLatin1Char(',')))
            ++i;
        if (i >= t.size() || t.at(i) == QLatin1Char(']'))
            break;
        int end = i;
        const QString v = scalarAt(t, i, &end, QStringLiteral(",]"));
        items.append({v, line});
        // i always moves forward, even when scalarAt stops at once.
        i = std::max(end, i + 1);
    }
    return items;
}

Yaml readYaml(const QStringList &lines)
{
    Yaml y;
    struct Frame {
        int indent;
        QString path;
    };
    QVector<Frame> stack;
    // The block's lines are skipped wholesale; the scalar's value is not stored.
    int blockIndent = -1; // inside a block scalar ("|" or ">") of a key at this indent
    for (int i = 0; i < lines.size(); ++i) {
        const QString &raw = lines.at(i);
        const int lineNo = i + 1;
        const QString t = raw.trimmed();
        int indent = 0;
        // Only spaces count as indentation.
        while (indent < raw.size() && raw.at(indent) == QLatin1Char(' '))
            ++indent;
        // A block scalar continues through blank lines and lines indented deeper than its key; the
        // first other line ends it and is then read normally.
        if (blockIndent >= 0 && (t.isEmpty() || indent > blockIndent))
            continue;
        blockIndent = -1;
        if (t.isEmpty() || t.startsWith(QLatin1Char('#')) || t == QLatin1String("---") ||
            t == QLatin1String("..."))
            continue;
        if (t == QLatin1String("-") || t.startsWith(QLatin1String("- "))) {
            // An item belongs to the nearest key at its own indent or less, so items written level
            // with their key, as "algebra:" followed by "- a", still belong to it.
            while (!stack.isEmpty() && stack.last().indent > indent)
                stack.removeLast();
            const QString owner = stack.isEmpty() ? QString() : stack.last().path;
            const QString item = t.mid(1).trimmed();
            // A list item that holds "key: value" is kept raw and marked as a mapping rather than
            // read as text.
            const bool mapping = !item.startsWith(QLatin1Char('"')) &&
                                 !item.startsWith(QLatin1Char('\'')) && keyColon(item) >= 0;
            y.lists[owner].append({mapping ? item : scalarAt(item, 0), lineNo, mapping});
            continue;
        }
        const int colon = keyColon(t);
        if (colon < 0)
            continue;
        const QString key = scalarAt(t.left(colon), 0);
        // A key closes every frame at its own indent or deeper, so a sibling key replaces the one
        // before it as parent.
        while (!stack.isEmpty() && stack.last().indent >= indent)
            stack.removeLast();
        const QString parent = stack.isEmpty() ? QString() : stack.last().path;
        const QString path = parent.isEmpty() ? key : parent + QLatin1Char('/') + key;
        y.keyLines.insert(path, lineNo);
        y.keys[parent].append(key);
        const QString rest = t.mid(colon + 1).trimmed();
        // A key with nothing after it opens a mapping or block list for the lines below.
        if (rest.isEmpty() || rest.startsWith(QLatin1Char('#'))) {
            stack.append({indent, path});
        } else if (rest.startsWith(QLatin1Char('|')) || rest.startsWith(QLatin1Char('>'))) {
            blockIndent = indent;
        } else if (rest.startsWith(QLatin1Char('['))) {
            y.lists.insert(path, flowList(rest, lineNo));
        } else if (!rest.startsWith(QLatin1Char('{'))) {
            y.scalars.insert(path, {scalarAt(rest, 0), lineNo});
        }
    }
    return y;
}

// Whether Rime's speller takes every character of `s` as a key of one syllable.
bool typable(const QString &s, const QString &alphabet, const QString &delimiter)
{
    // Every character must be printable ASCII other than space, in alphabet and not in delimiter;
    // an empty string passes.
    for (QChar c : s) {
        if (c.unicode() <= 0x20 || c.unicode() >= 0x7f || !alphabet.contains(c) ||
            delimiter.contains(c))
            return false;
    }
    return true;
}

} // namespace

ImportResult importRimeSchema(const QString &path, const QString &dictionary)
{
    ImportResult r;
    auto fail = [&r, &path](int line, const QString &what) {
        r.error = QStringLiteral("%1:%2: %3").arg(path).arg(line).arg(what);
        return r;
    };
    QString text;
    QString why;
    if (!readTextFile(path, text, &why)) {
        r.error = QStringLiteral("%1: cannot be read (%2)").arg(path, why);
        return r;
    }
    const Yaml y = readYaml(text.split(QLatin1Char('\n')));

    // The dictionary.
    const Scalar named = y.scalars.value(QStringLiteral("translator/dictionary"));
    // An explicit dictionary overrides the schema's and only earns a note.
    QString dictPath = dictionary;
    if (dictPath.isEmpty()) {
        if (named.value.isEmpty())
            return fail(y.keyLines.value(QStringLiteral("translator"), 1),
                        QStringLiteral("the schema names no translator/dictionary"));
        // The named dictionary is looked for beside the schema as NAME.dict.yaml.
        dictPath = QFileInfo(path).dir().filePath(named.value + QStringLiteral(".dict.yaml"));
        if (!QFileInfo(dictPath).isFile())
            return fail(named.line,
                        QStringLiteral("dictionary \"%1\" not found: no %2 beside the schema; "
                                       "name a .dict.yaml to use instead")
                            .arg(named.value, QDir::toNativeSeparators(dictPath)));
    } else if (!named.value.isEmpty()) {
        r.notes << QStringLiteral("Dictionary %1 instead of the schema's %2.")
                       .arg(QFileInfo(dictionary).fileName(), named.value);
    }

    // The speller.
    const QString algebraPath = QStringLiteral("speller/algebra");
    SpellingAlgebra algebra;
    const QVector<Scalar> formulas = y.lists.value(algebraPath);
    for (int i = 0; i < formulas.size(); ++i) {
        const Scalar &s = formulas.at(i);
        // This reason stays when the item is a mapping; otherwise add replaces it with its own.
        QString why = QStringLiteral("is not a text");
        if (s.mapping || !algebra.add(s.value, why))
            return fail(s.line, QStringLiteral("formula %1 \"%2\" of speller/algebra: %3")
                                    .arg(i + 1)
                                    .arg(s.value, why));
    }
    // An algebra written as a one-line scalar is not a list and is refused.
    if (y.scalars.contains(algebraPath))
        return fail(y.scalars.value(algebraPath).line,
                    QStringLiteral("speller/algebra must be a list of formulas"));
    // Child keys under speller/algebra are only noted and their contents are not read.
    if (y.keys.contains(algebraPath))
        r.notes << QStringLiteral("speller/algebra refers to other files (%1), which are not "
                                  "followed: the dictionary's own spellings are kept.")
                       .arg(y.keys.value(algebraPath).join(QStringLiteral(", ")));
    // Without formulas, each syllable is its own only spelling and is not checked against the
    // alphabet.
    const bool spelled = algebra.size() > 0;
    // The default alphabet is the 26 lowercase ASCII letters.
    const QString alphabet = y.scalars
                                 .value(QStringLiteral("speller/alphabet"),
                                        {QStringLiteral("zyxwvutsrqponmlkjihgfedcba")})
                                 .value;
    // There is no delimiter by default, so typable then rejects no character on that account.
    const QString delimiter = y.scalars.value(QStringLiteral("speller/delimiter")).value;

    // Syllables stay apart, separated by single spaces, so each one can be spelled on its own.
    const RimeDict dict = readRimeDict(dictPath, RimeCodes::Syllables);
    if (!dict.ok()) {
        r.error = dict.error;
        return r;
    }

    QHash<QString, QStringList> spellingsOf;
    bool spellingsCut = false;
    // Spellings are cached per syllable; each result is copied into parts before the next call
    // adds to the cache.
    auto spell = [&](const QString &syllable) -> const QStringList & {
        auto it = spellingsOf.constFind(syllable);
        if (it != spellingsOf.constEnd())
            return *it;
        QStringList kept;
        if (!spelled) {
            kept << syllable;
        } else {
            bool cut = false;
            for (const Spelling &s : algebra.spellings(syllable, &cut)) {
                // Only Normal spellings the alphabet can type are kept, in the order spellings
                // gives them, main spelling first.
                if (s.kind == SpellingKind::Normal && typable(s.text, alphabet, delimiter))
                    kept << s.text;
            }
            spellingsCut = spellingsCut || cut;
        }
        return *spellingsOf.insert(syllable, kept);
    };

    QVector<ImportRow> rows;
    QHash<QString, int> rowOf; // "word\tcode" → index in rows
    int unspelled = 0;
    int wordsCut = 0;
    for (const ImportRow &entry : dict.rows) {
        QVector<QStringList> parts;
        // Stops at the first syllable with no spelling; that entry is then counted and skipped
        // below.
        for (const QString &syllable : entry.code.split(QLatin1Char(' '))) {
            parts.append(spell(syllable));
            if (parts.last().isEmpty())
                break;
        }
        if (parts.last().isEmpty()) {
            ++unspelled;
            continue;
        }
        // Every combination, the main spellings' first, the last syllable turning fastest.
        QVector<int> at(parts.size(), 0);
        int made = 0;
        for (bool more = true; more; ++made) {
            // The check comes before a code is built, so a word with exactly kMaxCodesPerWord
            // codes keeps them all, and only a word with more counts as cut.
            if (made == kMaxCodesPerWord) {
                ++wordsCut;
                break;
            }
            QString code;
            for (int k = 0; k < parts.size(); ++k)
                code += parts.at(k).at(at.at(k));
            const QString key = entry.word + QLatin1Char('\t') + code;
            const auto seen = rowOf.constFind(key);
            if (seen == rowOf.constEnd()) {
                rowOf.insert(key, rows.size());
                rows.append({entry.word, code, entry.rank, 0});
            } else {
                // The same word and code, reached from two entries or two spelling paths, is kept
                // once with the higher rank.
                rows[*seen].rank = std::max(rows.at(*seen).rank, entry.rank);
            }
            more = false;
            // The last syllable advances first; an index that runs past its list goes back to 0
            // and carries into the syllable before, and a carry past the first syllable ends the
            // loop.
            for (int k = parts.size() - 1; k >= 0 && !more; --k) {
                more = ++at[k] < parts.at(k).size();
                if (!more)
                    at[k] = 0;
            }
        }
    }

    // plainTable's result replaces r, so the notes gathered so far are saved and put first.
    const QStringList notes = r.notes;
    r = plainTable(rows, path);
    r.notes = notes + r.notes;
    // Entries with an unspellable syllable and codeless phrases both count as skipped.
    r.skipped += unspelled + dict.codeless;
    if (unspelled > 0)
        r.notes << QStringLiteral("%1 entries left out: a syllable of theirs has no spelling "
                                  "typed with the speller's alphabet.")
                       .arg(unspelled);
    // This note appears whenever such formulas exist, whether or not they produced any spelling.
    if (algebra.lowerQualityFormulas() > 0)
        r.notes << QStringLiteral("Fuzzy and abbreviated spellings (%1 formulas) are left out: "
                                  "Rime ranks them below the scheme's own spellings.")
                       .arg(algebra.lowerQualityFormulas());
    if (spellingsCut)
        r.notes << QStringLiteral("Some syllables have more than %1 spellings; the rest are "
                                  "left out.")
                       .arg(SpellingAlgebra::kMaxSpellings);
    if (wordsCut > 0)
        r.notes << QStringLiteral("%1 entries have more than %2 codes; only the first %2, main "
                                  "spellings first, are kept.")
                       .arg(wordsCut)
                       .arg(kMaxCodesPerWord);
    return r;
}

} // namespace lingbo
