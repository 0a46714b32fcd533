#pragma once

#include <cstdint>
#include <limits>
#include <string_view>

#include "hull/classification.h"
#include "hull/hull_vertex.h"
#include "hull/observer.h"
#include "hull/step_rules.h"

// One step of one tangent end: the moving end goes to its own prev or next,
// or stays, against the fixed end, the other end of the same tangent, as
// the step rule of its code says. Each returns 1 when it moved, 0 when it
// stayed, and reports the step to the observer. stepUpperLeft writes the
// digit of codes 6..9 to the trace as it moves. Called with three arguments
// they report to no one.

// The program's step, or the step with one thing of it changed: how the
// exercise tells which slip a person's move was. Only the program's is
// used by the build; the others compile to code of their own.
enum class StepVariant {
    program,
    prevNextSwapped,  // the end's prev taken for its next and the other way round
    upperRule,        // the upper tangent's rule, for either tangent
    otherHalf,        // as the end of the other half: the line reversed, inward the other way
    noTolerance,      // sides by their sign alone: on the line only where exactly zero
};

namespace step_detail {

// Whether record `to` lies inward of the end, towards the other half.
template <bool Left>
inline bool isInward(const HullVertex& to, const HullVertex& end) {
    return Left ? to.x > end.x : to.x < end.x;
}

// The side classes whose code the upper-left step writes, 6 to 9, one bit
// each: the test costs a shift, the code is worked out only to be written.
inline constexpr uint16_t digitSides = [] {
    uint16_t mask = 0;
    for (unsigned bits = 0; bits < 16; ++bits)
        if ((bits & 3 & bits >> 2) == 0 && tangentCode(SideBits{bits}) >= 6) mask |= uint16_t(1u << bits);
    return mask;
}();

// The sides of the probes as the step of `Variant` takes them. Always
// inlined: for the program's step it is tangentSides itself.
template <StepVariant Variant>
[[gnu::always_inline]] inline SideBits stepSides(const HullVertex* v, int32_t leftEnd, int32_t rightEnd, int32_t prev,
                                                 int32_t next) {
    if constexpr (Variant == StepVariant::noTolerance) {
        // the smallest float above zero: a side counts as on the line only at zero
        constexpr float none = std::numeric_limits<float>::denorm_min();
        const HullVertex& l = v[leftEnd];
        const HullVertex& r = v[rightEnd];
        return sideBitsScalar(doubledArea(l, r, v[prev]), doubledArea(l, r, v[next]), none);
    } else {
        return tangentSides(v, leftEnd, rightEnd, prev, next);
    }
}

// Always inlined, as the wrappers below are: each step's result decides the
// next one's loads, and a call between them costs the search a quarter of
// its speed.
template <TangentEnd End, StepVariant Variant = StepVariant::program, typename Observer>
[[gnu::always_inline]] inline int step(const HullVertex* v, int32_t fixedEnd, int32_t& movingEnd, Observer& observer) {
    constexpr bool upper = isUpper(End) || Variant == StepVariant::upperRule;
    constexpr bool left = isLeft(End) != (Variant == StepVariant::otherHalf);
    const int32_t from = movingEnd;
    const HullVertex& end = v[from];
    const int32_t prev = Variant == StepVariant::prevNextSwapped ? end.next : end.prev;
    const int32_t next = Variant == StepVariant::prevNextSwapped ? end.prev : end.next;
    const SideBits sides = stepSides<Variant>(v, left ? from : fixedEnd, left ? fixedEnd : from, prev, next);
    const StepRule rule = ruleFor(upper ? sides.above() : sides.below(), ~(sides.above() | sides.below()) & 3);
    // Branch-free where it can be: which rule applies is as good as random
    // where sides straddle the tolerance. The neighbours' x are those the
    // sides were taken from: no load waits here.
    const HullVertex& p = v[prev];
    const HullVertex& n = v[next];
    const bool toPrev = movesToPrev(rule) && (!movesToNext(rule) || isInward<left>(p, n));
    const int32_t to = toPrev ? prev : next;
    const bool inward = toPrev ? isInward<left>(p, end) : isInward<left>(n, end);
    const bool moved = rule != StepRule::stay && (!onlyInward(rule) || inward);
    // codes 6..9 (prev above, or prev on the line and next above) always move
    if constexpr (End == TangentEnd::upperLeft) {
        if ((digitSides >> sides.bits) & 1) observer.trace(codeDigit(tangentCode(sides)));
    }
    if constexpr (Observer::watching)
        observer.step(v, StepEvent{End, fixedEnd, from, moved ? to : from, tangentCode(sides), rule,
                                   moved ? (toPrev ? StepAction::toPrev : StepAction::toNext)
                                         : (rule == StepRule::stay ? StepAction::stay : StepAction::stayNotInward)});
    if (moved) movingEnd = to;
    return moved ? 1 : 0;
}

}  // namespace step_detail

template <typename Observer = NoObserver>
[[gnu::always_inline]] inline int stepUpperLeft(const HullVertex* vertices, int32_t rightEnd, int32_t& upperLeft, Observer&& observer = Observer{}) {
    return step_detail::step<TangentEnd::upperLeft>(vertices, rightEnd, upperLeft, observer);
}

template <typename Observer = NoObserver>
[[gnu::always_inline]] inline int stepUpperRight(const HullVertex* vertices, int32_t leftEnd, int32_t& upperRight, Observer&& observer = Observer{}) {
    return step_detail::step<TangentEnd::upperRight>(vertices, leftEnd, upperRight, observer);
}

template <typename Observer = NoObserver>
[[gnu::always_inline]] inline int stepLowerLeft(const HullVertex* vertices, int32_t rightEnd, int32_t& lowerLeft, Observer&& observer = Observer{}) {
    return step_detail::step<TangentEnd::lowerLeft>(vertices, rightEnd, lowerLeft, observer);
}

template <typename Observer = NoObserver>
[[gnu::always_inline]] inline int stepLowerRight(const HullVertex* vertices, int32_t leftEnd, int32_t& lowerRight, Observer&& observer = Observer{}) {
    return step_detail::step<TangentEnd::lowerRight>(vertices, leftEnd, lowerRight, observer);
}
