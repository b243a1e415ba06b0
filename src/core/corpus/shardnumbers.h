#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <limits>

namespace lingbo
{

// Reads the numbers of a --json output given to merge, which may have been edited,
// cut short or forged. A count must be a JSON number that is a whole number from 0
// to what its field holds (at most 2^63 - 1), never a string, a fraction, a negative
// number or one too large, and never missing. The first that is not is kept with its
// field's name; reads after it return 0, so a merge reads on and asks ok() once.
// Sums are checked the same way. Every shard format reads through one of these.
class ShardNumbers
{
public:
    static constexpr qint64 kMost = std::numeric_limits<qint64>::max();
    static constexpr qint64 kMost32 = std::numeric_limits<qint32>::max();

    // `where` begins every message (the file's name).
    explicit ShardNumbers(QString where = {}) : m_where(std::move(where)) {}

    // A count in [0, most].
    qint64 count(const QJsonValue &v, const QString &field, qint64 most = kMost);
    qint32 count32(const QJsonValue &v, const QString &field)
    {
        return qint32(count(v, field, kMost32));
    }
    // A whole number in [least, most] (a key's code unit, -1 for none).
    qint64 whole(const QJsonValue &v, const QString &field, qint64 least, qint64 most);
    // A number that need not be whole (a 当量 of tenths written as units), finite and in
    // [0, most].
    double real(const QJsonValue &v, const QString &field, double most);
    // The member `key` of `o` when it is an object (an array), else a failure naming
    // `field`.
    QJsonObject object(const QJsonValue &v, const QString &field);
    QJsonArray array(const QJsonValue &v, const QString &field, int size = -1);

    // `sum` + `add`, failing with `field` when the sum would pass `most`.
    void add(qint64 &sum, qint64 add, const QString &field, qint64 most = kMost);
    void add(qint32 &sum, qint64 add, const QString &field);

    // Fails with a message of the caller's.
    void fail(const QString &message);

    bool ok() const { return m_error.isEmpty(); }
    // "FILE: "FIELD" is ..." for the first number that was refused.
    const QString &error() const { return m_error; }

private:
    QString m_where;
    QString m_error;
};

// The number in the message that says what a count may be: "a whole number from 0 to
// 2147483647".
QString countRange(qint64 least, qint64 most);

} // namespace lingbo
