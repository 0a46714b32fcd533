#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "hull/hull_vertex.h"
#include "hull/step_rules.h"

// What the hull build tells whoever watches it, in the order it happens.
// An observer is a plain type with the hooks of NoObserver (deriving from it
// gives the empty ones); the build is a template on it, so there are no
// virtual calls and hooks left empty cost nothing. The console trace goes to
// `trace` on every build; the other hooks are called, with whatever their
// arguments cost, only where `watching` is true.

// The four ends of the two tangents of a join.
enum class TangentEnd { upperLeft, upperRight, lowerLeft, lowerRight };

constexpr bool isUpper(TangentEnd end) { return end == TangentEnd::upperLeft || end == TangentEnd::upperRight; }
constexpr bool isLeft(TangentEnd end) { return end == TangentEnd::upperLeft || end == TangentEnd::lowerLeft; }

// What a step did.
enum class StepAction {
    stay,           // its rule says stay
    stayNotInward,  // its rule moves only inward, and the neighbour is not
    toPrev,
    toNext,
};

// One step of one end.
struct StepEvent {
    TangentEnd end;
    int32_t fixedEnd;
    int32_t from;
    int32_t to;    // from, when it stayed
    int code;      // of the classification, 1..9
    StepRule rule;  // what the code asks of this end
    StepAction action;
};

// How the base case of three records took their turn (base_cases.h).
enum class Turn {
    left,
    right,
    withinTolerance,  // doubled area below the tolerance in magnitude: taken as left
    notANumber,       // no area at all (infinite coordinates): taken as right
};

// A base case just linked: records lo..hi, two or three, at `depth` of the
// recursion (the whole range at 0, its halves at 1, ...); of three, their
// doubled area and the turn the links follow.
struct BaseCaseEvent {
    int32_t lo;
    int32_t hi;
    int32_t depth;
    float doubledArea = 0;  // of two records: 0
    Turn turn = Turn::left;
};

// The two tangents of a join, by their ends.
struct Tangents {
    int32_t upperLeft;
    int32_t upperRight;
    int32_t lowerLeft;
    int32_t lowerRight;
};

// The two searches of a join, the upper one first.
enum class Search { upper, lower };

// Why a join's own walk was not used, and its range was linked as its exact hull.
enum class JoinFailure {
    upperStepBound,  // the upper search reached its step bound
    lowerStepBound,  // the lower search reached its step bound
    loCutOff,        // the relinking would leave record lo off the outline
    hiCutOff,        // the relinking would leave record hi off the outline
};

// The pieces of the console trace. Each starts a slot of traceSlotBytes
// that may be read whole, so that an observer may copy every piece as one
// copy of one size, whatever its length.
inline constexpr std::size_t traceSlotBytes = 16;

namespace trace_detail {

struct Slots {
    char upperLeft[traceSlotBytes];
    char upperRight[traceSlotBytes];
    char digits[10][traceSlotBytes];
};

inline constexpr Slots slots{"gore levo\n", "gore desno\n", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}};

}  // namespace trace_detail

// Before each further attempt to move the upper tangent's left end, and its right end.
inline constexpr std::string_view upperLeftLine{trace_detail::slots.upperLeft, 10};
inline constexpr std::string_view upperRightLine{trace_detail::slots.upperRight, 11};

// The digit of a classification code, 0..9.
constexpr std::string_view codeDigit(int code) { return std::string_view{trace_detail::slots.digits[code], 1}; }

struct NoObserver {
    static constexpr bool watching = false;

    // A piece of the console trace, exactly the bytes the program prints:
    // "gore levo\n", "gore desno\n", or one digit, each at the start of its
    // slot (see traceSlotBytes). Pieces reported since the previous step
    // event belong to the next step.
    void trace(std::string_view /*piece*/) {}

    // Records lo..hi (two or three) have just been linked as a base case.
    void baseCase(const HullVertex*, const BaseCaseEvent&) {}
    // A join of lo..mid and mid+1..hi, at `depth` of the recursion, starts;
    // both halves are closed cycles.
    void joinBegins(const HullVertex*, int32_t /*lo*/, int32_t /*mid*/, int32_t /*hi*/, int32_t /*depth*/) {}
    // One step of one end has been taken; the links are still the halves'.
    void step(const HullVertex*, const StepEvent&) {}
    // A search reached its bound of steps and is cut off there; the join fails.
    void searchCutOff(const HullVertex*, Search, int64_t /*steps*/) {}
    // Both searches ended within their bounds on these tangents; the links
    // are still those of the two halves.
    void tangentsFound(const HullVertex*, const Tangents&) {}
    // The join fails; its range lo..hi is linked as its exact hull next.
    void joinFails(const HullVertex*, int32_t /*lo*/, int32_t /*hi*/, JoinFailure) {}
    // The four links at the tangents' ends have been rewritten: the two
    // halves are one cycle. `cutOff` holds the records it no longer reaches,
    // as the join walked them: the left half's from lowerLeft to upperLeft by
    // next, then the right half's from upperRight to lowerRight.
    void relinked(const HullVertex*, const Tangents&, std::span<const int32_t> /*cutOff*/) {}
    // Records lo..hi have been linked as their exact hull: a failed join's
    // range, or the whole outline after the final check missed a corner.
    void exactHullLinked(const HullVertex*, int32_t /*lo*/, int32_t /*hi*/) {}
    // The join is done: lo..hi is one closed cycle (relinked, or the exact hull).
    void joinEnds(const HullVertex*, int32_t /*lo*/, int32_t /*hi*/) {}
    // The finished outline has been checked against the exact hull; when
    // not kept, lo..hi is linked as the exact hull next (the links are still
    // the walk's outline here).
    void finalCheck(const HullVertex*, int32_t /*lo*/, int32_t /*hi*/, bool /*kept*/) {}
    // The build is done; lo..hi holds the final outline.
    void buildEnds(const HullVertex*, int32_t /*lo*/, int32_t /*hi*/) {}
};
