#include "hull/join.h"

#include <cstdint>

#include "hull/exact_hull.h"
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

struct StepChoice {
    int code;        // what classifyTangent said of the two neighbours
    int32_t target;  // where the moving end goes, noLink to stay
};

// Classifies the moving end's neighbours against the tangent leftEnd-rightEnd
// (the moving end is leftEnd when movingLeft) and picks its move.
StepChoice chooseStep(const HullVertex* v, int32_t leftEnd, int32_t rightEnd, bool movingLeft, int wrongSide) {
    const int32_t end = movingLeft ? leftEnd : rightEnd;
    const int32_t prev = v[end].prev;
    const int32_t next = v[end].next;
    const int code = classifyTangent(v, leftEnd, rightEnd, prev, next);
    return StepChoice{code, moveFor(v, code, end, prev, next, movingLeft, wrongSide)};
}

// Moves end to target if there is one; 1 when it moved.
int moveTo(int32_t target, int32_t& end) {
    if (target == noLink) return 0;
    end = target;
    return 1;
}

int upperLeftStep(const HullVertex* v, int32_t fixedEnd, int32_t& movingEnd) {
    const StepChoice choice = chooseStep(v, movingEnd, fixedEnd, true, above);
    if (choice.target != noLink && choice.code >= 6) putc_unlocked('0' + choice.code, traceStream);
    return moveTo(choice.target, movingEnd);
}

int upperRightStep(const HullVertex* v, int32_t fixedEnd, int32_t& movingEnd) {
    return moveTo(chooseStep(v, fixedEnd, movingEnd, false, above).target, movingEnd);
}

int lowerLeftStep(const HullVertex* v, int32_t fixedEnd, int32_t& movingEnd) {
    return moveTo(chooseStep(v, movingEnd, fixedEnd, true, below).target, movingEnd);
}

int lowerRightStep(const HullVertex* v, int32_t fixedEnd, int32_t& movingEnd) {
    return moveTo(chooseStep(v, fixedEnd, movingEnd, false, below).target, movingEnd);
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
void stepUpperLeftOf(const HullVertex* v, int32_t fixedEnd, TangentSearch& s) {
    s.upperLeftMoved = upperLeftStep(v, fixedEnd, s.upperLeft);
    if (s.upperLeftMoved) s.upperRightMoved = 1;
}

// Upper-right step; a move re-marks the upper-left end.
void stepUpperRightOf(const HullVertex* v, TangentSearch& s) {
    s.upperRightMoved = upperRightStep(v, s.upperLeft, s.upperRight);
    if (s.upperRightMoved) s.upperLeftMoved = 1;
}

// Lower-left step; a move re-marks the lower-right end.
void stepLowerLeftOf(const HullVertex* v, int32_t fixedEnd, TangentSearch& s) {
    s.lowerLeftMoved = lowerLeftStep(v, fixedEnd, s.lowerLeft);
    if (s.lowerLeftMoved) s.lowerRightMoved = 1;
}

// Lower-right step; a move re-marks the lower-left end.
void stepLowerRightOf(const HullVertex* v, TangentSearch& s) {
    s.lowerRightMoved = lowerRightStep(v, s.lowerLeft, s.lowerRight);
    if (s.lowerRightMoved) s.lowerLeftMoved = 1;
}

// One step of each end from lo and hi: upper-left, lower-left, upper-right, lower-right.
void firstPass(const HullVertex* v, int32_t hi, TangentSearch& s) {
    stepUpperLeftOf(v, hi, s);
    stepLowerLeftOf(v, hi, s);
    stepUpperRightOf(v, s);
    stepLowerRightOf(v, s);
}

// Upper loop with its trace lines; false when cut off after stepLimit steps.
bool upperSearch(const HullVertex* v, int64_t stepLimit, TangentSearch& s) {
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
    return true;
}

// Lower loop, silent; false when cut off after stepLimit steps.
bool lowerSearch(const HullVertex* v, int64_t stepLimit, TangentSearch& s) {
    int64_t steps = 0;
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

// Both searches; false when one was cut off.
bool search(const HullVertex* v, int32_t hi, int64_t stepLimit, TangentSearch& s) {
    firstPass(v, hi, s);
    return upperSearch(v, stepLimit, s) && lowerSearch(v, stepLimit, s);
}

// The four stores that turn the two cycles into one, in this order.
void relink(HullVertex* v, const TangentSearch& s) {
    v[s.upperLeft].prev = s.upperRight;
    v[s.upperRight].next = s.upperLeft;
    v[s.lowerLeft].next = s.lowerRight;
    v[s.lowerRight].prev = s.lowerLeft;
}

}  // namespace

int stepUpperLeft(const HullVertex* vertices, int32_t fixedEnd, int32_t& movingEnd) {
    return upperLeftStep(vertices, fixedEnd, movingEnd);
}

int stepUpperRight(const HullVertex* vertices, int32_t fixedEnd, int32_t& movingEnd) {
    return upperRightStep(vertices, fixedEnd, movingEnd);
}

int stepLowerLeft(const HullVertex* vertices, int32_t fixedEnd, int32_t& movingEnd) {
    return lowerLeftStep(vertices, fixedEnd, movingEnd);
}

int stepLowerRight(const HullVertex* vertices, int32_t fixedEnd, int32_t& movingEnd) {
    return lowerRightStep(vertices, fixedEnd, movingEnd);
}

void joinHulls(HullVertex* vertices, int32_t lo, int32_t hi) {
    const int64_t stepLimit = searchStepsPerRecord * (int64_t(hi) - lo + 1);
    TangentSearch s{lo, hi, lo, hi, 0, 0, 0, 0};
    if (!search(vertices, hi, stepLimit, s)) {
        linkExactHull(vertices, lo, hi);
        return;
    }
    relink(vertices, s);
    // Tangents that are not common ones (the halves on one line, or sides
    // misjudged within the tolerance) can leave a cycle that misses lo or hi,
    // where the next join up starts, or no cycle at all.
    if (!isClosedOutline(vertices, lo, hi)) linkExactHull(vertices, lo, hi);
}
