#include "ibusdb.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrl>
#include <QVariant>

#include <atomic>
#include <cmath>

namespace lingbo
{

bool isSqliteFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && f.read(16) == QByteArray("SQLite format 3", 16);
}

namespace
{

// SQLite's own words for a database it cannot read, after what the user can act on.
QString damaged(const QSqlError &error)
{
    return QStringLiteral("damaged database (SQLite: %1)").arg(error.databaseText());
}

ImportResult readPhrases(QSqlDatabase &db, const QString &path)
{
    ImportResult r;
    auto fail = [&](const QString &what) {
        r.error = QStringLiteral("%1: %2").arg(path, what);
        return r;
    };
    if (!db.open())
        return fail(damaged(db.lastError()));
    // A damaged file can still open; its schema is the first thing read from it.
    QSqlQuery schema(db);
    if (!schema.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")))
        return fail(damaged(schema.lastError()));
    const QSqlRecord columns = db.record(QStringLiteral("phrases"));
    if (columns.isEmpty())
        return fail(QStringLiteral("no table \"phrases\"; is this an ibus-table database?"));
    for (const char *needed : {"phrase", "tabkeys"}) {
        if (!columns.contains(QLatin1String(needed)))
            return fail(QStringLiteral("the table \"phrases\" has no column \"%1\"")
                            .arg(QLatin1String(needed)));
    }
    auto orZero = [&columns](const char *name) {
        return columns.contains(QLatin1String(name)) ? QString::fromLatin1(name)
                                                     : QStringLiteral("0");
    };
    // Row order settles ties, so read in the order the rows were made.
    const QString order =
        columns.contains(QStringLiteral("id")) ? QStringLiteral("id") : QStringLiteral("rowid");
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT phrase, tabkeys, %1, %2, %3 FROM phrases ORDER BY %3")
                    .arg(orZero("freq"), orZero("user_freq"), order)))
        return fail(damaged(q.lastError()));
    QVector<ImportRow> rows;
    while (q.next()) {
        ImportRow row;
        row.word = q.value(0).toString();
        row.code = q.value(1).toString();
        row.rank = q.value(2).toDouble();
        row.rank2 = q.value(3).toDouble();
        // nan compares false both ways and would leave the candidates unordered
        for (int column : {2, 3}) {
            if (!std::isfinite(column == 2 ? row.rank : row.rank2))
                return fail(QStringLiteral("%1 %2: %3 \"%4\" of \"%5\" is not a finite number")
                                .arg(order, q.value(4).toString(),
                                     QLatin1String(column == 2 ? "freq" : "user_freq"),
                                     q.value(column).toString(), row.word));
        }
        rows.append(row);
    }
    if (q.lastError().isValid())
        return fail(damaged(q.lastError()));
    return plainTable(rows, path);
}

// Read-only and immutable: SQLite then makes no -shm or -journal file beside the
// user's database and reads a WAL database on read-only media too.
QString readOnlyUri(const QString &path)
{
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded) +
           QStringLiteral("?mode=ro&immutable=1");
}

} // namespace

ImportResult importIbusTable(const QString &path)
{
    if (!QFile::exists(path)) {
        ImportResult r;
        r.error = QStringLiteral("%1: cannot be read").arg(path);
        return r;
    }
    if (!isSqliteFile(path)) {
        ImportResult r;
        r.error = QStringLiteral("%1: not an SQLite database").arg(path);
        return r;
    }
    // One connection per call: a league imports its tables on several threads.
    static std::atomic<int> calls{0};
    const QString connection = QStringLiteral("lingbo-import-%1").arg(++calls);
    ImportResult r;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(readOnlyUri(path));
        // Never write to someone else's input method.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
        r = readPhrases(db, path);
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return r;
}

} // namespace lingbo
