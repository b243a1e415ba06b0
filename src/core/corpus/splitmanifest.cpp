/*
 * Writes and reads the manifest that lists a split corpus's parts: the corpus digest, a name, a
 * character count, and for each part its index, file name, character count and SHA-256 digest. The
 * manifest id is a SHA-256 over the corpus digest and the part digests in order, so fromJson
 * recomputes it to detect edits. corpusPartOf uses a manifest found beside an article, and
 * confirms by hashing the file that the article is a listed part. corpusSpanJson and corpusSpanOf
 * write and read the span of parts a shard covers. orderShards checks that the spans of shards to
 * be merged come from one split, sorts them by first part, and refuses overlaps or gaps.
 */
#include "splitmanifest.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <numeric>

namespace lingbo
{

namespace
{

// A manifest lists at most this many parts; a part's file at most this many bytes is
// hashed to tell whether it is one.
constexpr int kMostParts = 100000000;
constexpr qint64 kMostPartBytes = qint64(1) << 33;

// Accepts exactly 64 lowercase hex digits, the form toHex gives for a SHA-256; uppercase digits
// are refused.
bool isDigest(const QString &s)
{
    if (s.size() != 64)
        return false;
    for (QChar c : s)
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
              (c >= QLatin1Char('a') && c <= QLatin1Char('f'))))
            return false;
    return true;
}

} // namespace

QString splitManifestName()
{
    return QStringLiteral("split.manifest");
}

