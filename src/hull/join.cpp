#include "hull/join.h"

#include <cstdint>

#include "hull/tangent.h"
#include "hull/trace.h"

std::FILE* traceStream = stdout;

namespace {

// Steps one search may take per record of the range. A convex search moves
// each end at most once past each record of its half, and a loop pass without
// a move ends the loop; four per record leaves room for that and cuts off
// searches that circle a half without end.
constexpr int64_t searchStepsPerRecord = 4;

constexpr int below = 0;
constexpr int above = 2;
constexpr int onLine = 1;

// Side class (0 below, 1 on, 2 above) of the moving end's prev, from a code.
int prevClassOf(int code) { return (code - 1) / 3; }

// Side class of the moving end's next, from a code.
int nextClassOf(int code) { return (code - 1) % 3; }

// Whether candidate lies strictly towards the other half from end.
bool isInward(const HullVertex* v, int32_t end, int32_t candidate, bool leftHalf) {
    return leftHalf ? v[candidate].x > v[end].x : v[candidate].x < v[end].x;
}

// The more inward of prev and next; equal x goes to next.
int32_t moreInward(const HullVertex* v, int32_t prev, int32_t next, bool leftHalf) {
    if (leftHalf) return v[prev].x > v[next].x ? prev : next;
    return v[prev].x < v[next].x ? prev : next;
}

bool samePosition(const HullVertex& a, const HullVertex& b) { return a.x == b.x && a.y == b.y; }

// Where the end goes for this code, or noLink to stay: to the neighbour on the
// wrong side (prev when both are), else inward along the line, else nowhere.
int32_t moveFor(const HullVertex* v, int code, int32_t end, int32_t prev, int32_t next, bool leftHalf,
                int wrongSide) {
    const int prevClass = prevClassOf(code);
    const int nextClass = nextClassOf(code);
    if (prevClass == wrongSide) return prev;
    if (nextClass == wrongSide) return next;
    int32_t candidate = noLink;
    if (prevClass == onLine && nextClass == onLine) {
        candidate = moreInward(v, prev, next, leftHalf);
    } else if (prevClass == onLine) {
        candidate = prev;
    } else if (nextClass == onLine) {
        candidate = next;
    }
    if (candidate != noLink && isInward(v, end, candidate, leftHalf)) return candidate;
    return noLink;
}

// The first record along prev (or next) from end that lies neither where end
// lies nor where fixedEnd lies. A copy of either end is on every line
// through the tangent yet says nothing about it: stopping on a copy of the
// moving end would end the search short of the corners beyond it, and
// sliding onto a copy of the fixed end would leave a tangent of length zero.
// Without copies this is end's own prev (next).
int32_t distinctNeighbour(const HullVertex* v, int32_t end, int32_t fixedEnd, bool alongNext) {
    int32_t at = alongNext ? v[end].next : v[end].prev;
    while (at != end && (samePosition(v[at], v[end]) || samePosition(v[at], v[fixedEnd]))) {
        at = alongNext ? v[at].next : v[at].prev;
    }
    return at;
}

struct StepChoice {
    int code;        // what classifyTangent said of the two neighbours
    int32_t target;  // where the moving end goes, noLink to stay
};

// Classifies the moving end's neighbours against the tangent leftEnd-rightEnd
// (the moving end is leftEnd when movingLeft) and picks its move.
template <bool mayHoldCopies>
StepChoice chooseStep(const HullVertex* v, int32_t leftEnd, int32_t rightEnd, bool movingLeft, int wrongSide) {
    const int32_t end = movingLeft ? leftEnd : rightEnd;
    const int32_t fixedEnd = movingLeft ? rightEnd : leftEnd;
    int32_t prev = v[end].prev;
    int32_t next = v[end].next;
    int code = classifyTangent(v, leftEnd, rightEnd, prev, next);
    // A copy of either end always comes out "on the line", so only then is
    // it worth looking for copies.
    if constexpr (mayHoldCopies) {
        const auto copyOfAnEnd = [&](int32_t i) { return samePosition(v[i], v[end]) || samePosition(v[i], v[fixedEnd]); };
        if ((prevClassOf(code) == onLine && copyOfAnEnd(prev)) || (nextClassOf(code) == onLine && copyOfAnEnd(next))) {
            prev = distinctNeighbour(v, end, fixedEnd, false);
            next = distinctNeighbour(v, end, fixedEnd, true);
            code = classifyTangent(v, leftEnd, rightEnd, prev, next);
        }
    }
    return StepChoice{code, moveFor(v, code, end, prev, next, movingLeft, wrongSide)};
}

// Moves end to target if there is one; 1 when it moved.
int moveTo(int32_t target, int32_t& end) {
    if (target == noLink) return 0;
    end = target;
    return 1;
}

// The four steps; mayHoldCopies false skips looking for copies of the ends.
template <bool mayHoldCopies>
int upperLeftStep(const HullVertex* v, int32_t fixedEnd, int32_t& movingEnd) {
    const StepChoice choice = chooseStep<mayHoldCopies>(v, movingEnd, fixedEnd, true, above);
    if (choice.target != noLink && choice.code >= 6) putc_unlocked('0' + choice.code, traceStream);
    return moveTo(choice.target, movingEnd);
}

template <bool mayHoldCopies>
int upperRightStep(const HullVertex* v, int32_t fixedEnd, int32_t& movingEnd) {
    return moveTo(chooseStep<mayHoldCopies>(v, fixedEnd, movingEnd, false, above).target, movingEnd);
}

template <bool mayHoldCopies>
int lowerLeftStep(const HullVertex* v, int32_t fixedEnd, int32_t& movingEnd) {
    return moveTo(chooseStep<mayHoldCopies>(v, movingEnd, fixedEnd, true, below).target, movingEnd);
}

template <bool mayHoldCopies>
int lowerRightStep(const HullVertex* v, int32_t fixedEnd, int32_t& movingEnd) {
    return moveTo(chooseStep<mayHoldCopies>(v, fixedEnd, movingEnd, false, below).target, movingEnd);
}

// Both ends of both tangents and whether each is to be stepped again.
struct TangentSearch {
    int32_t upperLeft;
    int32_t upperRight;
    int32_t lowerLeft;
    int32_t lowerRight;
    int upperLeftMoved;
    int upperRightMoved;
    int lowerLeftMoved;
    int lowerRightMoved;
};

// Upper-left step; a move re-marks the upper-right end.
template <bool mayHoldCopies>
void stepUpperLeftOf(const HullVertex* v, int32_t fixedEnd, TangentSearch& s) {
    s.upperLeftMoved = upperLeftStep<mayHoldCopies>(v, fixedEnd, s.upperLeft);
    if (s.upperLeftMoved) s.upperRightMoved = 1;
}

// Upper-right step; a move re-marks the upper-left end.
template <bool mayHoldCopies>
void stepUpperRightOf(const HullVertex* v, TangentSearch& s) {
    s.upperRightMoved = upperRightStep<mayHoldCopies>(v, s.upperLeft, s.upperRight);
    if (s.upperRightMoved) s.upperLeftMoved = 1;
}

// Lower-left step; a move re-marks the lower-right end.
template <bool mayHoldCopies>
void stepLowerLeftOf(const HullVertex* v, int32_t fixedEnd, TangentSearch& s) {
    s.lowerLeftMoved = lowerLeftStep<mayHoldCopies>(v, fixedEnd, s.lowerLeft);
    if (s.lowerLeftMoved) s.lowerRightMoved = 1;
}

// Lower-right step; a move re-marks the lower-left end.
template <bool mayHoldCopies>
void stepLowerRightOf(const HullVertex* v, TangentSearch& s) {
    s.lowerRightMoved = lowerRightStep<mayHoldCopies>(v, s.lowerLeft, s.lowerRight);
    if (s.lowerRightMoved) s.lowerLeftMoved = 1;
}

// One step of each end from lo and hi: upper-left, lower-left, upper-right, lower-right.
template <bool mayHoldCopies>
void firstPass(const HullVertex* v, int32_t hi, TangentSearch& s) {
    stepUpperLeftOf<mayHoldCopies>(v, hi, s);
    stepLowerLeftOf<mayHoldCopies>(v, hi, s);
    stepUpperRightOf<mayHoldCopies>(v, s);
    stepLowerRightOf<mayHoldCopies>(v, s);
}

// Upper loop with its trace lines; false when cut off after stepLimit steps.
template <bool mayHoldCopies>
bool upperSearch(const HullVertex* v, int64_t stepLimit, TangentSearch& s) {
    int64_t steps = 0;
    while (s.upperLeftMoved || s.upperRightMoved) {
        if (steps >= stepLimit) return false;
        if (s.upperLeftMoved) {
            traceText("gore levo\n");
            stepUpperLeftOf<mayHoldCopies>(v, s.upperRight, s);
            ++steps;
        }
        if (s.upperRightMoved) {
            traceText("gore desno\n");
            stepUpperRightOf<mayHoldCopies>(v, s);
            ++steps;
        }
    }
    return true;
}

// Lower loop, silent; false when cut off after stepLimit steps.
template <bool mayHoldCopies>
bool lowerSearch(const HullVertex* v, int64_t stepLimit, TangentSearch& s) {
    int64_t steps = 0;
    while (s.lowerLeftMoved || s.lowerRightMoved) {
        if (steps >= stepLimit) return false;
        if (s.lowerLeftMoved) {
            stepLowerLeftOf<mayHoldCopies>(v, s.lowerRight, s);
            ++steps;
        }
        if (s.lowerRightMoved) {
            stepLowerRightOf<mayHoldCopies>(v, s);
            ++steps;
        }
    }
    return true;
}

// Both searches; false when one was cut off.
template <bool mayHoldCopies>
bool search(const HullVertex* v, int32_t hi, int64_t stepLimit, TangentSearch& s) {
    firstPass<mayHoldCopies>(v, hi, s);
    return upperSearch<mayHoldCopies>(v, stepLimit, s) && lowerSearch<mayHoldCopies>(v, stepLimit, s);
}

// Both tangents on the same pair other than lo-hi: the halves lie on one line
// and the plain relinking would keep only an inner part of it.
bool halvesOnOneLine(const TangentSearch& s, int32_t lo, int32_t hi) {
    return s.upperLeft == s.lowerLeft && s.upperRight == s.lowerRight &&
           !(s.upperLeft == lo && s.upperRight == hi);
}

// The four stores that turn the two cycles into one, in this order.
void relink(HullVertex* v, const TangentSearch& s) {
    v[s.upperLeft].prev = s.upperRight;
    v[s.upperRight].next = s.upperLeft;
    v[s.lowerLeft].next = s.lowerRight;
    v[s.lowerRight].prev = s.lowerLeft;
}

// Whether next leads from lo back to lo within the range, passing hi, prev
// reversing each link. lo and hi are where the next join up starts its
// searches, so both must be on the outline. At most hi - lo + 1 steps, so a
// join stays linear in its range.
bool closesThroughLoAndHi(const HullVertex* v, int32_t lo, int32_t hi) {
    int32_t at = lo;
    bool passedHi = false;
    for (int32_t left = hi - lo + 1; left > 0; --left) {
        const int32_t to = v[at].next;
        if (to < lo || to > hi || v[to].prev != at) return false;
        if (to == lo) return passedHi;
        passedHi = passedHi || to == hi;
        at = to;
    }
    return false;
}

// The mend: lo and hi as a two-vertex cycle, the segment between the extremes.
void linkExtremes(HullVertex* v, int32_t lo, int32_t hi) {
    v[lo].prev = v[lo].next = hi;
    v[hi].prev = v[hi].next = lo;
}

// Tangent ends that lie exactly where another record lies: the choice of
// copy decides which chain between the copies stays on the outline. An end
// at the position of lo (hi) becomes lo (hi) itself, so the outline runs
// through both; two ends on one half at one position become one record,
// since that point is then all the half keeps.
void settleCopies(const HullVertex* v, int32_t lo, int32_t hi, TangentSearch& s) {
    if (samePosition(v[s.upperLeft], v[lo])) s.upperLeft = lo;
    if (samePosition(v[s.lowerLeft], v[lo])) s.lowerLeft = lo;
    if (samePosition(v[s.upperLeft], v[s.lowerLeft])) s.upperLeft = s.lowerLeft;
    if (samePosition(v[s.upperRight], v[hi])) s.upperRight = hi;
    if (samePosition(v[s.lowerRight], v[hi])) s.lowerRight = hi;
    if (samePosition(v[s.upperRight], v[s.lowerRight])) s.upperRight = s.lowerRight;
}

}  // namespace

