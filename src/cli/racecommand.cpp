// lingbo-cli race: the race of the 开赛 button, headless.
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "analysis/detailviews.h"
#include "analysis/fingering.h"
#include "analysis/keyusage.h"
#include "analysis/otherstats.h"
#include "cli.h"
#include "corpusoptions.h"
#include "race/article.h"
#include "race/codetable.h"
#include "race/racedriver.h"
#include "race/report.h"
#include "race/textdecode.h"

namespace lingbo::cli
{

namespace
{

const char *const kRaceHelp =
    "usage: lingbo-cli race ARTICLE [options]\n"
    "\n"
    "Races the champion's and the challenger's code tables on ARTICLE (a file, or -\n"
    "for standard input) and prints both report lines and the closing message.\n"
    "Settings come from CONFIG/settings.ini in the current directory (never written).\n"
    "\n" LINGBO_RACE_OPTIONS_HELP
    "  --json              print one JSON object with every figure instead, and for\n"
    "                      each side under \"views\" the text of every detail view\n"
    "                      (null where the window would refuse it)\n"
    "  --other FILE        with --json, add the view \"other:NAME\" of the word-list\n"
    "                      file FILE for each side (NAME: the file name with every\n"
    "                      \".txt\" removed; null for a side the file does not switch\n"
    "                      on, or when FILE cannot be read); repeatable\n"
    "  --engine fast|literal  the indexed engine (default) or the row-by-row "
    "reference\n" LINGBO_JOBS_HELP "\n"
    "Exit status: 0 on success, 1 for an empty article, 2 for bad usage or an\n"
    "unreadable article. A missing table is not an error: its side types nothing.\n";

QJsonArray tallyJson(const TallyList &list)
{
    QJsonArray a;
    for (const TallyEntry &e : list)
        a.append(QJsonArray{e.text, e.count});
    return a;
}

template <size_t N> QJsonArray countsJson(const std::array<qint32, N> &counts)
{
    QJsonArray a;
    for (qint32 c : counts)
        a.append(c);
    return a;
}

QJsonObject sideJson(const QString &name, const RaceTally &t)
{
    QJsonObject o;
    o.insert(QStringLiteral("name"), name);
    o.insert(QStringLiteral("keySequence"), t.keySequence);
    o.insert(QStringLiteral("nonHanzi"), t.nonHanzi);
    o.insert(QStringLiteral("missingChars"), t.missingChars);
    o.insert(QStringLiteral("allCodes"), tallyJson(t.allCodes));
    o.insert(QStringLiteral("selections"), tallyJson(t.selections));
    o.insert(QStringLiteral("words"), tallyJson(t.words));
    o.insert(QStringLiteral("codes1"), tallyJson(t.codes1));
    o.insert(QStringLiteral("codes2"), tallyJson(t.codes2));
    o.insert(QStringLiteral("codes3"), tallyJson(t.codes3));
    o.insert(QStringLiteral("codes4"), tallyJson(t.codes4));
    o.insert(QStringLiteral("codes5"), tallyJson(t.codes5));
    o.insert(QStringLiteral("codesOther"), tallyJson(t.codesOther));
    o.insert(QStringLiteral("selectionCount"), t.selectionCount);
    o.insert(QStringLiteral("selectionChars"), t.selectionChars);
    o.insert(QStringLiteral("wordCount"), t.wordCount);
    o.insert(QStringLiteral("wordChars"), t.wordChars);
    o.insert(QStringLiteral("codeUses"), countsJson(t.codeUses));
    o.insert(QStringLiteral("codeChars"), countsJson(t.codeChars));
    o.insert(QStringLiteral("selectionsByCodeLength"), countsJson(t.selectionsByCodeLength));
    o.insert(QStringLiteral("selectionCharsByCodeLength"),
             countsJson(t.selectionCharsByCodeLength));
    o.insert(QStringLiteral("wordsByLength"), countsJson(t.wordsByLength));
    o.insert(QStringLiteral("wordCharsByLength"), countsJson(t.wordCharsByLength));
    o.insert(QStringLiteral("spaceCount"), t.spaceCount);
    o.insert(QStringLiteral("keyCount"), t.keyCount);
    o.insert(QStringLiteral("codeLengthText"), t.codeLengthText);
    o.insert(QStringLiteral("speedText"), t.speedText);
    o.insert(QStringLiteral("selectionRateText"), t.selectionRateText);
    o.insert(QStringLiteral("wordRateText"), t.wordRateText);
    o.insert(QStringLiteral("fingeringText"), t.fingeringText);
    return o;
}

// A word-list file of --other, read once.
struct OtherFile {
    QString name;
    QString text;
    bool readable = false;
};

QJsonValue orNull(const std::optional<QString> &view)
{
    return view ? QJsonValue(*view) : QJsonValue(QJsonValue::Null);
}

// Every view of one side, as the result box shows it right after the race.
// `bothTyped` is the guard of the commands that analyse both contestants.
QJsonObject viewsJson(Side side, const RaceTally &t, bool bothTyped, int articleLength,
                      const QString &keyMethod, const QList<OtherFile> &others)
{
    ReportSlots reports;
    QJsonObject o;
    const std::pair<const char *, Detail> details[] = {{"keys", Detail::Keys},
                                                       {"nonHanzi", Detail::NonHanzi},
                                                       {"missing", Detail::Missing},
                                                       {"selections", Detail::Selections},
                                                       {"words", Detail::Words},
                                                       {"codes1", Detail::Codes1},
                                                       {"codes2", Detail::Codes2},
                                                       {"codes3", Detail::Codes3},
                                                       {"codes4", Detail::Codes4},
                                                       {"codes5", Detail::Codes5},
                                                       {"codesOther", Detail::CodesOther},
                                                       {"allCodes", Detail::AllCodes}};
    for (const auto &d : details)
        o.insert(QLatin1String(d.first),
                 orNull(detailView(d.second, t, articleLength, reports, side)));
    auto guarded = [&](auto view) {
        return bothTyped ? std::optional<QString>(view()) : std::nullopt;
    };
    o.insert(QStringLiteral("keyUsageAll"),
             orNull(guarded([&] { return keyUsageView(t, false, reports, side); })));
    o.insert(QStringLiteral("keyUsageLetters"),
             orNull(guarded([&] { return keyUsageView(t, true, reports, side); })));
    o.insert(QStringLiteral("fingering"),
             orNull(guarded([&] { return computeFingering(t, keyMethod, reports, side).view; })));
    for (const OtherFile &f : others) {
        std::optional<QString> view;
        if (f.readable && bothTyped && OtherStatsSwitches::of(f.text).analyses(side))
            view = otherStatsView(f.name, f.text, t, articleLength, reports, side);
        o.insert(QStringLiteral("other:") + f.name, orNull(view));
    }
    return o;
}

} // namespace

int runRace(const QStringList &args)
{
    const Args a(args,
                 raceOptions() + QStringList{QStringLiteral("engine"), QStringLiteral("other"),
                                             QStringLiteral("jobs")},
                 {QStringLiteral("json"), QStringLiteral("help")});
    int status = Ok;
    AppSettings s;
    if (!parseCommand(a, kRaceHelp, QStringLiteral("ARTICLE"), status, &s))
        return status;
    const QString engineName = a.value(QStringLiteral("engine"));
    if (!engineName.isEmpty() && engineName != QLatin1String("fast") &&
        engineName != QLatin1String("literal")) {
        err(QStringLiteral("--engine is fast or literal\n"));
        return Usage;
    }
    const Engine engine = engineName == QLatin1String("literal") ? Engine::Literal : Engine::Fast;
    int jobs = 1;
    if (!parseJobs(a, jobs, status))
        return status;
    RaceSetup setup;
    RaceOutcome race;
    // Only the report lines need no key: those races stream their article.
    if (!a.has(QStringLiteral("json")) && !s.Zf && a.positional().value(0) != QLatin1String("-")) {
        if (!streamRace(a, s, jobs, engine, setup, race, status))
            return status;
    } else {
        if (!prepareRace(a, s, setup, status))
            return status;
        setup.engine = engine;
        race = raceArticle(setup, jobs);
    }
    for (Side side : {Side::Champion, Side::Challenger})
        if (race.side(side).end == PassEnd::KeySequenceTooLong)
            err(QStringLiteral("%1: the key sequence would pass %2 keys; this side's race "
                               "stopped there and its figures are empty\n")
                    .arg(setup.entrant(side).name)
                    .arg(kMaxKeySequence));
    const RaceTally &zt = race.champion.tally;
    const RaceTally &kt = race.challenger.tally;
    const QString &zLine = race.championLine;
    const QString &kLine = race.challengerLine;
    const QString &message = race.message;
    const Entrant &champion = setup.champion;
    const Entrant &challenger = setup.challenger;

    if (a.has(QStringLiteral("json"))) {
        QJsonObject o;
        o.insert(QStringLiteral("articleLength"), setup.article.size());
        o.insert(QStringLiteral("report"), raceReport(zLine, kLine));
        o.insert(QStringLiteral("verdict"), message);
        QList<OtherFile> others;
        for (const QString &path : a.values(QStringLiteral("other"))) {
            OtherFile f;
            f.name = otherStatsEntryName(QFileInfo(path).fileName());
            f.readable = readTextFile(path, f.text);
            others.append(f);
        }
        const bool typed = bothTyped(zt, kt);
        QJsonObject zo = sideJson(champion.name, zt);
        zo.insert(QStringLiteral("views"),
                  viewsJson(Side::Champion, zt, typed, setup.article.size(), s.Zjf, others));
        QJsonObject ko = sideJson(challenger.name, kt);
        ko.insert(QStringLiteral("views"),
                  viewsJson(Side::Challenger, kt, typed, setup.article.size(), s.Kjf, others));
        o.insert(QStringLiteral("champion"), zo);
        o.insert(QStringLiteral("challenger"), ko);
        out(QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Indented)));
        return Ok;
    }
    out(zLine + QLatin1Char('\n') + kLine + QLatin1Char('\n') + message + QLatin1Char('\n'));
    return Ok;
}

} // namespace lingbo::cli
