/*
 * Turns the events of one build into a list of questions with the program's own answers.
 * programWalk runs the build with a QuestionRecorder listening; the recorder passes an event to
 * the frame recorder first and then, where there is something to ask, stores a question and its
 * answer. Between events it remembers the current join, its ends, the number of steps and the
 * console text, all of which joinBegins resets. take hands the finished walk over and is meant to
 * come last.
 */
#include "explain/exercise/questions.h"

#include <algorithm>

#include "explain/account/census.h"
#include "explain/account/text_out.h"

std::string_view kindName(QuestionKind kind) {
    switch (kind) {
        case QuestionKind::baseCase: return "baseCase";
        case QuestionKind::step: return "step";
        case QuestionKind::console: return "console";
        case QuestionKind::tangents: return "tangents";
        case QuestionKind::cutOff: return "cutOff";
        case QuestionKind::finalCheck: return "finalCheck";
    }
    return "";
}

std::string_view endKey(TangentEnd end) {
    switch (end) {
        case TangentEnd::upperLeft: return "upperLeft";
        case TangentEnd::upperRight: return "upperRight";
        case TangentEnd::lowerLeft: return "lowerLeft";
        case TangentEnd::lowerRight: return "lowerRight";
    }
    return "";
}

// Walk::refusal checks an answer against this shape, so it has to agree with the Answer that the
// recorder and the walk make for the kind.
Answer::Shape answerShape(QuestionKind kind) {
    switch (kind) {
        case QuestionKind::baseCase:
        case QuestionKind::console: return Answer::Shape::word;
        case QuestionKind::step: return Answer::Shape::record;
        case QuestionKind::tangents:
        case QuestionKind::cutOff:
        case QuestionKind::finalCheck: return Answer::Shape::records;
    }
    return Answer::Shape::none;
}

// Within the tolerance three records count as a line (and are linked as a
// left turn); with no area at all, as a right turn, which is how they are linked.
std::string_view turnWord(Turn turn) {
    switch (turn) {
        case Turn::left: return "left";
        case Turn::withinTolerance: return "line";
        case Turn::right:
        case Turn::notANumber: return "right";
    }
    return "";
}

// Depth and frame are left out: neither changes what is asked. A base case, tangents, cut-off or
// final question is settled by its range, while a step also depends on the links around the end.
bool Question::sameAs(const Question& other) const {
    if (kind != other.kind || lo != other.lo || hi != other.hi) return false;
    if (kind != QuestionKind::step && kind != QuestionKind::console) return true;
    return end == other.end && from == other.from && fixed == other.fixed && prev == other.prev && next == other.next &&
           inLoop == other.inLoop;
}

// Frames count from 0. If 4 were made before the event and 5 after it, the new one is frame 4; if
// there are still 4, the answer will show in frame 4, the next to be made. The count must
// therefore be read before the event is passed on.
int32_t QuestionRecorder::shownIn(int32_t before) const {
    const int32_t now = frames_.framesMade();
    return now > before ? now - 1 : now;
}

// Both lists grow together, so one index serves for a question and its answer.
void QuestionRecorder::ask(Question question, Answer answer) {
    walk_.questions.push_back(question);
    walk_.answers.push_back(std::move(answer));
}

void QuestionRecorder::baseCase(const HullVertex* v, const BaseCaseEvent& event) {
    const int32_t before = frames_.framesMade();
    frames_.baseCase(v, event);
    walk_.parts.push_back(Part{false, event.lo, event.lo, event.hi, event.depth});
    // Only three records have a turn to ask about. A smaller base case is still listed as a part,
    // because the walk has to link it in its turn.
    if (event.hi - event.lo != 2) return;
    Question q{QuestionKind::baseCase, event.lo, event.hi, event.depth, shownIn(before)};
    ask(q, Answer::ofWord(std::string(turnWord(event.turn))));
}

void QuestionRecorder::joinBegins(const HullVertex* v, int32_t lo, int32_t mid, int32_t hi, int32_t depth) {
    frames_.joinBegins(v, lo, mid, hi, depth);
    // One join is remembered at a time, which suffices because a join comes after both its halves
    // are finished.
    join_ = Part{true, lo, mid, hi, depth};
    walk_.parts.push_back(join_);
    ends_ = Tangents{lo, hi, lo, hi};
    stepsTaken_ = 0;
    console_.clear();
}

void QuestionRecorder::trace(std::string_view piece) {
    frames_.trace(piece);
    // The text gathers until the next step event claims it, so what a step prints must be traced
    // before its event.
    console_.append(piece);
}

