/*
 * Fills a buffer block by block from an ArticleReader until the rule offers a safe cut at or after
 * `pieceChars`, and hands out the text before that cut as a piece. Each piece is checked for
 * spoilers together with the end of the piece before it, and the running total is checked against
 * the int range; either finding stops the stream. ArticleStream::stream wraps that stream in a
 * PieceSource that also records whether the first piece begins at a safe place. run and race are
 * two loops over that source, and stream picks the StreamEnd from the stream's flags once the loop
 * returns.
 */
#include "piecestream.h"

#include <limits>

namespace lingbo
{

PieceStream::PieceStream(ArticleReader &reader, const CutRule &rule, int pieceChars)
    : m_reader(reader), m_rule(rule), m_pieceChars(pieceChars)
{
}

bool PieceStream::next(QString &piece)
{
    if (stoppedEarly())
        return false;
    int cut = -1;
    // nextCut gives -1 while no safe cut lies past `pieceChars`, so reading goes on until one
    // appears or the reader runs dry; in the second case the whole buffer becomes the last piece.
    while (m_more && (cut = m_rule.nextCut(m_buffer, m_pieceChars)) < 0)
        m_more = m_reader.readMore(m_buffer);
    if (m_buffer.isEmpty())
        return false;
    piece = cut < 0 ? m_buffer : m_buffer.left(cut);
    m_buffer.remove(0, piece.size());
    // Prefixing the kept tail catches a spoiling word that begins in the previous piece and ends
    // in this one.
    m_spoiled = m_rule.spoiledBy(m_tail + piece);
    // The test runs before the piece is added to the total, so a piece that would carry the count
    // past INT_MAX is refused and not handed out.
    m_tooLong = m_total + piece.size() > std::numeric_limits<int>::max();
    if (stoppedEarly())
        return false;
    m_tail = piece.right(m_rule.spoilerReach() - 1);
    m_total += piece.size();
    return true;
}

ArticleStream::ArticleStream(const QString &path, int pieceChars)
    : m_file(path), m_opened(openForStreaming(path, m_file)), m_pieceChars(pieceChars)
{
}

StreamEnd ArticleStream::run(const CutRule &rule, const PieceWork &work)
{
    return stream(rule, [&work](const PieceSource &next) {
        QString piece;
        while (next(piece)) {
            if (!work(piece))
                return false;
        }
        return true;
    });
}

StreamEnd ArticleStream::race(const RaceSetup &setup, int jobs, const CutRule &rule,
                              const PieceSink &done)
{
    return stream(rule,
                  [&](const PieceSource &next) { return racePieces(setup, jobs, next, done); });
}

StreamEnd ArticleStream::stream(const CutRule &rule,
                                const std::function<bool(const PieceSource &)> &loop)
{
    if (!m_opened || !rule.any())
        return StreamEnd::Whole;
    ArticleReader reader(m_file);
    PieceStream pieces(reader, rule, m_pieceChars);
    const PieceSource next = [&](QString &piece) {
        if (!pieces.next(piece))
            return false;
        // No piece is empty: only the first is as long as all handed out.
        if (pieces.total() == piece.size())
            m_startsSafe = rule.safeBefore(piece.front());
        return true;
    };
    const bool finished = loop(next);
    m_total = pieces.total();
    if (!finished)
        return StreamEnd::Cancelled;
    if (pieces.tooLong())
        return StreamEnd::TooLong;
    // An empty article hands out nothing and is raced whole.
    return pieces.spoiled() || m_total == 0 ? StreamEnd::Whole : StreamEnd::Done;
}

} // namespace lingbo
