/*
 * Replays a build one question at a time, letting the answers given, right or wrong, shape the
 * state. startPart opens the next base case, join or final check, and nextStep runs a join's
 * searches as a state machine that stops wherever a step must be asked. Each opened question comes
 * with the rule's answer in rule_, computed on the walk's current state. take applies an answer
 * and opens what follows; refusal should be consulted first, because take does not check what it
 * is given.
 */
#include "explain/exercise/walk.h"

#include <algorithm>
#include <utility>

#include "explain/exercise/step_taken.h"
#include "hull/base_cases.h"
#include "hull/cycle.h"
#include "hull/exact/exact_hull.h"
#include "hull/exact/final_check.h"
#include "hull/join.h"
#include "language/format.h"
#include "language/language.h"

namespace {

// Three records linked the other way round: a turn taken for the other.
void reverseTriple(HullVertex* v, int32_t lo) {
    // Swapping both links of all three records turns the cycle 0, 1, 2 by next into 0, 2, 1.
    for (int32_t at = lo; at <= lo + 2; ++at) std::swap(v[at].prev, v[at].next);
}

// Whether a turn's word links three records counter-clockwise, as left and line do.
bool counterClockwise(std::string_view word) { return word != "right"; }

std::vector<int32_t> endsList(const Tangents& t) { return {t.upperLeft, t.upperRight, t.lowerLeft, t.lowerRight}; }

}  // namespace

Walk::Walk(const HullVertex* sorted, int32_t count, std::span<const Part> parts)
    : v_(sorted, sorted + count), count_(count), parts_(parts) {
    // The links are cleared so that those found later come from this walk alone, not from an
    // earlier build of the same records.
    for (HullVertex& r : v_) r.prev = r.next = noLink;
    console_ = CountLine(count).text();
    // Fewer than two records leave nothing to link, and no question is opened.
    if (count_ >= 2) startPart();
}

void Walk::startPart() {
    HullVertex* v = v_.data();
    // Parts that ask nothing are linked on the way; the loop ends at the first part with a
    // question, or falls through to the final check.
    while (part_ < parts_.size()) {
        const Part& part = parts_[part_];
        if (part.join) {
            stage_ = Stage::first;
            ends_ = Tangents{part.lo, part.hi, part.lo, part.hi};
            std::fill(std::begin(moved_), std::end(moved_), false);
            std::fill(std::begin(selfMoved_), std::end(selfMoved_), false);
            first_ = 0;
            steps_ = 0;
            // The range includes both ends, so 4..9 counts as 6 records. The sum is done in 64
            // bits to keep a large range from overflowing.
            stepLimit_ = join_detail::searchStepsPerRecord * (int64_t(part.hi) - part.lo + 1);
            boundReached_ = false;
            nextStep();
            return;
        }
        if (part.hi - part.lo == 2) {
            // The triple is linked by the rule before the answer is known; take turns it round if
            // the answer calls for the other direction.
            linkTriple(v, part.lo);
            open_ = Question{QuestionKind::baseCase, part.lo, part.hi, part.depth};
            rule_ = Answer::ofWord(std::string(turnWord(tripleTurn(v, part.lo).turn)));
            stage_ = Stage::done;
            return;
        }
        linkPair(v, part.lo, part.hi);
        live_.push_back(part);
        ++part_;
    }
    stage_ = Stage::finalCheck;
    open_ = Question{QuestionKind::finalCheck, 0, count_ - 1, 0};
    std::vector<int32_t> missed;
    if (!outlineKeepsEveryCorner(v, 0, count_ - 1)) {
        MissedCorners corners;
        corners.keep(v, 0, count_ - 1);
        // The exact hull is linked on a copy, so the walk keeps showing its own outline while the
        // question is open.
        std::vector<HullVertex> exact = v_;
        linkExactHull(exact.data(), 0, count_ - 1);
        missed = corners.take(exact.data(), 0, count_ - 1);
        // Answers are compared in order, so the list is put in ascending order.
        std::sort(missed.begin(), missed.end());
    }
    rule_ = Answer::ofRecords(std::move(missed));
}

