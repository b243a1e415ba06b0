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

bool writeAll(int fd, const QByteArray &bytes, bool sync = true)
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
    return !sync || ::fsync(fd) == 0;
}

bool isSpecial(mode_t mode)
{
    return S_ISFIFO(mode) || S_ISCHR(mode) || S_ISBLK(mode) || S_ISSOCK(mode);
}

// Where an output the user named lands: the name itself when nothing or a regular
// file is there, the end of its chain of links otherwise (made when missing). A
// device, FIFO or socket at the end keeps the name given, which the system follows
// itself, so that links only it can read (/dev/stdout onto a pipe) work too. False
// for a folder, a loop of links or a link that cannot be read.
bool resolveNamed(const QString &path, QString &target, bool &special)
{
    struct stat end;
    if (::stat(nativePath(path).constData(), &end) == 0) {
        if (S_ISDIR(end.st_mode))
            return false;
        special = !S_ISREG(end.st_mode);
        if (special) {
            target = path;
            return true;
        }
    } else if (errno != ENOENT) {
        return false;
    }
    special = false;
    QString current = path;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st;
        if (::lstat(nativePath(current).constData(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            target = current;
            return true;
        }
        QByteArray link(4096, Qt::Uninitialized);
        const ssize_t n = ::readlink(nativePath(current).constData(), link.data(), link.size());
        if (n <= 0 || n >= link.size())
            return false;
        const QString next = QFile::decodeName(link.left(int(n)));
        current = next.startsWith(QLatin1Char('/'))
                      ? next
                      : QFileInfo(current).path() + QLatin1Char('/') + next;
    }
    return false;
}

bool writeSpecial(const QString &path, const QByteArray &bytes)
{
    // No O_CREAT: what is there is written into, never made anew. A FIFO waits for
    // its reader; a signal while it waits ends the write.
    const int fd = ::open(nativePath(path).constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    const bool ok = writeAll(fd, bytes, false);
    return ::close(fd) == 0 && ok;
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
    m_files.append({path, bytes, false});
}

void FileBatch::addNamed(const QString &path, const QByteArray &bytes)
{
    QString target;
    bool special = false;
    // Kept as given when it cannot be resolved: the commit then fails on it.
    if (!resolveNamed(path, target, special))
        target = path;
    m_files.append({target, bytes, special});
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
    // A folder, or a special file at a name the program chose, is never replaced.
    for (int i = 0; i < m_files.size(); ++i) {
        struct stat st;
        if (!m_files.at(i).special &&
            ::lstat(nativePath(m_files.at(i).path).constData(), &st) == 0 &&
            (S_ISDIR(st.st_mode) || isSpecial(st.st_mode)))
            return failAt(i);
    }
    for (int i = 0; i < m_files.size(); ++i) {
        if (m_files.at(i).special)
            continue;
        if (!writeTemporary(m_files.at(i).path, m_files.at(i).bytes, steps[i].temporary)) {
            steps[i].temporary.clear();
            return failAt(i);
        }
    }
    for (int i = 0; i < m_files.size(); ++i)
        if (m_files.at(i).special && !writeSpecial(m_files.at(i).path, m_files.at(i).bytes))
            return failAt(i);
    // A rename fails only for something odd at the name (a folder); the files renamed
    // before it get their old contents back through the second names.
    for (int i = 0; i < m_files.size(); ++i) {
        if (m_files.at(i).special)
            continue;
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
        if (m_files.at(i).special)
            continue;
        const QByteArray target = nativePath(m_files.at(i).path);
        if (std::rename(nativePath(steps[i].temporary).constData(), target.constData()) == 0) {
            steps[i].temporary.clear();
            continue;
        }
        for (int j = 0; j < i; ++j) {
            if (m_files.at(j).special)
                continue;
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

bool writeNamedOutput(const QString &path, const QByteArray &bytes)
{
    FileBatch batch;
    batch.addNamed(path, bytes);
    return batch.commit();
}

bool sameFile(const QString &a, const QString &b)
{
    struct stat sa, sb;
    return ::stat(nativePath(a).constData(), &sa) == 0 &&
           ::stat(nativePath(b).constData(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

namespace
{

// The file an output lands on, for one that need not exist yet: its folder with
// links resolved, and its name.
QString landingPlace(const QString &path)
{
    QString target;
    bool special = false;
    if (!resolveNamed(path, target, special))
        target = path;
    const QFileInfo info(target);
    const QString folder = QDir(info.absolutePath()).canonicalPath();
    return (folder.isEmpty() ? QDir::cleanPath(info.absolutePath()) : folder) + QLatin1Char('/') +
           info.fileName();
}

} // namespace

bool sameOutput(const QString &a, const QString &b)
{
    return sameFile(a, b) || landingPlace(a) == landingPlace(b);
}

} // namespace lingbo

namespace lingbo
{

OutputClash findOutputClash(const QStringList &outputs, const QStringList &inputs)
{
    for (int i = 0; i < outputs.size(); ++i) {
        for (const QString &input : inputs)
            if (!input.isEmpty() && input != QLatin1String("-") && sameFile(outputs[i], input))
                return {OutputClash::ReplacesInput, outputs[i], input};
        for (int j = 0; j < i; ++j)
            if (sameOutput(outputs[i], outputs[j]))
                return {OutputClash::NamedTwice, outputs[i], outputs[j]};
    }
    return {};
}

} // namespace lingbo
