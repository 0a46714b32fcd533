#pragma once

#include <cstdint>

#include "hull/build_observer.h"
#include "hull/hull_vertex.h"
#include "hull/tangent.h"
#include "hull/trace.h"

// One step of one tangent end: the moving end goes to its own prev or next,
// or stays, against the fixed end, the other end of the same tangent. Each
// returns 1 when it moved, 0 when it stayed, and reports the step to the
// observer. The upper steps move towards a neighbour above the tangent, the
// lower towards one below; on the line only inward, towards the other half.
// stepUpperLeft writes the digit of codes 6..9 to the trace as it moves.
// Called with three arguments they watch nothing, as in hullview's build.
// Inline, so that the search's loops see through them.

namespace step_detail {

// Whether record `to` lies inward of the end, towards the other half.
template <bool Left>
inline bool isInward(const HullVertex& to, const HullVertex& end) {
    return Left ? to.x > end.x : to.x < end.x;
}

// Where the end goes, or noLink to stay. A neighbour on the wrong side
// (above for the upper tangent, below for the lower) is moved to, prev when
// both are; else the neighbour on the line if it is inward, or the more
// inward when both are (a tie in x going to next). For the upper steps the
// second case is codes 1, 2, 4, 5; for the lower 5, 6, 8, 9.
template <bool Upper, bool Left>
inline int32_t target(const HullVertex* v, const HullVertex& end, SideBits sides) {
    const int32_t prev = end.prev;
    const int32_t next = end.next;
    const int wrong = Upper ? sides.above : sides.below;
    if (wrong != 0) return (wrong & 1) != 0 ? prev : next;
    const int on = ~(sides.above | sides.below) & 3;
    if (on == 0) return noLink;
    const int prevMoreInward = isInward<Left>(v[prev], v[next]);
    // prev when it alone is on the line, or both are and it is the more inward
    const int toPrev = on & (((on >> 1) ^ 1) | prevMoreInward);
    const int32_t to = toPrev != 0 ? prev : next;
    return isInward<Left>(v[to], end) ? to : noLink;
}

template <TangentEnd End, typename Observer>
inline int step(const HullVertex* v, int32_t fixedEnd, int32_t& movingEnd, Observer& observer) {
    constexpr bool upper = End == TangentEnd::upperLeft || End == TangentEnd::upperRight;
    constexpr bool left = End == TangentEnd::upperLeft || End == TangentEnd::lowerLeft;
    const int32_t from = movingEnd;
    const HullVertex& end = v[from];
    const SideBits sides =
        tangentSides(v, left ? from : fixedEnd, left ? fixedEnd : from, end.prev, end.next);
    const int32_t to = target<upper, left>(v, end, sides);
    if constexpr (End == TangentEnd::upperLeft) {
        // codes 6..9 (prev above, or prev on the line and next above) always move
        const int code = tangentCode(sides);
        if (code >= 6) {
            const char digit = static_cast<char>('0' + code);
            writeTrace(observer, {&digit, 1});
        }
    }
    const bool moved = to != noLink;
    if constexpr (Observer::watching)
        observer.step(v, End, fixedEnd, from, moved ? to : from, tangentCode(sides), moved);
    if (moved) movingEnd = to;
    return moved ? 1 : 0;
}

}  // namespace step_detail

template <typename Observer = NoObserver>
inline int stepUpperLeft(const HullVertex* vertices, int32_t rightEnd, int32_t& upperLeft, Observer&& observer = Observer{}) {
    return step_detail::step<TangentEnd::upperLeft>(vertices, rightEnd, upperLeft, observer);
}

template <typename Observer = NoObserver>
inline int stepUpperRight(const HullVertex* vertices, int32_t leftEnd, int32_t& upperRight, Observer&& observer = Observer{}) {
    return step_detail::step<TangentEnd::upperRight>(vertices, leftEnd, upperRight, observer);
}

template <typename Observer = NoObserver>
inline int stepLowerLeft(const HullVertex* vertices, int32_t rightEnd, int32_t& lowerLeft, Observer&& observer = Observer{}) {
    return step_detail::step<TangentEnd::lowerLeft>(vertices, rightEnd, lowerLeft, observer);
}

template <typename Observer = NoObserver>
inline int stepLowerRight(const HullVertex* vertices, int32_t leftEnd, int32_t& lowerRight, Observer&& observer = Observer{}) {
    return step_detail::step<TangentEnd::lowerRight>(vertices, leftEnd, lowerRight, observer);
}
