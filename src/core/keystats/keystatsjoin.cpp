/*
 * Builds statistics for a long stream piece by piece. keyStatsPiece gives a piece's keyStats
 * together with its first and last two keys and the lengths of its leading and trailing same-key
 * runs. joinKeyStats adds the next piece into the accumulated one by summing the counts. It then
 * adds what crosses the boundary: one pair, up to two three-key windows, and a run that spans the
 * join. Pieces must be joined in stream order.
 */
#include "keystatsjoin.h"

#include <cstdlib>

namespace lingbo
{

namespace
{

// DEL is ASCII but is not in the layout, so rowOf gives Other. It stands for any non-key in head
// and tail: pairs with it class as Other, and it starts no run.
const QChar kNoKey(0x7F);

QChar keyOrNone(QChar c)
{
    return rowOf(c) == KeyRow::Other ? kNoKey : c;
}

bool isPinky(Finger f)
{
    return f == Finger::LeftPinky || f == Finger::RightPinky;
}

bool isRingOrMiddle(Finger f)
{
    return f == Finger::LeftRing || f == Finger::LeftMiddle || f == Finger::RightMiddle ||
           f == Finger::RightRing;
}

// The pair (a, b) counted as keyStats() counts the pairs inside a stream.
void countPair(KeyStats &s, QChar a, QChar b)
{
    const PairClass c = pairClassOf(a, b);
    ++s.pairs[size_t(c)];
    if (c != PairClass::SameHand)
        return;
    const Finger fa = fingerOf(a);
    const Finger fb = fingerOf(b);
    if ((isPinky(fa) && isRingOrMiddle(fb)) || (isPinky(fb) && isRingOrMiddle(fa)))
        ++s.pinkyInterference;
    if (std::abs(int(rowOf(a)) - int(rowOf(b))) >= 2)
        ++s.rowJumps;
}

void countWindow(KeyStats &s, QChar a, QChar b, QChar c)
{
    const Hand ha = handOf(fingerOf(a));
    const Hand hb = handOf(fingerOf(b));
    const Hand hc = handOf(fingerOf(c));
    if (hc != Hand::None && hb != Hand::None && ha == hc && hb != hc)
        ++s.alternations;
}

void countRun(KeyStats &s, qint64 run, int sign)
{
    if (run >= 2)
        s.runs[size_t(std::min<qint64>(run, 5) - 2)] += sign;
}

} // namespace

KeyStatsPiece keyStatsPiece(const QString &stream)
{
    KeyStatsPiece p;
    p.stats = keyStats(stream);
    const int size = stream.size();
    // Up to the first two characters, a surrogate pair counting as one; every non-key among them
    // is stored as kNoKey.
    for (int i = 0; i < size && p.head.size() < 2; ++i) {
        if (stream.at(i).isHighSurrogate() && i + 1 < size && stream.at(i + 1).isLowSurrogate())
            ++i;
        p.head += keyOrNone(stream.at(i));
    }
    for (int i = size - 1; i >= 0 && p.tail.size() < 2; --i) {
        if (stream.at(i).isLowSurrogate() && i > 0 && stream.at(i - 1).isHighSurrogate())
            --i;
        p.tail.prepend(keyOrNone(stream.at(i)));
    }
    // Keys of the keyboard are ASCII: no surrogate can be part of a run.
    if (!p.head.isEmpty() && p.head.at(0) != kNoKey)
        while (p.headRun < size && stream.at(int(p.headRun)) == p.head.at(0))
            ++p.headRun;
    if (!p.tail.isEmpty() && p.tail.back() != kNoKey)
        while (p.tailRun < size && stream.at(size - 1 - int(p.tailRun)) == p.tail.back())
            ++p.tailRun;
    return p;
}

void joinKeyStats(KeyStatsPiece &into, const KeyStatsPiece &next)
{
    KeyStats &s = into.stats;
    const KeyStats &n = next.stats;
    // An empty next piece changes nothing; an empty accumulated piece simply becomes next.
    if (n.keys == 0)
        return;
    if (s.keys == 0) {
        into = next;
        return;
    }
    // leftKeys is kept so the code can tell afterwards whether the whole left piece was a single
    // run.
    const qint64 leftKeys = s.keys;
    s.keys += n.keys;
    for (size_t i = 0; i < s.rows.size(); ++i)
        s.rows[i] += n.rows[i];
    for (size_t i = 0; i < s.fingers.size(); ++i)
        s.fingers[i] += n.fingers[i];
    for (size_t i = 0; i < s.hands.size(); ++i)
        s.hands[i] += n.hands[i];
    for (size_t i = 0; i < s.pairs.size(); ++i)
        s.pairs[i] += n.pairs[i];
    for (size_t i = 0; i < s.runs.size(); ++i)
        s.runs[i] += n.runs[i];
    s.pinkyInterference += n.pinkyInterference;
    s.rowJumps += n.rowJumps;
    s.alternations += n.alternations;
    for (auto it = n.perKey.begin(); it != n.perKey.end(); ++it)
        s.perKey[it.key()] += it.value();

    const QChar last = into.tail.back();
    const QChar first = next.head.at(0);
    // The one pair across the join, then the windows (tail[0], last, first) and (last, first,
    // head[1]) where those keys exist.
    countPair(s, last, first);
    if (into.tail.size() == 2)
        countWindow(s, into.tail.at(0), last, first);
    if (next.head.size() == 2)
        countWindow(s, last, first, next.head.at(1));
    // Each side counted its run at the join as closed there; across it they are one.
    const bool oneRun = last == first && last != kNoKey;
    // If the left piece is a single run that continues into the next piece, its head run grows
    // across the join: "aa" joined with "ab" gives 2 + 1 = 3. The tail run grows the same way when
    // the whole next piece continues the left one's tail run.
    const qint64 headRun =
        into.headRun == leftKeys && oneRun ? leftKeys + next.headRun : into.headRun;
    const qint64 tailRun = next.tailRun == n.keys && oneRun ? n.keys + into.tailRun : next.tailRun;
    if (oneRun) {
        // The two separate runs are removed and the merged run is added: runs of 2 and 3 leave
        // runs[0] and runs[1] and count once in runs[3]. countRun ignores lengths under 2, so a
        // single key on one side only lengthens the other side's run.
        countRun(s, into.tailRun, -1);
        countRun(s, next.headRun, -1);
        countRun(s, into.tailRun + next.headRun, 1);
    }
    into.headRun = headRun;
    into.tailRun = tailRun;
    // The combined head keeps the first two keys, so a one-key left piece takes its second key
    // from next; the tail keeps the last two keys in the same way.
    into.head = (into.head + next.head).left(2);
    into.tail = (into.tail + next.tail).right(2);
}

} // namespace lingbo
