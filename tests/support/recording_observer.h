#pragma once

// An observer of the hull build that writes down every event as a line of
// text, and the trace pieces on their own, to be compared with what is
// expected of the build.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "hull/build_observer.h"
#include "hull/hull_vertex.h"

namespace recording_observer {

inline const char* nameOf(TangentEnd end) {
    switch (end) {
        case TangentEnd::upperLeft: return "upperLeft";
        case TangentEnd::upperRight: return "upperRight";
        case TangentEnd::lowerLeft: return "lowerLeft";
        case TangentEnd::lowerRight: return "lowerRight";
    }
    return "?";
}

inline const char* nameOf(JoinFailure failure) {
    switch (failure) {
        case JoinFailure::upperStepBound: return "upperStepBound";
        case JoinFailure::lowerStepBound: return "lowerStepBound";
        case JoinFailure::loCutOff: return "loCutOff";
        case JoinFailure::hiCutOff: return "hiCutOff";
    }
    return "?";
}

struct Recorder {
    static constexpr bool watching = true;

    std::vector<std::string> events;
    std::string pieces;  // every trace piece, in order

    void add(const std::string& line) { events.push_back(line); }
    static std::string n(int32_t i) { return std::to_string(i); }

    void baseCase(const HullVertex*, int32_t lo, int32_t hi) { add("baseCase " + n(lo) + " " + n(hi)); }
    void joinBegins(const HullVertex*, int32_t lo, int32_t mid, int32_t hi) {
        add("joinBegins " + n(lo) + " " + n(mid) + " " + n(hi));
    }
    void trace(const char* text, std::size_t length) {
        add("trace " + std::string(text, length));
        pieces.append(text, length);
    }
    void step(const HullVertex*, TangentEnd end, int32_t fixedEnd, int32_t from, int32_t to, int code, bool moved) {
        add(std::string("step ") + nameOf(end) + " fixed " + n(fixedEnd) + " " + n(from) + "->" + n(to) + " code " +
            n(code) + (moved ? " moved" : " stayed"));
    }
    void tangentsFound(const HullVertex*, int32_t upperLeft, int32_t upperRight, int32_t lowerLeft, int32_t lowerRight) {
        add("tangentsFound " + n(upperLeft) + " " + n(upperRight) + " " + n(lowerLeft) + " " + n(lowerRight));
    }
    void joinFails(const HullVertex*, int32_t lo, int32_t hi, JoinFailure failure) {
        add("joinFails " + n(lo) + " " + n(hi) + " " + nameOf(failure));
    }
    void joinEnds(const HullVertex*, int32_t lo, int32_t hi) { add("joinEnds " + n(lo) + " " + n(hi)); }
    void finalCheck(const HullVertex*, int32_t lo, int32_t hi, bool kept) {
        add("finalCheck " + n(lo) + " " + n(hi) + (kept ? " kept" : " replaced"));
    }
    void buildEnds(const HullVertex*, int32_t lo, int32_t hi) { add("buildEnds " + n(lo) + " " + n(hi)); }
};

}  // namespace recording_observer
