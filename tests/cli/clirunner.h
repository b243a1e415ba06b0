#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <csignal>

#include "testutil.h"

namespace lingbo::test
{

// Whether the process has its Ctrl-C handler in place, so that a SIGINT now tests the
// handler and not the default action.
inline bool catchesInterrupt(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGINT - 1)) & 1;
    return false;
}

// Bytes the process has read so far (its rchar), -1 once it is gone.
inline qint64 bytesRead(qint64 pid)
{
    QFile io(QStringLiteral("/proc/%1/io").arg(pid));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : io.readAll().split('\n'))
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    return -1;
}

// lingbo-cli as a user runs it, in `dir`. Returns the exit code, -1 when it did not
// finish within a minute, -2 when it crashed.
inline int runCli(const QString &dir, const QStringList &args, QString *out = nullptr,
                  QString *err = nullptr, const QByteArray &input = {})
{
    QProcess p;
    p.setWorkingDirectory(dir);
    p.start(QStringLiteral(LINGBO_CLI), args);
    p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(60000))
        return -1;
    if (out)
        *out = QString::fromUtf8(p.readAllStandardOutput());
    if (err)
        *err = QString::fromUtf8(p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
}

// Writes a file below `dir`.
inline bool writeBelow(const QString &dir, const QString &rel, const QByteArray &bytes)
{
    return writeFile(QDir(dir).filePath(rel), bytes);
}

} // namespace lingbo::test
