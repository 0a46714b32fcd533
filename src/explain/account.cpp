/*
 * Turns the events of a hull build into a readable account on out_. Within a join, joinBegins
 * clears the join's state, trace gathers text that the following step quotes, tangentsFound notes
 * the ends and the records to be cut off, and joinEnds reports the new links or, after joinFails,
 * the replacement outline. finalCheck and buildEnds share walkOutline_, which carries a rejected
 * outline from one to the other so that its missed corners can be named.
 */
#include "explain/account.h"

#include <algorithm>

#include "explain/cycle.h"
#include "hull/build.h"

// The codes count in threes, with below as 0, on as 1 and above as 2: code = 3 * prev + next + 1.
// Prev on and next above give 3 * 1 + 2 + 1 = 6, which is meanings[5].
std::string_view codeMeaning(int code) {
    static constexpr std::string_view meanings[] = {
        "prev below, next below", "prev below, next on",    "prev below, next above",
        "prev on, next below",    "prev on, next on",       "prev on, next above",
        "prev above, next below", "prev above, next on",    "prev above, next above",
    };
    // Checked before the table is indexed, since code 0 or 10 would read outside it.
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

bool samePosition(const HullVertex& a, const HullVertex& b) { return a.x == b.x && a.y == b.y; }

// Which neighbour a move went to. A half of two records has prev == next;
// then the rule names it: prev for a neighbour on the wrong side, next for
// the tie of code 5.
std::string_view movedTo(const HullVertex& from, int32_t to, int code) {
    if (from.prev != from.next) return to == from.prev ? "prev" : "next";
    return code == 5 ? "next" : "prev";
}

// Whether an upper (or lower) step with this code stayed only because the
// neighbour on the line was not inward.
bool stayedNotInward(TangentEnd end, int code) {
    const bool upper = end == TangentEnd::upperLeft || end == TangentEnd::upperRight;
    // For an upper end these are the codes with a neighbour on the line and none above it; for a
    // lower end, on the line and none below. Code 5, both on, belongs to both.
    return upper ? (code == 2 || code == 4 || code == 5) : (code == 5 || code == 6 || code == 8);
}

// -0 is the same coordinate as 0 to the sort and to every test of the
// build, so the account writes it as 0.
float plainZero(float coordinate) { return coordinate == 0 ? 0.0f : coordinate; }

}  // namespace

void Account::record(const HullVertex* v, int32_t i) {
    out_ << i << " (" << plainZero(v[i].x) << ", " << plainZero(v[i].y) << ')';
}

// Writes the start again at the end to show the cycle closed: 0, 2, 1 reads "0 -> 2 -> 1 -> 0".
// Callers pass the number of records in the range as the bound.
void Account::cycleFrom(const HullVertex* v, int32_t start, int32_t bound) {
    for (const int32_t i : cycleOf(v, start, bound)) out_ << i << " -> ";
    out_ << start;
}

