/*
 * Turns each command's declared options into a QCommandLineParser run, its --help text and its
 * JSON description. Args registers every declared option plus --help and parses. It then rewrites
 * Qt's English error texts into the program's wording and checks the positional count and required
 * options, keeping only the first problem it finds. helpText and commandJson read the same Command
 * through allOptions, so --help appears in both. The help text measures widths in terminal
 * columns, counting wide characters as two, and wraps descriptions at 80 columns.
 */
#include "options.h"

#include <QJsonArray>
#include <QRegularExpression>

namespace lingbo::cli
{

namespace
{

constexpr int kWidth = 80;       // columns of every help text
constexpr int kLabelWidth = 18;  // "--challenger TABLE" fits beside its description
constexpr int kDescribedAt = 22; // two spaces, the label, two spaces

// Columns a character takes on a terminal: Chinese characters and full-width forms two.
int columns(QChar c)
{
    const ushort u = c.unicode();
    // A low surrogate counts zero and its high surrogate two, so a surrogate pair takes two
    // columns in all.
    if (c.isLowSurrogate())
        return 0;
    if (c.isHighSurrogate())
        return 2; // the supplementary ideographs
    // Code points in these ranges count two and every other one counts one, so "a中" measures 3
    // columns.
    const bool wide = (u >= 0x1100 && u <= 0x115F) || (u >= 0x2E80 && u <= 0xA4CF) ||
                      (u >= 0xAC00 && u <= 0xD7A3) || (u >= 0xF900 && u <= 0xFAFF) ||
                      (u >= 0xFE30 && u <= 0xFE4F) || (u >= 0xFF00 && u <= 0xFF60) ||
                      (u >= 0xFFE0 && u <= 0xFFE6);
    return wide ? 2 : 1;
}

int columns(const QString &text)
{
    int n = 0;
    for (QChar c : text)
        n += columns(c);
    return n;
}

// `text` as lines of at most `width` columns, broken at blanks.
QStringList wrapped(const QString &text, int width)
{
    QStringList lines;
    QString line;
    // Words come from splitting at single blanks with empty pieces dropped, so runs of blanks
    // collapse; a word wider than width is never broken and takes a line of its own.
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // Example at width 10: "aa bbb cccc dd" first builds "aa bbb" (6 columns); then 6 + 1 + 4
        // = 11 > 10, so a new line starts and ends as "cccc dd".
        if (!line.isEmpty() && columns(line) + 1 + columns(word) > width) {
            lines.append(line);
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    // Empty or all-blank text gives an empty list.
    if (!line.isEmpty())
        lines.append(line);
    return lines;
}

QString optionLabel(const Option &o)
{
    // A switch's label is just "--name"; an option with a value reads like "--challenger TABLE".
    return QStringLiteral("--") + o.name +
           (o.value.isEmpty() ? QString() : QLatin1Char(' ') + o.value);
}

QVector<Option> allOptions(const Command &command)
{
    // --help comes last, after the command's own options, in parsing, help and JSON alike.
    return command.options + QVector<Option>{helpOption()};
}

QString usageLines(const Command &c)
{
    QString first = c.name;
    if (!c.argument.isEmpty())
        first += QLatin1Char(' ') + c.argument;
    // Required options are written out in the first usage line, and any other declared option only
    // adds " [options]". --help is not in c.options, so it never adds the marker.
    bool optional = false;
    for (const Option &o : c.options) {
        if (o.use == Option::Required)
            first += QLatin1Char(' ') + optionLabel(o);
        else
            optional = true;
    }
    if (optional)
        first += QStringLiteral(" [options]");
    QString t = QStringLiteral("usage: lingbo-cli ") + first + QLatin1Char('\n');
    // Further forms are indented by seven spaces, the width of "usage: ", so they line up under
    // the first form.
    for (const QString &line : c.otherUsage)
        t += QStringLiteral("       lingbo-cli ") + c.name + QLatin1Char(' ') + line +
             QLatin1Char('\n');
    return t;
}

// Qt's parser says what went wrong in its own words (the CLI loads no translation);
// these are the program's.
QString parseError(const QCommandLineParser &parser, const QStringList &arguments)
{
    // Qt reports unknown names without dashes. The typed arguments show whether the long form was
    // used, so "--foo=1" is reported as "--foo" and anything else with one dash.
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty()) {
        const QString name = unknown.first();
        const QString longForm = QStringLiteral("--") + name;
        bool typedLong = false;
        for (const QString &a : arguments)
            typedLong = typedLong || a == longForm || a.startsWith(longForm + QLatin1Char('='));
        const QString dashes = typedLong ? QStringLiteral("--") : QStringLiteral("-");
        return QStringLiteral("unknown option %1%2").arg(dashes, name);
    }
    // These patterns match Qt's English error texts and reuse the option name that Qt quoted; a
    // text that matches none of them is returned unchanged.
    static const QRegularExpression missing(QStringLiteral("^Missing value after '(.*)'\\.$"));
    static const QRegularExpression unexpected(
        QStringLiteral("^Unexpected value after '(.*)'\\.$"));
    const QString text = parser.errorText();
    QRegularExpressionMatch m = missing.match(text);
    if (m.hasMatch())
        return QStringLiteral("option %1 needs a value").arg(m.captured(1));
    m = unexpected.match(text);
    if (m.hasMatch())
        return QStringLiteral("option %1 takes no value").arg(m.captured(1));
    if (text == QLatin1String("Unknown option ''."))
        return QStringLiteral("unknown option --");
    return text;
}

} // namespace

const Option &helpOption()
{
    // One shared instance: a switch with no value and the default Once use.
    static const Option help{QStringLiteral("help"), QString(),
                             QStringLiteral("print this help and exit")};
    return help;
}

Args::Args(const Command &command, const QStringList &arguments)
    : m_command(command), m_parser(std::make_unique<QCommandLineParser>())
{
    // m_declared records each name, so has and values can answer for undeclared names without
    // asking the parser.
    for (const Option &o : allOptions(command)) {
        m_declared.insert(o.name);
        m_parser->addOption(o.value.isEmpty() ? QCommandLineOption(o.name, o.help)
                                              : QCommandLineOption(o.name, o.help, o.value));
    }
    // The command's name goes first because QCommandLineParser::parse takes the first element as
    // the program name; on failure m_positional stays empty.
    if (!m_parser->parse(QStringList{command.name} + arguments)) {
        m_error = parseError(*m_parser, arguments);
        return;
    }
    m_positional = m_parser->positionalArguments();
    // --help skips the positional and required-option checks, so "race --help" succeeds without an
    // ARTICLE.
    if (has(QStringLiteral("help")))
        return;
    switch (command.positionals) {
    case Positionals::One:
        if (m_positional.size() != 1)
            m_error = QStringLiteral("needs exactly one %1").arg(command.argument);
        break;
    case Positionals::None:
        if (!m_positional.isEmpty())
            m_error = QStringLiteral("%1 takes no positional argument").arg(command.name);
        break;
    case Positionals::OneOrMore:
        if (m_positional.isEmpty())
            m_error = QStringLiteral("needs at least one %1")
                          .arg(QString(command.argument).remove(QStringLiteral("...")));
        break;
    case Positionals::Own:
        break;
    }
    // Only the first problem is kept: a positional error, or an earlier missing required option,
    // stops later ones from being reported. A required option given with an empty value counts as
    // missing.
    for (const Option &o : command.options) {
        if (m_error.isEmpty() && o.use == Option::Required && value(o.name).isEmpty())
            m_error = QStringLiteral("needs ") + optionLabel(o);
    }
}

Args::~Args() = default;

bool Args::has(const QString &name) const
{
    return m_declared.contains(name) && m_parser->isSet(name);
}

QString Args::value(const QString &name) const
{
    const QStringList all = values(name);
    // With "--other a --other b", values gives [a, b] and value gives b; an undeclared or absent
    // option gives an empty string.
    return all.isEmpty() ? QString() : all.last();
}

QStringList Args::values(const QString &name) const
{
    return m_declared.contains(name) ? m_parser->values(name) : QStringList();
}

QString entryLines(const QVector<QPair<QString, QString>> &entries)
{
    // Descriptions start at column 22 and wrap within the remaining 58 columns.
    const QString indent(kDescribedAt, QLatin1Char(' '));
    QString t;
    for (const auto &entry : entries) {
        const QStringList lines = wrapped(entry.second, kWidth - kDescribedAt);
        QString label = QStringLiteral("  ") + entry.first;
        // A label wider than 18 columns goes on a line of its own, and its description starts on
        // the next line at the indent. A shorter label is padded so the description starts at
        // column 22; for example "  --challenger TABLE" (20 columns) gets two spaces.
        if (columns(entry.first) > kLabelWidth) {
            t += label + QLatin1Char('\n');
            label = indent;
        } else {
            label += QString(kDescribedAt - columns(label), QLatin1Char(' '));
        }
        for (const QString &line : lines) {
            t += label + line + QLatin1Char('\n');
            label = indent;
        }
    }
    return t;
}

QString helpText(const Command &c)
{
    QVector<QPair<QString, QString>> entries;
    // Repeatable options get " (repeatable)" appended before the text is wrapped.
    for (const Option &o : allOptions(c))
        entries.append(
            {optionLabel(o),
             o.help + (o.use == Option::Repeatable ? QStringLiteral(" (repeatable)") : QString())});
    // Order: usage lines, a blank line, the description as written, the option entries and a blank
    // line, then the notes if there are any.
    QString t = usageLines(c) + QLatin1Char('\n') + c.description + QLatin1Char('\n') +
                entryLines(entries) + QLatin1Char('\n');
    if (!c.notes.isEmpty())
        t += c.notes + QLatin1Char('\n');
    // Only the wording for status 1 varies by command, through refused; the sentence is wrapped to
    // the full 80 columns.
    const QString exit = QStringLiteral("Exit status: 0 on success, 1 for %1, 2 for bad usage or "
                                        "a file that cannot be read or written, 130 when "
                                        "interrupted.")
                             .arg(c.refused);
    return t + wrapped(exit, kWidth).join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QJsonObject commandJson(const Command &c)
{
    QJsonArray options;
    for (const Option &o : allOptions(c)) {
        // Each option has a single use, so repeatable and required are never both true; --help is
        // listed here too.
        options.append(QJsonObject{{QStringLiteral("name"), o.name},
                                   {QStringLiteral("value"), o.value},
                                   {QStringLiteral("help"), o.help},
                                   {QStringLiteral("repeatable"), o.use == Option::Repeatable},
                                   {QStringLiteral("required"), o.use == Option::Required}});
    }
    // Indexed by the enum's value, so this list must keep the order of Positionals: None, One,
    // OneOrMore, Own.
    static const char *const positionals[] = {"none", "one", "one or more", "own"};
    return QJsonObject{
        {QStringLiteral("name"), c.name},
        {QStringLiteral("argument"), c.argument},
        {QStringLiteral("positionals"), QLatin1String(positionals[int(c.positionals)])},
        {QStringLiteral("summary"), c.summary},
        {QStringLiteral("usage"), usageLines(c)},
        {QStringLiteral("description"), c.description},
        {QStringLiteral("notes"), c.notes},
        {QStringLiteral("refused"), c.refused},
        {QStringLiteral("options"), options}};
}

} // namespace lingbo::cli
