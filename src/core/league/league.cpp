/*
 * Races every table over every article alone: each table is the champion, against an empty
 * challenger. Results are ranked per article and summed per table. runLeague lays the
 * table-by-article grid out as indices, and forEachIndex hands them to worker threads. raceOne
 * fills each slot, and only finished slots go on to rankResults and overallOf. An article given
 * only by path is raced piece by piece through ArticleStream, with SideMerger and LimitFigures
 * adding the pieces up; if that stream does not finish, the file is read whole and raced at once.
 */
#include "league.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "corpus/piecerace.h"
#include "corpus/piecestream.h"
#include "limit/limitreport.h"
#include "race/article.h"
#include "text/textdecode.h"

namespace lingbo
{

namespace
{

// m is keys per typed character, and speed is rate × 60 / m; e.g. 300 keys over 200 characters
// gives m = 1.5, and rate 6 gives 6 × 60 / 1.5 = 240. No typed characters, or no keys, gives
// fixed2(0).
QString speedOf(double rate, qint64 keys, qint64 typed)
{
    const double m = typed != 0 ? double(keys) / double(typed) : 0.0;
    return fixed2(m != 0 ? rate * 60 / m : 0.0);
}

// Percent with two decimals, e.g. 37 of 200 gives "18.50%"; a zero base gives "0.00%" instead of
// dividing by zero.
QString shareOf(qint64 part, qint64 base)
{
    if (base == 0)
        return QStringLiteral("0.00%");
    return QString::number(double(part) * 100 / double(base), 'f', 2) + QLatin1Char('%');
}

// The figures of one side's pass over the article and, with equivalents, its limit.
void fillFigures(LeagueResult &r, const RaceTally &t, int missing)
{
    // `missing` comes in separately because the streamed path takes it from the merger and the
    // whole-text path from the size of missingChars.
    r.keyCount = t.keyCount;
    r.spaceCount = t.spaceCount;
    r.missing = missing;
    r.selectionChars = t.selectionChars;
    r.wordChars = t.wordChars;
    r.speedText = t.speedText;
    r.codeLengthText = t.codeLengthText;
    r.selectionRateText = t.selectionRateText;
    r.wordRateText = t.wordRateText;
}

void fillLimit(LeagueResult &r, const SideLimit &limit)
{
    // Needs articleLength and missing already set, because typedChars() is their difference and
    // both ratios divide by it.
    r.withLimit = true;
    r.limitKeys = limit.minKeys.keys;
    r.streamKeys = limit.raceKeys;
    r.raceTenths = limit.raceTenths;
    r.limitCodeLengthText = ratioText(double(r.limitKeys), r.typedChars());
    r.perKeyText = typingFigures(limit.raceKeys, limit.raceTenths, r.typedChars()).perKey;
}

// One table over an article file read and raced piece by piece, cut where no word of
// the table can span the cut: the figures of the whole (see CutRule, SideMerger and
// LimitFigures) in the memory of one piece.
StreamEnd raceStreamed(const LeagueSetup &setup, const RaceSetup &race, const QString &path,
                       LeagueResult &r, const std::function<bool()> &cancelled)
{
    ArticleStream stream(path, setup.pieceChars);
    // Only this side races; a rule for it against itself cuts where it alone is safe.
    RaceSetup both = race;
    both.challenger = race.champion;
    // Only counts are merged; the limit reads each piece's split.
    RaceSetup counted = race;
    counted.keepTexts = false;
    std::optional<PreparedRace> prepared; // on the first piece: an article raced whole needs none
    // Only the champion's counts are gathered, piece after piece, into one tally.
    SideMerger merger(counted, Side::Champion, false);
    std::unique_ptr<LimitFigures> limit;
    // The limit is figured only when equivalents are given; otherwise the result keeps withLimit
    // false.
    if (setup.equivalents)
        limit = std::make_unique<LimitFigures>(*setup.equivalents, race.champion.name);
    // Returning false stops the stream, so cancellation is checked before each piece is raced.
    const StreamEnd end = stream.run(CutRule(both), [&](const QString &piece) {
        if (cancelled())
            return false;
        // Built from the counted setup on the first piece and reused for every later one, so
        // preparation happens once per file.
        if (!prepared)
            prepared.emplace(counted);
        RaceSetup one = counted;
        one.article = piece;
        const SideResult pass = raceSide(one, Side::Champion, &*prepared);
        // The piece's length goes with its pass, so the merger can total the article length and
        // missing characters.
        merger.add(pass, piece.size());
        if (limit)
            limit->add(one, pass, Side::Champion);
        return true;
    });
    // On any end but Done, r keeps only the identity fields raceOne set, and the caller picks the
    // fallback.
    if (end != StreamEnd::Done)
        return end;
    // Set before fillFigures and fillLimit, since typedChars() and the rates depend on it.
    r.articleLength = int(stream.total());
    fillFigures(r, merger.result(r.articleLength, race.rate).tally, int(merger.missingCount()));
    if (limit)
        fillLimit(r, limit->result());
    return StreamEnd::Done;
}

// False when cancelled before the race finished.
bool raceOne(const LeagueSetup &setup, int tableIndex, int articleIndex,
             const std::function<bool()> &cancelled, LeagueResult &r)
{
    // Identity fields are filled first, so a table that cannot race still yields a row. Such a
    // table returns true, counting as finished, and later ranks as 0.
    const LeagueTable &table = setup.tables.at(tableIndex);
    const LeagueArticle &article = setup.articles.at(articleIndex);
    r.table = tableIndex;
    r.article = articleIndex;
    r.tableName = table.entrant.name;
    r.articleName = article.name;
    r.state = table.state;
    r.articleLength = article.text.size();
    if (table.state != TableState::Ok)
        return true;

    // The base setup is copied with fingering off; the champion becomes this table but keeps the
    // base champion's side options, so every table races with the same options.
    RaceSetup race = setup.base;
    race.fingering = false;
    const SideOptions options = race.champion.options;
    race.champion = table.entrant;
    race.champion.options = options;
    // The other side has no table: its pass only sorts out what is not typed.
    race.challenger = Entrant();
    race.challenger.open = false;
    // Splits are recorded only when the limit will be figured, since sideLimit reads them.
    race.recordSplits = setup.equivalents != nullptr;
    race.article = article.text;
    // Empty text with a path means the article is streamed from its file; only Done or Cancelled
    // return here.
    if (article.text.isEmpty() && !article.path.isEmpty()) {
        const StreamEnd end = raceStreamed(setup, race, article.path, r, cancelled);
        if (end == StreamEnd::Done)
            return true;
        if (end == StreamEnd::Cancelled)
            return false;
        // No safe place to cut, a word that forbids it, or too long: the whole text, as read.
        if (readTextFile(article.path, race.article))
            race.article = normaliseArticle(race.article);
        // The length is reset to the text actually raced.
        r.articleLength = race.article.size();
    }
    const RaceOutcome outcome = runRace(race);
    const RaceTally &t = outcome.champion.tally;
    fillFigures(r, t, t.missingChars.size());
    if (setup.equivalents)
        fillLimit(r, sideLimit(race, outcome, Side::Champion, *setup.equivalents));
    return true;
}

// Competition ranking: equal speeds share a place, the next place skips.
template <typename Row> void rankRange(Row *begin, Row *end)
{
    // The stable sort puts Ok rows first, fastest first, with speeds compared as numbers parsed
    // from their text. Rows that are not Ok keep their given order at the end, because two of them
    // compare as neither before the other.
    std::stable_sort(begin, end, [](const Row &a, const Row &b) {
        const bool ra = a.state == TableState::Ok;
        const bool rb = b.state == TableState::Ok;
        if (ra != rb)
            return ra;
        return ra && a.speedText.toDouble() > b.speedText.toDouble();
    });
    int place = 0;
    for (Row *row = begin; row != end; ++row) {
        // Rows that are not Ok get rank 0; after the sort they follow every Ok row, so row - 1
        // below is always an Ok row.
        if (row->state != TableState::Ok) {
            row->rank = 0;
            continue;
        }
        const int position = int(row - begin) + 1;
        // Ties are judged on the two-decimal speed text, so speeds that round alike share a place;
        // e.g. speeds 240, 240 and 200 get places 1, 1 and 3.
        if (row == begin || row->speedText.toDouble() != (row - 1)->speedText.toDouble())
            place = position;
        row->rank = place;
    }
}

} // namespace

LeagueTable openLeagueTable(const QString &path)
{
    LeagueTable t;
    // The name is set before any check, so every returned state still carries it.
    t.entrant.name = contestantName(path);
    QFile file(path);
    // Only regular files: a FIFO would block the league, a device never end.
    const QFileInfo info(path);
    // The size is checked before reading, and the read takes at most kMaxTextFileBytes.
    if (!info.isFile() || info.size() > kMaxTextFileBytes || !file.open(QIODevice::ReadOnly)) {
        t.state = TableState::Unreadable;
        return t;
    }
    QByteArray bytes = file.read(kMaxTextFileBytes);
    if (file.error() != QFileDevice::NoError) {
        t.state = TableState::Unreadable;
        return t;
    }
    if (looksBinary(bytes)) {
        t.state = TableState::Binary;
        return t;
    }
    // The decoded text goes through the same path as text given directly, so a file with no table
    // line ends as Empty.
    return leagueTableFromText(t.entrant.name, textOfBytes(bytes));
}

LeagueTable leagueTableFromText(const QString &name, const QString &text)
{
    LeagueTable t;
    t.entrant.name = name;
    t.entrant.table = CodeTable(text);
    // An empty table is replaced by a default CodeTable and left closed; open is set only for a
    // usable table.
    if (t.entrant.table.isEmpty()) {
        t.state = TableState::Empty;
        t.entrant.table = CodeTable();
        return t;
    }
    t.entrant.open = true;
    return t;
}

bool LeagueResult::operator==(const LeagueResult &o) const
{
    // Compares field by field, rank and the limit figures included, so two outcomes compare equal
    // only if they were also ranked alike.
    return table == o.table && article == o.article && tableName == o.tableName &&
           articleName == o.articleName && state == o.state && articleLength == o.articleLength &&
           keyCount == o.keyCount && spaceCount == o.spaceCount && missing == o.missing &&
           selectionChars == o.selectionChars && wordChars == o.wordChars &&
           speedText == o.speedText && codeLengthText == o.codeLengthText &&
           selectionRateText == o.selectionRateText && wordRateText == o.wordRateText &&
           rank == o.rank && withLimit == o.withLimit && limitKeys == o.limitKeys &&
           streamKeys == o.streamKeys && raceTenths == o.raceTenths &&
           limitCodeLengthText == o.limitCodeLengthText && perKeyText == o.perKeyText;
}

bool LeagueOverall::operator==(const LeagueOverall &o) const
{
    return table == o.table && tableName == o.tableName && state == o.state &&
           keyCount == o.keyCount && typedChars == o.typedChars && missing == o.missing &&
           spaceCount == o.spaceCount && speedText == o.speedText &&
           codeLengthText == o.codeLengthText && selectionRateText == o.selectionRateText &&
           wordRateText == o.wordRateText && rank == o.rank && withLimit == o.withLimit &&
           limitKeys == o.limitKeys && streamKeys == o.streamKeys && raceTenths == o.raceTenths &&
           limitCodeLengthText == o.limitCodeLengthText && perKeyText == o.perKeyText;
}

void rankResults(QVector<LeagueResult> &results)
{
    // Sorted by article, then table index, so the order does not depend on which race finished
    // first; each article's block of rows is then ranked on its own.
    std::stable_sort(results.begin(), results.end(),
                     [](const LeagueResult &a, const LeagueResult &b) {
                         return a.article != b.article ? a.article < b.article : a.table < b.table;
                     });
    auto *begin = results.data();
    auto *end = begin + results.size();
    while (begin != end) {
        // The first row of a different article ends the current block.
        auto *last = std::find_if(
            begin, end, [&](const LeagueResult &r) { return r.article != begin->article; });
        rankRange(begin, last);
        begin = last;
    }
}

QVector<LeagueOverall> overallOf(const LeagueSetup &setup, const QVector<LeagueResult> &results)
{
    // One row per table, by index, including tables with no finished result.
    QVector<LeagueOverall> rows(setup.tables.size());
    QVector<qint64> selections(rows.size()), words(rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        rows[i].table = i;
        rows[i].tableName = setup.tables.at(i).entrant.name;
        rows[i].state = setup.tables.at(i).state;
    }
    for (const LeagueResult &r : results) {
        LeagueOverall &o = rows[r.table];
        o.keyCount += r.keyCount;
        // Selections and words are summed on the side, since LeagueOverall keeps only their rates.
        o.typedChars += r.typedChars();
        o.missing += r.missing;
        o.spaceCount += r.spaceCount;
        selections[r.table] += r.selectionChars;
        words[r.table] += r.wordChars;
        o.limitKeys += r.limitKeys;
        o.streamKeys += r.streamKeys;
        o.raceTenths += r.raceTenths;
    }
    for (int i = 0; i < rows.size(); ++i) {
        LeagueOverall &o = rows[i];
        // A table that is not Ok still has rows carrying articleLength, which typedChars() would
        // count, so its total is zeroed and it gets no figures.
        if (o.state != TableState::Ok) {
            o.typedChars = 0;
            continue;
        }
        // Speed comes from the summed keys and characters, not from an average of per-article
        // speeds.
        o.speedText = speedOf(setup.base.rate, o.keyCount, o.typedChars);
        o.codeLengthText =
            fixed2(o.typedChars != 0 ? double(o.keyCount) / double(o.typedChars) : 0.0);
        o.selectionRateText = shareOf(selections.at(i), o.typedChars);
        o.wordRateText = shareOf(words.at(i), o.typedChars);
        if (setup.equivalents) {
            o.withLimit = true;
            o.limitCodeLengthText = ratioText(double(o.limitKeys), double(o.typedChars));
            // The 当量 is in tenths, so e.g. 1234 tenths over 100 stream keys gives 123.4 / 100.
            o.perKeyText = ratioText(double(o.raceTenths) / 10, double(o.streamKeys));
        }
    }
    rankRange(rows.data(), rows.data() + rows.size());
    return rows;
}

namespace
{

// Runs work(0..total-1), `jobs` at a time on plain threads that take the next index
// as they finish one (the sanitizer sees every hand-over, and a long article does
// not hold up a batch); 1 job runs them in order on the calling thread. `tick` runs
// on the calling thread now and then while work goes on.
void forEachIndex(int total, int jobs, const std::function<bool()> &cancelled,
                  const std::function<void(int)> &work, const std::function<void()> &tick)
{
    // The sequential path checks cancel before each index and ticks after each.
    if (jobs <= 1 || total <= 1) {
        for (int i = 0; i < total && !cancelled(); ++i) {
            work(i);
            tick();
        }
        return;
    }
    // Each worker takes next++, so each index is handed out once.
    std::atomic<int> next{0};
    const int threads = std::min(jobs, total);
    // The calling thread polls `running` every 20 ms and calls tick, so tick never runs on a
    // worker; the captured locals outlive the threads, which are joined before return.
    std::atomic<int> running{threads};
    std::vector<std::thread> workers;
    workers.reserve(size_t(threads));
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&] {
            for (int i = next++; i < total && !cancelled(); i = next++)
                work(i);
            --running;
        });
    }
    while (running > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        tick();
    }
    for (std::thread &w : workers)
        w.join();
    // The last tick, after the joins, reports the final count.
    tick();
}

} // namespace

