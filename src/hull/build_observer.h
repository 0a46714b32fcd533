#pragma once

#include <cstddef>
#include <cstdint>

#include "hull/hull_vertex.h"

// What the hull build tells whoever watches it, in the order it happens.
// The program's own build watches nothing: NoObserver's hooks are empty, and
// the build calls hooks whose arguments cost anything only under
// `if constexpr (Observer::watching)`, so hullview's build compiles them away.
// An observer is a plain type with these members; there are no virtual calls.

// The four ends of the two tangents of a join.
enum class TangentEnd { upperLeft, upperRight, lowerLeft, lowerRight };

// Why a join's own walk was not used, and its range was linked as its exact hull.
enum class JoinFailure {
    upperStepBound,  // the upper search reached its step bound
    lowerStepBound,  // the lower search reached its step bound
    loCutOff,        // the relinking would leave record lo off the outline
    hiCutOff,        // the relinking would leave record hi off the outline
};

struct NoObserver {
    static constexpr bool watching = false;

    // Records lo..hi (two or three) have just been linked as a base case.
    void baseCase(const HullVertex*, int32_t /*lo*/, int32_t /*hi*/) {}
    // A join of lo..mid and mid+1..hi starts; both halves are closed cycles.
    void joinBegins(const HullVertex*, int32_t /*lo*/, int32_t /*mid*/, int32_t /*hi*/) {}
    // A piece of the console trace, exactly the bytes written, just before
    // it is written: "gore levo\n", "gore desno\n", or one digit.
    void trace(const char* /*text*/, std::size_t /*length*/) {}
    // One step of one end has been taken: the fixed end, where the moving
    // end was and where it is now (from == to when it stayed), the nine-way
    // code the step classified (1..9), and whether it moved. Trace pieces
    // reported since the previous step event belong to this step.
    void step(const HullVertex*, TangentEnd, int32_t /*fixedEnd*/, int32_t /*from*/, int32_t /*to*/, int /*code*/,
              bool /*moved*/) {}
    // Both searches ended within their bounds on these tangents; the links
    // are still those of the two halves.
    void tangentsFound(const HullVertex*, int32_t /*upperLeft*/, int32_t /*upperRight*/, int32_t /*lowerLeft*/,
                       int32_t /*lowerRight*/) {}
    // The join failed; its range lo..hi is linked as its exact hull next.
    void joinFails(const HullVertex*, int32_t /*lo*/, int32_t /*hi*/, JoinFailure) {}
    // The join is done: lo..hi is one closed cycle (relinked, or the exact hull).
    void joinEnds(const HullVertex*, int32_t /*lo*/, int32_t /*hi*/) {}
    // The finished outline has been checked against the exact hull; when
    // not kept, lo..hi is linked as the exact hull next (the links are still
    // the walk's outline here).
    void finalCheck(const HullVertex*, int32_t /*lo*/, int32_t /*hi*/, bool /*kept*/) {}
    // The build is done; lo..hi holds the final outline.
    void buildEnds(const HullVertex*, int32_t /*lo*/, int32_t /*hi*/) {}
};
