#pragma once

#include <QString>
#include <QTextCodec>

class QFile;
class QIODevice;

namespace lingbo
{

// A race article read from a file block by block: decoded as readTextFile decodes
// the whole file and normalised as normaliseArticle normalises it, so the blocks
// joined are exactly the article (whitespace is dropped character by character,
// and the decoder carries a character cut between two reads over to the next).
class ArticleReader
{
public:
    // The device must be seekable: telling UTF-8 from GB18030 takes one pass over it
    // first, as the whole-file reader decides on all the bytes.
    explicit ArticleReader(QIODevice &device, qint64 blockBytes = 1 << 20);
    ~ArticleReader();
    // Appends the next block's text to `text`; false once the device is exhausted.
    bool readMore(QString &text);
    // Bytes read so far, for progress.
    qint64 position() const { return m_position; }

private:
    QIODevice &m_device;
    qint64 m_block;
    qint64 m_position = 0;
    QTextCodec *m_codec = nullptr;
    QTextCodec::ConverterState m_state;
    QByteArray m_last;    // the last block read
    bool m_first = false; // a byte-order mark's text whose first character is still to come
};

// Opens an article file for reading block by block: false for standard input ("-"),
// a pipe, a FIFO or a device, which are read whole instead (telling the encoding reads
// the file twice; the whole-file reader refuses FIFOs and devices by name instead of
// blocking).
bool openForStreaming(const QString &path, QFile &file);

} // namespace lingbo
