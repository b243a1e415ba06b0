/*
 * Turns a Rime syllable into its spellings by running a list of formulas over it. add and parse
 * turn formula text into Steps, checking each one and compiling its regular expression once.
 * spellings then feeds the current set of spellings through every Step in order: apply does one
 * Step on one text, and expandReplacement builds the text for each regex match. Derive, fuzz and
 * abbrev keep the old spelling beside the new one; xform and xlit replace it, and erase drops it.
 * Merging by text keeps each spelling's first place and its best kind.
 */
#include "rimealgebra.h"

#include <algorithm>
#include <cctype>

namespace lingbo
{

namespace
{

// Case changes a replacement asks for with \l \u (next character) and \L \U (until \E).
struct CaseState {
    QChar once;  // 'l', 'u' or null
    // Set by \L or \U and cleared only by \E, so it lasts across pieces and captures.
    QChar until; // 'L', 'U' or null

    void append(QString &out, const QString &piece)
    {
        for (QChar c : piece) {
            if (until == QLatin1Char('L'))
                c = c.toLower();
            else if (until == QLatin1Char('U'))
                c = c.toUpper();
            if (once == QLatin1Char('l'))
                c = c.toLower();
            else if (once == QLatin1Char('u'))
                c = c.toUpper();
            once = QChar();
            out.append(c);
        }
    }
};

// Reads ASCII digits from i, advancing i past them, and stops once the value reaches 1000, so at
// most four digits are read: "12345" gives 1234 and leaves i on the "5". With no digit it returns
// 0 and leaves i where it was.
int digitsAt(const QString &s, int &i)
{
    int v = 0;
    while (i < s.size() && s.at(i).isDigit() && s.at(i).unicode() < 0x80 && v < 1000)
        v = v * 10 + (s.at(i++).unicode() - '0');
    return v;
}

// Maps the letter after a backslash to its control character, or to 0 when it names none, which
// the caller reads as "take the letter literally".
char control(char escape)
{
    switch (escape) {
    case 'a':
        return '\a';
    case 'e':
        return '\x1b';
    case 'f':
        return '\f';
    case 'n':
        return '\n';
    case 'r':
        return '\r';
    case 't':
        return '\t';
    case 'v':
        return '\v';
    default:
        return 0;
    }
}

// A value of 0 or one past U+10FFFF gives an empty string, so a bad \x escape adds nothing.
QString codePoint(uint cp)
{
    const char32_t c = cp;
    return cp > 0 && cp <= 0x10FFFF ? QString::fromUcs4(&c, 1) : QString();
}

// The code points of a string; an unpaired surrogate stands for itself.
QVector<char32_t> codePoints(const QString &s)
{
    QVector<char32_t> out;
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        // A high surrogate followed by a low one becomes one code point, so xlit's sides are
        // compared in characters, not UTF-16 units.
        if (c.isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate())
            out.append(QChar::surrogateToUcs4(c, s.at(++i)));
        else
            out.append(c.unicode());
    }
    return out;
}

// The text `format` gives for one match of `subject`, in boost's Perl format as
// regex_replace reads it: $&, $n, ${n}, $`, $', $$, \n (a digit), \l \u \L \U \E,
// \xHH, \x{H...}, control escapes, and any other escaped character as itself.
// `last` is where the previous match ended.
QString expandReplacement(const QString &format, const QRegularExpressionMatch &m,
                          const QString &subject, int last)
{
    QString out;
    CaseState cs;
    for (int i = 0; i < format.size();) {
        const QChar c = format.at(i++);
        // A "$" as the last character fails this test and reaches the final else, where it is
        // copied as itself.
        if (c == QLatin1Char('$') && i < format.size()) {
            const QChar d = format.at(i);
            if (d == QLatin1Char('&')) {
                ++i;
                cs.append(out, m.captured(0));
            } else if (d.isDigit() && d.unicode() < 0x80) {
                cs.append(out, m.captured(digitsAt(format, i)));
            } else if (d == QLatin1Char('{')) {
                // "${" is a group reference only when digits and then "}" follow; otherwise just
                // "$" is written and the "{" is copied on the next pass.
                int j = i + 1;
                const int n = digitsAt(format, j);
                if (j > i + 1 && j < format.size() && format.at(j) == QLatin1Char('}')) {
                    i = j + 1;
                    cs.append(out, m.captured(n));
                } else {
                    cs.append(out, QStringLiteral("$"));
                }
            } else if (d == QLatin1Char('`')) {
                ++i;
                // The prefix runs from where the previous match ended, or from the start, up to
                // this match.
                cs.append(out, subject.mid(last, m.capturedStart() - last));
            } else if (d == QLatin1Char('\'')) {
                ++i;
                // The suffix runs to the end of the subject, past any later matches.
                cs.append(out, subject.mid(m.capturedEnd()));
            } else if (d == QLatin1Char('$')) {
                ++i;
                cs.append(out, QStringLiteral("$"));
            } else {
                // An unknown "$x" writes "$" and leaves x to be read as ordinary text on the next
                // pass.
                cs.append(out, QStringLiteral("$"));
            }
        } else if (c == QLatin1Char('\\') && i < format.size()) {
            const QChar d = format.at(i++);
            // Non-ASCII characters become 0 here, so none of the letter tests below can take them,
            // and they fall through to the literal case.
            const char e = d.unicode() < 0x80 ? char(d.unicode()) : 0;
            // Only one digit follows a backslash: "\12" is group 1 then "2", and "\0" is a literal
            // "0".
            if (e >= '1' && e <= '9') {
                cs.append(out, m.captured(e - '0'));
            } else if (e == 'l' || e == 'u') {
                cs.once = d;
            } else if (e == 'L' || e == 'U') {
                cs.until = d;
            } else if (e == 'E') {
                cs.until = QChar();
            } else if (e == 'x') {
                // "\x" takes up to two hex digits and "\x{...}" up to six; the closing brace is
                // consumed only if it directly follows the digits.
                const bool braced = i < format.size() && format.at(i) == QLatin1Char('{');
                const int from = braced ? i + 1 : i;
                int j = from;
                while (j < format.size() && j - from < (braced ? 6 : 2) &&
                       std::isxdigit(format.at(j).unicode() < 0x80 ? format.at(j).unicode() : 'g'))
                    ++j;
                // No digits at all gives 0, which codePoint turns into nothing.
                const uint cp = format.mid(from, j - from).toUInt(nullptr, 16);
                i = braced && j < format.size() && format.at(j) == QLatin1Char('}') ? j + 1 : j;
                cs.append(out, codePoint(cp));
            } else if (const char ctl = control(e)) {
                cs.append(out, QString(QChar(ctl)));
            } else {
                cs.append(out, QString(d));
            }
        } else {
            cs.append(out, QString(c));
        }
    }
    return out;
}

} // namespace

