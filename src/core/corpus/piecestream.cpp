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
    while (m_more && (cut = m_rule.nextCut(m_buffer, m_pieceChars)) < 0)
        m_more = m_reader.readMore(m_buffer);
    if (m_buffer.isEmpty())
        return false;
    piece = cut < 0 ? m_buffer : m_buffer.left(cut);
    m_buffer.remove(0, piece.size());
    m_spoiled = m_rule.spoiledBy(m_tail + piece);
    m_tooLong = m_total + piece.size() > std::numeric_limits<int>::max();
    if (stoppedEarly())
        return false;
    m_tail = piece.right(m_rule.spoilerReach() - 1);
    m_total += piece.size();
    return true;
}

} // namespace lingbo
