#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "explain/exercise/questions.h"
#include "hull/hull_vertex.h"
#include "hull/observer.h"

// A walk of the build whose choices are made one at a time from outside:
// the turn of each base case of three and the outcome of each step. Its
// questions come in the procedure's own order, as join.h's search takes
// them: the first step of each end (upper left, lower left, upper right,
// lower right), then the upper loop, then the lower, each end stepped while
// its flag is set, a move setting the flag of the other end of its tangent;
// so, driven by the program's own answers, it asks the program's questions,
// and driven by a person's, it goes on from the state their moves made. The
// rest is the program's own: base cases linked by linkPair and linkTriple,
// the step bound, the closure and the relinking of join.h, the exact hull
// of a failed join, the final check.
class Walk {
public:
    Walk(const HullVertex* sorted, int32_t count, std::span<const Part> parts);

    // The question open now; none once the walk is done.
    const std::optional<Question>& open() const { return open_; }
    // What the program's rule answers to the open question in this state.
    const Answer& rule() const { return rule_; }
    // Why `answer` cannot be taken for the open question (its shape, a
    // record out of range; with `applied`, a step to a record that is
    // neither the end nor one of its neighbours); empty when it can.
    std::string refusal(const Answer& answer, bool applied) const;
    // Takes `answer` (one refusal() took) as the open question's and goes on
    // to the next question.
    void take(const Answer& answer);

    // The state, to draw and to tell the mistakes by.
    const std::vector<HullVertex>& records() const { return v_; }
    // The cycles built and not yet joined, each from its range's first by next.
    std::vector<std::vector<int32_t>> cycles() const;
    // The ends of the join under way.
    std::optional<Tangents> ends() const;
    // Whether the end's own last step stayed (its flag was set again only by the other end's move).
    bool stayedLast(TangentEnd end) const { return !selfMoved_[static_cast<int>(end)]; }
    const std::string& console() const { return console_; }

private:
    enum class Stage { first, upperTop, upperRight, lowerTop, lowerRight, tangents, cutOff, finalCheck, done };

    void startPart();
    void nextStep();
    void askStep(TangentEnd end);
    void askTangents();
    void endJoin(bool relinks);
    void nextPart();

    std::vector<HullVertex> v_;
    int32_t count_;
    std::span<const Part> parts_;
    std::size_t part_ = 0;
    std::vector<Part> live_;  // the cycles built and not yet joined, by their ranges
    std::optional<Question> open_;
    Answer rule_;
    std::string console_;
    // the join under way
    Stage stage_ = Stage::done;
    int first_ = 0;
    int64_t steps_ = 0;
    int64_t stepLimit_ = 0;
    Tangents ends_{noLink, noLink, noLink, noLink};
    bool moved_[4] = {};
    bool selfMoved_[4] = {};
    bool boundReached_ = false;
    std::string stepConsole_;  // what the open step's console question is to get
    std::vector<int32_t> cutOff_;
};
