/*
 * Copies installed sample files into a user data folder without replacing anything already there.
 * seedDataFolder makes the target path and proves it writable by opening the .seeded record for
 * appending. It then clears part files left by this process or by processes no longer running, and
 * walks the source tree in sorted order. Each unlisted file is reached by opening its folders one
 * at a time without following links, and copyInto writes it to a unique part file, syncs it and
 * renames it into place without replacing. Every file copied or found present is appended to the
 * record.
 */
#include "seeding.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSet>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace lingbo
{

const char kSeedRecord[] = ".seeded";

namespace
{

// Copies are written under this prefix, the process id and a number, then renamed.
const char kPartPrefix[] = ".seeding-";

// Owns one descriptor, with -1 meaning none, and closes it when destroyed; copying is deleted so a
// descriptor is never closed twice.
class Fd
{
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    ~Fd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int get() const { return m_fd; }
    bool ok() const { return m_fd >= 0; }

private:
    int m_fd;
};

QString errorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

bool writeAll(int fd, const char *data, qint64 size)
{
    while (size > 0) {
        // A write interrupted by a signal is retried; a zero-byte write counts as failure, so the
        // loop cannot spin.
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

// Makes every folder of `path` that is missing; folders above the data folder may be
// links (a home on another disk). Returns 0 or the errno that stopped it.
int makePath(const QString &path)
{
    const QByteArray p = QFile::encodeName(QDir::cleanPath(path));
    // Visits each slash and the end: for "/a/b" it tries mkdir on "/a" and then on "/a/b".
    // Starting at 1 means the leading slash alone is never a prefix.
    for (int i = 1; i <= p.size(); ++i) {
        if (i < p.size() && p.at(i) != '/')
            continue;
        const QByteArray prefix = p.left(i);
        if (::mkdir(prefix.constData(), 0755) == 0)
            continue;
        const int e = errno;
        struct stat st;
        // mkdir on a link to a folder gives EEXIST and stat follows the link, so a linked folder
        // passes.
        if (e == EEXIST && ::stat(prefix.constData(), &st) == 0) {
            if (!S_ISDIR(st.st_mode))
                return ENOTDIR;
            continue;
        }
        // An existing folder we may not write in, above the one we need, is fine.
        if ((e == EACCES || e == EROFS || e == EPERM) && ::stat(prefix.constData(), &st) == 0 &&
            S_ISDIR(st.st_mode))
            continue;
        return e;
    }
    return 0;
}

// The folder `name` inside `dir`, made when missing, opened without following a link.
int openSubfolder(int dir, const QByteArray &name, int &error)
{
    // EEXIST is accepted whatever sits at the name; the openat below rejects a non-folder or a
    // link.
    if (::mkdirat(dir, name.constData(), 0755) != 0 && errno != EEXIST) {
        error = errno;
        return -1;
    }
    const int fd = ::openat(dir, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        // A link answers ENOTDIR or ELOOP; say which it really is.
        struct stat st;
        // A link and a plain file both fail O_DIRECTORY with O_NOFOLLOW; checking without
        // following tells them apart.
        if (::fstatat(dir, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))
            error = ELOOP;
    }
    return fd;
}

// Removes the part files an interrupted seeding left in `dir`, unless their process
// still runs.
void removeStaleParts(int dir)
{
    // Duplicated because closedir closes the descriptor that fdopendir took, while the caller
    // still uses dir.
    const int copy = ::dup(dir);
    if (copy < 0)
        return;
    DIR *d = ::fdopendir(copy);
    if (!d) {
        ::close(copy);
        return;
    }
    const size_t prefixLength = std::strlen(kPartPrefix);
    QList<QByteArray> stale;
    while (dirent *e = ::readdir(d)) {
        if (std::strncmp(e->d_name, kPartPrefix, prefixLength) != 0)
            continue;
        const long pid = std::strtol(e->d_name + prefixLength, nullptr, 10);
        // The number after the prefix is the writer's pid. kill with signal 0 succeeding means
        // that process exists, so its part is kept; parts of this process or of a missing process
        // are removed.
        if (pid > 0 && pid != long(::getpid()) && ::kill(pid_t(pid), 0) == 0)
            continue;
        stale.append(QByteArray(e->d_name));
    }
    ::closedir(d);
    // Unlinked only after closedir, so the listing is not changed while it is read.
    for (const QByteArray &name : stale)
        ::unlinkat(dir, name.constData(), 0);
}

enum class Copied { Added, Present, Failed };

// Copies `source` to `name` in `dir` unless something of that name is there.
Copied copyInto(int dir, const QByteArray &name, const QString &source, QString &why)
{
    struct stat st;
    // Anything at the name, even a dangling link, counts as present and is left untouched.
    if (::fstatat(dir, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0)
        return Copied::Present;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        why = in.errorString();
        return Copied::Failed;
    }
    // serial keeps rising across calls, so one process never reuses a part name. O_EXCL with up to
    // 100 tries steps over taken names, and any other error stops at once.
    static int serial = 0;
    QByteArray part;
    int fd = -1;
    for (int tries = 0; tries < 100 && fd < 0; ++tries) {
        part = kPartPrefix + QByteArray::number(qint64(::getpid())) + '-' +
               QByteArray::number(++serial);
        fd = ::openat(dir, part.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      0644);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        why = errorText(errno);
        return Copied::Failed;
    }
    bool written = true;
    QByteArray block;
    // Copied in 1 MiB blocks; an empty read ends the loop at end of file or on error, and
    // in.error() tells the two apart.
    while (written && !(block = in.read(1 << 20)).isEmpty())
        written = writeAll(fd, block.constData(), block.size());
    written = written && !in.error() && ::fsync(fd) == 0;
    // errno is saved before close can change it.
    const int writeError = errno;
    ::close(fd);
    if (!written) {
        ::unlinkat(dir, part.constData(), 0);
        why = errorText(writeError);
        return Copied::Failed;
    }
    int error = 0;
    // RENAME_NOREPLACE fails with EEXIST if something appeared at the name meanwhile, so nothing
    // is replaced.
    if (::renameat2(dir, part.constData(), dir, name.constData(), RENAME_NOREPLACE) != 0) {
        error = errno;
        // A file system without renameat2: a hard link never replaces either.
        if ((error == EINVAL || error == ENOSYS) &&
            ::linkat(dir, part.constData(), dir, name.constData(), 0) == 0)
            error = 0;
        else if (error == EINVAL || error == ENOSYS)
            error = errno;
        ::unlinkat(dir, part.constData(), 0);
    }
    // The part name is removed in either case, so after a link the copy remains only under its
    // real name; EEXIST from either path counts as present.
    if (error == EEXIST)
        return Copied::Present;
    if (error != 0) {
        why = errorText(error);
        return Copied::Failed;
    }
    return Copied::Added;
}

QSet<QString> readRecord(int top)
{
    QSet<QString> listed;
    // An absent or linked record gives an empty set, so every sample file is considered.
    Fd fd(::openat(top, kSeedRecord, O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.ok())
        return listed;
    QByteArray text;
    char buffer[65536];
    ssize_t n;
    // Reading stops once more than 16 MiB is held, so an oversized record is read only in part.
    while ((n = ::read(fd.get(), buffer, sizeof buffer)) > 0 && text.size() < (16 << 20))
        text.append(buffer, int(n));
    for (const QByteArray &line : text.split('\n'))
        if (!line.isEmpty())
            listed.insert(QString::fromUtf8(line));
    return listed;
}

QString folderProblem(int error, const QString &where)
{
    // EEXIST or ENOTDIR means a non-folder sits on the path, so it is worded with `where` instead
    // of the system text.
    if (error == ENOTDIR || error == EEXIST)
        return QStringLiteral("%1 is in the way: not a folder").arg(where);
    return errorText(error);
}

} // namespace

SeedResult seedDataFolder(const QString &from, const QString &to)
{
    SeedResult result;
    if (const int e = makePath(to)) {
        result.error = e;
        result.problem = folderProblem(e, QStringLiteral("a file"));
        return result;
    }
    Fd top(::open(QFile::encodeName(to).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!top.ok()) {
        result.error = errno;
        result.problem = folderProblem(errno, QStringLiteral("a file"));
        return result;
    }
    // Opening the record for appending proves the folder writable, also to root on a
    // read-only file system.
    Fd record(::openat(top.get(), kSeedRecord,
                       O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644));
    // ELOOP means the record is a link: the folder stays usable, but the record is neither read
    // nor appended.
    if (!record.ok() && errno != ELOOP) {
        result.error = errno;
        result.problem = errorText(errno);
        return result;
    }
    if (!record.ok())
        result.notes << QStringLiteral("%1 is a symbolic link: left alone, nothing recorded")
                            .arg(QString::fromLatin1(kSeedRecord));
    result.usable = true;
    // Parts in the top folder are cleared once here; those in subfolders are cleared the first
    // time each is reached below.
    removeStaleParts(top.get());

    const QSet<QString> listed = readRecord(top.get());
    QStringList files;
    QDirIterator it(from, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    const QDir base(from);
    while (it.hasNext())
        files << base.relativeFilePath(it.next());
    // Sorting gives the same copy and record order on every run.
    files.sort();
    QSet<QString> cleaned;
    for (const QString &rel : files) {
        if (listed.contains(rel) || rel == QLatin1String(kSeedRecord))
            continue;
        const QStringList parts = rel.split(QLatin1Char('/'));
        // Open the chain of folders one by one, none of them through a link.
        std::vector<std::unique_ptr<Fd>> chain;
        int dir = top.get();
        QString blocked;
        for (int i = 0; i + 1 < parts.size(); ++i) {
            int error = 0;
            const int fd = openSubfolder(dir, QFile::encodeName(parts.at(i)), error);
            if (fd < 0) {
                blocked = QStringLiteral("%1: %2").arg(
                    QStringList(parts.mid(0, i + 1)).join(QLatin1Char('/')),
                    error == ELOOP ? QStringLiteral("a symbolic link, not followed")
                                   : folderProblem(error, QStringLiteral("it")));
                break;
            }
            chain.push_back(std::make_unique<Fd>(fd));
            dir = fd;
        }
        if (!blocked.isEmpty()) {
            if (!result.notes.contains(blocked))
                result.notes << blocked;
            continue;
        }
        // For "a/b/c.txt" the folder is "a/b"; the top folder has the empty name and was already
        // cleaned above.
        const QString folder = QStringList(parts.mid(0, parts.size() - 1)).join(QLatin1Char('/'));
        if (!cleaned.contains(folder)) {
            cleaned.insert(folder);
            if (!folder.isEmpty())
                removeStaleParts(dir);
        }
        QString why;
        const Copied copied =
            copyInto(dir, QFile::encodeName(parts.last()), base.filePath(rel), why);
        if (copied == Copied::Failed) {
            result.notes << QStringLiteral("%1: not copied: %2").arg(rel, why);
            continue;
        }
        // Present files are recorded too, so a file the user later deletes is not brought back;
        // failed files stay unrecorded and are retried on the next run.
        if (copied == Copied::Added)
            result.added << rel;
        if (record.ok()) {
            const QByteArray line = rel.toUtf8() + '\n';
            writeAll(record.get(), line.constData(), line.size());
        }
    }
    return result;
}

} // namespace lingbo
