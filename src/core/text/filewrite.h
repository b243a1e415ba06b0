#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

namespace lingbo
{

// Files that replace what was there all together or not at all. Each is written to a
// temporary file in its own folder first and then renamed over its name, so a link
// planted at the name is replaced, never followed, and a full disk leaves the old
// files as they were. Reentrant.
class FileBatch
{
public:
    void add(const QString &path, const QByteArray &bytes);
    // False, with the path that failed, when any file could not be written; every
    // file then keeps what it held before.
    bool commit(QString *failedPath = nullptr);

private:
    struct File {
        QString path;
        QByteArray bytes;
    };
    QVector<File> m_files;
};

// One file through a FileBatch.
bool writeFileWhole(const QString &path, const QByteArray &bytes);

} // namespace lingbo
