/*
 * Reads a race article from a seekable device block by block, decoding and normalising each block.
 * The constructor chooses the codec once: from a byte-order mark when there is one, otherwise by
 * scanning every byte as UTF-8 and falling back to GB18030 if any is invalid, then seeking back.
 * readMore keeps the converter state between blocks so a character cut at a block edge is finished
 * by the next read, and flushes any unfinished bytes at the end. openForStreaming accepts only
 * regular files that can be read this way.
 */
#include "articlereader.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>

#include "race/article.h"
#include "text/textdecode.h"

namespace lingbo
{

ArticleReader::ArticleReader(QIODevice &device, qint64 blockBytes)
    : m_device(device), m_block(qMax<qint64>(blockBytes, 4))
{
    // peek leaves the bytes unread, so the mark still reaches the codec in readMore.
    const QByteArray head = device.peek(4);
    QTextCodec *utf8 = QTextCodec::codecForMib(106);
    if (hasByteOrderMark(head)) {
        m_codec = QTextCodec::codecForUtfText(head, utf8);
        m_first = true;
        return;
    }
    QTextCodec::ConverterState scan;
    const qint64 start = device.pos();
    // The scan state runs across blocks, so a character cut between two reads is not counted
    // invalid; the scan stops at the first invalid one.
    while (!device.atEnd()) {
        const QByteArray b = device.read(m_block);
        if (b.isEmpty())
            break;
        utf8->toUnicode(b.constData(), b.size(), &scan);
        if (scan.invalidChars != 0)
            break;
    }
    device.seek(start);
    // Bytes left unfinished at the end also rule out UTF-8.
    const bool valid = scan.invalidChars == 0 && scan.remainingChars == 0;
    QTextCodec *gb = QTextCodec::codecForName("GB18030");
    // Without a GB18030 codec the reader falls back to UTF-8 even for invalid input.
    m_codec = valid || !gb ? utf8 : gb;
}

ArticleReader::~ArticleReader() = default;

bool ArticleReader::readMore(QString &text)
{
    const QByteArray b = m_device.read(m_block);
    if (b.isEmpty()) {
        // The whole-file decoder ends on the bytes of an unfinished character as a
        // decoder that starts on them alone does.
        if (m_state.remainingChars > 0) {
            QTextCodec::ConverterState end(QTextCodec::IgnoreHeader);
            // The unfinished character's bytes are the tail of the last block read.
            const QByteArray rest = m_last.right(m_state.remainingChars);
            m_state.remainingChars = 0;
            text += normaliseArticle(m_codec->toUnicode(rest.constData(), rest.size(), &end));
            if (m_codec->mibEnum() == 106) // UTF-16 and UTF-32 drop them instead
                text += QString(end.remainingChars, QChar::ReplacementCharacter);
        }
        return false;
    }
    m_last = b;
    m_position += b.size();
    // m_state holds a cut character's bytes until the next block completes it.
    QString block = m_codec->toUnicode(b.constData(), b.size(), &m_state);
    if (m_first && block.startsWith(QChar(0xFEFF)))
        block.remove(0, 1);
    // A first block that decodes to nothing keeps m_first, so the mark is stripped from the next
    // text instead.
    m_first = m_first && block.isEmpty(); // a mark the codec left is dropped once
    text += normaliseArticle(block);
    return true;
}

bool openForStreaming(const QString &path, QFile &file)
{
    if (path == QLatin1String("-") || !QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    // A sequential device cannot seek back after the constructor's scan, so it is closed and left
    // for the whole-file reader.
    if (!file.isSequential())
        return true;
    file.close();
    return false;
}

} // namespace lingbo
