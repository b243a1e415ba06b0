#include "filewrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lingbo
{

namespace
{

QByteArray nativePath(const QString &path)
{
    return QFile::encodeName(path);
}

// A hidden name beside `path` that nothing else holds yet; the file is made with
// O_EXCL so a link planted there cannot redirect it.
int createBeside(const QString &path, const char *kind, QString &made)
{
    const QFileInfo info(path);
    for (int attempt = 0; attempt < 100; ++attempt) {
        made = info.dir().filePath(
            QStringLiteral(".%1.%2%3")
                .arg(info.fileName(), QLatin1String(kind))
                .arg(QRandomGenerator::global()->generate() & 0xffffff, 6, 16, QLatin1Char('0')));
        const int fd = ::open(nativePath(made).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool writeAll(int fd, const QByteArray &bytes)
{
    const char *p = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        left -= n;
    }
    return ::fsync(fd) == 0;
}

// A temporary file with `bytes` and the permissions of the regular file it replaces.
bool writeTemporary(const QString &path, const QByteArray &bytes, QString &temporary)
{
    // A file the user made read-only is not replaced behind their back.
    struct stat old;
    const bool replacesFile =
        ::lstat(nativePath(path).constData(), &old) == 0 && S_ISREG(old.st_mode);
    if (replacesFile && ::access(nativePath(path).constData(), W_OK) != 0)
        return false;
    const int fd = createBeside(path, "new", temporary);
    if (fd < 0)
        return false;
    bool ok = true;
    if (replacesFile)
        ok = ::fchmod(fd, old.st_mode & 07777) == 0;
    ok = ok && writeAll(fd, bytes);
    ok = ::close(fd) == 0 && ok;
    if (!ok)
        ::unlink(nativePath(temporary).constData());
    return ok;
}

} // namespace

void FileBatch::add(const QString &path, const QByteArray &bytes)
{
    m_files.append({path, bytes});
}

bool FileBatch::commit(QString *failedPath)
{
    struct Step {
        QString temporary;
        QString backup; // a second name for the old file, to put it back
        bool existed = false;
    };
    QVector<Step> steps(m_files.size());
    auto cleanUp = [&steps] {
        for (const Step &s : steps) {
            if (!s.temporary.isEmpty())
                ::unlink(nativePath(s.temporary).constData());
            if (!s.backup.isEmpty())
                ::unlink(nativePath(s.backup).constData());
        }
    };
    auto failAt = [&](int i) {
        if (failedPath)
            *failedPath = m_files.at(i).path;
        cleanUp();
        return false;
    };
    for (int i = 0; i < m_files.size(); ++i) {
        if (!writeTemporary(m_files.at(i).path, m_files.at(i).bytes, steps[i].temporary)) {
            steps[i].temporary.clear();
            return failAt(i);
        }
    }
    // A rename fails only for something odd at the name (a folder); the files renamed
    // before it get their old contents back through the second names.
    for (int i = 0; i < m_files.size(); ++i) {
        const QByteArray target = nativePath(m_files.at(i).path);
        struct stat old;
        if (::lstat(target.constData(), &old) != 0)
            continue;
        if (S_ISDIR(old.st_mode))
            return failAt(i);
        steps[i].existed = true;
        QString backup;
        const int fd = createBeside(m_files.at(i).path, "old", backup);
        if (fd < 0)
            return failAt(i);
        ::close(fd);
        ::unlink(nativePath(backup).constData());
        if (::link(target.constData(), nativePath(backup).constData()) == 0)
            steps[i].backup = backup;
    }
    for (int i = 0; i < m_files.size(); ++i) {
        const QByteArray target = nativePath(m_files.at(i).path);
        if (std::rename(nativePath(steps[i].temporary).constData(), target.constData()) == 0) {
            steps[i].temporary.clear();
            continue;
        }
        for (int j = 0; j < i; ++j) {
            const QByteArray done = nativePath(m_files.at(j).path);
            if (!steps[j].existed) {
                ::unlink(done.constData());
            } else if (std::rename(nativePath(steps[j].backup).constData(), done.constData()) ==
                       0) {
                steps[j].backup.clear();
            }
        }
        return failAt(i);
    }
    cleanUp();
    return true;
}

bool writeFileWhole(const QString &path, const QByteArray &bytes)
{
    FileBatch batch;
    batch.add(path, bytes);
    return batch.commit();
}

} // namespace lingbo