QVector<LeagueTable> openLeagueTables(const QStringList &paths, int jobs,
                                      const LeagueTableOpener &open)
{
    QVector<LeagueTable> tables(paths.size());
    // Each index writes only its own slot; opening is never cancelled and reports no progress.
    forEachIndex(
        paths.size(), jobs, [] { return false; }, [&](int i) { tables[i] = open(paths.at(i)); },
        [] {});
    return tables;
}

LeagueOutcome runLeague(const LeagueSetup &setup, const LeagueControl &control)
{
    const int tables = setup.tables.size();
    // Index i is table i % tables on article i / tables, so all tables of one article sit next to
    // each other.
    const int total = tables * setup.articles.size();
    auto cancelled = [&] { return control.cancel && control.cancel->load(); };

    // Each race writes only its own slot; `finished` says which slots are filled.
    QVector<LeagueResult> filled(total);
    std::unique_ptr<std::atomic<bool>[]> finished(new std::atomic<bool>[size_t(total)]);
    for (int i = 0; i < total; ++i)
        finished[size_t(i)] = false;
    std::atomic<int> done{0};
    // Starting at -1 makes the first tick report 0 of total; later ticks call progress only when
    // the count has changed.
    int shown = -1;
    auto tick = [&] {
        const int now = done;
        if (now != shown && control.progress)
            control.progress(now, total);
        shown = now;
    };

    tick();
    forEachIndex(
        total, control.jobs, cancelled,
        [&](int i) {
            // A race cancelled midway leaves its slot unmarked, and it is dropped from the
            // outcome.
            if (!raceOne(setup, i % tables, i / tables, cancelled, filled[i]))
                return;
            finished[size_t(i)] = true;
            ++done;
        },
        tick);

    LeagueOutcome outcome;
    // A cancel that arrives after the last race has finished still leaves the outcome complete.
    outcome.cancelled = cancelled() && done < total;
    outcome.withLimit = setup.equivalents != nullptr;
    outcome.results.reserve(done);
    // Finished slots are gathered in index order, then ranked and totalled.
    for (int i = 0; i < total; ++i) {
        if (finished[size_t(i)])
            outcome.results.append(std::move(filled[i]));
    }
    rankResults(outcome.results);
    outcome.overall = overallOf(setup, outcome.results);
    return outcome;
}

} // namespace lingbo
