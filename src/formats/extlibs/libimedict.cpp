#include "libimedict.h"

#include <QFile>
#include <QTextCodec>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <libime/table/tablebaseddictionary.h>
#include <new>
#include <poll.h>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace lingbo
{

namespace
{

// libime writes its binary tables big-endian: the magic "fc ab(l)e", then the
// format version.
constexpr char kMagic[] = {'\x00', '\x0f', '\xca', '\xbe'};

// What the reader hands back, first in its record.
enum Outcome : uint32_t { Read, OutOfMemory, Thrown, Unknown, TooLarge };

// A damaged table that libime loads may make it loop rather than crash.
constexpr int kTimeoutMs = 60 * 1000;

void putU32(std::string &out, uint32_t v)
{
    out.append(reinterpret_cast<const char *>(&v), sizeof v);
}

void putStr(std::string &out, std::string_view s)
{
    putU32(out, uint32_t(s.size()));
    out.append(s);
}

void writeAll(int fd, std::string_view s)
{
    while (!s.empty()) {
        const ssize_t n = ::write(fd, s.data(), s.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        s.remove_prefix(size_t(n));
    }
}

// The record: outcome, then for Read the pinyin count, whether there are key
// prompts, the entry count and each entry's index, code and word; otherwise a
// message.
std::string readWithLibime(const char *path, size_t cap)
{
    std::string out;
    try {
        libime::TableBasedDictionary dict;
        dict.load(path, libime::TableFormat::Binary);
        // With an empty prefix the main trie yields every entry once, its pinyin
        // entries too, under a code that starts with the pinyin key; the pinyin
        // pass that follows repeats them, so only the first pass is kept. No user
        // dictionary is loaded, so nothing else comes back.
        std::string body;
        uint32_t pinyin = 0;
        uint32_t count = 0;
        dict.matchWords("", libime::TableMatchMode::Prefix,
                        [&](std::string_view code, std::string_view word, uint32_t index,
                            libime::PhraseFlag flag) {
                            if (flag != libime::PhraseFlag::None)
                                return true;
                            if (!dict.isAllInputCode(code)) {
                                ++pinyin;
                                return true;
                            }
                            ++count;
                            putU32(body, index);
                            putStr(body, code);
                            putStr(body, word);
                            return body.size() <= cap;
                        });
        if (body.size() > cap) {
            putU32(out, TooLarge);
            return out;
        }
        putU32(out, Read);
        putU32(out, pinyin);
        putU32(out, dict.hasCustomPrompt());
        putU32(out, count);
        out += body;
    } catch (const std::bad_alloc &) {
        out.clear();
        putU32(out, OutOfMemory);
    } catch (const std::exception &e) {
        out.clear();
        putU32(out, Thrown);
        putStr(out, std::string_view(e.what()).substr(0, 200));
    } catch (...) {
        out.clear();
        putU32(out, Unknown);
    }
    return out;
}

// libime checks a table's layout but not its trie's links, so a damaged table can
// crash inside it. It runs in a child that can die alone. The child is a fork of a
// process whose other threads may hold Qt's locks, so it uses no Qt.
[[noreturn]] void runChild(const char *path, size_t cap, int fd)
{
    // The application's crash handler, if it has one, is not meant for this child.
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS})
        std::signal(sig, SIG_DFL);
    std::signal(SIGPIPE, SIG_IGN);
    const rlimit noCore = {0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    const std::string out = readWithLibime(path, cap);
    writeAll(fd, out);
    uint32_t outcome;
    std::memcpy(&outcome, out.data(), sizeof outcome);
    ::_exit(outcome == Read ? 0 : 1);
}

// Reads fd to its end, at most cap bytes. False if the child says more, or goes
// kTimeoutMs without a word (it writes only once done).
bool readPipe(int fd, QByteArray &buf, qint64 cap)
{
    char chunk[65536];
    for (;;) {
        pollfd p = {fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, kTimeoutMs);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n == 0;
        if (buf.size() + n > cap)
            return false;
        buf.append(chunk, int(n));
    }
}

struct RecordReader {
    const char *p;
    const char *end;
    bool ok = true;

    uint32_t u32()
    {
        uint32_t v = 0;
        if (end - p < 4) {
            ok = false;
            return v;
        }
        std::memcpy(&v, p, 4);
        p += 4;
        return v;
    }
    QString str()
    {
        const uint32_t n = u32();
        if (!ok || uint32_t(end - p) < n) {
            ok = false;
            return QString();
        }
        p += n;
        // A word may be U+FEFF itself: it is text here, not a byte-order mark.
        QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
        return QTextCodec::codecForMib(106)->toUnicode(p - n, int(n), &state);
    }
};

struct Entry {
    uint32_t index;
    QString code;
    QString word;
};

// The child's record as a result, its error naming the file.
ImportResult decode(const QByteArray &record, const QString &path)
{
    ImportResult r;
    auto damaged = [&](const QString &why) {
        r.error = QStringLiteral("%1: damaged libime table (%2)").arg(path, why);
        return r;
    };
    RecordReader in{record.constData(), record.constData() + record.size()};
    const uint32_t outcome = in.u32();
    if (outcome == OutOfMemory)
        return damaged(QStringLiteral("a size in it is too large"));
    if (outcome == Thrown)
        return damaged(in.str());
    if (outcome == TooLarge)
        return damaged(QStringLiteral("it yields more than its size can hold"));
    const uint32_t pinyin = in.u32();
    const bool prompts = in.u32() != 0;
    std::vector<Entry> entries(std::min<size_t>(in.u32(), size_t(record.size()) / 12));
    for (Entry &e : entries) {
        e.index = in.u32();
        e.code = in.str();
        e.word = in.str();
    }
    if (outcome != Read || !in.ok || in.p != in.end)
        return damaged(QStringLiteral("its reader failed"));

    // The index is the line's place in the source table. fcitx 5 lists a code's
    // candidates in that order under order policy No, under Fast until something is
    // learned, and for codes of the no-sort length; Freq follows a language model
    // that a static table cannot carry.
    std::sort(entries.begin(), entries.end(),
              [](const Entry &a, const Entry &b) { return a.index < b.index; });
    QVector<ImportRow> rows;
    rows.reserve(int(entries.size()));
    for (const Entry &e : entries) {
        ImportRow row;
        row.word = e.word;
        row.code = e.code;
        row.rank = -double(e.index);
        rows.append(row);
    }
    r = plainTable(rows, path);
    if (pinyin > 0)
        r.notes << QStringLiteral("%1: left out %2 pinyin entries (typed after the pinyin "
                                  "key, not with table codes)")
                       .arg(path)
                       .arg(pinyin);
    if (prompts)
        r.notes << QStringLiteral("%1: left out the key prompts (they show a key's root, "
                                  "they type nothing)")
                       .arg(path);
    return r;
}

} // namespace

bool looksLikeLibimeDict(const QByteArray &head)
{
    // The version follows as a small big-endian number.
    return head.size() >= 8 && head.startsWith(QByteArray(kMagic, 4)) && head.at(4) == 0 &&
           head.at(5) == 0 && head.at(6) == 0 && head.at(7) != 0;
}

ImportResult importLibimeDict(const QString &path)
{
    ImportResult r;
    auto fail = [&](const QString &what) {
        r = ImportResult();
        r.error = QStringLiteral("%1: %2").arg(path, what);
        return r;
    };
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot be read"));
    if (!looksLikeLibimeDict(f.read(8)))
        return fail(QStringLiteral("not a libime (fcitx 5) binary table"));
    // Each entry costs the trie at least a few bytes, the record some more; the
    // slack covers tables of a few entries, the ceiling keeps within a QByteArray.
    const qint64 cap = std::min(f.size() * 64 + (1 << 20), qint64(1) << 30);
    f.close();

    const QByteArray name = QFile::encodeName(path);
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return fail(QStringLiteral("cannot start its reader (%1)").arg(qt_error_string(errno)));
    const pid_t pid = ::fork();
    if (pid < 0) {
        const int err = errno;
        ::close(fds[0]);
        ::close(fds[1]);
        return fail(QStringLiteral("cannot start its reader (%1)").arg(qt_error_string(err)));
    }
    if (pid == 0) {
        ::close(fds[0]);
        runChild(name.constData(), size_t(cap), fds[1]);
    }
    ::close(fds[1]);
    QByteArray record;
    const bool complete = readPipe(fds[0], record, cap + 4096);
    ::close(fds[0]);
    if (!complete)
        ::kill(pid, SIGKILL);
    int status = 0;
    pid_t waited;
    while ((waited = ::waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
    }

    if (!complete)
        return fail(QStringLiteral("damaged libime table (its reader ran too long or said too "
                                   "much)"));
    // If the application lets the system reap its children the status is lost; the
    // record still tells.
    if (waited == pid && WIFSIGNALED(status))
        return fail(QStringLiteral("damaged libime table (its reader stopped on signal %1)")
                        .arg(WTERMSIG(status)));
    return decode(record, path);
}

} // namespace lingbo
