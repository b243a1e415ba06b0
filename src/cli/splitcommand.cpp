// lingbo-cli split: a corpus cut into files at safe places, so that races of the
// files merge into the race of the whole.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "corpus/articlereader.h"
#include "corpus/piecerace.h"
#include "corpusoptions.h"
#include "text/filewrite.h"

namespace lingbo::cli
{

namespace
{

int runSplit(const Args &a)
{
    int status = Ok;
    AppSettings s;
    if (!settingsOfArgs(a, s, status))
        return status;
    const QString dir = a.value(QStringLiteral("out-dir"));
    int chars = 1000000;
    if (a.has(QStringLiteral("chars"))) {
        bool ok = false;
        chars = a.value(QStringLiteral("chars")).toInt(&ok);
        if (!ok || chars < 1) {
            err(QStringLiteral("--chars wants a number of at least 1\n"));
            return Usage;
        }
    }
    RaceSetup setup;
    if (!raceSetupOfArgs(a, s, setup, status))
        return status;
    const QString path = a.positional().first();
    QFile file(path);
    const bool streaming = openForStreaming(path, file);
    QString buffer;
    if (streaming) {
        openRaceTables(a, s, setup);
    } else {
        file.close();
        if (!prepareRace(a, s, setup, status))
            return status;
        buffer = setup.article;
        setup.article.clear();
    }
    const CutRule rule(setup);
    if (!rule.any()) {
        err(QStringLiteral("no place of any article is safe to cut with these tables (a word "
                           "with a blank, a code with a Chinese character, or no symbol "
                           "file): race the article whole\n"));
        return Refused;
    }
    if (!QDir().mkpath(dir)) {
        err(QStringLiteral("cannot make the folder %1\n").arg(shown(dir)));
        return Usage;
    }
    const QString name =
        path == QLatin1String("-") ? QStringLiteral("stdin") : QFileInfo(path).completeBaseName();
    ArticleReader reader(file);
    bool more = streaming;
    QString tail;
    QStringList written;
    auto undo = [&written] {
        for (const QString &w : written)
            QFile::remove(w);
    };
    qint64 total = 0;
    while (true) {
        int cut = -1;
        while (more && (cut = rule.nextCut(buffer, chars)) < 0)
            more = reader.readMore(buffer);
        if (cut < 0)
            cut = rule.nextCut(buffer, chars);
        if (buffer.isEmpty())
            break;
        const QString piece = cut < 0 ? buffer : buffer.left(cut);
        buffer.remove(0, piece.size());
        if (rule.spoiledBy(tail + piece)) {
            undo();
            err(QStringLiteral("%1 holds a table word that can match inside codes (such as a "
                               "row for ↓): it races only whole and cannot be split\n")
                    .arg(shown(path)));
            return Refused;
        }
        tail = piece.right(rule.spoilerReach() - 1);
        const QString part = QDir(dir).filePath(
            QStringLiteral("%1-%2.txt").arg(name).arg(written.size() + 1, 4, 10, QLatin1Char('0')));
        {
            // Ctrl-C waits for the part being written: no half-written file.
            InterruptDeferred deferred;
            if (!writeFileWhole(part, piece.toUtf8())) {
                undo();
                err(QStringLiteral("cannot write %1\n").arg(shown(part)));
                return Usage;
            }
        }
        written.append(part);
        total += piece.size();
    }
    if (total == 0) {
        err(QStringLiteral("赛文不能为空！\n"));
        return Refused;
    }
    out(written.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    return Ok;
}

} // namespace

const Command splitCommand{
    QStringLiteral("split"),
    QStringLiteral("ARTICLE"),
    Positionals::One,
    QStringLiteral("cut a corpus into files at places no word spans"),
    QStringLiteral(
        "Cuts ARTICLE (a file, or - for standard input), normalised as the race reads it,\n"
        "into files DIR/NAME-0001.txt, NAME-0002.txt ... of about N characters each\n"
        "(default 1000000), each cut at the first safe place after N characters for the\n"
        "tables the options name: no word of either side can span it. Races of the files\n"
        "(race --json, keystats --json) then merge with `lingbo-cli merge` into the race\n"
        "of the whole. A file is read block by block. Prints the files written.\n"),
    QVector<Option>{{QStringLiteral("out-dir"), QStringLiteral("DIR"),
                     QStringLiteral("the folder of the parts (made if missing)"),
                     Option::Required}} +
        raceOptions() +
        QVector<Option>{{QStringLiteral("chars"), QStringLiteral("N"),
                         QStringLiteral("characters per part before the cut (at least 1)")}},
    QString(),
    QStringLiteral("tables that leave no safe place, an article holding a word that forbids "
                   "cutting (no part is then left) or an empty article"),
    {},
    false,
    runSplit};

} // namespace lingbo::cli
