#pragma once

// Inside the hull library only: the one step of Andrew's monotone chain that
// the exact linking (exact_hull.cpp) and the final check (final_check.cpp)
// share, each with a stack of its own. In a header, as the step must be
// inlined into each caller's loop.

#include <cstdint>
#include <utility>

#include "hull/exact/exact_orientation.h"
#include "hull/hull_vertex.h"

namespace monotone_chain {

// One chain of Andrew's monotone chain over sorted records, from `bottom`:
// the lower one (Turn 1, left turns) or the upper one (Turn -1, right
// turns). It pops what does not turn strictly its way, so points on an edge
// leave it, and a copy of the top takes its place: the last copy of a
// corner stays. Its top two records are kept at hand by value, so a step
// waits for no load but the new record's, and a chain that is a local of
// its loop stays in registers.
//
// Stack keeps the chain itself, bottom to top: push(v, top, i) puts record
// i on `top`, pop() takes the top off, under(v, at) is the record below
// `at`, the top.
template <int Turn, typename Stack>
class Chain {
public:
    Chain(const HullVertex* v, int32_t bottom, Stack stack)
        : stack_(std::move(stack)), bottom_(bottom), top_(bottom), below_(bottom), topRecord_(v[bottom]),
          belowRecord_(v[bottom]) {}

    // Record i of v onto the chain. Always inlined, with the pop: a call
    // would hand the chain's address to the callee, and the caller would
    // then have to assume every write through v may change it.
    template <typename Vertex>
    [[gnu::always_inline]] void add(Vertex* v, int32_t i) {
        // the position alone: a load of the whole record would wait for the
        // store to its links that the step before may just have made
        const HullVertex record{v[i].x, v[i].y, noLink, noLink};
        if (top_ != bottom_ && samePosition(topRecord_, record)) {
            pop(v);
        } else {
            while (top_ != bottom_ && Turn * exactOrientation(belowRecord_, topRecord_, record) <= 0) pop(v);
        }
        stack_.push(v, top_, i);
        below_ = top_;
        belowRecord_ = topRecord_;
        top_ = i;
        topRecord_ = record;
    }

    Stack& stack() { return stack_; }

private:
    [[gnu::always_inline]] void pop(const HullVertex* v) {
        stack_.pop();
        top_ = below_;
        topRecord_ = belowRecord_;
        if (top_ != bottom_) {
            below_ = stack_.under(v, top_);
            belowRecord_ = v[below_];
        }
    }

    Stack stack_;
    int32_t bottom_;
    int32_t top_;
    int32_t below_;  // the record under the top, when the top is not the bottom
    HullVertex topRecord_;
    HullVertex belowRecord_;
};

// A record strictly below the line from the first record of a sorted run to
// its last can be a corner only of the lower chain, one strictly above only
// of the upper, one on it of neither; so each record goes through one chain
// at most, the one its side of that line names.

}  // namespace monotone_chain
