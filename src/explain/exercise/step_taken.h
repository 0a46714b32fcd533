#pragma once

#include <cstdint>
#include <string>

#include "hull/hull_vertex.h"
#include "hull/observer.h"
#include "hull/steps.h"

// One step of one end taken by the program's own step (or one of its
// variants, steps.h) on a state, without changing it: where the end goes
// and what the step writes to the console.
struct StepTaken {
    int32_t to;
    std::string written;
    StepEvent event;
};
StepTaken takeStep(const HullVertex* v, TangentEnd end, int32_t fixed, int32_t from,
                   StepVariant variant = StepVariant::program);

// The other end of the same tangent: the ends are numbered in pairs.
constexpr TangentEnd partnerOf(TangentEnd end) {
    static_assert(static_cast<int>(TangentEnd::upperRight) == 1 && static_cast<int>(TangentEnd::lowerRight) == 3);
    return static_cast<TangentEnd>(static_cast<int>(end) ^ 1);
}

// The record at one end of the tangents, and setting it.
inline int32_t endOf(const Tangents& t, TangentEnd end) {
    switch (end) {
        case TangentEnd::upperLeft: return t.upperLeft;
        case TangentEnd::upperRight: return t.upperRight;
        case TangentEnd::lowerLeft: return t.lowerLeft;
        case TangentEnd::lowerRight: return t.lowerRight;
    }
    return noLink;
}
inline void setEnd(Tangents& t, TangentEnd end, int32_t record) {
    switch (end) {
        case TangentEnd::upperLeft: t.upperLeft = record; break;
        case TangentEnd::upperRight: t.upperRight = record; break;
        case TangentEnd::lowerLeft: t.lowerLeft = record; break;
        case TangentEnd::lowerRight: t.lowerRight = record; break;
    }
}
