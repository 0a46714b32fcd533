#include "explain/account/account.h"

#include <algorithm>

#include "hull/base_cases.h"
#include "hull/cycle.h"
#include "hull/sort.h"

std::string_view codeMeaning(int code) {
    static constexpr std::string_view meanings[] = {
        "prev below, next below", "prev below, next on",    "prev below, next above",
        "prev on, next below",    "prev on, next on",       "prev on, next above",
        "prev above, next below", "prev above, next on",    "prev above, next above",
    };
    if (code < 1 || code > 9) return "not one of the nine codes";
    return meanings[code - 1];
}

std::string pointsText(int32_t count) { return std::to_string(count) + (count == 1 ? " point" : " points"); }

std::string_view endName(TangentEnd end) {
    switch (end) {
        case TangentEnd::upperLeft: return "upper left";
        case TangentEnd::upperRight: return "upper right";
        case TangentEnd::lowerLeft: return "lower left";
        case TangentEnd::lowerRight: return "lower right";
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
    out_ << pointsText(count) << " read (hullview prints ";
    writeQuoted(out_, CountLine(count).text());
    out_ << ", and its trace follows on that line)\n";
    out_ << "sorted by x, then y; every line below names the records by these numbers:\n";
    for (int32_t i = 0; i < count; ++i) {
        out_ << "  ";
        record(v, i);
        out_ << '\n';
    }
}

void Account::noHull(int32_t count) {
    out_ << (count == 0 ? "no points" : "one point") << ": no hull to build, and no trace\n";
}

void Account::baseCase(const HullVertex* v, const BaseCaseEvent& event) {
    const int32_t lo = event.lo, hi = event.hi;
    out_ << "base case " << lo << ".." << hi << ": ";
    if (hi - lo == 1) {
        out_ << "two records, each the other's prev and next: ";
    } else {
        out_ << "doubled area of " << lo << ", " << lo + 1 << ", " << hi << " is " << event.doubledArea;
        switch (event.turn) {
            case Turn::left: out_ << ", a left turn: "; break;
            case Turn::right: out_ << ", a right turn: "; break;
            case Turn::withinTolerance:
                out_ << ", below " << turnTolerance << " in magnitude, so it counts as a left turn: ";
                break;
            case Turn::notANumber: out_ << ", not a number, so it counts as a right turn: "; break;
        }
    }
    cycleFrom(v, lo, lo, hi);
    out_ << '\n';
}

void Account::joinBegins(const HullVertex*, int32_t lo, int32_t mid, int32_t hi) {
    lo_ = lo;
    hi_ = hi;
    steps_ = 0;
    trace_.clear();
    failed_ = false;
    cutOff_.clear();
    tangents_ = Tangents{noLink, noLink, noLink, noLink};
    out_ << "join " << lo << ".." << hi << ": left half " << lo << ".." << mid << ", right half " << mid + 1 << ".."
         << hi << '\n';
    out_ << "  start: upper tangent " << lo << '-' << hi << ", lower tangent " << lo << '-' << hi << '\n';
}

void Account::trace(std::string_view piece) { trace_.append(piece); }

void Account::step(const HullVertex* v, const StepEvent& step) {
    const HullVertex& m = v[step.from];
    out_ << "  " << ++steps_ << ". " << endName(step.end) << ' ' << step.from;
    if (step.to != step.from) {
        out_ << " -> " << step.to;
    } else {
        out_ << " stays";
    }
    out_ << " (fixed " << step.fixedEnd << "; prev " << m.prev << ", next " << m.next << "), code " << step.code
         << ": " << codeMeaning(step.code) << ", ";
    switch (step.action) {
        case StepAction::toPrev: out_ << "moves to prev"; break;
        case StepAction::toNext: out_ << "moves to next"; break;
        case StepAction::stay: out_ << "stays"; break;
        case StepAction::stayNotInward: out_ << "stays, not inward"; break;
    }
    out_ << "; writes ";
    if (trace_.empty()) {
        out_ << "nothing";
    } else {
        writeQuoted(out_, trace_);
        trace_.clear();
    }
    out_ << '\n';
}

void Account::tangentsFound(const Tangents& t) {
    tangents_ = t;
    out_ << "  tangents: upper " << t.upperLeft << '-' << t.upperRight << ", lower " << t.lowerLeft << '-'
         << t.lowerRight << '\n';
}

void Account::relinked(std::span<const int32_t> cutOff) {
    cutOff_.assign(cutOff.begin(), cutOff.end());
    std::sort(cutOff_.begin(), cutOff_.end());
}

void Account::joinFails(int32_t lo, int32_t hi, JoinFailure failure) {
    failed_ = true;
    out_ << "  the join fails: ";
    switch (failure) {
        case JoinFailure::upperStepBound: out_ << "the upper search reached its step bound\n"; break;
        case JoinFailure::lowerStepBound: out_ << "the lower search reached its step bound\n"; break;
        case JoinFailure::loCutOff:
            out_ << "these tangents would cut off record " << lo << ", the first of the range\n";
            break;
        case JoinFailure::hiCutOff:
            out_ << "these tangents would cut off record " << hi << ", the last of the range\n";
            break;
    }
}

void Account::joinEnds(const HullVertex* v, int32_t lo, int32_t hi) {
    if (failed_) {
        out_ << "  so its outline is replaced by the exact hull of its range, corners only: ";
        cycleFrom(v, lo, lo, hi);
        out_ << '\n';
        return;
    }
    const Tangents& t = tangents_;
    out_ << "  links: prev of " << t.upperLeft << " := " << t.upperRight << ", next of " << t.upperRight
         << " := " << t.upperLeft << ", next of " << t.lowerLeft << " := " << t.lowerRight << ", prev of "
         << t.lowerRight << " := " << t.lowerLeft << '\n';
    out_ << "  cut off:";
    if (cutOff_.empty()) out_ << " none";
    for (std::size_t k = 0; k < cutOff_.size(); ++k) out_ << (k == 0 ? " " : ", ") << cutOff_[k];
    out_ << '\n';
}

void Account::finalCheck(const HullVertex* v, int32_t lo, int32_t hi, bool kept) {
    out_ << "final check against the exact hull: ";
    if (kept) {
        out_ << "the outline holds every corner; the walk's outline is kept\n";
        return;
    }
    out_ << "the walk's outline misses a corner\n";
    walkOutline_.clear();
    for (const int32_t i : NextWalk::cycle(v, lo, lo, hi)) walkOutline_.push_back(v[i]);
    std::sort(walkOutline_.begin(), walkOutline_.end(), sortsBefore);
}

void Account::exactHullLinked(const HullVertex* v, int32_t lo, int32_t hi) {
    if (walkOutline_.empty()) return;
    out_ << "  missed:";
    bool first = true;
    for (const int32_t i : NextWalk::cycle(v, lo, lo, hi)) {
        const auto at = std::lower_bound(walkOutline_.begin(), walkOutline_.end(), v[i], sortsBefore);
        if (at != walkOutline_.end() && samePosition(*at, v[i])) continue;
        out_ << (first ? " " : ", ");
        record(v, i);
        first = false;
    }
    out_ << "\n  so the walk's outline is replaced by the exact hull, corners only\n";
    walkOutline_.clear();
}

void Account::buildEnds(const HullVertex* v, int32_t lo, int32_t hi) {
    exactHullLinked(v, lo, hi);
    std::vector<int32_t> outline;
    for (const int32_t i : NextWalk::cycle(v, lo, lo, hi)) outline.push_back(i);
    out_ << "outline, counter-clockwise from record " << lo << " as the window draws it (" << outline.size()
         << " records):\n";
    for (const int32_t i : outline) {
        out_ << "  ";
        record(v, i);
        out_ << '\n';
    }
}
