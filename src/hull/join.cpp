#include "hull/join.h"

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "hull/exact_hull.h"
#include "hull/tangent.h"
#include "hull/trace.h"

std::FILE* traceStream = stdout;

namespace trace_detail {
char buffer[capacity];
std::size_t used = 0;
}  // namespace trace_detail

void flushTrace() {
    using namespace trace_detail;
    if (used > 0) fwrite_unlocked(buffer, 1, used, traceStream);
    used = 0;
}

namespace {

// Steps one search may take per record of the range. A convex search moves
// each end at most once past each record of its half, and a loop pass without
// a move ends the loop; four per record leaves room for that and cuts off
// searches that circle a half without end.
constexpr int64_t searchStepsPerRecord = 4;

// One step of one tangent end, the moving end m in the left half when Left,
// against the fixed end of the other half. The wrong side is above for the
// upper tangent, below for the lower: a neighbour there is moved to (prev
// when both are), else a neighbour on the line if it is inward, towards the
// other half. The upper-left step writes the digit of codes 6..9 as it
// moves. Returns whether m moved.
// Which of two side values (bit 0 the first, bit 1 the second) are above
// the tolerance, and which below it. Sides that straddle the tolerance make
// any branch on one class as good as random, and compilers turn comparisons
// of floats into branches: vector compares give the classes as bits.
struct SideBits {
    int above;
    int below;
};

inline SideBits sideBits(float first, float second) {
#if defined(__SSE2__)
    const __m128 both = _mm_unpacklo_ps(_mm_set_ss(first), _mm_set_ss(second));
    return SideBits{_mm_movemask_ps(_mm_cmpge_ps(both, _mm_set1_ps(sideTolerance))) & 3,
                    _mm_movemask_ps(_mm_cmple_ps(both, _mm_set1_ps(-sideTolerance))) & 3};
#else
    return SideBits{int(first >= sideTolerance) | int(second >= sideTolerance) << 1,
                    int(first <= -sideTolerance) | int(second <= -sideTolerance) << 1};
#endif
}

template <bool Upper, bool Left>
inline bool step(const HullVertex* v, int32_t fixed, int32_t& m) {
    const HullVertex& end = v[m];
    const int32_t prev = end.prev;
    const int32_t next = end.next;
    const HullVertex& leftEnd = Left ? end : v[fixed];
    const HullVertex& rightEnd = Left ? v[fixed] : end;
    const SideBits sides = sideBits(sideValue(leftEnd, rightEnd, v[prev]), sideValue(leftEnd, rightEnd, v[next]));
    const int wrong = Upper ? sides.above : sides.below;
    int32_t to;
    if (wrong != 0) {
        to = (wrong & 1) != 0 ? prev : next;
    } else {
        // Neither on the wrong side: slide along the line, only inward, to
        // the neighbour on it, or to the more inward when both are (a tie in
        // x going to next). For the upper steps this is codes 1, 2, 4, 5;
        // for the lower 5, 6, 8, 9.
        const int on = ~(sides.above | sides.below) & 3;
        if (on == 0) return false;
        const int prevMoreInward = Left ? v[prev].x > v[next].x : v[prev].x < v[next].x;
        // prev when it alone is on the line, or both are and it is the more inward
        const int toPrev = on & (((on >> 1) ^ 1) | prevMoreInward);
        to = toPrev != 0 ? prev : next;
        if (!(Left ? v[to].x > end.x : v[to].x < end.x)) return false;
    }
    if constexpr (Upper && Left) {
        // codes 6..9: prev above, or prev on the line and next above
        const int prevClass = 1 + (sides.above & 1) - (sides.below & 1);
        const int nextClass = 1 + (sides.above >> 1) - (sides.below >> 1);
        const int code = 3 * prevClass + nextClass + 1;
        if (code >= 6) traceChar(static_cast<char>('0' + code));
    }
    m = to;
    return true;
}

// Both ends of both tangents and whether each is to be stepped again.
struct TangentSearch {
    int32_t upperLeft;
    int32_t upperRight;
    int32_t lowerLeft;
    int32_t lowerRight;
    bool upperLeftMoved = false;
    bool upperRightMoved = false;
    bool lowerLeftMoved = false;
    bool lowerRightMoved = false;
};

// Each step stores its own result in its own end's flag, and a move re-marks
// the other end of the same tangent, so that a search ends on a tangent
// common to both halves.
inline void stepUpperLeftOf(const HullVertex* v, int32_t fixedEnd, TangentSearch& s) {
    s.upperLeftMoved = step<true, true>(v, fixedEnd, s.upperLeft);
    s.upperRightMoved |= s.upperLeftMoved;
}

inline void stepUpperRightOf(const HullVertex* v, TangentSearch& s) {
    s.upperRightMoved = step<true, false>(v, s.upperLeft, s.upperRight);
    s.upperLeftMoved |= s.upperRightMoved;
}

inline void stepLowerLeftOf(const HullVertex* v, int32_t fixedEnd, TangentSearch& s) {
    s.lowerLeftMoved = step<false, true>(v, fixedEnd, s.lowerLeft);
    s.lowerRightMoved |= s.lowerLeftMoved;
}

inline void stepLowerRightOf(const HullVertex* v, TangentSearch& s) {
    s.lowerRightMoved = step<false, false>(v, s.lowerLeft, s.lowerRight);
    s.lowerLeftMoved |= s.lowerRightMoved;
}

// One step of each end from lo and hi, then the upper loop with its trace
// lines, then the silent lower loop; false when a loop was cut off after
// stepLimit steps.
bool search(const HullVertex* v, int32_t hi, int64_t stepLimit, TangentSearch& s) {
    stepUpperLeftOf(v, hi, s);
    stepLowerLeftOf(v, hi, s);
    stepUpperRightOf(v, s);
    stepLowerRightOf(v, s);

    int64_t steps = 0;
    while (s.upperLeftMoved || s.upperRightMoved) {
        if (steps >= stepLimit) return false;
        if (s.upperLeftMoved) {
            traceText("gore levo\n");
            stepUpperLeftOf(v, s.upperRight, s);
            ++steps;
        }
        if (s.upperRightMoved) {
            traceText("gore desno\n");
            stepUpperRightOf(v, s);
            ++steps;
        }
    }
    steps = 0;
    while (s.lowerLeftMoved || s.lowerRightMoved) {
        if (steps >= stepLimit) return false;
        if (s.lowerLeftMoved) {
            stepLowerLeftOf(v, s.lowerRight, s);
            ++steps;
        }
        if (s.lowerRightMoved) {
            stepLowerRightOf(v, s);
            ++steps;
        }
    }
    return true;
}

// Whether `kept` lies on the part of a half's cycle that the relinking keeps.
// Each half is one closed cycle, and the relinking keeps of it the path by
// next from `first` to `last`, cutting off the path strictly between `last`
// and `first`: that one is walked, so each record is walked past once in the
// whole build, when it is cut off.
bool staysOnOutline(const HullVertex* v, int32_t first, int32_t last, int32_t kept, int32_t records) {
    for (int32_t at = v[last].next; at != first; at = v[at].next) {
        if (at == kept || --records < 0) return false;
    }
    return true;
}

// The four stores that turn the two cycles into one, in this order.
void relink(HullVertex* v, const TangentSearch& s) {
    v[s.upperLeft].prev = s.upperRight;
    v[s.upperRight].next = s.upperLeft;
    v[s.lowerLeft].next = s.lowerRight;
    v[s.lowerRight].prev = s.lowerLeft;
}

// The step functions, each on its own, with the trace flushed.
template <bool Upper, bool Left>
int flushedStep(const HullVertex* v, int32_t fixedEnd, int32_t& movingEnd) {
    const TraceFlush flush;
    return step<Upper, Left>(v, fixedEnd, movingEnd) ? 1 : 0;
}

}  // namespace

