#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>

#include "testutil.h"

namespace lingbo::test
{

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
