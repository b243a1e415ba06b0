// The commands' declarations: each option is written once, with its help, and the
// parser (Qt's QCommandLineParser), `--help`, the usage errors and the JSON of
// `lingbo-cli --help-json` (for man pages and completion) all come from it.
#pragma once

#include <QCommandLineParser>
#include <QJsonObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

namespace lingbo::cli
{

// One option of a command.
struct Option {
    enum Use { Once, Repeatable, Required };
    QString name;  // as typed after "--"
    QString value; // what it takes, as help shows it ("FILE"); empty for a switch
    QString help;  // one paragraph: --help wraps it
    Use use = Once;
};

// How many positional arguments a command takes; Own: the command checks them itself.
enum class Positionals { None, One, OneOrMore, Own };

class Args;

struct Command {
    QString name;
    QString argument; // the positional argument as help names it ("ARTICLE"); empty for none
    Positionals positionals = Positionals::One;
    QString summary;     // its line in lingbo-cli --help
    QString description; // the paragraphs between the usage and the options, as written
    QVector<Option> options;
    QString notes;              // paragraphs after the options, as written; may be empty
    QString refused;            // what makes it exit with status 1 ("an empty article")
    QStringList otherUsage;     // further usage lines, after "lingbo-cli NAME "
    bool drawsPictures = false; // needs a QGuiApplication to run
    int (*run)(const Args &) = nullptr;
};

// The command line of one command, parsed by its declarations.
class Args
{
public:
    // `arguments` without the program's and the command's names.
    Args(const Command &command, const QStringList &arguments);
    ~Args();
    Args(const Args &) = delete;
    Args &operator=(const Args &) = delete;

    const Command &command() const { return m_command; }
    // What is wrong with the command line (an unknown option, a value missing, the
    // wrong number of positional arguments, a required option left out), or nothing.
    const QString &error() const { return m_error; }
    bool ok() const { return m_error.isEmpty(); }
    // Whether the option was given; never for one the command does not declare, so
    // shared code may ask for what only some commands have.
    bool has(const QString &name) const;
    // The value of an option; the last one when it was given more than once.
    QString value(const QString &name) const;
    QStringList values(const QString &name) const;
    const QStringList &positional() const { return m_positional; }

private:
    const Command &m_command;
    std::unique_ptr<QCommandLineParser> m_parser;
    QSet<QString> m_declared;
    QStringList m_positional;
    QString m_error;
};

// The options every command has besides its own: --help.
const Option &helpOption();

// `lingbo-cli NAME --help`.
QString helpText(const Command &command);

// The help lines of a list of entries: "  NAME VALUE" and the description wrapped
// beside it, as every --help shows options and commands.
QString entryLines(const QVector<QPair<QString, QString>> &entries);

// The declarations as JSON: name, argument, summary, usage, options with value, help,
// repeatable and required.
QJsonObject commandJson(const Command &command);

} // namespace lingbo::cli
