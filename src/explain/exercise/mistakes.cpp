/*
 * Explains a wrong answer to a walk's open question by testing which known mistakes would have
 * produced it. diagnose puts the answer to gives, mistake by mistake, and gives mostly recomputes
 * the step with one thing changed and compares where the end lands. A single match is put into
 * words by mistakeAdvice; no match, or several, falls back on ruleReason, which says what the rule
 * gives and why. The walk is taken by const reference throughout, so diagnosing does not advance
 * it.
 */
#include "explain/exercise/mistakes.h"

#include <vector>

#include "explain/account/account.h"
#include "explain/exercise/step_taken.h"
#include "hull/base_cases.h"
#include "hull/classification.h"
#include "language/format.h"
#include "language/language.h"

using language::format;

// With no default in the switch, a compiler that warns about unhandled enumerators points here
// when a mistake is added. The empty name is for a value outside the enum.
std::string_view mistakeName(Mistake mistake) {
    switch (mistake) {
        case Mistake::prevNextSwapped: return "prevNextSwapped";
        case Mistake::upperRuleForLower: return "upperRuleForLower";
        case Mistake::stoppedThoughOtherMoved: return "stoppedThoughOtherMoved";
        case Mistake::lowerBeforeUpper: return "lowerBeforeUpper";
        case Mistake::lineForLowerSearch: return "lineForLowerSearch";
        case Mistake::halvesSwapped: return "halvesSwapped";
        case Mistake::toleranceAsTurn: return "toleranceAsTurn";
    }
    return "";
}