void Account::records(const HullVertex* v, int32_t count) {
    out_ << pointsText(count) << " read (hullview prints ";
    const std::string countLine = "\nuneto: " + std::to_string(count);
    writeQuoted(out_, countLine);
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

// The links must be set already, since cycleFrom reads them. doubledArea is used only for three
// records, whose middle one is lo + 1.
void Account::baseCase(const HullVertex* v, int32_t lo, int32_t hi, float doubledArea) {
    out_ << "base case " << lo << ".." << hi << ": ";
    if (hi - lo == 1) {
        out_ << "two records, each the other's prev and next: ";
    } else {
        out_ << "doubled area of " << lo << ", " << lo + 1 << ", " << hi << " is " << doubledArea;
        if (doubledArea >= turnTolerance) {
            out_ << ", a left turn: ";
        } else if (doubledArea <= -turnTolerance) {
            out_ << ", a right turn: ";
        } else {
            out_ << ", below " << turnTolerance << " in magnitude, so it counts as a left turn: ";
        }
    }
    cycleFrom(v, lo, hi - lo + 1);
    out_ << '\n';
}

void Account::joinBegins(const HullVertex*, int32_t lo, int32_t mid, int32_t hi) {
    // Left from the previous join, these would continue its step numbers, list its cut-off records
    // or report this join as failed.
    steps_ = 0;
    trace_.clear();
    failed_ = false;
    cutOff_.clear();
    upperLeft_ = upperRight_ = lowerLeft_ = lowerRight_ = noLink;
    out_ << "join " << lo << ".." << hi << ": left half " << lo << ".." << mid << ", right half " << mid + 1 << ".."
         << hi << '\n';
    out_ << "  start: upper tangent " << lo << '-' << hi << ", lower tangent " << lo << '-' << hi << '\n';
}

// Holds the text back until the next step quotes and empties it, so a step's text has to arrive
// before the step itself.
void Account::trace(const char* text, std::size_t length) { trace_.append(text, length); }

void Account::step(const HullVertex* v, TangentEnd end, int32_t fixedEnd, int32_t from, int32_t to, int code,
                   bool moved) {
    const HullVertex& m = v[from];
    out_ << "  " << ++steps_ << ". " << endName(end) << ' ' << from;
    if (moved) {
        out_ << " -> " << to;
    } else {
        out_ << " stays";
    }
    out_ << " (fixed " << fixedEnd << "; prev " << m.prev << ", next " << m.next << "), code " << code << ": "
         << codeMeaning(code) << ", ";
    if (moved) {
        out_ << "moves to " << movedTo(m, to, code);
    } else {
        out_ << (stayedNotInward(end, code) ? "stays, not inward" : "stays");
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

void Account::tangentsFound(const HullVertex* v, int32_t upperLeft, int32_t upperRight, int32_t lowerLeft,
                            int32_t lowerRight) {
    upperLeft_ = upperLeft;
    upperRight_ = upperRight;
    lowerLeft_ = lowerLeft;
    lowerRight_ = lowerRight;
    out_ << "  tangents: upper " << upperLeft << '-' << upperRight << ", lower " << lowerLeft << '-' << lowerRight
         << '\n';
    // The links are still the halves': what lies strictly between the ends
    // on the inner side of each half is cut off by the relinking.
    auto collect = [&](int32_t first, int32_t last) {
        // With first == last the walk goes once round and takes the rest of the half: if both
        // tangents touch record 0 of the cycle 0, 1, 2, then 1 and 2 are cut off. A negative link
        // ends the walk.
        for (int32_t at = v[first].next; at != last && at >= 0; at = v[at].next) {
            if (at == first) return;  // not on the cycle: nothing more to cut
            cutOff_.push_back(at);
        }
    };
    // Next runs counter-clockwise, so the inner side is climbed in the left half, from lower end
    // to upper, and descended in the right half, from upper end to lower.
    collect(lowerLeft, upperLeft);
    collect(upperRight, lowerRight);
}

void Account::joinFails(const HullVertex*, int32_t lo, int32_t hi, JoinFailure failure) {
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
        // The exact hull must already be linked here, as the cycle is read from the records now.
        cycleFrom(v, lo, hi - lo + 1);
        out_ << '\n';
        return;
    }
    out_ << "  links: prev of " << upperLeft_ << " := " << upperRight_ << ", next of " << upperRight_
         << " := " << upperLeft_ << ", next of " << lowerLeft_ << " := " << lowerRight_ << ", prev of "
         << lowerRight_ << " := " << lowerLeft_ << '\n';
    out_ << "  cut off:";
    if (cutOff_.empty()) out_ << " none";
    // Collected in walking order, half by half, so the numbers are put in ascending order for
    // reading.
    std::sort(cutOff_.begin(), cutOff_.end());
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
    // Copies the records, because the links round this outline may be replaced before buildEnds
    // compares. Sorted, the copies can be searched by position.
    for (const int32_t i : cycleOf(v, lo, hi - lo + 1)) walkOutline_.push_back(v[i]);
    std::sort(walkOutline_.begin(), walkOutline_.end(), sortsBefore);
}

void Account::buildEnds(const HullVertex* v, int32_t lo, int32_t hi) {
    const std::vector<int32_t> outline = cycleOf(v, lo, hi - lo + 1);
    // Filled only when finalCheck rejected the outline, so it also tells whether there is anything
    // to report.
    if (!walkOutline_.empty()) {
        out_ << "  missed:";
        bool first = true;
        for (const int32_t i : outline) {
            // The search finds the first record not ordered before v[i], which may be another
            // point, hence the position test. With (0, 0) and (4, 0) kept, (2, 3) lands on (4, 0),
            // differs, and is listed as missed.
            const auto at = std::lower_bound(walkOutline_.begin(), walkOutline_.end(), v[i], sortsBefore);
            if (at != walkOutline_.end() && samePosition(*at, v[i])) continue;
            out_ << (first ? " " : ", ");
            record(v, i);
            first = false;
        }
        out_ << "\n  so the walk's outline is replaced by the exact hull, corners only\n";
        walkOutline_.clear();
    }
    out_ << "outline, counter-clockwise from record " << lo << " as the window draws it (" << outline.size()
         << " records):\n";
    for (const int32_t i : outline) {
        out_ << "  ";
        record(v, i);
        out_ << '\n';
    }
}
