/*
 * Tells a hull build as text on out_, taking its wording through TR, TRN and TRP. The events carry
 * decisions already made (turn, rule, action, tangents, cut-off records), which are put into words
 * here rather than worked out again. A join runs from joinBegins, which resets the join's state,
 * through trace and step, tangentsFound and relinked, to joinEnds; joinFails switches that ending
 * to the replacement outline. When finalCheck rejects the walk's outline, missed_ keeps a copy
 * until exactHullLinked can name the missed corners.
 */
#include "explain/account/account.h"

#include <algorithm>

#include "hull/base_cases.h"
#include "hull/cycle.h"
#include "hull/sort.h"
#include "language/format.h"
#include "language/language.h"

using language::formatTo;

// The codes run through prev's three positions and, within each, next's: 3 * prev + next + 1 with
// below 0, on 1, above 2. Prev above and next on give 3 * 2 + 1 + 1 = 8.
std::string_view codeMeaning(int code) {
    switch (code) {
        case 1: return TR("prev below, next below");
        case 2: return TR("prev below, next on");
        case 3: return TR("prev below, next above");
        case 4: return TR("prev on, next below");
        case 5: return TR("prev on, next on");
        case 6: return TR("prev on, next above");
        case 7: return TR("prev above, next below");
        case 8: return TR("prev above, next on");
        case 9: return TR("prev above, next above");
    }
    return TR("not one of the nine codes");
}

// Copies the records in linked order, then sorts them for take's binary search. It has to run
// while v still links the outline to be compared, before the exact hull replaces it.
void MissedCorners::keep(const HullVertex* v, int32_t lo, int32_t hi) {
    outline_.clear();
    for (const int32_t i : NextWalk::cycle(v, lo, lo, hi)) outline_.push_back(v[i]);
    std::sort(outline_.begin(), outline_.end(), sortsBefore);
}

// Walks the outline that v links now and returns, in walking order, the indices whose position the
// kept outline lacks. This empties the kept outline, so a second call would count every record as
// missed.
std::vector<int32_t> MissedCorners::take(const HullVertex* v, int32_t lo, int32_t hi) {
    std::vector<int32_t> missed;
    for (const int32_t i : NextWalk::cycle(v, lo, lo, hi)) {
        const auto at = std::lower_bound(outline_.begin(), outline_.end(), v[i], sortsBefore);
        // lower_bound may stop at a different point, so the position is compared too. Records at
        // equal positions match even under different indices.
        if (at == outline_.end() || !samePosition(*at, v[i])) missed.push_back(i);
    }
    outline_.clear();
    return missed;
}

std::string pointsText(int32_t count) { return language::format(TRN("{0} point", "{0} points", count), count); }

std::string_view endName(TangentEnd end) {
    switch (end) {
        case TangentEnd::upperLeft: return TR("upper left");
        case TangentEnd::upperRight: return TR("upper right");
        case TangentEnd::lowerLeft: return TR("lower left");
        case TangentEnd::lowerRight: return TR("lower right");
    }
    return "?";
}

namespace {

// -0 is the same coordinate as 0 to the sort and to every test of the
// build, so the account writes it as 0.
float plainZero(float coordinate) { return coordinate == 0 ? 0.0f : coordinate; }

}  // namespace

void Account::record(const HullVertex* v, int32_t i) {
    out_ << i << " (" << plainZero(v[i].x) << ", " << plainZero(v[i].y) << ')';
}

void Account::cycleFrom(const HullVertex* v, int32_t start, int32_t lo, int32_t hi) {
    for (const int32_t i : NextWalk::cycle(v, start, lo, hi)) out_ << i << " -> ";
    out_ << start;
}

void Account::records(const HullVertex* v, int32_t count) {
    formatTo(out_, TRN("{0} point read (hullview prints ", "{0} points read (hullview prints ", count), count);
    // Quotes the same CountLine text the program writes to standard output, so the two agree for
    // the same count.
    writeQuoted(out_, CountLine(count).text());
    out_ << TR(", and its trace follows on that line)\n");
    out_ << TR("sorted by x, then y; every line below names the records by these numbers:\n");
    for (int32_t i = 0; i < count; ++i) {
        out_ << "  ";
        record(v, i);
        out_ << '\n';
    }
}

void Account::noHull(int32_t count) {
    out_ << (count == 0 ? TR("no points: no hull to build, and no trace\n") : TR("one point: no hull to build, and no trace\n"));
}

