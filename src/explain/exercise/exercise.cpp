/*
 * Replays a person's moves against the program's own walk, marks each one, and turns the result
 * into JSON. readMoves parses the wire text into a mode and moves, runExercise steps a Walk
 * through them beside the recorded ProgramWalk, and exerciseJson writes what came out. The two
 * walks are matched up by question index, and they can part only in walkGrade mode, where the
 * person's answers drive the Walk. Errors travel as a sentence with an errorAt of 0 or more, which
 * has to be looked at before the rest of a result.
 */
#include "explain/exercise/exercise.h"

#include <algorithm>
#include <charconv>

#include "explain/account/text_out.h"
#include "explain/exercise/walk.h"
#include "explain/frames/page_data.h"
#include "language/format.h"
#include "language/language.h"

using language::format;

std::optional<ExerciseMode> exerciseMode(std::string_view name) {
    if (name == "predict") return ExerciseMode::predict;
    if (name == "walk-help") return ExerciseMode::walkHelp;
    if (name == "walk-grade") return ExerciseMode::walkGrade;
    return std::nullopt;
}

// The inverse of exerciseMode: a new mode needs its name in both. The return after the switch
// serves values that are none of the enumerators.
std::string_view modeName(ExerciseMode mode) {
    switch (mode) {
        case ExerciseMode::predict: return "predict";
        case ExerciseMode::walkHelp: return "walk-help";
        case ExerciseMode::walkGrade: return "walk-grade";
    }
    return "";
}

namespace {

// Lists of records are compared as sets, in ascending order.
Answer normalized(QuestionKind kind, Answer answer) {
    // Makes 7,3 equal to 3,7 under ==. The rule's and the program's answers are not sorted here,
    // so they have to come in ascending order already.
    if (kind == QuestionKind::cutOff || kind == QuestionKind::finalCheck)
        std::sort(answer.records.begin(), answer.records.end());
    return answer;
}

// The program's frame that shows the answer of question `index`; past the
// program's walk, its last.
int32_t frameOf(const ProgramWalk& program, int64_t index) {
    if (index < static_cast<int64_t>(program.questions.size())) return program.questions[static_cast<std::size_t>(index)].frame;
    // With no frames at all this still gives 0 and not -1.
    return std::max(program.frames - 1, 0);
}

}  // namespace

