// Forged shards given to merge: it refuses them, or its output is exactly the run over
// the parts they were made from. At start a small corpus is split in four and each
// part, each stretch of consecutive parts and the whole are raced (race, keystats,
// limit --figures-only) with --json, in-process; two leagues are run over two
// articles. Each input then picks the shards of one command and forges them: parts
// left out, given twice, swapped, the whole or another split's part put among them,
// the corpus's id dropped from one, a number set to what no count is (negative,
// fractional, past 2^63, a string, null, an array, removed). What merge takes is
// compared with the run over the genuine parts behind it, corpus span left out.
// Input bytes: the command, the first and last part, then three bytes per forgery.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <fcntl.h>
#include <functional>
#include <map>
#include <unistd.h>

#include "cli/cli.h"
#include "cli/shardjson.h"
#include "fuzzutil.h"

using namespace lingbo;

namespace
{

const QStringList kCommands = {"race", "keystats", "limit", "league"};
constexpr int kParts = 4;

QTemporaryDir *g_dir = nullptr;

QString at(const QString &rel)
{
    return QDir(g_dir->path()).filePath(rel);
}

// Runs a command of lingbo-cli in-process; returns its status and standard output.
// Standard error goes nowhere: refusals are expected by the thousand.
int capture(const std::function<int()> &command, QByteArray &output)
{
    std::fflush(stdout);
    std::fflush(stderr);
    const int savedOut = ::dup(1), savedErr = ::dup(2);
    const QByteArray file = QFile::encodeName(at(QStringLiteral("stdout")));
    const int fd = ::open(file.constData(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(fd, 1);
    ::dup2(null, 2);
    const int status = command();
    std::fflush(stdout);
    std::fflush(stderr);
    ::dup2(savedOut, 1);
    ::dup2(savedErr, 2);
    ::close(savedOut);
    ::close(savedErr);
    ::close(null);
    ::close(fd);
    QFile f(QFile::decodeName(file));
    output = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    return status;
}

// A command run in-process as lingbo-cli runs it, after its arguments parsed.
int runCommand(const cli::Command &command, const QStringList &args)
{
    const cli::Args a(command, args);
    if (!a.ok())
        fuzz::fail("a command line the fixture made does not parse");
    return command.run(a);
}

QByteArray run(const QStringList &args)
{
    static const QStringList tables{"--champion", at("a.txt"), "--challenger",
                                    at("b.txt"),  "--symbols", at("s.txt")};
    QByteArray output;
    int status = 0;
    const QString command = args.first();
    const QStringList rest = args.mid(1) + (command == "league" ? QStringList{} : tables);
    if (command == "split")
        status = capture([&] { return runCommand(cli::splitCommand, rest); }, output);
    else if (command == "race")
        status = capture([&] { return runCommand(cli::raceCommand, rest + QStringList{"--json"}); },
                         output);
    else if (command == "keystats")
        status = capture(
            [&] { return runCommand(cli::keyStatsCommand, rest + QStringList{"--json"}); }, output);
    else if (command == "limit")
        status = capture(
            [&] {
                return runCommand(cli::limitCommand,
                                  rest + QStringList{"--json", "--figures-only"});
            },
            output);
    else if (command == "league")
        status = capture([&] { return runCommand(cli::leagueCommand, rest); }, output);
    if (status != 0)
        fuzz::fail("a run at start failed");
    return output;
}

struct Fixture {
    QStringList parts; // per command: the outputs of the parts, in order
    QString whole;     // the whole's output
    QString otherPart; // the second part of another split of the corpus
    std::map<std::pair<int, int>, QJsonObject> stretches; // parts i..j raced as one article
};
std::map<QString, Fixture> g_fixtures;

QString article(int units, int seed)
{
    static const QStringList pieces = {"中",   "国", "人", "的", "中国",
                                       "人们", "，", "。", "a",  "龘"};
    QString s;
    for (int i = 0; i < units; ++i)
        s += pieces.at((i * 7 + i / 3 + seed) % pieces.size());
    return s;
}

void write(const QString &rel, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(at(rel)).absolutePath());
    QFile f(at(rel));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        fuzz::fail("cannot write a fixture");
}

void buildFixtures()
{
    write("a.txt", "中\tz_\n国\tg_\n人\tr_\n的\td_\n中国\tzg_\n人们\trm_\n们\tm_\n");
    write("b.txt", "中\tzh_\n国\tguo_\n人\tren_\n的\tde_\n们\tmen_\n");
    write("s.txt", "，\t,\n。\t.\n");
    const QString corpus = article(400, 0);
    write("corpus.txt", corpus.toUtf8());
    const QByteArray listed = run({"split", at("corpus.txt"), "--out-dir", at("parts"), "--chars",
                                   QString::number(corpus.size() / kParts)});
    const QStringList files = QString::fromUtf8(listed).split('\n', Qt::SkipEmptyParts);
    if (files.size() != kParts)
        fuzz::fail("the corpus did not split in four");
    const QStringList others =
        QString::fromUtf8(run({"split", at("corpus.txt"), "--out-dir", at("other"), "--chars",
                               QString::number(corpus.size() / 3)}))
            .split('\n', Qt::SkipEmptyParts);
    for (const QString &command : kCommands.mid(0, 3)) {
        Fixture &f = g_fixtures[command];
        for (const QString &file : files)
            f.parts << QString::fromUtf8(run({command, file}));
        f.whole = QString::fromUtf8(run({command, at("corpus.txt")}));
        f.otherPart = QString::fromUtf8(run({command, others.value(1)}));
        for (int i = 0; i < kParts; ++i)
            for (int j = i; j < kParts; ++j) {
                QByteArray text;
                for (int k = i; k <= j; ++k) {
                    QFile part(files[k]);
                    part.open(QIODevice::ReadOnly);
                    text += part.readAll();
                }
                const QString name = QStringLiteral("stretch-%1-%2.txt").arg(i).arg(j);
                write(name, text);
                f.stretches[{i, j}] = QJsonDocument::fromJson(run({command, at(name)})).object();
            }
    }
    // A league over two articles, and over each alone.
    write("l1.txt", article(120, 1).toUtf8());
    write("l2.txt", article(90, 2).toUtf8());
    const QStringList league{"league",    "--tables",  at("a.txt"), "--tables", at("b.txt"),
                             "--symbols", at("s.txt"), "--format",  "json"};
    Fixture &l = g_fixtures["league"];
    l.parts << QString::fromUtf8(run(league + QStringList{"--articles", at("l1.txt")}))
            << QString::fromUtf8(run(league + QStringList{"--articles", at("l2.txt")}));
    l.stretches[{0, 1}] =
        QJsonDocument::fromJson(
            run(league + QStringList{"--articles", at("l1.txt"), "--articles", at("l2.txt")}))
            .object();
    l.stretches[{1, 0}] =
        QJsonDocument::fromJson(
            run(league + QStringList{"--articles", at("l2.txt"), "--articles", at("l1.txt")}))
            .object();
    l.stretches[{0, 0}] = QJsonDocument::fromJson(l.parts[0].toUtf8()).object();
    l.stretches[{1, 1}] = QJsonDocument::fromJson(l.parts[1].toUtf8()).object();
}

using Path = QVector<QJsonValue>; // keys (strings) and indexes (numbers)

// Every number of a document but its setup's: the setups must agree across the
// shards, and one shard alone may carry any rate it likes.
void numbersOf(const QJsonValue &v, Path &path, QVector<Path> &found)
{
    if (v.isDouble()) {
        found.append(path);
    } else if (v.isArray()) {
        const QJsonArray a = v.toArray();
        for (int i = 0; i < a.size(); ++i) {
            path.append(i);
            numbersOf(a.at(i), path, found);
            path.removeLast();
        }
    } else if (v.isObject()) {
        const QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it) {
            if (it.key() == QLatin1String("setup"))
                continue;
            path.append(it.key());
            numbersOf(it.value(), path, found);
            path.removeLast();
        }
    }
}

QJsonValue setAt(const QJsonValue &v, const Path &path, int depth, const QJsonValue &to)
{
    const QJsonValue key = path.at(depth);
    const bool last = depth + 1 == path.size();
    if (key.isDouble()) {
        QJsonArray a = v.toArray();
        const int i = key.toInt();
        if (last && to.isUndefined())
            a.removeAt(i);
        else
            a[i] = last ? to : setAt(a.at(i), path, depth + 1, to);
        return a;
    }
    QJsonObject o = v.toObject();
    if (last && to.isUndefined())
        o.remove(key.toString());
    else
        o[key.toString()] = last ? to : setAt(o.value(key.toString()), path, depth + 1, to);
    return o;
}

// No count is any of these. A carry of the limit may hold -1, so only the other
// commands' numbers are set to it.
QJsonValue forged(int which, bool limit)
{
    static const QJsonValue values[] = {
        QJsonValue(1.5),    QJsonValue(9223372036854775808.0), QJsonValue(1e308),
        QJsonValue(-1e300), QJsonValue(QStringLiteral("7")),   QJsonValue(QJsonValue::Null),
        QJsonValue(true),   QJsonValue(QJsonArray{1}),         QJsonValue(QJsonValue::Undefined),
        QJsonValue(-1)};
    const int n = int(sizeof values / sizeof values[0]) - (limit ? 1 : 0);
    return values[which % n];
}

struct Shard {
    QString text;
    int part = -1;      // the genuine part it is made from; -1 none of them
    bool plain = false; // no part of a split: the whole, or a part without its id
    QJsonObject alone;  // what merging it alone gives, its corpus span left out
};

QJsonObject withoutSpan(QJsonObject o)
{
    QJsonObject shard = o.value(QStringLiteral("shard")).toObject();
    shard.remove(QStringLiteral("corpus"));
    o.insert(QStringLiteral("shard"), shard);
    return o;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::ensureApp();
    g_dir = new QTemporaryDir;
    buildFixtures();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    if (size < 3)
        return 0;
    const QString command = kCommands.at(data[0] % kCommands.size());
    const Fixture &f = g_fixtures[command];
    const int parts = f.parts.size();
    const int first = data[1] % parts;
    const int last = first + data[2] % (parts - first);
    QVector<Shard> shards;
    for (int k = first; k <= last; ++k)
        shards.append({f.parts[k], k, command == QLatin1String("league"), f.stretches.at({k, k})});
    // Outputs that say no part of a split merge in the order given, which nothing can
    // check: forgeries leave at most one of them among parts.
    auto plainOnes = [&shards] {
        return std::count_if(shards.begin(), shards.end(), [](const Shard &s) { return s.plain; });
    };
    for (size_t i = 3; i + 2 < size && i < 3 + 3 * 6; i += 3) {
        const int a = data[i + 1] % shards.size();
        const int b = data[i + 2];
        switch (data[i] % 7) {
        case 0: // two shards swapped
            std::swap(shards[a], shards[b % shards.size()]);
            break;
        case 1: // one given twice
            shards.insert(b % (shards.size() + 1), shards[a]);
            break;
        case 2: // one left out
            if (shards.size() > 1)
                shards.removeAt(a);
            break;
        case 3: // the whole, or another split's part, among them
            if (command == QLatin1String("league") || (b % 2 && plainOnes() > 0))
                break;
            shards.insert(
                a,
                {b % 2 ? f.whole : f.otherPart, -1, b % 2 == 1,
                 withoutSpan(
                     QJsonDocument::fromJson((b % 2 ? f.whole : f.otherPart).toUtf8()).object())});
            break;
        case 4: { // the corpus's id dropped
            QJsonObject o = QJsonDocument::fromJson(shards[a].text.toUtf8()).object();
            QJsonObject shard = o.value(QStringLiteral("shard")).toObject();
            if (!shard.contains(QStringLiteral("corpus")) || plainOnes() > 0)
                break;
            shard.remove(QStringLiteral("corpus"));
            o.insert(QStringLiteral("shard"), shard);
            shards[a].text = QString::fromUtf8(QJsonDocument(o).toJson());
            shards[a].plain = true;
            break;
        }
        default: { // a number no count is
            const QJsonObject o = QJsonDocument::fromJson(shards[a].text.toUtf8()).object();
            QVector<Path> numbers;
            Path path;
            numbersOf(o, path, numbers);
            if (numbers.isEmpty())
                break;
            const Path &p = numbers[(b * 131 + int(data[i])) % numbers.size()];
            const QJsonValue to = forged(b, command == QLatin1String("limit"));
            shards[a].text =
                QString::fromUtf8(QJsonDocument(setAt(o, p, 0, to).toObject()).toJson());
            break;
        }
        }
    }
    QStringList args;
    for (int k = 0; k < shards.size(); ++k) {
        const QString name = QStringLiteral("shard-%1.json").arg(k);
        write(name, shards[k].text.toUtf8());
        args << at(name);
    }
    QByteArray output;
    const int status = capture([&] { return runCommand(cli::mergeCommand, args); }, output);
    if (status != 0) {
        if (!output.isEmpty())
            fuzz::fail("a refused merge printed something");
        return 0;
    }
    const QJsonObject merged = withoutSpan(QJsonDocument::fromJson(output).object());
    if (shards.size() == 1) {
        if (merged != shards.first().alone)
            fuzz::fail("merge took a forged shard alone and printed another run than its own");
        return 0;
    }
    // Taken from several: they must be genuine parts behind any forgery, each once,
    // one stretch of them; a league's two outputs in either order.
    QVector<int> behind;
    for (const Shard &s : shards) {
        if (s.part < 0 || behind.contains(s.part))
            fuzz::fail("merge took the whole, another split's part or a part twice");
        behind.append(s.part);
    }
    std::pair<int, int> stretch{behind.first(), behind.last()};
    if (command != QLatin1String("league")) {
        std::sort(behind.begin(), behind.end());
        for (int k = 1; k < behind.size(); ++k)
            if (behind[k] != behind[k - 1] + 1)
                fuzz::fail("merge took parts with a gap between them");
        stretch = {behind.first(), behind.last()};
    }
    if (merged != f.stretches.at(stretch))
        fuzz::fail("merge took forged shards and printed another run than theirs");
    if (command != QLatin1String("league") && stretch == std::make_pair(0, parts - 1) &&
        output != f.whole.toUtf8())
        fuzz::fail("every part merged is not the whole's output byte for byte");
    return 0;
}