// The name is the leading run of lowercase ASCII letters, and the first other character is the
// separator: "xform/ao$/o/" splits into "xform", "ao$", "o" and "". Erase needs one part after the
// name and the others need two; any parts beyond those are ignored.
bool SpellingAlgebra::add(const QString &formula, QString &error)
{
    static const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
    int sep = 0;
    while (sep < formula.size() && letters.contains(formula.at(sep)))
        ++sep;
    if (sep == formula.size()) {
        error = QStringLiteral("no separator after the operation's name");
        return false;
    }
    // Rime splits at every separator: a pattern cannot hold it, even escaped.
    const QStringList args = formula.split(formula.at(sep));
    static const QHash<QString, Op> ops{
        {QStringLiteral("xlit"), Op::Xlit},   {QStringLiteral("xform"), Op::Xform},
        {QStringLiteral("erase"), Op::Erase}, {QStringLiteral("derive"), Op::Derive},
        {QStringLiteral("fuzz"), Op::Fuzz},   {QStringLiteral("abbrev"), Op::Abbrev}};
    const auto op = ops.constFind(args.at(0));
    if (op == ops.constEnd()) {
        error = QStringLiteral("unknown operation \"%1\" (xlit, xform, derive, erase, abbrev, "
                               "fuzz)")
                    .arg(args.at(0));
        return false;
    }
    Step step;
    step.op = *op;
    const int needed = step.op == Op::Erase ? 2 : 3;
    if (args.size() < needed) {
        error = step.op == Op::Erase
                    ? QStringLiteral("erase needs a pattern: erase/PATTERN/")
                    : QStringLiteral("%1 needs two parts: %1/LEFT/RIGHT/").arg(args.at(0));
        return false;
    }
    if (step.op == Op::Xlit) {
        const QVector<char32_t> from = codePoints(args.at(1));
        const QVector<char32_t> to = codePoints(args.at(2));
        if (from.size() != to.size()) {
            error = QStringLiteral("xlit's two sides differ in length (%1 and %2 characters)")
                        .arg(from.size())
                        .arg(to.size());
            return false;
        }
        // A character listed twice on the left keeps its last mapping, since insert replaces the
        // earlier one.
        for (int i = 0; i < from.size(); ++i)
            step.map.insert(from.at(i), to.at(i));
        m_steps.append(step);
        return true;
    }
    // Every regex operation needs a non-empty pattern, while an empty replacement is accepted.
    if (args.at(1).isEmpty()) {
        error = QStringLiteral("the pattern is empty");
        return false;
    }
    // Erasing wants the whole spelling to match, as boost::regex_match does.
    step.pattern.setPattern(step.op == Op::Erase ? QRegularExpression::anchoredPattern(args.at(1))
                                                 : args.at(1));
    if (!step.pattern.isValid()) {
        error = QStringLiteral("invalid pattern \"%1\": %2 at character %3")
                    .arg(args.at(1), step.pattern.errorString())
                    .arg(step.pattern.patternErrorOffset() + 1);
        return false;
    }
    if (step.op != Op::Erase)
        step.replacement = args.at(2);
    m_steps.append(step);
    return true;
}