Exercise runExercise(const HullVertex* sorted, int32_t count, ExerciseMode mode, std::span<const Move> moves) {
    // The program's walk gets its own copy, so `sorted` reaches the Walk below untouched.
    std::vector<HullVertex> records(sorted, sorted + count);
    const ProgramWalk program = programWalk(records.data(), count);
    const auto asked = static_cast<int64_t>(program.questions.size());
    Walk walk(sorted, count, program.parts);
    Exercise exercise;
    exercise.questions = asked;
    // Decides which answer moves the walk on. In predict and walkHelp the rule's answer does, so a
    // wrong move is marked but has no effect on later questions.
    const bool asGiven = mode == ExerciseMode::walkGrade;
    for (std::size_t k = 0; k < moves.size(); ++k) {
        const auto index = static_cast<int64_t>(k);
        // A move with no question left ends the run. The early returns leave the total and the
        // walk's state unset, so a caller has to test errorAt first.
        if (!walk.open()) {
            exercise.error = format(TRN("past the walk's end, after its {0} question",
                                        "past the walk's end, after its {0} questions", index),
                                    index);
            exercise.errorAt = index;
            return exercise;
        }
        // Copied before take() moves the walk on. The frame is looked up by index in the program's
        // list, also when the walk has left the program's path.
        Question question = *walk.open();
        question.frame = frameOf(program, index);
        const Move& move = moves[k];
        MarkedMove marked;
        marked.question = question;
        marked.index = index;
        marked.hint = move.hint;
        // a hint is the rule's answer from where the walk stands: the program's, while it has not left it
        marked.given = move.hint ? walk.rule() : normalized(question.kind, move.answer);
        // Tested before diagnose() and take(), so neither is handed an answer that the walk
        // refuses.
        const std::string refusal = walk.refusal(marked.given, asGiven);
        if (!refusal.empty()) {
            exercise.error = refusal;
            exercise.errorAt = index;
            return exercise;
        }
        const bool sameQuestion = index < asked && question.sameAs(program.questions[k]);
        // In walkGrade the right answer is the program's at the same index, whatever the walk's
        // own state asks for. Past the program's last question there is none: with 12 asked, the
        // move at index 12 is compared with an empty Answer and cannot match.
        marked.right = !asGiven ? walk.rule() : index < asked ? program.answers[k] : Answer{};
        // Equal answers are not enough: the question must be the program's too, since the same
        // record can be the answer to another question in a walk that has strayed. A hint never
        // counts as matched.
        marked.matched = !move.hint && sameQuestion && marked.given == marked.right;
        if (!marked.matched && !move.hint) {
            // Judged by the rule from where the walk stands, not by marked.right. This separates a
            // move that is wrong in itself from a correct one made after the walk went astray.
            if (marked.given != walk.rule()) {
                Diagnosis diagnosis = diagnose(walk, marked.given);
                marked.mistake = diagnosis.mistake;
                marked.advice = std::move(diagnosis.advice);
            } else {
                // firstWrong counts from 0, so a first wrong move at index 4 is told as move 5.
                marked.advice = format(TR("This move follows the rule from where your walk stands, but the program's "
                                          "walk stood elsewhere from move {0} on."),
                                       exercise.grade.firstWrong + 1);
            }
        }
        if (marked.matched) ++exercise.grade.matched;
        if (marked.hint) ++exercise.grade.hints;
        // Hints neither score nor become the first wrong move, yet they still count towards the
        // total.
        if (!marked.matched && !marked.hint && exercise.grade.firstWrong < 0) exercise.grade.firstWrong = index;
        // Comes after the marking because rule() and diagnose() answer for the walk's present
        // state; taking the move earlier would judge it against the next question.
        walk.take(asGiven ? marked.given : walk.rule());
        exercise.moves.push_back(std::move(marked));
    }
    // Questions not yet answered count against the grade, and so do moves beyond the program's
    // number: 5 moves of 12 asked give a total of 12, and 14 moves give 14.
    exercise.grade.total = std::max(asked, static_cast<int64_t>(moves.size()));
    exercise.open = walk.open();
    exercise.openIndex = static_cast<int64_t>(moves.size());
    if (exercise.open) exercise.open->frame = frameOf(program, exercise.openIndex);
    // Read after the last move, so this is the state in which the open question is asked.
    exercise.cycles = walk.cycles();
    exercise.ends = walk.ends();
    exercise.console = walk.console();
    return exercise;
}

