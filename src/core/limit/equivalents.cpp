/*
 * Parses key-pair tables into values in tenths. Pairs of two ASCII keys go to a flat 128×128 array
 * and all others to a hash keyed by both keys packed into 32 bits, while two bitsets note the keys
 * that start or end a listed pair. builtIn() parses the shipped resource once, load() reads a file
 * for parse(), and pairs() merges both stores in key order.
 */
#include "equivalents.h"

#include <QRegularExpression>

#include <algorithm>
#include <tuple>

#include "race/article.h"
#include "text/textdecode.h"

namespace lingbo
{

namespace
{

// "1", "1.3", "12.0": a value in tenths, or -1. More decimals would make sums inexact.
int parseTenths(const QString &value)
{
    // Takes up to four whole digits and one optional decimal: "1.3" gives 1*10+3 = 13, "12.0"
    // gives 120, and "1.25" or ".5" give -1, while "9999.9" gives 99999, which the caller refuses.
    static const QRegularExpression number(QStringLiteral("^(\\d{1,4})(?:\\.(\\d))?$"));
    const QRegularExpressionMatch m = number.match(value);
    if (!m.hasMatch())
        return -1;
    return m.captured(1).toInt() * 10 + (m.captured(2).isEmpty() ? 0 : m.captured(2).toInt());
}

// A bad line as the message quotes it: short, and never raw bytes of a binary file.
QString excerpt(const QString &line)
{
    const int shown = 20;
    return escapeControls(line.left(shown)) +
           (line.size() > shown ? QStringLiteral("…") : QString());
}

} // namespace

const Equivalents &Equivalents::builtIn()
{
    // As a function-local static, the resource is parsed once on first use; release builds skip
    // the assertion, and a failed parse leaves the table empty.
    static const Equivalents table = [] {
        Equivalents t;
        QString error;
        const bool ok =
            t.parse(coreResourceText(QStringLiteral(":/data/key-pair-equivalents.tsv")), &error);
        Q_ASSERT_X(ok, "Equivalents::builtIn", qPrintable(error));
        Q_UNUSED(ok);
        return t;
    }();
    return table;
}

bool Equivalents::parse(const QString &text, QString *error, int *badLine)
{
    if (badLine)
        *badLine = 0;
    *this = Equivalents();
    const QStringList lines = splitLines(text);
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        if (line.trimmed().isEmpty())
            continue;
        const int tab = line.indexOf(QLatin1Char('\t'));
        // The TAB must be the third code unit, after exactly two keys: "AB\t1.3" gives 13, while a
        // TAB elsewhere or none fails.
        const int tenths = tab == 2 ? parseTenths(line.mid(3).trimmed()) : -1;
        if (tenths < 0 || tenths > 32767) {
            if (badLine)
                *badLine = i + 1;
            if (error)
                *error = QStringLiteral("line %1: expected two keys, a TAB and a value like "
                                        "1.3, found \"%2\"")
                             .arg(i + 1)
                             .arg(excerpt(line));
            *this = Equivalents();
            return false;
        }
        const char16_t a = line[0].unicode(), b = line[1].unicode();
        m_firsts.set(a);
        m_seconds.set(b);
        if (a < 128 && b < 128) {
            std::int16_t &slot = m_ascii[a * 128 + b];
            // A slot still at -1 marks a new pair, so a repeated pair overwrites its value without
            // being counted twice; the hash branch does likewise. 'A','B' land at 65*128+66 =
            // 8386.
            m_size += slot < 0;
            slot = std::int16_t(tenths);
        } else {
            const quint32 key = quint32(a) << 16 | b;
            m_size += !m_other.contains(key);
            m_other.insert(key, tenths);
        }
    }
    return true;
}

std::vector<Equivalents::Pair> Equivalents::pairs() const
{
    std::vector<Pair> out;
    out.reserve(size_t(m_size));
    for (int i = 0; i < int(m_ascii.size()); ++i) {
        if (m_ascii[size_t(i)] >= 0)
            out.push_back({char16_t(i / 128), char16_t(i % 128), m_ascii[size_t(i)]});
    }
    for (auto it = m_other.begin(); it != m_other.end(); ++it)
        out.push_back({char16_t(it.key() >> 16), char16_t(it.key() & 0xFFFF), it.value()});
    // In key order, not the hash's, which changes from process to process: outputs,
    // their digests and so merges must not.
    std::sort(out.begin(), out.end(), [](const Pair &a, const Pair &b) {
        return std::tie(a.first, a.second) < std::tie(b.first, b.second);
    });
    return out;
}

bool Equivalents::load(const QString &path, QString *error, int *badLine)
{
    if (badLine)
        *badLine = 0;
    QString text;
    QString why;
    if (!readTextFile(path, text, &why)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(escapeControls(path), why);
        return false;
    }
    if (parse(text, error, badLine))
        return true;
    if (error)
        *error = QStringLiteral("%1, %2").arg(escapeControls(path), *error);
    return false;
}

QString tenthsText(qint64 tenths)
{
    // The sign goes apart because % of a negative stays negative: -15 becomes "-1.5", 12345
    // "1234.5".
    const QString sign = tenths < 0 ? QStringLiteral("-") : QString();
    const qint64 t = tenths < 0 ? -tenths : tenths;
    return sign + QString::number(t / 10) + QLatin1Char('.') + QString::number(t % 10);
}

} // namespace lingbo