// event.turn decides the wording; the area is only shown, not tested again here. The links must be
// set before the call, as the last line reads the cycle from them.
void Account::baseCase(const HullVertex* v, const BaseCaseEvent& event) {
    const int32_t lo = event.lo, hi = event.hi;
    TRP("base case {0}..{1}: ").writeTo(out_, lo, hi);
    if (hi - lo == 1) {
        out_ << TR("two records, each the other's prev and next: ");
    } else {
        TRP("doubled area of {0}, {1}, {2} is {3}").writeTo(out_, lo, lo + 1, hi, event.doubledArea);
        switch (event.turn) {
            case Turn::left: out_ << TR(", a left turn: "); break;
            case Turn::right: out_ << TR(", a right turn: "); break;
            case Turn::withinTolerance:
                formatTo(out_, TR(", below {0} in magnitude, so it counts as a left turn: "), turnTolerance);
                break;
            case Turn::notANumber: out_ << TR(", not a number, so it counts as a right turn: "); break;
        }
    }
    cycleFrom(v, lo, lo, hi);
    out_ << '\n';
}

// Resets what belongs to one join, so that step numbers, leftover trace text, cut-off records and
// a failure do not carry over from the join before.
void Account::joinBegins(const HullVertex*, int32_t lo, int32_t mid, int32_t hi) {
    lo_ = lo;
    hi_ = hi;
    steps_ = 0;
    trace_.clear();
    failed_ = false;
    cutOff_.clear();
    tangents_ = Tangents{noLink, noLink, noLink, noLink};
    // The placeholders are reused and out of argument order: lo 0, mid 2, hi 5 fill them with 0,
    // 5, 2, 3 and give "join 0..5: left half 0..2, right half 3..5".
    TRP("join {0}..{1}: left half {0}..{2}, right half {3}..{1}\n").writeTo(out_, lo, hi, mid, mid + 1);
    TRP("  start: upper tangent {0}-{1}, lower tangent {0}-{1}\n").writeTo(out_, lo, hi);
}

// Gathers what the build writes until step quotes and empties it, so a step's text must come
// before its step event.
void Account::trace(std::string_view piece) { trace_.append(piece); }

namespace {

std::string_view actionName(StepAction action) {
    switch (action) {
        case StepAction::toPrev: return TR("moves to prev");
        case StepAction::toNext: return TR("moves to next");
        case StepAction::stay: return TR("stays");
        case StepAction::stayNotInward: return TR("stays, not inward");
    }
    return "?";
}

}  // namespace

// Why the step did what it did, from its rule: the upper search looks for a
// line with no record above it (the lower, below), so a neighbour on that
// side is where the end must go; with none there, the line already is a
// tangent for this end, which only slides inward along it.
std::string_view stepReason(bool upper, StepRule rule, StepAction action) {
    const bool movedOff = action == StepAction::toPrev || action == StepAction::toNext;
    // A move under a rule not limited to inward moves was forced by a neighbour beyond the line.
    // This test comes first, so the moves left for the next one are slides along the line.
    if (movedOff && !onlyInward(rule)) {
        return upper ? TR("the upper tangent leaves no record above it: a neighbour above shows this line is not it yet, "
                          "so the end moves there, to prev if both are")
                     : TR("the lower tangent leaves no record below it: a neighbour below shows this line is not it yet, "
                          "so the end moves there, to prev if both are");
    }
    if (movedOff) {
        return upper ? TR("the upper tangent leaves no record above it: neither neighbour is, so the end slides along "
                          "the line to one on it, towards the other half")
                     : TR("the lower tangent leaves no record below it: neither neighbour is, so the end slides along "
                          "the line to one on it, towards the other half");
    }
    // Here a neighbour was on the line but not towards the other half, unlike the plain stay
    // below, where no neighbour is on the line.
    if (action == StepAction::stayNotInward) {
        return upper ? TR("the upper tangent leaves no record above it: neither neighbour is, and none on the line lies "
                          "towards the other half, so the end stays")
                     : TR("the lower tangent leaves no record below it: neither neighbour is, and none on the line lies "
                          "towards the other half, so the end stays");
    }
    return upper ? TR("the upper tangent leaves no record above it: neither neighbour is, nor on the line, so this end "
                      "touches it")
                 : TR("the lower tangent leaves no record below it: neither neighbour is, nor on the line, so this end "
                      "touches it");
}


void Account::step(const HullVertex* v, const StepEvent& step) {
    const HullVertex& m = v[step.from];
    ++steps_;
    const std::string_view reason = stepReason(isUpper(step.end), step.rule, step.action);
    // Two whole sentences instead of one with an optional part, because a stay has no target: from
    // {3} on, the placeholders shift down by one.
    if (step.to != step.from) {
        TRP("  {0}. {1} {2} -> {3} (fixed {4}; prev {5}, next {6}), code {7}: {8}, {9} ({10}); writes ")
            .writeTo(out_, steps_, endName(step.end), step.from, step.to, step.fixedEnd, m.prev, m.next, step.code,
                     codeMeaning(step.code), actionName(step.action), reason);
    } else {
        TRP("  {0}. {1} {2} stays (fixed {3}; prev {4}, next {5}), code {6}: {7}, {8} ({9}); writes ")
            .writeTo(out_, steps_, endName(step.end), step.from, step.fixedEnd, m.prev, m.next, step.code,
                     codeMeaning(step.code), actionName(step.action), reason);
    }
    if (trace_.empty()) {
        out_ << TR("nothing");
    } else {
        writeQuoted(out_, trace_);
        trace_.clear();
    }
    out_ << '\n';
}