namespace {

std::string recordList(const std::vector<int32_t>& records) {
    std::string list;
    // The separator is chosen before r is appended, so {4, 9} becomes "4, 9" and an empty vector
    // gives an empty string.
    for (const int32_t r : records) list += (list.empty() ? "" : ", ") + std::to_string(r);
    return list;
}

// Where the rule takes the end, as the end of a sentence.
std::string ruleOutcome(const Question& q, int32_t to) {
    // An outcome equal to q.from is a stay, not a move: with the end at 5, a 5 reads "stays at 5"
    // and an 8 reads "moves to 8".
    return to == q.from ? format(TR("by the rule it stays at {0}"), to) : format(TR("by the rule it moves to {0}"), to);
}

// The end stepped in the state, with one thing of the step changed.
int32_t variantTo(const Walk& walk, const Question& q, StepVariant variant) {
    // The question holds the end as it stood before the step, so the variant starts from the same
    // place as the rule did.
    return takeStep(walk.records().data(), q.end, q.fixed, q.from, variant).to;
}

// The lower end of the same side, stepped now instead.
int32_t lowerStepTo(const Walk& walk, const Question& q) {
    const TangentEnd lower = isLeft(q.end) ? TangentEnd::lowerLeft : TangentEnd::lowerRight;
    // ends() has no value for a base case or the final check, so this needs an open question that
    // belongs to a join; gives tests the kind before it calls here.
    const Tangents ends = *walk.ends();
    return takeStep(walk.records().data(), lower, endOf(ends, partnerOf(lower)), endOf(ends, lower)).to;
}

// Whether a mistake of the table gives `given` for the open question of the walk.
bool gives(Mistake mistake, const Walk& walk, const Question& q, const Answer& given) {
    // The answer is known to differ from the rule's, so a variant that happens to agree with the
    // program's step cannot match. The kind is tested first in each case because the record means
    // something for a step question but not for a console one.
    const int32_t g = given.record;
    switch (mistake) {
        case Mistake::prevNextSwapped:
            return q.kind == QuestionKind::step && variantTo(walk, q, StepVariant::prevNextSwapped) == g;
        case Mistake::upperRuleForLower:
            // For an upper end the upper rule is the right one, so this mistake is open to lower
            // ends only.
            return q.kind == QuestionKind::step && !isUpper(q.end) && variantTo(walk, q, StepVariant::upperRule) == g;
        case Mistake::stoppedThoughOtherMoved:
            // The loop asks for an end again when it moved itself or when its partner has moved
            // since. If it stayed at its own last step, the second reason is the one left, and
            // answering q.from overlooks it.
            return q.kind == QuestionKind::step && q.inLoop && walk.stayedLast(q.end) && g == q.from;
        case Mistake::lowerBeforeUpper:
            // Among the first four steps the lower ends take their turns between the upper ones,
            // so the order can be mistaken in this way only inside the loop.
            return q.kind == QuestionKind::step && q.inLoop && isUpper(q.end) && lowerStepTo(walk, q) == g;
        case Mistake::lineForLowerSearch:
            // The word must equal the whole line that an upper end of the same side would print;
            // the other side's line does not match.
            return q.kind == QuestionKind::console && !isUpper(q.end) &&
                   given.word == (isLeft(q.end) ? upperLeftLine : upperRightLine);
        case Mistake::halvesSwapped:
            return q.kind == QuestionKind::step && variantTo(walk, q, StepVariant::otherHalf) == g;
        case Mistake::toleranceAsTurn:
            return q.kind == QuestionKind::step && variantTo(walk, q, StepVariant::noTolerance) == g;
    }
    return false;
}

std::string mistakeAdvice(Mistake mistake, const Walk& walk, const Question& q, const Answer& given) {
    const Answer& rule = walk.rule();
    const std::string_view end = endName(q.end);
    // A console question's rule is a word and its record is just noLink, so no outcome is worded;
    // the console mistake below does without it.
    const std::string outcome = q.kind == QuestionKind::step ? ruleOutcome(q, rule.record) : std::string();
    switch (mistake) {
        case Mistake::prevNextSwapped:
            return format(TR("{0} is where the {1} end would go with its prev ({2}) and next ({3}) swapped; {4}."),
                          given.record, end, q.prev, q.next, outcome);
        case Mistake::upperRuleForLower:
            return format(TR("{0} is where the upper tangent's rule takes the {1} end, but a lower end follows the lower "
                             "rule, whose wrong side is below the line, not above; {2}."),
                          given.record, end, outcome);
        case Mistake::stoppedThoughOtherMoved:
            return format(TR("The {0} end stayed at its last step, but the other end of its tangent has moved since, to "
                             "{1}: the line is a new one, so the {0} end is stepped again; {2}."),
                          end, q.fixed, outcome);
        case Mistake::lowerBeforeUpper:
            // The end named as having stepped is the lower one that lowerStepTo tried, not q.end.
            return format(TR("{0} is where the {1} end would step, but the lower search starts only once the upper loop "
                             "has ended; {2}."),
                          given.record, endName(isLeft(q.end) ? TangentEnd::lowerLeft : TangentEnd::lowerRight), outcome);
        case Mistake::lineForLowerSearch:
            return format(TR("Only the upper loop prints \"gore levo\" and \"gore desno\": a step of the {0} end prints "
                             "nothing."),
                          end);
        case Mistake::halvesSwapped:
            return format(TR("{0} is where the {1} end would go as an end of the other half, the line taken the other "
                             "way round and inward the other way; {2}."),
                          given.record, end, outcome);
        case Mistake::toleranceAsTurn:
            return format(TR("{0} is where the {1} end would go with a neighbour on the line (within the tolerance {2}) "
                             "taken as above or below it; {3}."),
                          given.record, end, sideTolerance, outcome);
    }
    return std::string();
}

// The rule's own reason for its answer to the open question.
std::string ruleReason(const Walk& walk, const Question& q) {
    const Answer& rule = walk.rule();
    const HullVertex* v = walk.records().data();
    switch (q.kind) {
        case QuestionKind::baseCase: {
            // The turn is computed again, not read from the rule's word, because the sentence also
            // needs the doubled area.
            const TripleTurn turn = tripleTurn(v, q.lo);
            if (turn.turn == Turn::withinTolerance)
                return format(TR("Records {0}, {1}, {2} lie on a line: their doubled area {3} is below {4} in magnitude, "
                                 "so it counts as a left turn."),
                              q.lo, q.lo + 1, q.lo + 2, turn.doubledArea, turnTolerance);
            if (turn.turn == Turn::left)
                return format(TR("Records {0}, {1}, {2} turn left: their doubled area is {3}, so they are linked {0}, "
                                 "{1}, {2} by next."),
                              q.lo, q.lo + 1, q.lo + 2, turn.doubledArea);
            // Turn::notANumber ends up here together with Turn::right, the same grouping that
            // turnWord makes.
            return format(TR("Records {0}, {1}, {2} turn right: their doubled area is {3}, so they are linked {0}, {2}, "
                             "{1} by next."),
                          q.lo, q.lo + 1, q.lo + 2, turn.doubledArea);
        }
        case QuestionKind::step: {
            // The state has not changed since the question was opened, so taking the program's
            // step again brings back the event whose code, rule and action the sentence needs.
            const StepEvent step = takeStep(v, q.end, q.fixed, q.from).event;
            const bool left = isLeft(q.end);
            // The line is named from its left end to its right: left end 3 against 8 gives 3-8,
            // and so does right end 8 against 3.
            return format(TR("Against the line {0}-{1}, code {2} ({3}): {4}; {5}."), left ? q.from : q.fixed,
                          left ? q.fixed : q.from, step.code, codeMeaning(step.code),
                          stepReason(isUpper(q.end), step.rule, step.action), ruleOutcome(q, rule.record));
        }
        case QuestionKind::console: {
            const std::string& text = rule.word;
            // The newline parts the loop's line from the code. In "gore levo\n7" it is found at 9
            // and the size is 11, so both are present; without the 7 the size is 10, which equals
            // line + 1, and the line stands alone.
            const std::size_t line = text.find('\n');
            if (text.empty())
                return std::string(TR("This step prints nothing: only the upper loop prints a line before a step, and "
                                      "only the upper left end prints its code, when it is 6 to 9."));
            // npos has to be ruled out before line serves as a length and in line + 1.
            if (line == std::string::npos)
                return format(TR("This step prints {0}: the upper left end prints its code when it is 6 to 9."), text);
            if (line + 1 == text.size())
                return format(TR("This step prints \"{0}\": the upper loop prints it before each further step of that "
                                 "end."),
                              text.substr(0, line));
            return format(TR("This step prints \"{0}\" and then {1}: the loop's line before the step, then the upper "
                             "left end's code, 6 to 9."),
                          text.substr(0, line), text.substr(line + 1));
        }
        case QuestionKind::tangents:
            return format(TR("The searches ended with the upper tangent {0}-{1} and the lower tangent {2}-{3}."),
                          rule.records[0], rule.records[1], rule.records[2], rule.records[3]);
        case QuestionKind::cutOff: {
            // The join is not closed until the cut-off answer is taken, so the ends are still
            // those of the tangents being relinked.
            const Tangents t = *walk.ends();
            if (rule.records.empty())
                return format(TR("Relinking along {0}-{1} and {2}-{3} cuts nothing off."), t.upperLeft, t.upperRight,
                              t.lowerLeft, t.lowerRight);
            return format(TR("Relinking along {0}-{1} and {2}-{3} cuts off {4}."), t.upperLeft, t.upperRight,
                          t.lowerLeft, t.lowerRight, recordList(rule.records));
        }
        case QuestionKind::finalCheck:
            if (rule.records.empty()) return std::string(TR("The walk's outline holds every corner of the exact hull."));
            // The count chooses between singular and plural; the sentence itself shows the list.
            return format(TRN("The walk's outline misses the corner {0}.", "The walk's outline misses the corners {0}.",
                              rule.records.size()),
                          recordList(rule.records));
    }
    return std::string();
}

}  // namespace

Diagnosis diagnose(const Walk& walk, const Answer& given) {
    // A question must be open, since the result of open() is dereferenced without a test.
    const Question& q = *walk.open();
    Diagnosis diagnosis;
    int explaining = 0;
    // The values run from 0 without gaps and mistakeCount is taken from the last enumerator, so a
    // mistake added after toleranceAsTurn is not tried until that constant follows it.
    for (int m = 0; m < mistakeCount; ++m) {
        if (!gives(static_cast<Mistake>(m), walk, q, given)) continue;
        ++explaining;
        diagnosis.mistake = static_cast<Mistake>(m);
    }
    // Two matches say nothing certain: if swapped links and the upper rule both lead to record 3,
    // explaining is 2 and neither is named. The loop has then left the last match in
    // diagnosis.mistake, which is why the other branch resets it.
    if (explaining == 1) {
        diagnosis.advice = mistakeAdvice(*diagnosis.mistake, walk, q, given);
    } else {
        diagnosis.mistake.reset();
        diagnosis.advice = ruleReason(walk, q);
    }
    return diagnosis;
}
