#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "explain/exercise/exercise.h"

// An attempt file of the page's exercise (docs/exercise.md): its points as
// koord.txt text, its mode and its moves; the score it holds is not read.
struct Attempt {
    std::string koord;
    ExerciseMode mode = ExerciseMode::predict;
    std::vector<Move> moves;
};

// Reads the text of an attempt file into `attempt`: a shape is made by
// hullview-points' own generator. Why it is not one, when it is not, in a
// sentence in the language in use.
std::optional<std::string> readAttempt(std::string_view text, Attempt& attempt);
