// lingbo-cli evaluate.
#include <QFileInfo>
#include <QJsonDocument>

#include "cli.h"
#include "evaluate/evaluation.h"
#include "evaluate/evaluationreport.h"

namespace lingbo::cli
{

namespace
{

// Runs the evaluate command in four steps. It reads TABLE, builds frequencies from --freq or
// --article if either is given, and extends the standard character sets with each --charset file.
// It then evaluates and prints either the text report or, with --json, indented JSON. Unreadable
// files end with Usage, while refusals and a malformed frequency list end with Refused.
int runEvaluate(const Args &a)
{
    const QString freqOption = QStringLiteral("freq"), articleOption = QStringLiteral("article");
    // The loop below assigns `frequencies` once per given option, so with both options the second
    // would silently replace the first. The clash is therefore refused before any file is read.
    if (a.has(freqOption) && a.has(articleOption)) {
        err(QStringLiteral("--freq and --article exclude each other\n"));
        return Usage;
    }
    QString table;
    const QString tablePath = a.positional().first();
    bool imported = false;
    // readAnyTableArg returning false stops the run as Refused. When it sets `imported`, the
    // plain-text read below is skipped; otherwise TABLE is read as plain text.
    if (!readAnyTableArg(tablePath, table, imported))
        return Refused;
    QString why;
    if (!imported && !readInput(tablePath, table, &why)) {
        err(QStringLiteral("cannot read the table %1: %2\n").arg(tablePath, why));
        return Usage;
    }

    // Stays default-constructed when neither option is given; the help says only the static
    // figures are then given.
    CharFrequencies frequencies;
    for (const QString &option : {freqOption, articleOption}) {
        if (!a.has(option))
            continue;
        QString text;
        const QString path = a.value(option);
        if (!readInput(path, text, &why)) {
            err(QStringLiteral("cannot read %1 (--%2): %3\n").arg(path, option, why));
            return Usage;
        }
        // Only frequenciesFromList receives `skipped` and `error`. After --article they stay 0 and
        // empty, so neither message below can come from an article.
        int skipped = 0;
        QString error;
        frequencies = option == freqOption ? frequenciesFromList(text, &skipped, &error)
                                           : frequenciesFromArticle(text);
        // Unlike an unreadable file (Usage), a malformed list is content the command refuses, so
        // it exits Refused.
        if (!error.isEmpty()) {
            err(QStringLiteral("%1: %2\n").arg(path, error));
            return Refused;
        }
        // Skipped lines do not stop the run: a list with 3 lines lacking a tab prints "3 lines …
        // skipped" and evaluation goes on with the rest.
        if (skipped > 0)
            err(QStringLiteral("%1: %2 lines without \"text TAB number\" skipped\n")
                    .arg(path)
                    .arg(skipped));
    }

    // Standard sets come first, then each --charset file in command-line order. Each is named by
    // QFileInfo::completeBaseName, which drops only the last suffix: "my.set.txt" gives the set
    // "my.set".
    QVector<CharSet> sets = standardCharSets();
    for (const QString &path : a.values(QStringLiteral("charset"))) {
        QString text;
        if (!readInput(path, text, &why)) {
            err(QStringLiteral("cannot read the character set %1: %2\n").arg(path, why));
            return Usage;
        }
        sets.append(charSetFromText(QFileInfo(path).completeBaseName(), text));
    }

    // The same Evaluation feeds both outputs, so the JSON and the text report always describe one
    // computation.
    const Evaluation ev = evaluateTable(table, frequencies, sets);
    if (a.has(QStringLiteral("json")))
        out(QString::fromUtf8(QJsonDocument(evaluationJson(ev)).toJson(QJsonDocument::Indented)));
    else
        out(evaluationReport(ev));
    return Ok;
}

} // namespace

// Registers evaluate with exactly one positional TABLE. --charset is the one repeatable option;
// --freq and --article each take one FILE. The help text describes the steps runEvaluate takes, so
// a change to either should be checked against the other.
const Command evaluateCommand{
    QStringLiteral("evaluate"),
    QStringLiteral("TABLE"),
    Positionals::One,
    QStringLiteral("a code table judged on its own, weighted by frequency"),
    QStringLiteral(
        "Judges a code table on its own (码表评测). Its single characters (CJK ideographs)\n"
        "count; a table with a code ending in _ is read as a race table, any other in file\n"
        "order as candidate order. Prints static duplicates by full and by shortest code for\n"
        "GB2312, GB2312一级, 通用规范, 通用规范一级 and every --charset file (the ideographs\n"
        "in it, named after the file), then, weighted by frequency: selection rates, code\n"
        "lengths, the gain curve of short codes, speed equivalents and key heat. TABLE may\n"
        "be in any format lingbo-cli import reads.\n"),
    {{QStringLiteral("freq"), QStringLiteral("FILE"),
      QStringLiteral("frequencies from lines \"text TAB number\"")},
     {QStringLiteral("article"), QStringLiteral("FILE"),
      QStringLiteral("frequencies from the character counts of an article (without either, only "
                     "the static figures are given; not with --freq)")},
     {QStringLiteral("charset"), QStringLiteral("FILE"), QStringLiteral("one more character set"),
      Option::Repeatable},
     {QStringLiteral("json"), QString(),
      QStringLiteral("the figures as JSON, unrounded (null where nothing weighs)")}},
    QString(),
    QStringLiteral("a table in another format that cannot be imported or a malformed frequency "
                   "list"),
    {},
    false,
    runEvaluate};

} // namespace lingbo::cli