namespace {

// Each shape has its own JSON type: null, a number, a string or an array. An empty list is written
// as [] and stays distinct from no answer, null.
void writeAnswer(TextOut& out, const Answer& answer) {
    switch (answer.shape) {
        case Answer::Shape::none: out << "null"; return;
        case Answer::Shape::record: out << answer.record; return;
        case Answer::Shape::word: writeJsonString(out, answer.word); return;
        case Answer::Shape::records:
            out << '[';
            for (std::size_t k = 0; k < answer.records.size(); ++k) out << (k ? "," : "") << answer.records[k];
            out << ']';
            return;
    }
}

void writeChoice(TextOut& out, bool first, const Answer& answer, std::string_view label) {
    out << (first ? "" : ",") << "{\"answer\":";
    writeAnswer(out, answer);
    out << ",\"label\":";
    writeJsonString(out, label);
    out << '}';
}

// The console texts a step's console question offers, as the program can write them.
std::vector<std::string> consoleChoices() {
    const std::string left(upperLeftLine), right(upperRightLine);
    std::vector<std::string> choices{"", left, right};
    for (int code = 6; code <= 9; ++code) choices.emplace_back(codeDigit(code));
    for (int code = 6; code <= 9; ++code) choices.push_back(left + std::string(codeDigit(code)));
    return choices;
}

// Makes a console text readable on one line, splitting at its first line break: "a\n" is shown as
// "a", and "a\n7" as "a, then 7". The answer sent along with the label keeps the text unchanged.
std::string consoleLabel(const std::string& text) {
    if (text.empty()) return std::string(TR("nothing"));
    const std::size_t line = text.find('\n');
    if (line == std::string::npos) return text;
    if (line + 1 == text.size()) return text.substr(0, line);
    return format(TR("{0}, then {1}"), text.substr(0, line), text.substr(line + 1));
}

void writeChoices(TextOut& out, const Question& q) {
    switch (q.kind) {
        case QuestionKind::baseCase:
            out << ",\"choices\":[";
            writeChoice(out, true, Answer::ofWord("left"), TR("a left turn"));
            writeChoice(out, false, Answer::ofWord("right"), TR("a right turn"));
            writeChoice(out, false, Answer::ofWord("line"), TR("a line (within the tolerance)"));
            out << ']';
            return;
        case QuestionKind::step:
            out << ",\"choices\":[";
            writeChoice(out, true, Answer::ofRecord(q.from), format(TR("stays at {0}"), q.from));
            // When prev and next are the same record, two choices would carry the same answer, so
            // one choice names both.
            if (q.prev == q.next) {
                writeChoice(out, false, Answer::ofRecord(q.prev), format(TR("to {0}, its prev and next"), q.prev));
            } else {
                writeChoice(out, false, Answer::ofRecord(q.prev), format(TR("to prev {0}"), q.prev));
                writeChoice(out, false, Answer::ofRecord(q.next), format(TR("to next {0}"), q.next));
            }
            out << ']';
            return;
        case QuestionKind::console: {
            out << ",\"choices\":[";
            bool first = true;
            for (const std::string& text : consoleChoices()) {
                writeChoice(out, first, Answer::ofWord(text), consoleLabel(text));
                first = false;
            }
            out << ']';
            return;
        }
        // Other kinds get no "choices" key at all, not an empty list.
        default: return;
    }
}

void writeQuestion(TextOut& out, const Question& q, int64_t index) {
    out << "{\"index\":" << index << ",\"kind\":\"" << kindName(q.kind) << "\",\"frame\":" << q.frame
        << ",\"range\":[" << q.lo << ',' << q.hi << "],\"depth\":" << q.depth;
    // The remaining kinds leave these keys out, so a reader of the JSON has to look at "kind"
    // before using them.
    if (q.kind == QuestionKind::step || q.kind == QuestionKind::console) {
        out << ",\"end\":\"" << endKey(q.end) << "\",\"from\":" << q.from << ",\"fixed\":" << q.fixed
            << ",\"prev\":" << q.prev << ",\"next\":" << q.next;
    }
    // Writes its own leading comma, which keeps the object valid when it adds nothing.
    writeChoices(out, q);
    out << '}';
}

// Four bare numbers whose meaning lies in their order: upper left, upper right, lower left, lower
// right.
void writeEnds(TextOut& out, const std::optional<Tangents>& ends) {
    if (!ends) {
        out << "null";
        return;
    }
    out << '[' << ends->upperLeft << ',' << ends->upperRight << ',' << ends->lowerLeft << ',' << ends->lowerRight << ']';
}

}  // namespace

std::string exerciseJson(const Exercise& e) {
    std::string json;
    TextOut out(json);
    // An error replaces the whole document: moves marked before the refused one are not written.
    // The test includes 0 because the very first move can be the one refused.
    if (e.errorAt >= 0) {
        out << "{\"error\":";
        writeJsonString(out, e.error);
        out << ",\"at\":" << e.errorAt << '}';
        return json;
    }
    out << "{\"format\":\"hullview-exercise 1\",\"questions\":" << e.questions << ",\"moves\":[";
    for (std::size_t k = 0; k < e.moves.size(); ++k) {
        const MarkedMove& m = e.moves[k];
        out << (k ? "," : "") << "{\"question\":";
        writeQuestion(out, m.question, m.index);
        out << ",\"given\":";
        writeAnswer(out, m.given);
        out << ",\"right\":";
        writeAnswer(out, m.right);
        out << ",\"matched\":" << (m.matched ? "true" : "false") << ",\"hint\":" << (m.hint ? "true" : "false")
            << ",\"mistake\":";
        if (m.mistake) {
            out << '"' << mistakeName(*m.mistake) << '"';
        } else {
            out << "null";
        }
        out << ",\"advice\":";
        writeJsonString(out, m.advice);
        out << '}';
    }
    out << "],\"open\":";
    if (e.open) {
        writeQuestion(out, *e.open, e.openIndex);
    } else {
        out << "null";
    }
    out << ",\"state\":{\"cycles\":[";
    for (std::size_t c = 0; c < e.cycles.size(); ++c) {
        out << (c ? "," : "") << '[';
        for (std::size_t k = 0; k < e.cycles[c].size(); ++k) out << (k ? "," : "") << e.cycles[c][k];
        out << ']';
    }
    out << "],\"ends\":";
    writeEnds(out, e.ends);
    out << ",\"console\":";
    writeJsonString(out, e.console);
    out << "},\"grade\":{\"matched\":" << e.grade.matched << ",\"total\":" << e.grade.total << ",\"firstWrong\":";
    // firstWrong can be used as an index into e.moves because runExercise adds exactly one marked
    // move for each index it passes. The move is written out again here, although "moves" holds it
    // too.
    if (e.grade.firstWrong >= 0) {
        const MarkedMove& m = e.moves[static_cast<std::size_t>(e.grade.firstWrong)];
        out << "{\"index\":" << m.index << ",\"given\":";
        writeAnswer(out, m.given);
        out << ",\"right\":";
        writeAnswer(out, m.right);
        out << ",\"question\":";
        writeQuestion(out, m.question, m.index);
        out << '}';
    } else {
        out << "null";
    }
    out << ",\"hints\":" << e.grade.hints << "}}";
    return json;
}

