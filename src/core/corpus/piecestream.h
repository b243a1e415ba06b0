#pragma once

#include <QFile>
#include <QString>

#include <functional>

#include "articlereader.h"
#include "piecerace.h"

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

// How an article file streamed piece by piece ended.
enum class StreamEnd {
    Done,      // every piece went through
    Whole,     // not to be cut (a pipe, no safe place, a word that forbids it, empty)
    TooLong,   // more characters than an int counts
    Cancelled, // the work stopped it
};

// An article file read and cut at the rule's safe places, its pieces handed in order
// to a caller's work, which keeps its own figures and finishes them on Done.
class ArticleStream
{
public:
    // Opens `path` as openForStreaming does.
    explicit ArticleStream(const QString &path, int pieceChars = 1 << 20);
    // False for what is read whole before any table is opened: standard input, a pipe.
    bool opened() const { return m_opened; }
    // Each piece to `work` on the calling thread; work returns false to stop.
    using PieceWork = std::function<bool(const QString &piece)>;
    StreamEnd run(const CutRule &rule, const PieceWork &work);
    // The pieces raced on `jobs` threads (see racePieces).
    StreamEnd race(const RaceSetup &setup, int jobs, const CutRule &rule, const PieceSink &done);
    qint64 total() const { return m_total; }         // characters handed out
    bool startsSafe() const { return m_startsSafe; } // the first piece begins at a safe cut
    QFile &file() { return m_file; }

private:
    StreamEnd stream(const CutRule &rule, const std::function<bool(const PieceSource &)> &loop);

    QFile m_file;
    bool m_opened;
    int m_pieceChars;
    qint64 m_total = 0;
    bool m_startsSafe = false;
};

} // namespace lingbo
