/*
 * Each callback turns its arguments into one line of words and decimal numbers and appends it
 * through add, so the order of events is the order of the calls. The vertex pointer most callbacks
 * receive is left unread, so the lines hold indices and no coordinates. Nothing is cleared between
 * builds: a Recorder used twice holds both runs, one after the other.
 */
#pragma once

// An observer of the hull build that writes down every event as a line of
// text, and the trace pieces on their own, to be compared with what is
// expected of the build.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "hull/observer.h"
#include "hull/hull_vertex.h"

namespace recording_observer {

inline const char* nameOf(TangentEnd end) {
    switch (end) {
        case TangentEnd::upperLeft: return "upperLeft";
        case TangentEnd::upperRight: return "upperRight";
        case TangentEnd::lowerLeft: return "lowerLeft";
        case TangentEnd::lowerRight: return "lowerRight";
    }
    // Reached only by a value outside the enumerators; with no default label, a compiler can still
    // warn when a new enumerator lacks a case.
    return "?";
}

inline const char* nameOf(StepAction action) {
    switch (action) {
        case StepAction::stay: return "stay";
        case StepAction::stayNotInward: return "stayNotInward";
        case StepAction::toPrev: return "toPrev";
        case StepAction::toNext: return "toNext";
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
    // Taking int64_t lets the 32-bit indices and the 64-bit step count share one path without
    // narrowing.
    static std::string n(int64_t i) { return std::to_string(i); }
    // Shared by tangentsFound and relinked, so equal tangents give lines that differ only in the
    // first word.
    static std::string ends(const Tangents& t) {
        return n(t.upperLeft) + " " + n(t.upperRight) + " " + n(t.lowerLeft) + " " + n(t.lowerRight);
    }

    // The view is copied into both records. Pieces are joined without a separator, so "7" then "8"
    // leaves "78" in pieces but two entries in events.
    void trace(std::string_view piece) {
        add("trace " + std::string(piece));
        pieces += piece;
    }
    void baseCase(const HullVertex*, const BaseCaseEvent& b) { add("baseCase " + n(b.lo) + " " + n(b.hi)); }
    void joinBegins(const HullVertex*, int32_t lo, int32_t mid, int32_t hi, int32_t) {
        add("joinBegins " + n(lo) + " " + n(mid) + " " + n(hi));
    }
    // Ends 3 to 2 against 7 read as "step upperLeft fixed 7 3->2 code 8 toPrev".
    void step(const HullVertex*, const StepEvent& s) {
        add(std::string("step ") + nameOf(s.end) + " fixed " + n(s.fixedEnd) + " " + n(s.from) + "->" + n(s.to) +
            " code " + n(s.code) + " " + nameOf(s.action));
    }
    void searchCutOff(const HullVertex*, Search search, int64_t steps) {
        add(std::string("searchCutOff ") + (search == Search::upper ? "upper " : "lower ") + n(steps));
    }
    void tangentsFound(const HullVertex*, const Tangents& t) { add("tangentsFound " + ends(t)); }
    void joinFails(const HullVertex*, int32_t lo, int32_t hi, JoinFailure failure) {
        add("joinFails " + n(lo) + " " + n(hi) + " " + nameOf(failure));
    }
    // The span's contents are not written, so a comparison cannot notice a difference there.
    void relinked(const HullVertex*, const Tangents& t, std::span<const int32_t>) { add("relinked " + ends(t)); }
    void exactHullLinked(const HullVertex*, int32_t lo, int32_t hi) { add("exactHullLinked " + n(lo) + " " + n(hi)); }
    void joinEnds(const HullVertex*, int32_t lo, int32_t hi) { add("joinEnds " + n(lo) + " " + n(hi)); }
    void finalCheck(const HullVertex*, int32_t lo, int32_t hi, bool kept) {
        add("finalCheck " + n(lo) + " " + n(hi) + (kept ? " kept" : " replaced"));
    }
    void buildEnds(const HullVertex*, int32_t lo, int32_t hi) { add("buildEnds " + n(lo) + " " + n(hi)); }
};

}  // namespace recording_observer