int stepUpperLeft(const HullVertex* vertices, int32_t fixedEnd, int32_t& movingEnd) {
    return upperLeftStep<true>(vertices, fixedEnd, movingEnd);
}

int stepUpperRight(const HullVertex* vertices, int32_t fixedEnd, int32_t& movingEnd) {
    return upperRightStep<true>(vertices, fixedEnd, movingEnd);
}

int stepLowerLeft(const HullVertex* vertices, int32_t fixedEnd, int32_t& movingEnd) {
    return lowerLeftStep<true>(vertices, fixedEnd, movingEnd);
}

int stepLowerRight(const HullVertex* vertices, int32_t fixedEnd, int32_t& movingEnd) {
    return lowerRightStep<true>(vertices, fixedEnd, movingEnd);
}

bool holdsCopies(const HullVertex* vertices, int32_t lo, int32_t hi) {
    for (int32_t i = lo; i < hi; ++i) {
        if (samePosition(vertices[i], vertices[i + 1])) return true;
    }
    return false;
}

void joinHulls(HullVertex* vertices, int32_t lo, int32_t hi) { joinHulls(vertices, lo, hi, holdsCopies(vertices, lo, hi)); }

void joinHulls(HullVertex* vertices, int32_t lo, int32_t hi, bool mayHoldCopies) {
    const int64_t stepLimit = searchStepsPerRecord * (int64_t(hi) - lo + 1);
    TangentSearch s{lo, hi, lo, hi, 0, 0, 0, 0};
    const bool ended = mayHoldCopies ? search<true>(vertices, hi, stepLimit, s) : search<false>(vertices, hi, stepLimit, s);
    if (!ended || halvesOnOneLine(s, lo, hi)) {
        linkExtremes(vertices, lo, hi);
        return;
    }
    if (mayHoldCopies) settleCopies(vertices, lo, hi, s);
    relink(vertices, s);
    if (!closesThroughLoAndHi(vertices, lo, hi)) linkExtremes(vertices, lo, hi);
}
