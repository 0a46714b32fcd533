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

namespace step_rules_detail {

using enum StepRule;
// by code 1..9: the side of prev (below, on, above), then of next
inline constexpr StepRule upper[9] = {stay,   toNextIfInward, toNext, toPrevIfInward, toMoreInwardIfInward,
                                      toNext, toPrev,         toPrev, toPrev};
inline constexpr StepRule lower[9] = {toPrev,         toPrev, toPrev,         toNext, toMoreInwardIfInward,
                                      toPrevIfInward, toNext, toNextIfInward, stay};

// A table as one word, four bits a rule: reading it costs a shift, where a
// load would sit on the search's chain of dependent steps.
constexpr uint64_t packed(const StepRule (&rules)[9]) {
    uint64_t word = 0;
    for (int code = 1; code <= 9; ++code) word |= uint64_t(rules[code - 1]) << (4 * (code - 1));
    return word;
}

}  // namespace step_rules_detail

// The rule of an upper or a lower step (left and right ends alike) for a code 1..9.
constexpr StepRule stepRule(bool upper, int code) {
    using namespace step_rules_detail;
    constexpr uint64_t upperWord = packed(step_rules_detail::upper);
    constexpr uint64_t lowerWord = packed(step_rules_detail::lower);
    return static_cast<StepRule>(((upper ? upperWord : lowerWord) >> (4 * (code - 1))) & 15);
}

// The same table indexed by the four bits of the side classes
// (classification.h: the first probe above, the second above, the first
// below, the second below), four bits a rule: the steps read it so, a shift
// away from the classification, without the code in between.
constexpr uint64_t stepRulesBySides(bool upper) {
    uint64_t word = 0;
    for (unsigned sides = 0; sides < 16; ++sides) {
        const unsigned above = sides & 3;
        const unsigned below = sides >> 2;
        if ((above & below) != 0) continue;  // no probe is both
        const int first = 1 + int(above & 1) - int(below & 1);
        const int second = 1 + int(above >> 1) - int(below >> 1);
        word |= uint64_t(stepRule(upper, 3 * first + second + 1)) << (4 * sides);
    }
    return word;
}

constexpr bool movesToPrev(StepRule rule) { return (static_cast<unsigned>(rule) & 1) != 0; }
constexpr bool movesToNext(StepRule rule) { return (static_cast<unsigned>(rule) & 2) != 0; }
constexpr bool onlyInward(StepRule rule) { return (static_cast<unsigned>(rule) & 4) != 0; }
