#include "fcitxmb.h"

#include <QTextCodec>
#include <QVector>

#include <cstring>

namespace lingbo
{

namespace
{

// The record types fcitx 4 stores; anything else mb2txt lists as a plain entry.
enum RecordType { Normal = 0, Pinyin = 1, Construct = 2, Prompt = 3 };

// Files older than this (or without a version) have neither a pinyin code length
// nor a type byte per record; fcitx 4's loader tells them apart the same way.
constexpr int CurrentVersion = 3;

bool isKeyByte(char c)
{
    return c > 0x20 && c < 0x7f;
}

// A bounds-checked cursor: every read names what it wanted, so a short or hostile
// file gives an error at the offset where it went wrong.
class Reader
{
public:
    explicit Reader(const QByteArray &bytes) : bytes_(bytes) {}

    int pos() const { return pos_; }
    qint64 left() const { return bytes_.size() - pos_; }
    const QString &problem() const { return problem_; }
    int problemAt() const { return problemAt_; }

    bool fail(const QString &what, int at = -1)
    {
        problem_ = what;
        problemAt_ = at < 0 ? pos_ : at;
        return false;
    }

    bool need(qint64 n, const char *what)
    {
        if (n <= left())
            return true;
        return fail(QStringLiteral("the file ends inside %1 (%2 bytes wanted, %3 left)")
                        .arg(QLatin1String(what))
                        .arg(n)
                        .arg(left()));
    }

    bool byte(quint8 &v, const char *what)
    {
        if (!need(1, what))
            return false;
        v = static_cast<quint8>(bytes_.at(pos_++));
        return true;
    }

    // fcitx writes its integers little-endian whatever the machine.
    bool u32(quint32 &v, const char *what)
    {
        if (!need(4, what))
            return false;
        const auto *p = reinterpret_cast<const uchar *>(bytes_.constData() + pos_);
        v = quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
        pos_ += 4;
        return true;
    }

    bool skip(qint64 n, const char *what)
    {
        if (!need(n, what))
            return false;
        pos_ += int(n);
        return true;
    }