QString sha256Hex(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

QString splitPartFileName(const QString &name, int index, int count)
{
    // The index is zero-padded to at least four digits, or to the width of `count`: for count 12,
    // part 3 is "name-0003.txt"; for count 123456, part 3 is "name-000003.txt".
    const int width = std::max(4, int(QString::number(count).size()));
    return QStringLiteral("%1-%2.txt").arg(name).arg(index, width, 10, QLatin1Char('0'));
}

QString SplitManifest::id() const
{
    // Each digest follows a space, in list order, so reordering the parts or changing any digest
    // changes the id.
    QByteArray bytes = corpus.toLatin1();
    for (const SplitPart &p : parts)
        bytes += ' ' + p.digest.toLatin1();
    return sha256Hex(bytes);
}

QByteArray SplitManifest::toJson() const
{
    QJsonArray list;
    // Character counts go into JSON as doubles, which hold whole numbers exactly up to 2^53.
    for (const SplitPart &p : parts)
        list.append(QJsonObject{{QStringLiteral("index"), p.index},
                                {QStringLiteral("count"), parts.size()},
                                {QStringLiteral("file"), p.file},
                                {QStringLiteral("characters"), double(p.characters)},
                                {QStringLiteral("digest"), p.digest}});
    return QJsonDocument(QJsonObject{{QStringLiteral("manifest"), QStringLiteral("lingbo split")},
                                     {QStringLiteral("corpus"), corpus},
                                     {QStringLiteral("id"), id()},
                                     {QStringLiteral("name"), name},
                                     {QStringLiteral("characters"), double(characters)},
                                     {QStringLiteral("count"), parts.size()},
                                     {QStringLiteral("parts"), list}})
        .toJson(QJsonDocument::Indented);
}

bool SplitManifest::fromJson(const QByteArray &json, SplitManifest &m, QString *why)
{
    auto refuse = [why](const QString &text) {
        if (why)
            *why = text;
        return false;
    };
    QJsonParseError error;
    // A parse failure leaves an empty object, whose missing "manifest" tag also leads to refusal.
    const QJsonObject o = QJsonDocument::fromJson(json, &error).object();
    if (error.error != QJsonParseError::NoError ||
        o.value(QStringLiteral("manifest")).toString() != QLatin1String("lingbo split"))
        return refuse(QStringLiteral("no manifest of lingbo-cli split"));
    ShardNumbers n;
    // `m` is cleared first; after a refusal it may hold a partly read manifest.
    m = {};
    m.corpus = o.value(QStringLiteral("corpus")).toString();
    m.name = o.value(QStringLiteral("name")).toString();
    m.characters = n.count(o.value(QStringLiteral("characters")), QStringLiteral("characters"));
    const int count =
        int(n.count(o.value(QStringLiteral("count")), QStringLiteral("count"), kMostParts));
    const QJsonArray list = n.array(o.value(QStringLiteral("parts")), QStringLiteral("parts"));
    // The length is compared only when the reads so far passed; otherwise count is 0, and n's
    // error is the one reported below.
    if (n.ok() && list.size() != count)
        return refuse(QStringLiteral("it lists %1 parts, not %2").arg(list.size()).arg(count));
    for (int i = 0; i < list.size() && n.ok(); ++i) {
        const QJsonObject p = n.object(list.at(i), QStringLiteral("parts"));
        SplitPart part;
        part.index =
            int(n.count(p.value(QStringLiteral("index")), QStringLiteral("index"), kMostParts));
        part.file = p.value(QStringLiteral("file")).toString();
        part.characters =
            n.count(p.value(QStringLiteral("characters")), QStringLiteral("characters"));
        part.digest = p.value(QStringLiteral("digest")).toString();
        // A part must sit at its position (index i + 1) and name a bare file, with no '/' and not
        // "." or "..", so a part path stays inside the manifest's directory.
        if (n.ok() && (part.index != i + 1 || part.file.isEmpty() || part.file.contains('/') ||
                       part.file == QLatin1String(".") || part.file == QLatin1String("..") ||
                       !isDigest(part.digest)))
            return refuse(QStringLiteral("its part %1 is damaged").arg(i + 1));
        m.parts.append(part);
    }
    if (!n.ok())
        return refuse(n.error());
    // The id is recomputed from the parsed digests, so editing any digest without also changing
    // the id is refused.
    if (!isDigest(m.corpus) || o.value(QStringLiteral("id")).toString() != m.id())
        return refuse(QStringLiteral("its digests do not match"));
    return true;
}

QJsonObject corpusSpanJson(const CorpusSpan &span)
{
    QJsonObject o{{QStringLiteral("id"), span.id},
                  {QStringLiteral("index"), span.first},
                  {QStringLiteral("count"), span.count}};
    // A one-part span omits "last", and corpusSpanOf reads a missing "last" as equal to "index".
    if (span.last != span.first)
        o.insert(QStringLiteral("last"), span.last);
    return o;
}

CorpusSpan corpusSpanOf(const QJsonObject &shard, ShardNumbers &n)
{
    // A shard without "corpus" yields an empty span without failing; orderShards treats such a
    // span as no part.
    if (!shard.contains(QStringLiteral("corpus")))
        return {};
    const QJsonObject o = n.object(shard.value(QStringLiteral("corpus")), QStringLiteral("corpus"));
    CorpusSpan s;
    s.count = int(
        n.whole(o.value(QStringLiteral("count")), QStringLiteral("corpus.count"), 1, kMostParts));
    // max(1, count) keeps the bound at least 1 when count failed and came back 0.
    s.first = int(n.whole(o.value(QStringLiteral("index")), QStringLiteral("corpus.index"), 1,
                          std::max(1, s.count)));
    s.last = o.contains(QStringLiteral("last"))
                 ? int(n.whole(o.value(QStringLiteral("last")), QStringLiteral("corpus.last"),
                               s.first, std::max(1, s.count)))
                 : s.first;
    s.id = o.value(QStringLiteral("id")).toString();
    if (n.ok() && !isDigest(s.id))
        n.fail(QStringLiteral("\"corpus.id\" is no split's id"));
    // Any failure returns an empty span, never a partly read one.
    return n.ok() ? s : CorpusSpan{};
}

CorpusSpan corpusPartOf(const QString &articlePath, bool *changed)
{
    if (changed)
        *changed = false;
    const QFileInfo article(articlePath);
    // "-" is standard input and has no directory to find a manifest in.
    if (articlePath == QLatin1String("-") || !article.isFile())
        return {};
    QFile file(article.dir().filePath(splitManifestName()));
    // A manifest over 1 GiB, or one that cannot be opened, is ignored and the article is treated
    // as no part.
    if (!QFileInfo(file.fileName()).isFile() || file.size() > (qint64(1) << 30) ||
        !file.open(QIODevice::ReadOnly))
        return {};
    SplitManifest m;
    if (!SplitManifest::fromJson(file.readAll(), m))
        return {};
    for (const SplitPart &p : m.parts) {
        if (p.file != article.fileName())
            continue;
        QFile part(articlePath);
        if (part.size() > kMostPartBytes || !part.open(QIODevice::ReadOnly))
            return {};
        QCryptographicHash hash(QCryptographicHash::Sha256);
        // A listed file whose bytes no longer hash to its digest reports `changed`, so the caller
        // can tell an edited part from an article that is not part of a split.
        if (!hash.addData(&part) || QString::fromLatin1(hash.result().toHex()) != p.digest) {
            if (changed)
                *changed = true;
            return {};
        }
        // A single part spans itself: first and last are both its index.
        return {m.id(), p.index, p.index, int(m.parts.size())};
    }
    return {};
}

ShardOrder orderShards(const QVector<CorpusSpan> &spans, const QStringList &names)
{
    ShardOrder r;
    r.order.resize(spans.size());
    // The order starts as the given order, which is what is returned when no shard is a part.
    std::iota(r.order.begin(), r.order.end(), 0);
    const int parts = int(
        std::count_if(spans.begin(), spans.end(), [](const CorpusSpan &s) { return s.isPart(); }));
    if (parts == 0)
        return r;
    const int firstPart = int(
        std::find_if(spans.begin(), spans.end(), [](const CorpusSpan &s) { return s.isPart(); }) -
        spans.begin());
    // Once any shard is a part, every shard must be a part of the same split, meaning the same id
    // and part count.
    for (int i = 0; i < spans.size(); ++i) {
        if (!spans[i].isPart()) {
            r.error = QStringLiteral("%1 is no part of the split %2 comes from (a whole run, a "
                                     "merge of every part, or another article): merge the "
                                     "parts alone")
                          .arg(names[i], names[firstPart]);
            return r;
        }
        if (spans[i].id != spans[firstPart].id || spans[i].count != spans[firstPart].count) {
            r.error = QStringLiteral("%1 is a part of another corpus, or of another split of it, "
                                     "than %2")
                          .arg(names[i], names[firstPart]);
            return r;
        }
    }
    // A stable sort keeps the given order among equal first indexes, so the overlap check below
    // names them in that order.
    std::stable_sort(r.order.begin(), r.order.end(),
                     [&](int a, int b) { return spans[a].first < spans[b].first; });
    // `sorted` tells the caller that the shards were given out of order.
    for (int k = 0; k < r.order.size(); ++k)
        r.sorted = r.sorted || r.order[k] != k;
    for (int k = 1; k < r.order.size(); ++k) {
        const CorpusSpan &before = spans[r.order[k - 1]];
        const CorpusSpan &s = spans[r.order[k]];
        // Spans must follow one another with no overlap and no gap. For example, [1..2] then
        // [2..3] both hold part 2, and [1..2] then [4..4] lack part 3.
        if (s.first <= before.last) {
            r.error = QStringLiteral("%1 and %2 both hold part %3 of the split")
                          .arg(names[r.order[k - 1]], names[r.order[k]])
                          .arg(s.first);
            return r;
        }
        if (s.first > before.last + 1) {
            r.error = QStringLiteral("a gap before %1: part %2 of the split is missing (after "
                                     "%3)")
                          .arg(names[r.order[k]])
                          .arg(before.last + 1)
                          .arg(names[r.order[k - 1]]);
            return r;
        }
    }
    const CorpusSpan &head = spans[r.order.first()];
    const CorpusSpan &tail = spans[r.order.last()];
    // A merged span is recorded only when the parts do not cover 1..count. Parts 2..3 of 5 give
    // {id, 2, 3, 5}; parts 1..5 of 5 leave `merged` at its default.
    if (head.first > 1 || tail.last < head.count)
        r.merged = {head.id, head.first, tail.last, head.count};
    return r;
}

} // namespace lingbo
