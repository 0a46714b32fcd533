#pragma once

#include <cstdint>

// What one step of a tangent end does for each code of the classification:
// the rule read by the steps themselves and by whoever tells or draws them.
//
// A neighbour on the wrong side of the tangent line (above it for the upper
// tangent, below it for the lower) is moved to, prev when both are; when
// neither is, the end slides along the line to a neighbour on it, but only
// inward, towards the other half, and to the more inward one when both are
// on it (a tie in x going to next); when none is on the line, it stays.
//
// The bits of a rule say what it may do: bit 0 move to prev, bit 1 move to
// next (both: the more inward of the two), bit 2 only where the neighbour
// chosen is inward.
enum class StepRule : uint8_t {
    stay = 0,
    toPrev = 1,
    toNext = 2,
    toPrevIfInward = 4 | 1,
    toNextIfInward = 4 | 2,
    toMoreInwardIfInward = 4 | 3,
};

// The rule itself, for the probes on the wrong side of the tangent line
// and those on it, as bits (bit 0 prev, bit 1 next).
constexpr StepRule ruleFor(unsigned wrongSide, unsigned onTheLine) {
    using enum StepRule;
    if (wrongSide != 0) return (wrongSide & 1) != 0 ? toPrev : toNext;
    if (onTheLine == 3) return toMoreInwardIfInward;
    if (onTheLine != 0) return (onTheLine & 1) != 0 ? toPrevIfInward : toNextIfInward;
    return stay;
}

// The rule of an upper or a lower step (left and right ends alike) for a
// code 1..9, 3 * (side of prev) + (side of next) + 1, the sides counted
// below 0, on 1, above 2: the table of the nine codes.
constexpr StepRule stepRule(bool upper, int code) {
    const int prevSide = (code - 1) / 3;
    const int nextSide = (code - 1) % 3;
    const auto sideIs = [&](int side) { return unsigned(prevSide == side) | unsigned(nextSide == side) << 1; };
    return ruleFor(upper ? sideIs(2) : sideIs(0), sideIs(1));
}

constexpr bool movesToPrev(StepRule rule) { return (static_cast<unsigned>(rule) & 1) != 0; }
constexpr bool movesToNext(StepRule rule) { return (static_cast<unsigned>(rule) & 2) != 0; }
constexpr bool onlyInward(StepRule rule) { return (static_cast<unsigned>(rule) & 4) != 0; }
