#pragma once

// The tangent walk exactly as the algorithm describes it, with the other end
// re-examined whenever one moves and each search cut at four steps per record
// of the range, and with no repair of any kind: the plain behaviour that the
// program's build is held to wherever the walk gets the hull right. Written
// apart from the program's code, the simple way, to be compared with it.
// Without re-examination it is the walk whose flags come only from each
// end's own steps, for showing what the second try is for.

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "hull/hull_vertex.h"

namespace reference_walk {

// Whether an end is tried again when the other end of its tangent moves.
enum class Reexamine { always, never };

struct Outcome {
    std::string trace;
    bool everyJoinClosed = true;  // no search cut off, every relinking one cycle through lo and hi
};

class Walk {
public:
    explicit Walk(std::vector<HullVertex>& v, Reexamine reexamine = Reexamine::always)
        : v_(v), reexamine_(reexamine == Reexamine::always) {}

    Outcome build() {
        build(0, static_cast<int32_t>(v_.size()) - 1);
        return outcome_;
    }

private:
    // 0 below, 1 on, 2 above the line from l to r
    int sideClass(int32_t l, int32_t r, int32_t p) const {
        const float dx = v_[l].x - v_[r].x, dy = v_[l].y - v_[r].y;
        const float px = v_[l].x - v_[p].x, py = v_[l].y - v_[p].y;
        float side = static_cast<float>(double(dx) * double(py) - double(dy) * double(px));
        if (std::fabs(side) < 0.00001f) side = 0;
        return side < 0 ? 0 : (side > 0 ? 2 : 1);
    }

    int classify(int32_t l, int32_t r, int32_t p, int32_t n) const {
        return 3 * sideClass(l, r, p) + sideClass(l, r, n) + 1;
    }

    bool inward(int32_t end, int32_t to, bool left) const { return left ? v_[to].x > v_[end].x : v_[to].x < v_[end].x; }

    // One step of end m against the fixed end; true when m moved.
    bool step(int32_t fixed, int32_t& m, bool left, bool upper) {
        const int32_t p = v_[m].prev, n = v_[m].next;
        const int code = left ? classify(m, fixed, p, n) : classify(fixed, m, p, n);
        // What each code does, upper steps then lower steps:
        // 's' stay, 'p' prev, 'n' next, 'P' prev if inward, 'N' next if inward, 'M' more inward if inward.
        const char* upperActions = "sNnPMnppp";
        const char* lowerActions = "pppnMPnNs";
        const char action = (upper ? upperActions : lowerActions)[code - 1];
        int32_t to = -1;
        switch (action) {
            case 'p': to = p; break;
            case 'n': to = n; break;
            case 'P': to = inward(m, p, left) ? p : -1; break;
            case 'N': to = inward(m, n, left) ? n : -1; break;
            case 'M': {
                const bool prevMore = left ? v_[p].x > v_[n].x : v_[p].x < v_[n].x;
                const int32_t more = prevMore ? p : n;
                to = inward(m, more, left) ? more : -1;
                break;
            }
            default: break;
        }
        if (to < 0) return false;
        if (upper && left && code >= 6) outcome_.trace += char('0' + code);
        m = to;
        return true;
    }

    void join(int32_t lo, int32_t hi) {
        const int64_t limit = 4 * (int64_t(hi) - lo + 1);
        int32_t ul = lo, ll = lo, ur = hi, lr = hi;
        bool closed = true;
        bool urm = false, lrm = false;
        bool ulm = step(hi, ul, true, true);
        if (ulm && reexamine_) urm = true;
        bool llm = step(hi, ll, true, false);
        if (llm && reexamine_) lrm = true;
        urm = step(ul, ur, false, true);
        if (urm && reexamine_) ulm = true;
        lrm = step(ll, lr, false, false);
        if (lrm && reexamine_) llm = true;
        int64_t steps = 0;
        while (ulm || urm) {
            if (steps >= limit) {
                closed = false;
                break;
            }
            if (ulm) {
                outcome_.trace += "gore levo\n";
                ulm = step(ur, ul, true, true);
                if (ulm && reexamine_) urm = true;
                ++steps;
            }
            if (urm) {
                outcome_.trace += "gore desno\n";
                urm = step(ul, ur, false, true);
                if (urm && reexamine_) ulm = true;
                ++steps;
            }
        }
        steps = 0;
        while (closed && (llm || lrm)) {
            if (steps >= limit) {
                closed = false;
                break;
            }
            if (llm) {
                llm = step(lr, ll, true, false);
                if (llm && reexamine_) lrm = true;
                ++steps;
            }
            if (lrm) {
                lrm = step(ll, lr, false, false);
                if (lrm && reexamine_) llm = true;
                ++steps;
            }
        }
        v_[ul].prev = ur;
        v_[ur].next = ul;
        v_[ll].next = lr;
        v_[lr].prev = ll;
        if (!closed || !closes(lo, hi)) outcome_.everyJoinClosed = false;
    }

    bool closes(int32_t lo, int32_t hi) const {
        int32_t at = lo;
        bool sawHi = false;
        for (int32_t k = 0; k <= hi - lo; ++k) {
            const int32_t to = v_[at].next;
            if (to < lo || to > hi || v_[to].prev != at) return false;
            if (to == lo) return sawHi;
            sawHi = sawHi || to == hi;
            at = to;
        }
        return false;
    }

    void build(int32_t lo, int32_t hi) {
        if (hi - lo == 1) {
            v_[lo].prev = v_[lo].next = hi;
            v_[hi].prev = v_[hi].next = lo;
        } else if (hi - lo == 2) {
            const int32_t m = lo + 1;
            const float ax = v_[m].x - v_[lo].x, ay = v_[m].y - v_[lo].y;
            const float bx = v_[hi].x - v_[lo].x, by = v_[hi].y - v_[lo].y;
            const float cross = static_cast<float>(double(ax) * double(by) - double(bx) * double(ay));
            if (std::fabs(cross) < 0.01f || cross >= 0) {
                v_[lo].next = m, v_[m].next = hi, v_[hi].next = lo;
                v_[lo].prev = hi, v_[m].prev = lo, v_[hi].prev = m;
            } else {
                v_[lo].next = hi, v_[hi].next = m, v_[m].next = lo;
                v_[lo].prev = m, v_[m].prev = hi, v_[hi].prev = lo;
            }
        } else if (hi - lo > 2) {
            const int32_t mid = (lo + hi) / 2;
            build(lo, mid);
            build(mid + 1, hi);
            join(lo, hi);
        }
    }

    std::vector<HullVertex>& v_;
    bool reexamine_;
    Outcome outcome_;
};

// Runs the plain walk over the sorted records in v, leaving its links there.
inline Outcome run(std::vector<HullVertex>& v) { return Walk(v).build(); }

}  // namespace reference_walk
