#pragma once

#include <cstdint>

#include "hull/hull_vertex.h"

// Walks along next in a range lo..hi: the records met from `first` on,
// until the walk reaches `stop` (which it does not yield), meets a link
// noLink, or has yielded hi - lo + 1 records, as many as a cycle of the
// range holds. Every walk of a cycle or of a stretch of one goes through
// here, so none can run away on links that do not close. The links it
// follows must lead into the array; a walk of links that may not (the
// window's, after a build of any input) looks at each before it goes on.
class NextWalk {
public:
    // Holds all it needs by value, so that a walk stays in registers.
    class Iterator {
    public:
        int32_t operator*() const { return at_; }
        Iterator& operator++() {
            const int32_t to = v_[at_].next;
            at_ = to == stop_ || --left_ == 0 ? noLink : to;
            return *this;
        }
        bool operator==(const Iterator& other) const { return at_ == other.at_; }

    private:
        friend class NextWalk;
        Iterator(const HullVertex* v, int32_t at, int32_t stop, int32_t left)
            : v_(v), at_(left > 0 ? at : noLink), stop_(stop), left_(left) {}
        const HullVertex* v_;
        int32_t at_;
        int32_t stop_;
        int32_t left_;
    };

    Iterator begin() const { return Iterator(v_, first_, stop_, records_); }
    Iterator end() const { return Iterator(v_, noLink, stop_, 0); }

    // The cycle through `start`, from it.
    static NextWalk cycle(const HullVertex* v, int32_t start, int32_t lo, int32_t hi) {
        return NextWalk(v, start, start, lo, hi);
    }
    // The records strictly between `after` and `before` on the way by next.
    static NextWalk between(const HullVertex* v, int32_t after, int32_t before, int32_t lo, int32_t hi) {
        const int32_t first = v[after].next;
        return NextWalk(v, first == before ? noLink : first, before, lo, hi);
    }

private:
    NextWalk(const HullVertex* v, int32_t first, int32_t stop, int32_t lo, int32_t hi)
        : v_(v), first_(first), stop_(stop), records_(hi - lo + 1) {}

    const HullVertex* v_;
    int32_t first_;
    int32_t stop_;
    int32_t records_;
};
