#pragma once

// The exercise: a person predicts or performs the program's build, move by
// move, graded against the program's own walk.
//   1. questions.h: the questions of a build and the program's answers,
//      from the program's own events (QuestionRecorder, programWalk)
//   2. walk.h: a walk driven by outside answers, in the procedure's order (Walk)
//   3. step_taken.h: one step taken by the program's step, or a variant of it
//   4. mistakes.h: the mistakes a wrong move is told as, and the advice (diagnose)
//   5. exercise.h, here: the moves marked and graded (runExercise), their JSON,
//      and the moves' wire form the page's module takes (readMoves)
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "explain/exercise/mistakes.h"
#include "explain/exercise/questions.h"
#include "hull/hull_vertex.h"

enum class ExerciseMode {
    predict,    // the program's walk; the answers never change it
    walkHelp,   // performed; a wrong move is replaced by the program's
    walkGrade,  // performed; each move taken as given
};
// The mode of a name, "predict", "walk-help", "walk-grade"; none for others.
std::optional<ExerciseMode> exerciseMode(std::string_view name);
std::string_view modeName(ExerciseMode mode);

// A person's move: an answer, or a hint (the answer filled in for them).
struct Move {
    bool hint = false;
    Answer answer;
};

struct MarkedMove {
    Question question;
    int64_t index = 0;
    Answer given;
    Answer right;  // the program's, at this place of its walk
    bool matched = false;
    bool hint = false;
    std::optional<Mistake> mistake;
    std::string advice;  // when not matched
};

struct ExerciseGrade {
    int64_t matched = 0;
    int64_t total = 0;
    int64_t hints = 0;
    int64_t firstWrong = -1;  // the index of the first move given and not matched
};

struct Exercise {
    int64_t questions = 0;  // the program's build asks
    std::vector<MarkedMove> moves;
    std::optional<Question> open;  // with its index, when the walk goes on
    int64_t openIndex = 0;
    std::vector<std::vector<int32_t>> cycles;  // the state of the walk, to draw
    std::optional<Tangents> ends;
    std::string console;
    ExerciseGrade grade;
    // a move that cannot be taken, and which
    std::string error;
    int64_t errorAt = -1;
};

// The moves marked and graded against the program's build of the sorted
// records `sorted` (the program's and the walk's records are copies).
Exercise runExercise(const HullVertex* sorted, int32_t count, ExerciseMode mode, std::span<const Move> moves);

// The exercise as JSON (docs/exercise.md): {"format":"hullview-exercise 1",...},
// or {"error":...,"at":k} when a move could not be taken.
std::string exerciseJson(const Exercise& exercise);

// The moves' wire form, as the page's module takes them: the mode's name on
// the first line, then a line per move: "hint", "record R", "records R...",
// or "word W", W the rest of the line with \n and \\ for a line break and a
// backslash. False with a sentence, and the move it is about, when it is not.
struct WireMoves {
    ExerciseMode mode = ExerciseMode::predict;
    std::vector<Move> moves;
    std::string error;
    int64_t errorAt = -1;
};
WireMoves readMoves(std::string_view wire);
