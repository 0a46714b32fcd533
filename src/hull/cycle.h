#pragma once

#include <cstdint>

#include "hull/hull_vertex.h"

// Walks along next: the records met from `first` on, until the walk reaches
// `stop` (which it does not yield), a link leaves lo..hi, or it has yielded
// hi - lo + 1 records, as many as a cycle of that range holds. Every walk of
// a cycle or of a stretch of one goes through here, so none can run away on
// links that do not close.
class NextWalk {
public:
    class Iterator {
    public:
        int32_t operator*() const { return at_; }
        Iterator& operator++() {
            const int32_t to = walk_->v_[at_].next;
            at_ = to == walk_->stop_ || to < walk_->lo_ || to > walk_->hi_ || --left_ == 0 ? noLink : to;
            return *this;
        }
        bool operator==(const Iterator& other) const { return at_ == other.at_; }

    private:
        friend class NextWalk;
        Iterator(const NextWalk* walk, int32_t at, int32_t left) : walk_(walk), at_(at), left_(left) {}
        const NextWalk* walk_;
        int32_t at_;
        int32_t left_;
    };

    Iterator begin() const { return Iterator(this, hi_ < lo_ ? noLink : first_, hi_ - lo_ + 1); }
    Iterator end() const { return Iterator(this, noLink, 0); }

    // The cycle through `start`, from it.
    static NextWalk cycle(const HullVertex* v, int32_t start, int32_t lo, int32_t hi) {
        return NextWalk(v, start, start, lo, hi);
    }
    // The records strictly between `after` and `before` on the way by next.
    static NextWalk between(const HullVertex* v, int32_t after, int32_t before, int32_t lo, int32_t hi) {
        const int32_t first = v[after].next;
        return NextWalk(v, first == before || first < lo || first > hi ? noLink : first, before, lo, hi);
    }

private:
    NextWalk(const HullVertex* v, int32_t first, int32_t stop, int32_t lo, int32_t hi)
        : v_(v), first_(first), stop_(stop), lo_(lo), hi_(hi) {}

    const HullVertex* v_;
    int32_t first_;
    int32_t stop_;
    int32_t lo_;
    int32_t hi_;
};
