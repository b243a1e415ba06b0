/*
 * Builds the JSON object that race --json prints. raceJson puts the article length, report,
 * verdict and shard at the top and adds one object per side. For each side, sideJson copies the
 * tally's figures and viewsJson adds the text of each detail view, with null where the view is
 * refused. The key usage, fingering and other-file views are computed only when bothTyped holds
 * for both tallies; raceJson works this out once and hands it to both sides. Some texts go through
 * JsonOut::text when a JsonOut is given, and the rest are stored as plain strings.
 */
#include "racejson.h"

#include <QJsonArray>

#include "race/report.h"
#include "views/detailviews.h"
#include "views/fingering.h"
#include "views/keyusage.h"
#include "views/otherstats.h"

namespace lingbo::cli
{

namespace
{

// Each entry becomes a two-element array [text, count], in list order.
QJsonArray tallyJson(const TallyList &list)
{
    QJsonArray a;
    for (const TallyEntry &e : list)
        a.append(QJsonArray{e.text, e.count});
    return a;
}

// Works for any array length N; the counts keep their order, so index i in the JSON is index i in
// the tally.
template <size_t N> QJsonArray countsJson(const std::array<qint32, N> &counts)
{
    QJsonArray a;
    for (qint32 c : counts)
        a.append(c);
    return a;
}

// A text as it goes into the document: through `json` when given.
QJsonValue textValue(const QString &text, JsonOut *json)
{
    // Without a JsonOut the text is stored inline as a string.
    return json ? json->text(text) : QJsonValue(text);
}

QJsonObject sideJson(const QString &name, const RaceTally &t, JsonOut *json)
{
    QJsonObject o;
    o.insert(QStringLiteral("name"), name);
    // Only these three texts can go through json; the fields ending in Text below stay plain
    // strings.
    o.insert(QStringLiteral("keySequence"), textValue(t.keySequence, json));
    o.insert(QStringLiteral("nonHanzi"), textValue(t.nonHanzi, json));
    o.insert(QStringLiteral("missingChars"), textValue(t.missingChars, json));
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

// json defaults to null, so callers that leave it out store the view inline.
QJsonValue orNull(const std::optional<QString> &view, JsonOut *json = nullptr)
{
    return view ? textValue(*view, json) : QJsonValue(QJsonValue::Null);
}

// Every view of one side, as the result box shows it right after the race.
// `bothTyped` is the guard of the commands that analyse both contestants.
QJsonObject viewsJson(Side side, const RaceTally &t, bool bothTyped, int articleLength,
                      const QString &keyMethod, const QList<OtherFile> &others, JsonOut *json)
{
    // One ReportSlots per call, shared by every view of this side.
    ReportSlots reports;
    QJsonObject o;
    // The first element of each pair is the JSON key; detail views are inserted under these keys,
    // with null when detailView gives no text.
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
                 orNull(detailView(d.second, t, articleLength, reports, side), json));
    // view is a callable, so its computation runs only when bothTyped holds; otherwise the key is
    // still present, with null.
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
        // An other file's view is null when the file could not be read, when bothTyped fails, or
        // when the file's switches do not analyse this side.
        if (f.readable && bothTyped && OtherStatsSwitches::of(f.text).analyses(side))
            view = otherStatsView(f.name, f.text, t, articleLength, reports, side);
        // The key is derived from the file name, so two --other files with the same NAME leave
        // only the later view, because insert replaces an existing key.
        o.insert(QStringLiteral("other:") + f.name, orNull(view));
    }
    return o;
}

} // namespace

QJsonObject raceJson(const RaceSetup &setup, int articleLength, const RaceOutcome &race,
                     const QList<OtherFile> &others, const QJsonObject &shard, JsonOut *json)
{
    const RaceTally &zt = race.champion.tally;
    const RaceTally &kt = race.challenger.tally;
    QJsonObject o;
    o.insert(QStringLiteral("articleLength"), articleLength);
    o.insert(QStringLiteral("report"), raceReport(race.championLine, race.challengerLine));
    o.insert(QStringLiteral("verdict"), race.message);
    // Computed once, so both sides' views follow the same guard.
    const bool typed = bothTyped(zt, kt);
    QJsonObject zo = sideJson(setup.champion.name, zt, json);
    // Each side's fingering uses that side's own key method, while both sides get the same list of
    // other files.
    zo.insert(QStringLiteral("views"), viewsJson(Side::Champion, zt, typed, articleLength,
                                                 setup.champion.keyMethod, others, json));
    QJsonObject ko = sideJson(setup.challenger.name, kt, json);
    ko.insert(QStringLiteral("views"), viewsJson(Side::Challenger, kt, typed, articleLength,
                                                 setup.challenger.keyMethod, others, json));
    o.insert(QStringLiteral("champion"), zo);
    o.insert(QStringLiteral("challenger"), ko);
    // The shard object is inserted as given, without changes.
    o.insert(QStringLiteral("shard"), shard);
    return o;
}

} // namespace lingbo::cli
