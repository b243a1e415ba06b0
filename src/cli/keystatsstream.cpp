// keystats over an article of any length: pieces raced as they are read, their key
// streams described one by one and joined.
#include <QFile>
#include <QLocale>

#include <unistd.h>

#include "corpus/piecerace.h"
#include "corpus/piecestream.h"
#include "corpusoptions.h"
#include "race/keystream.h"

namespace lingbo::cli
{

PieceProgress::PieceProgress(const QString &what)
    : m_what(what), m_terminal(isatty(STDERR_FILENO) != 0)
{
}

PieceProgress::~PieceProgress()
{
    if (m_terminal && m_done > 0)
        err(QStringLiteral("\n"));
}

void PieceProgress::add(qint64 characters)
{
    m_done += characters;
    if (m_terminal)
        err(QStringLiteral("\r%1 %2 字").arg(m_what, QLocale::c().toString(m_done)));
}

namespace
{

constexpr int kPieceChars = 1 << 20;

class Joiner
{
public:
    explicit Joiner(StreamedKeyStats &stats) : m_stats(stats) { m_stats = StreamedKeyStats(); }
    void add(const QString &piece, std::array<SideResult, 2> &passes)
    {
        if (m_first) {
            m_stats.opening = piece.left(9);
            m_first = false;
        }
        for (size_t i = 0; i < 2; ++i) {
            // A pass that stops after the table (no symbol file) still has its keys.
            if (passes[i].end == PassEnd::KeySequenceTooLong)
                m_stats.finished[i] = false;
            if (!m_stats.finished[i]) {
                m_stats.sides[i] = KeyStatsPiece();
                continue;
            }
            // Every piece after the first begins with its barrier's blank, which is
            // no key: the pieces' streams joined are the whole's.
            joinKeyStats(m_stats.sides[i], keyStatsPiece(keyStream(passes[i].tally.keySequence)));
        }
    }

private:
    StreamedKeyStats &m_stats;
    bool m_first = true;
};

// The article in memory, cut at safe places unless it forbids cutting.
void raceWhole(const RaceSetup &setup, int jobs, StreamedKeyStats &stats)
{
    const CutRule rule(setup);
    const QString &article = setup.article;
    const bool cut = rule.any() && !rule.spoiledBy(article);
    const QVector<int> starts = cut ? pieceStarts(article, rule, kPieceChars) : QVector<int>{0};
    Joiner joiner(stats);
    cutPlaces(rule, article, stats.startsSafe, stats.spoiled);
    PieceProgress progress(QStringLiteral("击键统计"));
    int i = 0;
    racePieces(
        setup, jobs,
        [&](QString &piece) {
            if (i >= starts.size())
                return false;
            const int end = i + 1 < starts.size() ? starts[i + 1] : article.size();
            piece = article.mid(starts[i], end - starts[i]);
            ++i;
            return true;
        },
        [&](const QString &piece, std::array<SideResult, 2> &passes) {
            joiner.add(piece, passes);
            progress.add(piece.size());
        });
}

} // namespace

bool streamKeyStats(const Args &a, const AppSettings &s, int jobs, RaceSetup &setup,
                    StreamedKeyStats &stats, int &status)
{
    if (!raceSetupOfArgs(a, s, setup, status))
        return false;
    ArticleStream stream(a.positional().first(), kPieceChars);
    if (stream.opened()) {
        openRaceTables(a, s, setup);
        Joiner joiner(stats);
        PieceProgress progress(QStringLiteral("击键统计"));
        const StreamEnd end = stream.race(setup, jobs, CutRule(setup),
                                          [&](const QString &piece, std::array<SideResult, 2> &p) {
                                              joiner.add(piece, p);
                                              progress.add(piece.size());
                                          });
        stats.startsSafe = stream.startsSafe();
        if (end == StreamEnd::Done)
            return true;
    }
    // An article that forbids cutting races whole, as it would in one piece.
    stream.file().close();
    if (!prepareRace(a, s, setup, status))
        return false;
    raceWhole(setup, jobs, stats);
    return true;
}

} // namespace lingbo::cli
