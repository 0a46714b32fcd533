#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "explain/account/account.h"
#include "explain/account/explainer.h"
#include "explain/frames/frames.h"
#include "hull/hull_vertex.h"
#include "hull/observer.h"

// The questions a build asks of a person who predicts or performs it, and
// the program's own answers to them, taken from the program's own build.

enum class QuestionKind { baseCase, step, console, tangents, cutOff, finalCheck };

// The name of a kind, as the exercise's JSON and the attempt files have it.
std::string_view kindName(QuestionKind kind);
// The name of an end, as the exercise's JSON has it: "upperLeft", ...
std::string_view endKey(TangentEnd end);

// One answer: a record (a step), records (tangents, cutOff, finalCheck) or
// a word (a base case's turn, a step's console text).
struct Answer {
    enum class Shape : uint8_t { none, record, records, word };
    Shape shape = Shape::none;
    int32_t record = noLink;
    std::vector<int32_t> records;
    std::string word;

    static Answer ofRecord(int32_t record) { return Answer{Shape::record, record, {}, {}}; }
    static Answer ofRecords(std::vector<int32_t> records) { return Answer{Shape::records, noLink, std::move(records), {}}; }
    static Answer ofWord(std::string word) { return Answer{Shape::word, noLink, {}, std::move(word)}; }
    friend bool operator==(const Answer&, const Answer&) = default;
};

// The shape a kind's answers take.
Answer::Shape answerShape(QuestionKind kind);

// The words of a base case's turn: "left", "right", "line".
std::string_view turnWord(Turn turn);

struct Question {
    QuestionKind kind;
    int32_t lo = 0, hi = 0, depth = 0;  // the range of its base case or join
    int32_t frame = 0;  // the program's frame that shows its answer
    // a step and its console: the end stepped, as the state stands before it
    TangentEnd end = TangentEnd::upperLeft;
    int32_t from = noLink, fixed = noLink, prev = noLink, next = noLink;
    bool inLoop = false;  // a step of a search's loop, not one of the first four

    // Whether two walks ask the same thing here: the same kind, range and,
    // for a step and its console, the same end with the same neighbours.
    bool sameAs(const Question& other) const;
};

// What the recursion does, in the program's order: a base case of lo..hi,
// or a join of lo..mid and mid+1..hi. The same for every walk of the same
// records: only the links differ.
struct Part {
    bool join;
    int32_t lo, mid, hi, depth;
};

struct ProgramWalk {
    std::vector<Question> questions;
    std::vector<Answer> answers;  // the program's, one per question
    std::vector<Part> parts;
    int32_t frames = 0;           // of the program's page
};

// The listener that makes the questions of the program's build, with the
// program's answers, and hands every event on to the frame recorder as
// well, so that each question knows the frame that shows its answer (or,
// in a range the page shows in one frame, the frame to come).
class QuestionRecorder : public NoListener {
public:
    explicit QuestionRecorder(FrameRecorder& frames) : frames_(frames) {}

    bool wantsText() const { return frames_.wantsText(); }
    void text(std::string_view lines) { frames_.text(lines); }

    void records(const HullVertex* v, int32_t count) { frames_.records(v, count); }
    void baseCase(const HullVertex* v, const BaseCaseEvent& event);
    void joinBegins(const HullVertex* v, int32_t lo, int32_t mid, int32_t hi, int32_t depth);
    void trace(std::string_view piece);
    void step(const HullVertex* v, const StepEvent& step);
    void searchCutOff(const HullVertex* v, Search search, int64_t steps) { frames_.searchCutOff(v, search, steps); }
    void tangentsFound(const HullVertex* v, const Tangents& tangents);
    void joinFails(const HullVertex* v, int32_t lo, int32_t hi, JoinFailure failure);
    void relinked(const HullVertex* v, const Tangents& tangents, std::span<const int32_t> cutOff);
    void exactHullLinked(const HullVertex* v, int32_t lo, int32_t hi);
    void joinEnds(const HullVertex* v, int32_t lo, int32_t hi) { frames_.joinEnds(v, lo, hi); }
    void finalCheck(const HullVertex* v, int32_t lo, int32_t hi, bool kept);
    void buildEnds(const HullVertex* v, int32_t lo, int32_t hi) { frames_.buildEnds(v, lo, hi); }

    ProgramWalk take();

private:
    // The frame the event just handed on made, or the one to come.
    int32_t shownIn(int32_t before) const;
    void ask(Question question, Answer answer);

    FrameRecorder& frames_;
    ProgramWalk walk_;
    Part join_{};
    Tangents ends_{noLink, noLink, noLink, noLink};
    int32_t stepsTaken_ = 0;
    std::string console_;  // the trace since the last step
    MissedCorners missed_;
    int32_t finalQuestion_ = -1;
};

// The program's walk of the sorted records `v` (they are linked by it).
ProgramWalk programWalk(HullVertex* v, int32_t count);
