#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "explain/exercise/questions.h"
#include "explain/exercise/walk.h"

// The mistakes a person's move can be told as: each a variant of the
// program's own step (steps.h's StepVariant) or of the procedure's order,
// run on the same state.
enum class Mistake {
    prevNextSwapped,          // the end's prev and next swapped
    upperRuleForLower,        // the upper tangent's rule taken for a lower end
    stoppedThoughOtherMoved,  // a stay, though the other end moved since this end's last step
    lowerBeforeUpper,         // the lower end of the side stepped while the upper loop goes on
    lineForLowerSearch,       // "gore levo" or "gore desno" written for a lower step
    halvesSwapped,            // the rule of the other half's end
    toleranceAsTurn,          // a neighbour on the line (within the tolerance) taken as above or below
};
inline constexpr int mistakeCount = static_cast<int>(Mistake::toleranceAsTurn) + 1;

// Its name, as the exercise's JSON has it: "prevNextSwapped", ...
std::string_view mistakeName(Mistake mistake);

// Why a move is not the rule's: the one mistake that gives it, when
// exactly one does, and a sentence, in the language in use, that names it
// with the records involved; otherwise what the rule gives, and why.
struct Diagnosis {
    std::optional<Mistake> mistake;
    std::string advice;
};
// `given` answers the walk's open question and is not its rule's answer.
Diagnosis diagnose(const Walk& walk, const Answer& given);