void Account::tangentsFound(const Tangents& t) {
    tangents_ = t;
    TRP("  tangents: upper {0}-{1}, lower {2}-{3}\n").writeTo(out_, t.upperLeft, t.upperRight, t.lowerLeft, t.lowerRight);
}

// The span only views the caller's data, so it is copied for joinEnds to print later, in the order
// given.
void Account::relinked(std::span<const int32_t> cutOff) { cutOff_.assign(cutOff.begin(), cutOff.end()); }

void Account::joinFails(int32_t lo, int32_t hi, JoinFailure failure) {
    // Stays set until the next joinBegins, so both joinEnds and finalCheck can see that this join
    // failed.
    failed_ = true;
    switch (failure) {
        case JoinFailure::upperStepBound: out_ << TR("  the join fails: the upper search reached its step bound\n"); break;
        case JoinFailure::lowerStepBound: out_ << TR("  the join fails: the lower search reached its step bound\n"); break;
        case JoinFailure::loCutOff:
            formatTo(out_, TR("  the join fails: these tangents would cut off record {0}, the first of the range\n"), lo);
            break;
        case JoinFailure::hiCutOff:
            formatTo(out_, TR("  the join fails: these tangents would cut off record {0}, the last of the range\n"), hi);
            break;
    }
}

void Account::joinEnds(const HullVertex* v, int32_t lo, int32_t hi) {
    // By now v must link the exact hull, which is what cycleFrom prints. The tangents and cut-off
    // records are passed over, since the outline no longer comes from them.
    if (failed_) {
        out_ << TR("  so its outline is replaced by the exact hull of its range, corners only: ");
        cycleFrom(v, lo, lo, hi);
        out_ << '\n';
        return;
    }
    const Tangents& t = tangents_;
    // Each tangent gives one link in each direction. Upper 1-4 and lower 0-5 give prev of 1 := 4,
    // next of 4 := 1, next of 0 := 5, prev of 5 := 0, so next runs from 4 to 1 along the top and
    // from 0 to 5 along the bottom.
    TRP("  links: prev of {0} := {1}, next of {1} := {0}, next of {2} := {3}, prev of {3} := {2}\n")
        .writeTo(out_, t.upperLeft, t.upperRight, t.lowerLeft, t.lowerRight);
    out_ << TR("  cut off:");
    if (cutOff_.empty()) out_ << TR(" none");
    for (std::size_t k = 0; k < cutOff_.size(); ++k) out_ << (k == 0 ? " " : ", ") << cutOff_[k];
    out_ << '\n';
}

void Account::finalCheck(const HullVertex* v, int32_t lo, int32_t hi, bool kept) {
    // The last join is the whole range's: where it failed, the outline is
    // the exact hull already, and no walk's outline is left to keep.
    if (kept && failed_) {
        out_ << TR("final check against the exact hull: the outline is the exact hull already, since the last join failed; it holds every corner\n");
        return;
    }
    if (kept) {
        out_ << TR("final check against the exact hull: the outline holds every corner; the walk's outline is kept\n");
        return;
    }
    out_ << TR("final check against the exact hull: the walk's outline misses a corner\n");
    // Copied at this point because the walk's outline can no longer be followed once the exact
    // hull is linked.
    missed_.keep(v, lo, hi);
}

void Account::exactHullLinked(const HullVertex* v, int32_t lo, int32_t hi) {
    // Only a rejected outline is kept, so an accepted build prints nothing here.
    if (!missed_.kept()) return;
    out_ << TR("  missed:");
    bool first = true;
    for (const int32_t i : missed_.take(v, lo, hi)) {
        out_ << (first ? " " : ", ");
        record(v, i);
        first = false;
    }
    out_ << '\n' << TR("  so the walk's outline is replaced by the exact hull, corners only\n");
}

void Account::buildEnds(const HullVertex* v, int32_t lo, int32_t hi) {
    // Reports the missed corners if that has not happened yet; otherwise take has already emptied
    // the kept outline, and they are not listed twice.
    exactHullLinked(v, lo, hi);
    std::vector<int32_t> outline;
    // Gathered first because the heading needs the number of records, both to print it and to
    // choose the plural form.
    for (const int32_t i : NextWalk::cycle(v, lo, lo, hi)) outline.push_back(i);
    formatTo(out_, TRN("outline, counter-clockwise from record {0} as the window draws it ({1} record):\n",
                       "outline, counter-clockwise from record {0} as the window draws it ({1} records):\n",
                       outline.size()),
             lo, outline.size());
    for (const int32_t i : outline) {
        out_ << "  ";
        record(v, i);
        out_ << '\n';
    }
}
