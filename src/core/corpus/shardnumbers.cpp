/*
 * Checks the numbers read from a shard's JSON one by one, plus the sums built from them. Only the
 * first failure is recorded, prefixed with the file name. Every read after it returns 0, so a
 * caller can read everything and then test ok() once. quoted() trims the offending value for the
 * message.
 */
#include "shardnumbers.h"

#include <QJsonDocument>

#include <cmath>

namespace lingbo
{

namespace
{

// The value as the message quotes it: as it was written, short.
QString quoted(const QJsonValue &v)
{
    QString text;
    if (v.isDouble())
        text = QString::number(v.toDouble(), 'g', 17);
    else if (v.isString())
        text = QLatin1Char('"') + v.toString() + QLatin1Char('"');
    else if (v.isBool())
        text = v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    else if (v.isNull())
        text = QStringLiteral("null");
    else if (v.isArray())
        text = QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
    else
        text = QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
    // Long values are cut to 40 characters plus an ellipsis, so a huge forged array cannot flood
    // the message.
    return text.size() > 40 ? text.left(40) + QStringLiteral("…") : text;
}

} // namespace

QString countRange(qint64 least, qint64 most)
{
    return QStringLiteral("a whole number from %1 to %2").arg(least).arg(most);
}

void ShardNumbers::fail(const QString &message)
{
    // A later failure never overwrites the first, so error() names the earliest refused field.
    if (!ok())
        return;
    m_error = m_where.isEmpty() ? message : m_where + QStringLiteral(": ") + message;
}

qint64 ShardNumbers::whole(const QJsonValue &v, const QString &field, qint64 least, qint64 most)
{
    // After a failure nothing is checked; 0 keeps the caller's arithmetic harmless until it tests
    // ok().
    if (!ok())
        return 0;
    if (v.isUndefined()) {
        fail(QStringLiteral("\"%1\" is missing").arg(field));
        return 0;
    }
    const double d = v.toDouble();
    // 2^63 is the first double past the 64-bit range; below 2^53 every bound is exact.
    const bool inRange = v.isDouble() && std::isfinite(d) && d == std::trunc(d) &&
                         d >= double(least) &&
                         (most == kMost ? d < 9223372036854775808.0 : d <= double(most));
    if (!inRange) {
        fail(QStringLiteral("\"%1\" is not %2: %3").arg(field, countRange(least, most), quoted(v)));
        return 0;
    }
    return qint64(d);
}

qint64 ShardNumbers::count(const QJsonValue &v, const QString &field, qint64 most)
{
    return whole(v, field, 0, most);
}

double ShardNumbers::real(const QJsonValue &v, const QString &field, double most)
{
    if (!ok())
        return 0;
    if (v.isUndefined()) {
        fail(QStringLiteral("\"%1\" is missing").arg(field));
        return 0;
    }
    const double d = v.toDouble();
    if (!v.isDouble() || !std::isfinite(d) || d < 0 || d > most) {
        fail(QStringLiteral("\"%1\" is not a number from 0 to %2: %3")
                 .arg(field, QString::number(most, 'g', 17), quoted(v)));
        return 0;
    }
    return d;
}

QJsonObject ShardNumbers::object(const QJsonValue &v, const QString &field)
{
    if (!ok())
        return {};
    if (!v.isObject()) {
        fail(v.isUndefined() ? QStringLiteral("\"%1\" is missing").arg(field)
                             : QStringLiteral("\"%1\" is not an object").arg(field));
        return {};
    }
    return v.toObject();
}

QJsonArray ShardNumbers::array(const QJsonValue &v, const QString &field, int size)
{
    if (!ok())
        return {};
    if (!v.isArray()) {
        fail(v.isUndefined() ? QStringLiteral("\"%1\" is missing").arg(field)
                             : QStringLiteral("\"%1\" is not an array").arg(field));
        return {};
    }
    const QJsonArray a = v.toArray();
    if (size >= 0 && a.size() != size) {
        fail(QStringLiteral("\"%1\" holds %2 numbers, not %3").arg(field).arg(a.size()).arg(size));
        return {};
    }
    return a;
}

void ShardNumbers::add(qint64 &sum, qint64 add, const QString &field, qint64 most)
{
    if (!ok())
        return;
    qint64 result = 0;
    // A negative operand is refused outright. Otherwise the sum must neither overflow qint64 nor
    // pass `most`; for example, with most = kMost32 = 2147483647, a sum of 2147483000 plus 1000
    // fails. On failure `sum` is left as it was.
    if (add < 0 || sum < 0 || __builtin_add_overflow(sum, add, &result) || result > most) {
        fail(QStringLiteral("the merged \"%1\" would pass %2").arg(field).arg(most));
        return;
    }
    sum = result;
}

void ShardNumbers::add(qint32 &sum, qint64 add, const QString &field)
{
    // The 32-bit sum is widened so the check happens in 64 bits against kMost32, and it is
    // narrowed back only when that check passed.
    qint64 wide = sum;
    this->add(wide, add, field, kMost32);
    if (ok())
        sum = qint32(wide);
}

} // namespace lingbo