void QuestionRecorder::step(const HullVertex* v, const StepEvent& step) {
    const int32_t before = frames_.framesMade();
    frames_.step(v, step);
    Question q{QuestionKind::step, join_.lo, join_.hi, join_.depth, shownIn(before)};
    q.end = step.end;
    q.from = step.from;
    q.fixed = step.fixedEnd;
    // A step moves an end without relinking, so the links of step.from are still those the step
    // chose between.
    q.prev = v[step.from].prev;
    q.next = v[step.from].next;
    // The counter is compared before it grows: steps 0 to 3 are the first four, and the fifth,
    // with the counter at 4, is the first in the loop.
    q.inLoop = stepsTaken_++ >= 4;
    ask(q, Answer::ofRecord(step.to));
    // The console question reuses every other field, the frame included, and directly follows its
    // step, the order in which Walk asks them.
    q.kind = QuestionKind::console;
    ask(q, Answer::ofWord(console_));
    console_.clear();
    switch (step.end) {
        case TangentEnd::upperLeft: ends_.upperLeft = step.to; break;
        case TangentEnd::upperRight: ends_.upperRight = step.to; break;
        case TangentEnd::lowerLeft: ends_.lowerLeft = step.to; break;
        case TangentEnd::lowerRight: ends_.lowerRight = step.to; break;
    }
}

void QuestionRecorder::tangentsFound(const HullVertex* v, const Tangents& tangents) {
    const int32_t before = frames_.framesMade();
    frames_.tangentsFound(v, tangents);
    ends_ = tangents;
    const Question q{QuestionKind::tangents, join_.lo, join_.hi, join_.depth, shownIn(before)};
    // Answers compare element by element, so this order must match the one in Walk's endsList.
    ask(q, Answer::ofRecords({tangents.upperLeft, tangents.upperRight, tangents.lowerLeft, tangents.lowerRight}));
}

void QuestionRecorder::joinFails(const HullVertex* v, int32_t lo, int32_t hi, JoinFailure failure) {
    const int32_t before = frames_.framesMade();
    frames_.joinFails(v, lo, hi, failure);
    // a search cut off at its bound found no tangents: the ends as far as it got
    if (failure != JoinFailure::upperStepBound && failure != JoinFailure::lowerStepBound) return;
    const Question q{QuestionKind::tangents, join_.lo, join_.hi, join_.depth, shownIn(before)};
    ask(q, Answer::ofRecords({ends_.upperLeft, ends_.upperRight, ends_.lowerLeft, ends_.lowerRight}));
}

void QuestionRecorder::relinked(const HullVertex* v, const Tangents& tangents, std::span<const int32_t> cutOff) {
    const int32_t before = frames_.framesMade();
    frames_.relinked(v, tangents, cutOff);
    const Question q{QuestionKind::cutOff, join_.lo, join_.hi, join_.depth, shownIn(before)};
    ask(q, Answer::ofRecords(std::vector<int32_t>(cutOff.begin(), cutOff.end())));  // ascending
}

void QuestionRecorder::exactHullLinked(const HullVertex* v, int32_t lo, int32_t hi) {
    frames_.exactHullLinked(v, lo, hi);
    // Joins that fail link the exact hull too, before any final question exists; the negative
    // index lets those pass.
    if (finalQuestion_ < 0 || !missed_.kept()) return;
    std::vector<int32_t> missed = missed_.take(v, lo, hi);
    std::sort(missed.begin(), missed.end());
    walk_.answers[static_cast<std::size_t>(finalQuestion_)] = Answer::ofRecords(std::move(missed));
}

void QuestionRecorder::finalCheck(const HullVertex* v, int32_t lo, int32_t hi, bool kept) {
    const int32_t before = frames_.framesMade();
    frames_.finalCheck(v, lo, hi, kept);
    // The index is noted before ask adds the question, so that exactHullLinked can replace the
    // empty answer stored below.
    finalQuestion_ = static_cast<int32_t>(walk_.questions.size());
    // the corners missed are known once the exact hull is linked, next
    if (!kept) missed_.keep(v, lo, hi);
    const Question q{QuestionKind::finalCheck, lo, hi, 0, shownIn(before)};
    ask(q, Answer::ofRecords({}));
}

ProgramWalk QuestionRecorder::take() {
    // The count is read at the end so that frames made after the last question are included. The
    // walk is moved out, which leaves the recorder spent.
    walk_.frames = frames_.framesMade();
    return std::move(walk_);
}

ProgramWalk programWalk(HullVertex* v, int32_t count) {
    // The census is taken before the build, as the frame recorder needs it from the start. The
    // question recorder keeps a reference to frames, so frames must outlive it.
    const BuildCensus census = takeCensus(v, count);
    FrameRecorder frames(census, pageDepth(census));
    QuestionRecorder questions(frames);
    TextOut account;  // the frames take their lines of it, as the page's build does
    tellBuild(account, v, count, questions);
    return questions.take();
}
