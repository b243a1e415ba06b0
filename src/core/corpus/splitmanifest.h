#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVector>

#include "corpus/shardnumbers.h"

namespace lingbo
{

// What split writes beside its parts, so that the races of the parts can say which
// part of which split they are and merge can check that they add up to the whole:
// the corpus's digest (SHA-256 of the article as the race reads it, UTF-8), the
// split's id (a digest of the corpus's and every part's digest) and per part its
// index (from 1), the number of parts, its file, characters and digest (SHA-256 of
// the file's bytes).
struct SplitPart {
    int index = 0;
    QString file;
    qint64 characters = 0;
    QString digest;
};

struct SplitManifest {
    QString corpus;
    QString name;
    qint64 characters = 0;
    QVector<SplitPart> parts;

    // The split's id, from the digests.
    QString id() const;
    QByteArray toJson() const;
    // False with `why` when the text is no manifest.
    static bool fromJson(const QByteArray &json, SplitManifest &manifest, QString *why = nullptr);
};

// The manifest's name in the folder of the parts: neither *.txt nor *.json, so the
// globs that pick the parts and their outputs leave it out.
QString splitManifestName();

// SHA-256 in hexadecimal.
QString sha256Hex(const QByteArray &bytes);

// NAME-0001.txt …: the index zero-padded to the digits of `count`, at least four, so
// that the names sort in the parts' order.
QString splitPartFileName(const QString &name, int index, int count);

// Where a --json output lies in a split corpus: the split's id and the parts it was
// made from (first … last, from 1) of how many. Empty (no id) for an article that is
// no part of a split, and for a merge of every part, which is the whole.
struct CorpusSpan {
    QString id;
    int first = 0;
    int last = 0;
    int count = 0;
    bool isPart() const { return !id.isEmpty(); }
};

// The "corpus" member of a shard: {"id", "index", "count"}, with "last" for a span of
// more than one part.
QJsonObject corpusSpanJson(const CorpusSpan &span);
// Reads it back (nothing when `o` has no "corpus"); its numbers through `numbers`.
CorpusSpan corpusSpanOf(const QJsonObject &shard, ShardNumbers &numbers);

// Whether `articlePath` is a part of a split: listed in the manifest beside it, with
// the bytes split wrote. `changed` tells a listed part whose bytes differ.
CorpusSpan corpusPartOf(const QString &articlePath, bool *changed = nullptr);

// The order in which shards merge, from their spans (`names` for the messages): all of
// them parts of one split, ordered by index without a gap or a part twice, or none of
// them a part. `sorted` tells that the order given was not the parts' order.
struct ShardOrder {
    QVector<int> order;
    bool sorted = false;
    CorpusSpan merged; // empty when the merge is the whole corpus or no corpus at all
    QString error;
};
ShardOrder orderShards(const QVector<CorpusSpan> &spans, const QStringList &names);

} // namespace lingbo