    // A field of `size` bytes holding a C string; the bytes after its NUL are padding.
    bool cString(qint64 size, QByteArray &out, const char *what)
    {
        if (!need(size, what))
            return false;
        const char *start = bytes_.constData() + pos_;
        const auto *nul = static_cast<const char *>(std::memchr(start, '\0', size_t(size)));
        out = QByteArray(start, nul ? int(nul - start) : int(size));
        pos_ += int(size);
        return true;
    }

private:
    const QByteArray &bytes_;
    int pos_ = 0;
    QString problem_;
    int problemAt_ = 0;
};

bool decodeUtf8(const QByteArray &bytes, QString &out)
{
    // A word may be U+FEFF itself: it is text here, not a byte-order mark.
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    out = QTextCodec::codecForMib(106)->toUnicode(bytes.constData(), bytes.size(), &state);
    return state.invalidChars == 0 && state.remainingChars == 0;
}

struct Header {
    bool typed = true; // records carry a type byte
    int codeField = 0; // bytes of each record's code field
};

bool readHeader(Reader &in, Header &h)
{
    quint32 keyLength = 0;
    if (!in.u32(keyLength, "the version marker"))
        return false;
    if (keyLength == 0) {
        quint8 version = 0;
        if (!in.byte(version, "the version"))
            return false;
        h.typed = static_cast<qint8>(version) >= CurrentVersion;
        if (!in.u32(keyLength, "the length of the key string"))
            return false;
    } else {
        h.typed = false;
    }
    if (!in.skip(qint64(keyLength) + 1, "the key string"))
        return false;
    quint8 length = 0;
    const int lengthAt = in.pos();
    if (!in.byte(length, "the code length"))
        return false;
    if (length == 0)
        return in.fail(QStringLiteral("the code length is 0"), lengthAt);
    quint8 pinyinLength = length;
    if (h.typed && !in.byte(pinyinLength, "the pinyin code length"))
        return false;
    h.codeField = pinyinLength + 1;
    quint32 invalidLength = 0;
    if (!in.u32(invalidLength, "the length of the invalid characters") ||
        !in.skip(qint64(invalidLength) + 1, "the invalid characters"))
        return false;
    quint8 hasRules = 0;
    if (!in.byte(hasRules, "the rule flag"))
        return false;
    // One rule per phrase length from 2 up: a flag, a count, then three bytes per key.
    if (hasRules && !in.skip(qint64(length - 1) * (2 + 3 * length), "the phrase rules"))
        return false;
    return true;
}

QString leftOutNote(const QString &fileName, const int (&counts)[4])
{
    QStringList parts;
    if (counts[Pinyin])
        parts << QStringLiteral("%1 Pinyin").arg(counts[Pinyin]);
    if (counts[Prompt])
        parts << QStringLiteral("%1 Prompt").arg(counts[Prompt]);
    if (counts[Construct])
        parts << QStringLiteral("%1 ConstructPhrase").arg(counts[Construct]);
    if (parts.isEmpty())
        return QString();
    return QStringLiteral("%1: %2 records left out")
        .arg(fileName, parts.join(QStringLiteral(", ")));
}

} // namespace

bool looksLikeFcitxMb(const QByteArray &head)
{
    auto u32At = [&head](int i) {
        const auto *p = reinterpret_cast<const uchar *>(head.constData() + i);
        return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
    };
    if (head.size() < 5)
        return false;
    int keyAt = 4;
    quint32 keyLength = u32At(0);
    if (keyLength == 0) {
        if (head.size() < 10)
            return false;
        keyLength = u32At(5);
        keyAt = 9;
    }
    // Text never starts with NUL bytes, so a small length here is already telling;
    // the key string of printable ASCII and its NUL make it certain.
    if (keyLength == 0 || keyLength > 255)
        return false;
    const int end = keyAt + int(keyLength);
    for (int i = keyAt; i < end && i < head.size(); ++i) {
        if (!isKeyByte(head.at(i)))
            return false;
    }
    return end >= head.size() || head.at(end) == '\0';
}

ImportResult importFcitxMb(const QByteArray &bytes, const QString &fileName)
{
    ImportResult r;
    Reader in(bytes);
    Header h;
    auto failed = [&]() {
        r.error =
            QStringLiteral("%1: byte %2: %3").arg(fileName).arg(in.problemAt()).arg(in.problem());
        return r;
    };
    if (!readHeader(in, h))
        return failed();

    quint32 count = 0;
    const int countAt = in.pos();
    if (!in.u32(count, "the record count"))
        return failed();
    // Every record holds at least its code field, the word length, the type and two counters.
    const qint64 smallest = h.codeField + 4 + (h.typed ? 1 : 0) + 8;
    if (qint64(count) * smallest > in.left()) {
        in.fail(QStringLiteral("%1 records need at least %2 bytes, but %3 are left")
                    .arg(count)
                    .arg(qint64(count) * smallest)
                    .arg(in.left()),
                countAt);
        return failed();
    }

    QVector<ImportRow> rows;
    rows.reserve(int(count));
    int leftOut[4] = {0, 0, 0, 0};
    QByteArray code;
    QByteArray word;
    for (quint32 i = 0; i < count; ++i) {
        const int recordAt = in.pos();
        quint32 wordSize = 0;
        if (!in.cString(h.codeField, code, "a record's code") ||
            !in.u32(wordSize, "a record's word length"))
            return failed();
        const int wordAt = in.pos();
        if (!in.cString(wordSize, word, "a record's word"))
            return failed();
        quint8 type = Normal;
        if ((h.typed && !in.byte(type, "a record's type")) ||
            !in.skip(8, "a record's hit count and index"))
            return failed();
        ImportRow row;
        if (!decodeUtf8(code, row.code)) {
            in.fail(QStringLiteral("record %1 has a code that is not UTF-8").arg(i + 1), recordAt);
            return failed();
        }
        if (!decodeUtf8(word, row.word)) {
            in.fail(QStringLiteral("record %1 has a word that is not UTF-8").arg(i + 1), wordAt);
            return failed();
        }
        if (type == Pinyin || type == Construct || type == Prompt) {
            ++leftOut[type];
            continue;
        }
        // A static table shows the candidates of a code in record order (AdjustNo), so
        // every row ranks the same and plainTable keeps the reading order.
        rows.append(row);
    }

    const QString note = leftOutNote(fileName, leftOut);
    r = plainTable(rows, fileName);
    if (!note.isEmpty())
        r.notes << note;
    return r;
}

} // namespace lingbo