namespace {

// Takes one number off the front of `rest`, with the spaces before it. From "12 7" it reads 12 and
// leaves " 7"; "12x", a number too large for int32_t and a rest of nothing but spaces all fail.
bool readNumber(std::string_view& rest, int32_t& value) {
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    if (rest.empty()) return false;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    if (error != std::errc() || (end != rest.data() + rest.size() && *end != ' ')) return false;
    rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
    return true;
}

// A word of the wire form with its escapes taken out; false on an escape
// that is not one.
bool unescaped(std::string_view text, std::string& word) {
    // Reads from left to right, so an escaped backslash is used up before the letter after it: two
    // backslashes and an n give a backslash and an n, not a line break. A lone backslash at the
    // end fails.
    for (std::size_t k = 0; k < text.size(); ++k) {
        if (text[k] != '\\') {
            word.push_back(text[k]);
            continue;
        }
        if (++k == text.size()) return false;
        if (text[k] == 'n') {
            word.push_back('\n');
        } else if (text[k] == '\\') {
            word.push_back('\\');
        } else {
            return false;
        }
    }
    return true;
}

// Checks the form of a line only; whether the answer suits the question is left to walk.refusal()
// in runExercise. With no space in the line, substr takes all of it as the kind.
bool readMove(std::string_view line, Move& move) {
    const std::size_t space = line.find(' ');
    const std::string_view kind = line.substr(0, space);
    std::string_view rest = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
    if (kind == "hint") {
        move.hint = true;
        return rest.empty();
    }
    if (kind == "word") {
        move.answer.shape = Answer::Shape::word;
        // An empty rest is accepted and gives the empty word, which is the console answer for
        // "nothing".
        return unescaped(rest, move.answer.word);
    }
    if (kind == "record") {
        move.answer.shape = Answer::Shape::record;
        // The rest must be used up, so "record 3 4" is refused, as is a space after the number.
        return readNumber(rest, move.answer.record) && rest.empty();
    }
    if (kind == "records") {
        move.answer.shape = Answer::Shape::records;
        // "records" alone is a valid, empty list. A trailing space is not valid: the loop goes
        // round once more and finds no number.
        for (int32_t r = 0; !rest.empty();) {
            if (!readNumber(rest, r)) return false;
            move.answer.records.push_back(r);
        }
        return true;
    }
    return false;
}

}  // namespace

WireMoves readMoves(std::string_view wire) {
    WireMoves read;
    const std::size_t first = wire.find('\n');
    const std::optional<ExerciseMode> mode = exerciseMode(wire.substr(0, first));
    if (!mode) {
        read.error = format(TR("\"{0}\" is not a mode: predict, walk-help or walk-grade"), wire.substr(0, first));
        // The same errorAt as for a bad first move; the two cases differ in their sentence only.
        read.errorAt = 0;
        return read;
    }
    read.mode = *mode;
    std::string_view rest = first == std::string_view::npos ? std::string_view() : wire.substr(first + 1);
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        // A line break at the very end adds no move, but an empty line between others does count
        // as one and is refused.
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        // Added before it is read, so a refused move stays in the list as its last entry; its
        // index is therefore size() - 1.
        Move& move = read.moves.emplace_back();
        if (!readMove(line, move)) {
            read.errorAt = static_cast<int64_t>(read.moves.size()) - 1;
            read.error = format(TR("move {0} is not an answer"), read.errorAt + 1);
            return read;
        }
    }
    return read;
}
