#include "hull/exact/exact_hull.h"

#include <cstdint>

#include "hull/exact/exact_orientation.h"
#include "hull/exact/monotone_chain.h"

namespace {

using monotone_chain::Chain;

// The stack of one chain in the records' own links, which then hold the
// finished chain: on the lower chain (Turn 1) prev leads down the stack and
// next up it, on the upper chain (Turn -1) the other way round, which is
// counter-clockwise on both. A record pushed sets its own link down and the
// link up of the record it lands on; popping changes no link.
template <int Turn>
struct LinkStack {
    static constexpr int32_t HullVertex::*down = Turn > 0 ? &HullVertex::prev : &HullVertex::next;
    static constexpr int32_t HullVertex::*up = Turn > 0 ? &HullVertex::next : &HullVertex::prev;

    static void push(HullVertex* v, int32_t top, int32_t i) {
        v[i].*down = top;
        v[top].*up = i;
    }
    static void pop() {}
    static int32_t under(const HullVertex* v, int32_t at) { return v[at].*down; }
};

// a where `condition` holds, b elsewhere, by masks: compilers turn a plain
// choice into a branch, which mispredicts where the condition is as good
// as random.
inline int32_t select(bool condition, int32_t a, int32_t b) {
    const int32_t mask = -int32_t(condition);
    return (a & mask) | (b & ~mask);
}

// The first pass of the linking, which sends each record to its one chain
// (see monotone_chain.h): the records strictly between first and
// last threaded by prev into two lists in record order, the lower one from
// first's prev and the upper one from last's, each ended by last. Every
// record's next is first, as is the prev of a record on the line. Which
// list a record joins is as good as random: the choice selects the record
// whose prev is written, with no branch.
void threadChains(HullVertex* v, int32_t first, int32_t last) {
    const HullVertex from = v[first];
    const HullVertex to = v[last];
    int32_t lowerTail = first;
    int32_t upperTail = last;
    for (int32_t i = first + 1; i < last; ++i) {
        const int side = exactOrientation(from, to, v[i]);
        // a record on the line writes its own prev, which the next line sets again
        v[select(side < 0, lowerTail, select(side > 0, upperTail, i))].prev = i;
        v[i].prev = v[i].next = first;
        lowerTail = select(side < 0, i, lowerTail);
        upperTail = select(side > 0, i, upperTail);
    }
    v[lowerTail].prev = last;
    v[upperTail].prev = last;
}

// The second pass for one chain: its list from `head` on, then last. Once
// a record is pushed, its link up the chain goes back to first, as the
// first pass left its other link, until a record is pushed onto it.
template <int Turn>
void linkChain(HullVertex* v, int32_t first, int32_t head, int32_t last) {
    Chain<Turn, LinkStack<Turn>> chain(v, first, LinkStack<Turn>{});
    for (int32_t i = head; i != last;) {
        const int32_t following = v[i].prev;
        chain.add(v, i);
        v[i].*LinkStack<Turn>::up = first;
        i = following;
    }
    chain.add(v, last);
}

}  // namespace

void linkExactHull(HullVertex* v, int32_t lo, int32_t hi) {
    // The chains run through the links, so when hi is pushed on both they
    // are linked both ways and close through lo and hi. Records popped or
    // never pushed keep links to records in the range.
    threadChains(v, lo, hi);
    const int32_t lowerHead = v[lo].prev;  // both read before the chains link lo and hi
    const int32_t upperHead = v[hi].prev;
    linkChain<1>(v, lo, lowerHead, hi);
    linkChain<-1>(v, lo, upperHead, hi);
}