int stepUpperLeft(const HullVertex* vertices, int32_t fixedEnd, int32_t& movingEnd) {
    return flushedStep<true, true>(vertices, fixedEnd, movingEnd);
}

int stepUpperRight(const HullVertex* vertices, int32_t fixedEnd, int32_t& movingEnd) {
    return flushedStep<true, false>(vertices, fixedEnd, movingEnd);
}

int stepLowerLeft(const HullVertex* vertices, int32_t fixedEnd, int32_t& movingEnd) {
    return flushedStep<false, true>(vertices, fixedEnd, movingEnd);
}

int stepLowerRight(const HullVertex* vertices, int32_t fixedEnd, int32_t& movingEnd) {
    return flushedStep<false, false>(vertices, fixedEnd, movingEnd);
}

void joinHulls(HullVertex* vertices, int32_t lo, int32_t hi) {
    const int64_t stepLimit = searchStepsPerRecord * (int64_t(hi) - lo + 1);
    TangentSearch s{lo, hi, lo, hi};
    // The relinked outline runs lowerLeft, the right half by next from
    // lowerRight to upperRight, upperLeft, the left half by next back to
    // lowerLeft: always one closed cycle. The join fails when it leaves out
    // lo or hi, where the next join up starts (tangents that are not common
    // ones: halves on one line, sides misjudged within the tolerance).
    const int32_t records = hi - lo + 1;
    if (!search(vertices, hi, stepLimit, s) ||
        !staysOnOutline(vertices, s.upperLeft, s.lowerLeft, lo, records) ||
        !staysOnOutline(vertices, s.lowerRight, s.upperRight, hi, records)) {
        linkExactHull(vertices, lo, hi);
        return;
    }
    relink(vertices, s);
}