void Walk::nextStep() {
    constexpr TangentEnd firstOrder[4] = {TangentEnd::upperLeft, TangentEnd::lowerLeft, TangentEnd::upperRight,
                                          TangentEnd::lowerRight};
    const auto flag = [&](TangentEnd end) { return moved_[static_cast<int>(end)]; };
    // Every question returns to the caller, and the next call resumes from stage_. That is why the
    // stage is advanced before askStep is called.
    for (;;) {
        switch (stage_) {
            case Stage::first:
                if (first_ < 4) return askStep(firstOrder[first_++]);
                stage_ = Stage::upperTop;
                steps_ = 0;
                break;
            case Stage::upperTop:
            case Stage::lowerTop: {
                const bool upper = stage_ == Stage::upperTop;
                const TangentEnd left = upper ? TangentEnd::upperLeft : TangentEnd::lowerLeft;
                const TangentEnd right = upper ? TangentEnd::upperRight : TangentEnd::lowerRight;
                // An end is flagged if it moved at its last step or its partner has moved since.
                // With neither flagged the tangent has settled, and the search is over.
                if (!flag(left) && !flag(right)) {
                    if (!upper) return askTangents();
                    stage_ = Stage::lowerTop;
                    steps_ = 0;
                    break;
                }
                // The bound is tested only here, at the top of a round that may take two steps:
                // with a limit of 60, a round begun at 59 ends at 61. Reaching it in the upper
                // search skips the lower one altogether.
                if (steps_ >= stepLimit_) {
                    boundReached_ = true;
                    return askTangents();
                }
                stage_ = upper ? Stage::upperRight : Stage::lowerRight;
                if (flag(left)) return askStep(left);
                break;
            }
            case Stage::upperRight:
            case Stage::lowerRight: {
                const bool upper = stage_ == Stage::upperRight;
                const TangentEnd right = upper ? TangentEnd::upperRight : TangentEnd::lowerRight;
                stage_ = upper ? Stage::upperTop : Stage::lowerTop;
                // The flag is read after the left end's answer was applied, so a left end that has
                // just moved brings the right end in during the same round.
                if (flag(right)) return askStep(right);
                break;
            }
            default: return;
        }
    }
}

void Walk::askStep(TangentEnd end) {
    const Part& part = parts_[part_];
    Question q{QuestionKind::step, part.lo, part.hi, part.depth};
    q.end = end;
    q.from = endOf(ends_, end);
    q.fixed = endOf(ends_, partnerOf(end));
    q.prev = v_[q.from].prev;
    q.next = v_[q.from].next;
    q.inLoop = stage_ != Stage::first;
    const StepTaken taken = takeStep(v_.data(), end, q.fixed, q.from);
    rule_ = Answer::ofRecord(taken.to);
    // The console text is prepared now, because by the time it is asked for the end will already
    // have moved.
    stepConsole_.clear();
    if (q.inLoop && isUpper(end)) stepConsole_ = isLeft(end) ? upperLeftLine : upperRightLine;
    stepConsole_ += taken.written;
    open_ = q;
}

void Walk::askTangents() {
    const Part& part = parts_[part_];
    stage_ = Stage::tangents;
    open_ = Question{QuestionKind::tangents, part.lo, part.hi, part.depth};
    rule_ = Answer::ofRecords(endsList(ends_));
}

void Walk::endJoin(bool relinks) {
    const Part& part = parts_[part_];
    if (relinks) {
        join_detail::relink(v_.data(), ends_);
    } else {
        linkExactHull(v_.data(), part.lo, part.hi);
    }
    // The two halves were the last ranges finished, so they are on top; the joined range takes
    // their place.
    for (int k = 0; k < 2 && !live_.empty(); ++k) live_.pop_back();
    live_.push_back(part);
    ++part_;
    startPart();
}

