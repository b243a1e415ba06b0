// lingbo-cli split: a corpus cut into files at safe places, so that races of the
// files merge into the race of the whole.
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "corpus/articlereader.h"
#include "corpus/piecerace.h"
#include "corpus/splitmanifest.h"
#include "corpusoptions.h"
#include "text/filewrite.h"

namespace lingbo::cli
{

namespace
{

// What the signal handler removes when the split ends on Ctrl-C or SIGTERM: the
// numbered parts written so far into the hidden folder, the folder, and the folders
// made for DIR. Set before the handler may look, read only by it.
struct Scratch {
    QByteArray folder;
    QVector<QByteArray> made; // innermost first
    std::atomic<int> started{0};
};
Scratch g_scratch;

// Async-signal-safe: unlink and rmdir on paths prepared before.
void removeScratch()
{
    char path[4096 + 16];
    const size_t n = size_t(g_scratch.folder.size());
    if (n > 0 && n + 16 < sizeof path) {
        std::memcpy(path, g_scratch.folder.constData(), n);
        path[n] = '/';
        for (int k = g_scratch.started.load(); k >= 1; --k) {
            char digits[12];
            int d = 0;
            for (int v = k; v > 0; v /= 10)
                digits[d++] = char('0' + v % 10);
            for (int i = 0; i < d; ++i)
                path[n + 1 + size_t(i)] = digits[d - 1 - i];
            path[n + 1 + size_t(d)] = '\0';
            ::unlink(path);
        }
        ::rmdir(g_scratch.folder.constData());
    }
    for (const QByteArray &made : g_scratch.made)
        ::rmdir(made.constData());
}

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

QString scratchFile(int k)
{
    return QFile::decodeName(g_scratch.folder) + QLatin1Char('/') + QString::number(k);
}

// The folder the parts go to, and what it holds of an earlier split.
struct Folder {
    QString dir;
    SplitManifest old; // the split it holds, replaced with --force
    bool hasOld = false;
};

bool refuse(const QString &text, int &status, int code)
{
    err(text + QLatin1Char('\n'));
    status = code;
    return false;
}

// Checks DIR before anything is written; makes it (and its parents) when missing,
// remembering them so that an error or a signal removes them again.
bool prepareFolder(Folder &f, const QString &name, bool force, int &status)
{
    const QFileInfo info(f.dir);
    if (info.exists() && !info.isDir())
        return refuse(QStringLiteral("%1 is not a folder").arg(shown(f.dir)), status, Usage);
    if (info.isDir()) {
        const QDir dir(f.dir);
        const QString manifest = dir.filePath(splitManifestName());
        if (QFileInfo::exists(manifest)) {
            QFile file(manifest);
            QString why;
            if (!file.open(QIODevice::ReadOnly) ||
                !SplitManifest::fromJson(file.read(1 << 30), f.old, &why))
                return refuse(QStringLiteral("%1 cannot be read (%2): remove it, or choose "
                                             "another folder")
                                  .arg(shown(manifest), why),
                              status, Refused);
            if (!force)
                return refuse(QStringLiteral("%1 holds the parts of another split (%2 parts of "
                                             "%3, listed in %4): choose another folder, or give "
                                             "--force to replace that split whole")
                                  .arg(shown(f.dir))
                                  .arg(f.old.parts.size())
                                  .arg(shown(f.old.name), splitManifestName()),
                              status, Refused);
            f.hasOld = true;
        }
        // Parts of a split written before splits had a manifest: nothing says they
        // are a split's, so they are never removed.
        const QRegularExpression partName(QLatin1Char('^') + QRegularExpression::escape(name) +
                                          QStringLiteral("-[0-9]{4,}\\.txt$"));
        QStringList listed;
        for (const SplitPart &p : f.old.parts)
            listed.append(p.file);
        for (const QString &file : dir.entryList(
                 QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System, QDir::Name))
            if (partName.match(file).hasMatch() && !listed.contains(file))
                return refuse(QStringLiteral("%1 holds %2, named like a part of a split but "
                                             "listed in no %3: remove the old parts, or "
                                             "choose another folder")
                                  .arg(shown(f.dir), shown(file), splitManifestName()),
                              status, Refused);
        return true;
    }
    // The folders made here, innermost first, go again when the split does not finish.
    QStringList made;
    for (QString d = QDir::cleanPath(QFileInfo(f.dir).absoluteFilePath());
         !QFileInfo::exists(d) && d != QFileInfo(d).path(); d = QFileInfo(d).path())
        made.append(d);
    if (!QDir().mkpath(f.dir))
        return refuse(QStringLiteral("cannot make the folder %1").arg(shown(f.dir)), status, Usage);
    for (const QString &d : made)
        g_scratch.made.append(native(d));
    return true;
}

// Writes one part into the hidden folder: a new file, never one that was there.
bool writeScratch(int k, const QByteArray &bytes)
{
    g_scratch.started = k;
    const int fd = ::open(native(scratchFile(k)).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    return ::close(fd) == 0 && done == bytes.size();
}

// Moves the finished parts and their manifest into DIR; with --force the earlier
// split's files go aside first and are removed once the new set is in place. Signals
// wait meanwhile. On failure everything is as before and false is returned.
bool placeParts(const Folder &f, const SplitManifest &m, QStringList &placed, QString &failed)
{
    const QDir dir(f.dir);
    const QString scratch = QFile::decodeName(g_scratch.folder);
    auto move = [](const QString &from, const QString &to) {
        return std::rename(native(from).constData(), native(to).constData()) == 0;
    };
    QStringList oldFiles;
    for (const SplitPart &p : f.old.parts)
        oldFiles.append(p.file);
    if (f.hasOld)
        oldFiles.append(splitManifestName());
    for (const SplitPart &p : m.parts) {
        struct stat st;
        if (::lstat(native(dir.filePath(p.file)).constData(), &st) == 0 &&
            !oldFiles.contains(p.file)) {
            failed = dir.filePath(p.file);
            return false;
        }
    }
    const QString aside = scratch + QStringLiteral("/old");
    QStringList movedAside;
    auto putBack = [&] {
        for (const QString &file : movedAside)
            move(aside + QLatin1Char('/') + file, dir.filePath(file));
    };
    if (!oldFiles.isEmpty() && ::mkdir(native(aside).constData(), 0700) != 0) {
        failed = aside;
        return false;
    }
    for (const QString &file : oldFiles) {
        struct stat st;
        if (::lstat(native(dir.filePath(file)).constData(), &st) != 0)
            continue;
        // Only files go aside and away: a folder under a listed name is not the split's.
        if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
            failed = dir.filePath(file);
            putBack();
            return false;
        }
        if (!move(dir.filePath(file), aside + QLatin1Char('/') + file)) {
            failed = dir.filePath(file);
            putBack();
            return false;
        }
        movedAside.append(file);
    }
    QStringList in;
    for (int k = 1; k <= m.parts.size() + 1; ++k) {
        const bool manifest = k > m.parts.size();
        const QString from = manifest ? scratch + QStringLiteral("/manifest") : scratchFile(k);
        const QString to = dir.filePath(manifest ? splitManifestName() : m.parts[k - 1].file);
        if (!move(from, to)) {
            for (const QString &p : in)
                ::unlink(native(p).constData());
            putBack();
            failed = to;
            return false;
        }
        in.append(to);
    }
    for (const QString &file : movedAside)
        ::unlink(native(aside + QLatin1Char('/') + file).constData());
    ::rmdir(native(aside).constData());
    in.removeLast();
    placed = in;
    return true;
}

// Removes what this split has written so far; never anything else.
void abandon()
{
    // A signal meanwhile waits: the handler would remove the same files at once.
    const InterruptDeferred deferred;
    setInterruptCleanup(nullptr);
    ::unlink(native(QFile::decodeName(g_scratch.folder) + QStringLiteral("/manifest")).constData());
    removeScratch();
    g_scratch.folder.clear();
    g_scratch.made.clear();
    g_scratch.started = 0;
}

int runSplit(const Args &a)
{
    int status = Ok;
    AppSettings s;
    if (!settingsOfArgs(a, s, status))
        return status;
    const QString dir = a.value(QStringLiteral("out-dir"));
    int chars = 1000000;
    if (a.has(QStringLiteral("chars"))) {
        bool ok = false;
        chars = a.value(QStringLiteral("chars")).toInt(&ok);
        if (!ok || chars < 1) {
            err(QStringLiteral("--chars wants a number of at least 1\n"));
            return Usage;
        }
    }
    RaceSetup setup;
    if (!raceSetupOfArgs(a, s, setup, status))
        return status;
    const QString path = a.positional().first();
    QFile file(path);
    const bool streaming = openForStreaming(path, file);
    QString buffer;
    if (streaming) {
        openRaceTables(a, s, setup);
    } else {
        if (!prepareRace(a, s, setup, status))
            return status;
        buffer = setup.article;
        setup.article.clear();
    }
    const CutRule rule(setup);
    if (!rule.any()) {
        err(QStringLiteral("no place of any article is safe to cut with these tables (a word "
                           "with a blank, a code with a Chinese character, or no symbol "
                           "file): race the article whole\n"));
        return Refused;
    }
    const QString name =
        path == QLatin1String("-") ? QStringLiteral("stdin") : QFileInfo(path).completeBaseName();
    Folder folder{dir, {}, false};
    {
        // The folder and the hidden one in it are made and named for the handler at once.
        InterruptDeferred deferred;
        if (!prepareFolder(folder, name, a.has(QStringLiteral("force")), status)) {
            removeScratch();
            g_scratch.made.clear();
            return status;
        }
        QByteArray scratch = native(QDir(dir).filePath(QStringLiteral(".split-XXXXXX")));
        if (!::mkdtemp(scratch.data())) {
            err(QStringLiteral("cannot write into the folder %1\n").arg(shown(dir)));
            removeScratch();
            g_scratch.made.clear();
            return Usage;
        }
        g_scratch.folder = scratch;
        setInterruptCleanup(removeScratch);
    }
    // Only a streamed file is read from here on, block by block.
    std::optional<ArticleReader> reader;
    if (streaming)
        reader.emplace(file);
    bool more = streaming;
    QString tail;
    SplitManifest manifest;
    manifest.name = name;
    QCryptographicHash corpus(QCryptographicHash::Sha256);
    while (true) {
        int cut = -1;
        while (more && (cut = rule.nextCut(buffer, chars)) < 0)
            more = reader->readMore(buffer);
        if (cut < 0)
            cut = rule.nextCut(buffer, chars);
        if (buffer.isEmpty())
            break;
        const QString piece = cut < 0 ? buffer : buffer.left(cut);
        buffer.remove(0, piece.size());
        if (rule.spoiledBy(tail + piece)) {
            abandon();
            err(QStringLiteral("%1 holds a table word that can match inside codes (such as a "
                               "row for ↓): it races only whole and cannot be split\n")
                    .arg(shown(path)));
            return Refused;
        }
        tail = piece.right(rule.spoilerReach() - 1);
        const QByteArray bytes = piece.toUtf8();
        const int k = manifest.parts.size() + 1;
        if (!writeScratch(k, bytes)) {
            abandon();
            err(QStringLiteral("cannot write into the folder %1\n").arg(shown(dir)));
            return Usage;
        }
        corpus.addData(bytes);
        manifest.parts.append({k, {}, piece.size(), sha256Hex(bytes)});
        manifest.characters += piece.size();
    }
    if (manifest.characters == 0) {
        abandon();
        err(QStringLiteral("赛文不能为空！\n"));
        return Refused;
    }
    manifest.corpus = QString::fromLatin1(corpus.result().toHex());
    for (SplitPart &p : manifest.parts)
        p.file = splitPartFileName(name, p.index, manifest.parts.size());
    QStringList placed;
    {
        // Ctrl-C now waits for the whole set: it is placed complete or not at all.
        InterruptDeferred deferred;
        const QString manifestPath =
            QFile::decodeName(g_scratch.folder) + QStringLiteral("/manifest");
        const QByteArray json = manifest.toJson();
        QString failed;
        QFile m(manifestPath);
        if (!m.open(QIODevice::NewOnly | QIODevice::WriteOnly) || m.write(json) != json.size() ||
            !m.flush()) {
            abandon();
            err(QStringLiteral("cannot write into the folder %1\n").arg(shown(dir)));
            return Usage;
        }
        m.close();
        if (!placeParts(folder, manifest, placed, failed)) {
            abandon();
            err(QFileInfo::exists(failed)
                    ? QStringLiteral("%1 is in the way: no part was written\n").arg(shown(failed))
                    : QStringLiteral("cannot write %1: no part was written\n").arg(shown(failed)));
            return Usage;
        }
        setInterruptCleanup(nullptr);
        ::rmdir(g_scratch.folder.constData());
        g_scratch.folder.clear();
        g_scratch.made.clear();
        g_scratch.started = 0;
    }
    out(placed.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    return Ok;
}

} // namespace

const Command splitCommand{
    QStringLiteral("split"),
    QStringLiteral("ARTICLE"),
    Positionals::One,
    QStringLiteral("cut a corpus into files at places no word spans"),
    QStringLiteral(
        "Cuts ARTICLE (a file, or - for standard input), normalised as the race reads it,\n"
        "into files DIR/NAME-0001.txt, NAME-0002.txt ... of about N characters each\n"
        "(default 1000000), each cut at the first safe place after N characters for the\n"
        "tables the options name: no word of either side can span it. The numbers are\n"
        "zero-padded to the number of parts, so the names sort in order. DIR/split.manifest\n"
        "lists the corpus's digest and each part's index, count and digest: races of the\n"
        "files (race --json, keystats --json, limit --json) then say which part they are,\n"
        "and `lingbo-cli merge` checks that they add up to the race of the whole. The parts\n"
        "are written all or nothing: into a hidden folder in DIR first, moved into place\n"
        "at the end, removed on an error, Ctrl-C or SIGTERM. A file is read block by\n"
        "block. Prints the files written.\n"),
    QVector<Option>{{QStringLiteral("out-dir"), QStringLiteral("DIR"),
                     QStringLiteral("the folder of the parts (made if missing); a folder that "
                                    "holds another split is refused"),
                     Option::Required}} +
        raceOptions() +
        QVector<Option>{{QStringLiteral("chars"), QStringLiteral("N"),
                         QStringLiteral("characters per part before the cut (at least 1)")},
                        {QStringLiteral("force"), QString(),
                         QStringLiteral("replace the split DIR holds, all its parts and its "
                                        "manifest (nothing else in DIR is touched)")}},
    QString(),
    QStringLiteral("tables that leave no safe place, an article holding a word that forbids "
                   "cutting, a DIR that holds another split (no part is then written) or an "
                   "empty article"),
    {},
    false,
    runSplit};

} // namespace lingbo::cli
