#pragma once

#include <QString>

#include "corpus/articlereader.h"
#include "corpus/piecerace.h"

namespace lingbo
{

// An article read block by block and handed out in pieces that end at the rule's safe
// cuts, about `pieceChars` characters each. It stops early, and says why, when the
// article holds a word that forbids cutting or grows too long to count in an int:
// such an article must be raced whole.
class PieceStream
{
public:
    PieceStream(ArticleReader &reader, const CutRule &rule, int pieceChars);
    // The next piece; false at the end of the article, or when it stopped early.
    bool next(QString &piece);
    bool spoiled() const { return m_spoiled; }
    bool tooLong() const { return m_tooLong; }
    bool stoppedEarly() const { return m_spoiled || m_tooLong; }
    qint64 total() const { return m_total; } // characters handed out

private:
    ArticleReader &m_reader;
    const CutRule &m_rule;
    int m_pieceChars;
    QString m_buffer;
    QString m_tail; // the end of the previous piece, where a spoiling word may begin
    bool m_more = true;
    bool m_spoiled = false;
    bool m_tooLong = false;
    qint64 m_total = 0;
};

} // namespace lingbo