void Walk::take(const Answer& answer) {
    if (!open_) return;
    const Question q = *open_;
    switch (q.kind) {
        case QuestionKind::baseCase:
            // "left" and "line" link the same way, so confusing them changes nothing, whereas
            // "right" given for either reverses the triple.
            if (counterClockwise(answer.word) != counterClockwise(rule_.word)) reverseTriple(v_.data(), q.lo);
            live_.push_back(parts_[part_]);
            ++part_;
            startPart();
            return;
        case QuestionKind::step: {
            const int end = static_cast<int>(q.end);
            const bool moved = answer.record != q.from;
            // The answer is stored, not the rule's record, so later questions follow from the
            // person's move. It later serves as an index into v_, and must lie within the records.
            setEnd(ends_, q.end, answer.record);
            moved_[end] = selfMoved_[end] = moved;
            // A move flags the partner too, but a stay does not clear the partner's flag. If the
            // upper left end moves and the upper right then stays, the left is still flagged and
            // is stepped again; if it stays too, both are clear.
            moved_[static_cast<int>(partnerOf(q.end))] |= moved;
            if (q.inLoop) ++steps_;
            open_->kind = QuestionKind::console;
            rule_ = Answer::ofWord(stepConsole_);
            return;
        }
        case QuestionKind::console:
            // The answer's text is not used: the console goes on with what the program would
            // print.
            console_ += stepConsole_;
            nextStep();
            return;
        case QuestionKind::tangents: {
            // A search stopped at its bound has no tangents to relink along, so the range gets its
            // exact hull and no cut-off question.
            if (boundReached_) return endJoin(false);
            cutOff_.clear();
            // Here too the ends reached by the steps count, not the records in the answer. The
            // closure reports the records to be cut off as it goes, and they are sorted afterwards
            // for comparison.
            const bool closes = join_detail::closure(v_.data(), q.lo, q.hi, ends_, [&](int32_t at) {
                cutOff_.push_back(at);
            }).relinks;
            if (!closes) return endJoin(false);
            std::sort(cutOff_.begin(), cutOff_.end());
            stage_ = Stage::cutOff;
            open_->kind = QuestionKind::cutOff;
            rule_ = Answer::ofRecords(cutOff_);
            return;
        }
        case QuestionKind::cutOff: return endJoin(true);
        case QuestionKind::finalCheck:
            // An outline that misses no corner is left as the walk linked it.
            if (!rule_.records.empty()) linkExactHull(v_.data(), 0, count_ - 1);
            stage_ = Stage::done;
            open_.reset();
            return;
    }
}

// An empty string means the answer can be taken. The shape is tested first, since the later tests
// read the field that belongs to it.
std::string Walk::refusal(const Answer& answer, bool applied) const {
    if (!open_) return std::string(TR("the walk is done: no question is open"));
    const Question& q = *open_;
    const Answer::Shape shape = answerShape(q.kind);
    if (answer.shape != shape) {
        const std::string_view takes = shape == Answer::Shape::record    ? TR("one record's number")
                                       : shape == Answer::Shape::records ? TR("a list of records' numbers")
                                                                         : TR("a text");
        return language::format(TR("a {0} question is answered by {1}"), kindName(q.kind), takes);
    }
    const auto outOfRange = [&](int32_t r) { return r < 0 || r >= count_; };
    const auto rangeRefusal = [&](int32_t r) {
        return language::format(TR("record {0} is not one of the records 0..{1}"), r, count_ - 1);
    };
    if (shape == Answer::Shape::record && outOfRange(answer.record)) return rangeRefusal(answer.record);
    for (const int32_t r : answer.records)
        if (outOfRange(r)) return rangeRefusal(r);
    if (q.kind == QuestionKind::baseCase && answer.word != "left" && answer.word != "right" && answer.word != "line")
        return language::format(TR("a base case's turn is \"left\", \"right\" or \"line\", not \"{0}\""), answer.word);
    if (q.kind == QuestionKind::tangents && answer.records.size() != 4)
        return std::string(TR("the tangents are four records: upper left, upper right, lower left, lower right"));
    // With applied set, a step may go no further than a neighbour: from 5 with prev 2 and next 9,
    // record 7 is refused. Without it, any record in range passes.
    if (q.kind == QuestionKind::step && applied && answer.record != q.from && answer.record != q.prev &&
        answer.record != q.next)
        return language::format(TR("record {0} is neither the end {1} nor its prev {2} or next {3}"), answer.record,
                                q.from, q.prev, q.next);
    return std::string();
}

std::vector<std::vector<int32_t>> Walk::cycles() const {
    std::vector<std::vector<int32_t>> cycles;
    for (const Part& part : live_) {
        std::vector<int32_t>& cycle = cycles.emplace_back();
        // Following next from lo, each finished range gives one cycle. During a join its two
        // halves still appear separately, as they are merged only when the join ends.
        for (const int32_t at : NextWalk::cycle(v_.data(), part.lo, part.lo, part.hi)) cycle.push_back(at);
    }
    return cycles;
}

std::optional<Tangents> Walk::ends() const {
    if (!open_) return std::nullopt;
    const QuestionKind kind = open_->kind;
    // Outside a join ends_ still holds the values of an earlier one, so they are withheld.
    if (kind == QuestionKind::baseCase || kind == QuestionKind::finalCheck) return std::nullopt;
    return ends_;
}
