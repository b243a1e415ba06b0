/*
 * Reads an ibus-table SQLite database, read-only, into import rows. isSqliteFile checks the file
 * header. importIbusTable opens a connection with a unique name, and readPhrases checks the
 * phrases table, queries it in creation order and hands the rows to plainTable. Every failure
 * comes back as an ImportResult whose error names the path and the cause. The connection is
 * removed only after its handle has left scope.
 */
#include "ibusdb.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <atomic>

namespace lingbo
{

bool isSqliteFile(const QString &path)
{
    QFile f(path);
    // The 16 bytes compared are the header text plus its terminating zero byte; a file shorter
    // than 16 bytes fails.
    return f.open(QIODevice::ReadOnly) && f.read(16) == QByteArray("SQLite format 3", 16);
}

namespace
{

ImportResult readPhrases(QSqlDatabase &db, const QString &path)
{
    ImportResult r;
    // Sets the error on r and returns r, so each early return is one line.
    auto fail = [&](const QString &what) {
        r.error = QStringLiteral("%1: %2").arg(path, what);
        return r;
    };
    if (!db.open())
        return fail(QStringLiteral("cannot be opened as a database: ") + db.lastError().text());
    const QSqlRecord columns = db.record(QStringLiteral("phrases"));
    // A table that does not exist has an empty record.
    if (columns.isEmpty())
        return fail(QStringLiteral("no table \"phrases\"; is this an ibus-table database?"));
    for (const char *needed : {"phrase", "tabkeys"}) {
        if (!columns.contains(QLatin1String(needed)))
            return fail(QStringLiteral("the table \"phrases\" has no column \"%1\"")
                            .arg(QLatin1String(needed)));
    }
    // A missing freq or user_freq column is replaced by the literal 0. The query then still yields
    // four columns, and rank or rank2 reads 0.
    auto orZero = [&columns](const char *name) {
        return columns.contains(QLatin1String(name)) ? QString::fromLatin1(name)
                                                     : QStringLiteral("0");
    };
    // Row order settles ties, so read in the order the rows were made.
    const QString order =
        columns.contains(QStringLiteral("id")) ? QStringLiteral("id") : QStringLiteral("rowid");
    QSqlQuery q(db);
    // A forward-only query does not keep the rows it has passed, which suits large tables.
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT phrase, tabkeys, %1, %2 FROM phrases ORDER BY %3")
                    .arg(orZero("freq"), orZero("user_freq"), order)))
        return fail(QStringLiteral("cannot read the phrases: ") + q.lastError().text());
    QVector<ImportRow> rows;
    while (q.next()) {
        ImportRow row;
        row.word = q.value(0).toString();
        row.code = q.value(1).toString();
        row.rank = q.value(2).toDouble();
        row.rank2 = q.value(3).toDouble();
        rows.append(row);
    }
    // next() returns false both at the end and on an error, so lastError tells the two apart.
    if (q.lastError().isValid())
        return fail(QStringLiteral("cannot read the phrases: ") + q.lastError().text());
    return plainTable(rows);
}

} // namespace

ImportResult importIbusTable(const QString &path)
{
    if (!QFile::exists(path)) {
        ImportResult r;
        r.error = QStringLiteral("%1: cannot be read").arg(path);
        return r;
    }
    // One connection per call: a league imports its tables on several threads.
    static std::atomic<int> calls{0};
    const QString connection = QStringLiteral("lingbo-import-%1").arg(++calls);
    ImportResult r;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        // Never write to someone else's input method.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        r = readPhrases(db, path);
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return r;
}

} // namespace lingbo
