#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "driver/count_line.h"
#include "explain/account/text_out.h"
#include "hull/observer.h"
#include "hull/hull_vertex.h"

// The words for the nine codes of the tangent classification: the side of
// the moving end's prev, then of its next, against the tangent's line.
std::string_view codeMeaning(int code);

// "1 point", "2 points".
std::string pointsText(int32_t count);

// "upper left", "upper right", "lower left", "lower right".
std::string_view endName(TangentEnd end);

// Why a step of an upper or a lower end did what it did, by its rule.
std::string_view stepReason(bool upper, StepRule rule, StepAction action);

// The corners of the exact hull that the walk's outline missed, for the
// account and the frames alike: the outline's positions, kept when the
// final check does not keep it, and the exact hull's records at none of them.
class MissedCorners {
public:
    // The walk's outline, the cycle through lo.
    void keep(const HullVertex* v, int32_t lo, int32_t hi);
    bool kept() const { return !outline_.empty(); }
    // The records of the cycle through lo at no position of the kept outline,
    // by next; the outline is then forgotten.
    std::vector<int32_t> take(const HullVertex* v, int32_t lo, int32_t hi);

private:
    std::vector<HullVertex> outline_;  // sorted
};

// The account of one build in words, written as the build tells its events:
// every line names records by their numbers in the sorted array. The hooks
// are the observer's (hull/observer.h), in the order the build calls them.
class Account {
public:
    explicit Account(TextOut& out) : out_(out) {}

    // The count and the sorted records, before the build.
    void records(const HullVertex* v, int32_t count);
    // Fewer than two records: nothing is built.
    void noHull(int32_t count);

    void baseCase(const HullVertex* v, const BaseCaseEvent& event);
    void joinBegins(const HullVertex* v, int32_t lo, int32_t mid, int32_t hi);
    void trace(std::string_view piece);
    void step(const HullVertex* v, const StepEvent& step);
    void tangentsFound(const Tangents& tangents);
    void joinFails(int32_t lo, int32_t hi, JoinFailure failure);
    // Says nothing: keeps what the relinking cut off (ascending), for joinEnds.
    void relinked(std::span<const int32_t> cutOff);
    void joinEnds(const HullVertex* v, int32_t lo, int32_t hi);
    void finalCheck(const HullVertex* v, int32_t lo, int32_t hi, bool kept);
    // After a final check that did not keep the walk's outline: the corners
    // it missed. Called for a failed join's range too, where it says nothing.
    void exactHullLinked(const HullVertex* v, int32_t lo, int32_t hi);
    // The outline, after the corners missed if exactHullLinked has not told them.
    void buildEnds(const HullVertex* v, int32_t lo, int32_t hi);

private:
    void record(const HullVertex* v, int32_t i);
    void cycleFrom(const HullVertex* v, int32_t start, int32_t lo, int32_t hi);

    TextOut& out_;
    int32_t steps_ = 0;
    std::string trace_;  // pieces since the last step: they belong to the next
    bool failed_ = false;
    int32_t lo_ = 0, hi_ = 0;  // of the join under way
    Tangents tangents_{noLink, noLink, noLink, noLink};
    std::vector<int32_t> cutOff_;
    MissedCorners missed_;
};
