#pragma once

#include <vector>

#include "limit.h"

namespace lingbo
{

// What a stretch of article between two safe places does to the least-当量 search:
// for every key the carry can hold before it, the carry after it when that key alone
// came in, with figures zero.
//
// Why this is all a later merge needs. The search adds (missing, tenths, keys) and
// keeps the least in that order; such tuples form an ordered group, so the search is
// a (min, +) product: the carry after the stretch is, for each last key k', the least
// over the incoming states s of s plus what the stretch costs from s's key to k'. A
// carry raised by one tuple everywhere therefore leaves one raised by the same tuple,
// which is why carries that differ by one tuple are kept once with their offsets.
struct LimitTransfer {
    struct From {
        int key;               // -1, a key that starts a listed pair, or 0x10000
        int end;               // in ends
        LimitCarry::State add; // added to ends[end]; its key unused
    };
    std::vector<From> from;       // every key of carryKeys(), in its order
    std::vector<LimitCarry> ends; // states in ascending key order

    // The carry after the stretch; an incoming key it does not know is dropped.
    LimitCarry after(const LimitCarry &carry) const;
};

// The keys a carry can hold under the equivalents: -1 (nothing pressed yet), those
// starting a listed pair, ascending, and 0x10000 for all others.
std::vector<int> carryKeys(const Equivalents &equivalents);

// One carry per incoming key in a canonical form: equal carries give equal transfers.
LimitTransfer transferOf(const std::vector<int> &keys, std::vector<LimitCarry> carries);

// The stretch `first` followed by `second`.
LimitTransfer chain(const LimitTransfer &first, const LimitTransfer &second);

// The least figures of a carry at the end of an article, as Route::missing, tenths
// and keys of the least-当量 route.
Route leastOf(const LimitCarry &carry);

// The transfer of the pieces fed to a LimitFigures, found beside it: one search per
// incoming key until their carries differ by one tuple each, none after that. It
// also notes the first key the fewest-keys route presses, which merging needs too.
class LimitTransferRun
{
public:
    // Equivalents listing more keys first than this would cost a search each: no
    // transfer is found then (available() false), and such outputs merge only alone.
    static constexpr int kMaxKeys = 256;

    explicit LimitTransferRun(const Equivalents &equivalents);
    bool available() const { return int(m_keys.size()) <= kMaxKeys; }
    // The next piece, as given to LimitFigures::add; nothing is searched once done.
    void add(const RaceSetup &piece, const SideResult &pass, Side side);
    void add(const LimitInput &piece) { add(piece, 0, piece.article.size()); }
    // Only article[from, to) of the piece, both ends safe places; the race's split is
    // cut there too. Stopping within a piece once done is fine: the carries' tuples
    // hold wherever they were found.
    void add(const LimitInput &piece, int from, int to);
    // Whether later pieces need no search here: short pieces until then keep the
    // searches per key cheap.
    bool done() const { return m_done; }
    // The transfer of everything added; `plain` is the carry of the LimitFigures fed
    // the same pieces from the start of the article.
    LimitTransfer result(const LimitCarry &plain) const;

private:
    const Equivalents &m_eq;
    std::vector<int> m_keys;
    std::vector<LimitCarry> m_lanes; // distinct carries
    std::vector<LimitTransfer::From> m_from;
    bool m_done = false;
};

} // namespace lingbo
