/*
 * Reads the per-side data of race and keystats --json shards back into tallies and key statistics,
 * and adds them up across shards while checking that no sum grows too large. Every count goes
 * through one ShardNumbers, given a field name such as "champion.wordCount" for its messages. Its
 * ok state ends the loops here early. RaceSums and KeyStatsSums hold a reference to that same
 * ShardNumbers and keep running sums of what add receives.
 */
#include "shardread.h"

#include <QJsonArray>

#include "keystats/keystats.h"

namespace lingbo::cli
{

namespace
{

// The JSON member names of the nine tally lists, in the same order that listsOf returns them:
// index i of one names the list at index i of the other.
const char *const kListNames[] = {"allCodes", "selections", "words",  "codes1",    "codes2",
                                  "codes3",   "codes4",     "codes5", "codesOther"};

std::array<TallyList *, 9> listsOf(RaceTally &t)
{
    return {&t.allCodes, &t.selections, &t.words,  &t.codes1,    &t.codes2,
            &t.codes3,   &t.codes4,     &t.codes5, &t.codesOther};
}

// Reads an array of [text, count] pairs. At the first malformed entry it fails through n and
// returns only the entries read before it.
TallyList tallyOf(const QJsonValue &v, const QString &field, ShardNumbers &n)
{
    TallyList list;
    const QJsonArray a = n.array(v, field);
    for (const QJsonValue &e : a) {
        const QJsonArray pair = n.array(e, field, 2);
        if (!n.ok())
            break;
        if (!pair.at(0).isString()) {
            n.fail(QStringLiteral("\"%1\" holds an entry without a text").arg(field));
            break;
        }
        list.append({pair.at(0).toString(), n.count32(pair.at(1), field)});
    }
    return list;
}

template <size_t N>
void countsOf(const QJsonValue &v, const QString &field, ShardNumbers &n,
              std::array<qint32, N> &counts)
{
    // N is passed to n.array as the expected size, and reading stops once n is no longer ok.
    const QJsonArray a = n.array(v, field, int(N));
    for (size_t i = 0; i < N && n.ok(); ++i)
        counts[i] = n.count32(a.at(int(i)), field);
}

template <size_t N>
void namedCountsOf(const QJsonValue &v, const QStringList &names, const QString &field,
                   ShardNumbers &n, std::array<qint64, N> &counts)
{
    // Element i comes from the member names.at(i) and is reported as FIELD.NAME. So `names` must
    // hold at least N entries, in the array's order.
    const QJsonObject o = n.object(v, field);
    for (size_t i = 0; i < N && n.ok(); ++i)
        counts[i] = n.count(o.value(names.at(int(i))), field + QLatin1Char('.') + names.at(int(i)));
}

template <typename T, size_t N>
void addCounts(ShardNumbers &n, std::array<T, N> &sum, const std::array<T, N> &add,
               const QString &field, qint64 most)
{
    // Each sum is formed in 64 bits, so n.add sees the true total against `most` even for 32-bit
    // counts. It is then stored back as T.
    for (size_t i = 0; i < N; ++i) {
        qint64 wide = sum[i];
        n.add(wide, add[i], field, most);
        sum[i] = T(wide);
    }
}

} // namespace

RaceTally raceTallyOf(const QJsonObject &o, const QString &side, ShardNumbers &n)
{
    RaceTally t;
    // field gives the message name SIDE.KEY. text fails n on a non-string member but still returns
    // that value's toString(), which is an empty string.
    auto field = [&side](const char *key) { return side + QLatin1Char('.') + QLatin1String(key); };
    auto text = [&](const char *key) {
        const QJsonValue v = o.value(QLatin1String(key));
        if (!v.isString())
            n.fail(QStringLiteral("\"%1\" is not a text").arg(field(key)));
        return v.toString();
    };
    auto number = [&](const char *key) {
        return n.count32(o.value(QLatin1String(key)), field(key));
    };
    t.keySequence = text("keySequence");
    t.nonHanzi = text("nonHanzi");
    t.missingChars = text("missingChars");
    const std::array<TallyList *, 9> lists = listsOf(t);
    // Each list is read from its member named in kListNames and reported as SIDE.NAME, for example
    // champion.codes3.
    for (size_t i = 0; i < lists.size(); ++i)
        *lists[i] = tallyOf(o.value(QLatin1String(kListNames[i])), field(kListNames[i]), n);
    t.selectionCount = number("selectionCount");
    t.selectionChars = number("selectionChars");
    t.wordCount = number("wordCount");
    t.wordChars = number("wordChars");
    countsOf(o.value(QStringLiteral("codeUses")), field("codeUses"), n, t.codeUses);
    countsOf(o.value(QStringLiteral("codeChars")), field("codeChars"), n, t.codeChars);
    countsOf(o.value(QStringLiteral("selectionsByCodeLength")), field("selectionsByCodeLength"), n,
             t.selectionsByCodeLength);
    countsOf(o.value(QStringLiteral("selectionCharsByCodeLength")),
             field("selectionCharsByCodeLength"), n, t.selectionCharsByCodeLength);
    countsOf(o.value(QStringLiteral("wordsByLength")), field("wordsByLength"), n, t.wordsByLength);
    countsOf(o.value(QStringLiteral("wordCharsByLength")), field("wordCharsByLength"), n,
             t.wordCharsByLength);
    t.spaceCount = number("spaceCount");
    t.keyCount = number("keyCount");
    return t;
}

void RaceSums::add(const RaceTally &t, const QString &side)
{
    auto field = [&side](const char *key) { return side + QLatin1Char('.') + QLatin1String(key); };
    m_n.add(m_sum.selectionCount, t.selectionCount, field("selectionCount"));
    m_n.add(m_sum.selectionChars, t.selectionChars, field("selectionChars"));
    m_n.add(m_sum.wordCount, t.wordCount, field("wordCount"));
    m_n.add(m_sum.wordChars, t.wordChars, field("wordChars"));
    m_n.add(m_sum.spaceCount, t.spaceCount, field("spaceCount"));
    m_n.add(m_sum.keyCount, t.keyCount, field("keyCount"));
    const qint64 most = ShardNumbers::kMost32;
    addCounts(m_n, m_sum.codeUses, t.codeUses, field("codeUses"), most);
    addCounts(m_n, m_sum.codeChars, t.codeChars, field("codeChars"), most);
    addCounts(m_n, m_sum.selectionsByCodeLength, t.selectionsByCodeLength,
              field("selectionsByCodeLength"), most);
    addCounts(m_n, m_sum.selectionCharsByCodeLength, t.selectionCharsByCodeLength,
              field("selectionCharsByCodeLength"), most);
    addCounts(m_n, m_sum.wordsByLength, t.wordsByLength, field("wordsByLength"), most);
    addCounts(m_n, m_sum.wordCharsByLength, t.wordCharsByLength, field("wordCharsByLength"), most);
    // Tally lists merge by text: one word's counts add up.
    RaceTally copy = t;
    const std::array<TallyList *, 9> lists = listsOf(copy);
    // m_lists[i][text] starts at 0 the first time a text is seen, so a word counted 3 in each of
    // two shards sums to 6. The loop stops once m_n has failed.
    for (size_t i = 0; i < lists.size() && m_n.ok(); ++i)
        for (const TallyEntry &e : *lists[i])
            m_n.add(m_lists[i][e.text], e.count, field(kListNames[i]), most);
}

// `stats` supplies the key statistics, and `ends` supplies perKey and the two stream ends. Each
// count goes through n under SIDE.FIELD.
KeyStatsPiece keyStatsPieceOf(const QJsonObject &stats, const QJsonObject &ends,
                              const QString &side, ShardNumbers &n)
{
    auto field = [&side](const char *key) { return side + QLatin1Char('.') + QLatin1String(key); };
    KeyStatsPiece p;
    KeyStats &s = p.stats;
    s.keys = n.count(stats.value(QStringLiteral("keys")), field("keys"));
    namedCountsOf(stats.value(QStringLiteral("rows")), keyRowNames(), field("rows"), n, s.rows);
    namedCountsOf(stats.value(QStringLiteral("fingers")), fingerNames(), field("fingers"), n,
                  s.fingers);
    namedCountsOf(stats.value(QStringLiteral("hands")), handNames(), field("hands"), n, s.hands);
    namedCountsOf(stats.value(QStringLiteral("pairs")), pairClassNames(), field("pairs"), n,
                  s.pairs);
    namedCountsOf(stats.value(QStringLiteral("runs")), runClassNames(), field("runs"), n, s.runs);
    s.pinkyInterference =
        n.count(stats.value(QStringLiteral("pinkyInterference")), field("pinkyInterference"));
    s.rowJumps = n.count(stats.value(QStringLiteral("rowJumps")), field("rowJumps"));
    s.alternations = n.count(stats.value(QStringLiteral("alternations")), field("alternations"));
    const QJsonObject perKey = n.object(ends.value(QStringLiteral("perKey")), field("perKey"));
    qint64 onKeyboard = 0;
    // Keys of one character go into perKey; longer ones are only added to the total. A total that
    // would pass ShardNumbers::kMost is set to -1 instead. For example, with keys 100 and 4 in the
    // row Other, perKey must sum to 96.
    for (auto it = perKey.begin(); it != perKey.end() && n.ok(); ++it) {
        const qint64 c = n.count(it.value(), field("perKey"));
        if (it.key().size() == 1)
            s.perKey.insert(it.key().at(0), c);
        onKeyboard = c > ShardNumbers::kMost - onKeyboard ? -1 : onKeyboard + c;
    }
    // Every key pressed is on the keyboard or counted in the row Other: a count left out
    // of perKey would otherwise pass for a key never pressed.
    if (n.ok() && onKeyboard != s.keys - s.rows[size_t(KeyRow::Other)])
        n.fail(QStringLiteral("\"%1\" does not add up to the keys off the row Other")
                   .arg(field("perKey")));
    // Only the first two characters of head and the last two of tail are kept, so "abcd" gives
    // "ab" and "cd". A non-string value gives an empty text.
    p.head = ends.value(QStringLiteral("head")).toString().left(2);
    p.tail = ends.value(QStringLiteral("tail")).toString().right(2);
    p.headRun = n.count(ends.value(QStringLiteral("headRun")), field("headRun"));
    p.tailRun = n.count(ends.value(QStringLiteral("tailRun")), field("tailRun"));
    return p;
}

// Every sum, the per-key ones included, is bounded by kMost = 2^62. A key seen for the first time
// starts at 0.
void KeyStatsSums::add(const KeyStats &s, const QString &side)
{
    auto field = [&side](const char *key) { return side + QLatin1Char('.') + QLatin1String(key); };
    m_n.add(m_sum.keys, s.keys, field("keys"), kMost);
    addCounts(m_n, m_sum.rows, s.rows, field("rows"), kMost);
    addCounts(m_n, m_sum.fingers, s.fingers, field("fingers"), kMost);
    addCounts(m_n, m_sum.hands, s.hands, field("hands"), kMost);
    addCounts(m_n, m_sum.pairs, s.pairs, field("pairs"), kMost);
    addCounts(m_n, m_sum.runs, s.runs, field("runs"), kMost);
    m_n.add(m_sum.pinkyInterference, s.pinkyInterference, field("pinkyInterference"), kMost);
    m_n.add(m_sum.rowJumps, s.rowJumps, field("rowJumps"), kMost);
    m_n.add(m_sum.alternations, s.alternations, field("alternations"), kMost);
    for (auto it = s.perKey.begin(); it != s.perKey.end(); ++it)
        m_n.add(m_sum.perKey[it.key()], it.value(), field("perKey"), kMost);
}

} // namespace lingbo::cli