// Any earlier steps are replaced; on the first bad formula the steps are cleared again, so a
// failed parse leaves an empty algebra rather than part of one.
bool SpellingAlgebra::parse(const QStringList &formulas, QString &error)
{
    m_steps.clear();
    for (int i = 0; i < formulas.size(); ++i) {
        QString why;
        if (!add(formulas.at(i), why)) {
            error = QStringLiteral("formula %1 \"%2\": %3").arg(i + 1).arg(formulas.at(i), why);
            m_steps.clear();
            return false;
        }
    }
    return true;
}

int SpellingAlgebra::lowerQualityFormulas() const
{
    return int(std::count_if(m_steps.cbegin(), m_steps.cend(),
                             [](const Step &s) { return s.op == Op::Fuzz || s.op == Op::Abbrev; }));
}

// The return value says whether the step took: for xlit, whether any character had a mapping, even
// to itself; for erase, whether the whole text matched, with out left empty; for the others,
// whether the replaced text differs from text.
bool SpellingAlgebra::apply(const Step &step, const QString &text, QString &out)
{
    switch (step.op) {
    case Op::Xlit: {
        bool mapped = false;
        out.clear();
        for (char32_t c : codePoints(text)) {
            const auto it = step.map.constFind(c);
            mapped = mapped || it != step.map.constEnd();
            out += codePoint(it != step.map.constEnd() ? *it : c);
        }
        return mapped;
    }
    case Op::Erase:
        out.clear();
        // Out stays empty, and spellings treats an empty result as no spelling, so a matching
        // erase removes the spelling.
        return step.pattern.match(text).hasMatch();
    default:
        break;
    }
    // boost::regex_replace: every match replaced, the rest copied.
    out.clear();
    int last = 0;
    auto it = step.pattern.globalMatch(text);
    // Once out passes kMaxLength no further matches are replaced; the text after the last replaced
    // match is still appended below, and spellings drops the overlong result.
    while (it.hasNext() && out.size() <= kMaxLength) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(text).mid(last, m.capturedStart() - last);
        out += expandReplacement(step.replacement, m, text, last);
        last = m.capturedEnd();
    }
    out += QStringView(text).mid(last);
    // A replacement that rebuilds the same text counts as no change, so derive adds nothing and
    // xform keeps the spelling as it was.
    return out != text;
}

// Each step rebuilds the list from scratch out of the current spellings. A syllable that is empty
// or longer than kMaxLength has no spellings.
QVector<Spelling> SpellingAlgebra::spellings(const QString &syllable, bool *cut) const
{
    if (cut)
        *cut = false;
    QVector<Spelling> current;
    if (syllable.isEmpty() || syllable.size() > kMaxLength)
        return current;
    current.append({syllable, SpellingKind::Normal});
    // A spelling reached twice keeps its first place and the better kind.
    auto merge = [cut](QVector<Spelling> &into, const Spelling &s) {
        for (Spelling &x : into) {
            if (x.text == s.text) {
                // SpellingKind is ordered Normal, Fuzzy, Abbreviation, so min keeps the better
                // kind: a spelling reached both as Normal and as Fuzzy stays Normal.
                x.kind = std::min(x.kind, s.kind);
                return;
            }
        }
        // Once into holds kMaxSpellings entries, new texts are dropped and cut records this; texts
        // already present still merge.
        if (into.size() < kMaxSpellings)
            into.append(s);
        else if (cut)
            *cut = true;
    };
    for (const Step &step : m_steps) {
        const bool keepsOld = step.op == Op::Derive || step.op == Op::Fuzz || step.op == Op::Abbrev;
        const SpellingKind kind = step.op == Op::Fuzz     ? SpellingKind::Fuzzy
                                  : step.op == Op::Abbrev ? SpellingKind::Abbreviation
                                                          : SpellingKind::Normal;
        QVector<Spelling> next;
        for (const Spelling &s : current) {
            QString out;
            // A step that does not take keeps the spelling unchanged, whatever its operation; this
            // is how xform and xlit leave unmatched spellings alone.
            if (!apply(step, s.text, out)) {
                merge(next, s);
                continue;
            }
            // The kept old spelling goes into next ahead of the new one.
            if (keepsOld)
                merge(next, s);
            // An empty result is no spelling, as in Rime; an overlong one is none either.
            if (!out.isEmpty() && out.size() <= kMaxLength)
                merge(next, {out, std::max(kind, s.kind)});
        }
        current.swap(next);
        // Once every spelling is erased, no later step can add one back.
        if (current.isEmpty())
            break;
    }
    return current;
}

QStringList SpellingAlgebra::spell(const QString &syllable) const
{
    QStringList out;
    for (const Spelling &s : spellings(syllable)) {
        if (s.kind == SpellingKind::Normal)
            out.append(s.text);
    }
    return out;
}

} // namespace lingbo
