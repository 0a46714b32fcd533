// The exercise against the program's own build: its own moves score every
// move in every mode, on the examples and on seeded sets; each mistake of
// the table is named where it alone gives the move, and the rule's reason
// is given where none does or more than one; moves that cannot be taken
// are refused with their place; a walk graded as given goes on from the
// state its moves made; each question names the frame that shows it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "explain/account/census.h"
#include "explain/account/explainer.h"
#include "explain/account/text_out.h"
#include "explain/exercise/exercise.h"
#include "explain/frames/frames.h"
#include "explain/page/module/page_build.h"
#include "hull/build.h"
#include "hull/cycle.h"
#include "hull/sort.h"
#include "support/point_families.h"

namespace {

namespace fs = std::filesystem;

// The check on the result does not stop the caller, which goes on with whatever was read. An empty
// text must also count as built: the test of the smallest builds passes "" and expects a walk
// without questions.
std::vector<HullVertex> recordsOf(const std::string& koord) {
    std::vector<HullVertex> records;
    EXPECT_EQ(sortedRecords(koord, records), PageBuildResult::built);
    return records;
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened yields an empty
// text, which recordsOf then reads like an empty set of points.
std::string slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// programWalk gets a mutable pointer, so it works on a copy: the caller's records stay just
// sorted, as run needs them afterwards.
ProgramWalk programOf(const std::vector<HullVertex>& records) {
    std::vector<HullVertex> v = records;
    return programWalk(v.data(), static_cast<int32_t>(v.size()));
}

// The program's first count answers as given moves, none of them a hint. A count past the last
// answer is cut to what there is. Tests use it to bring a walk to the question they are about,
// then add their own move.
std::vector<Move> programMoves(const ProgramWalk& program, std::size_t count) {
    std::vector<Move> moves;
    for (std::size_t k = 0; k < count && k < program.answers.size(); ++k) moves.push_back(Move{false, program.answers[k]});
    return moves;
}

// Gives the moves from the start each time. An exercise is not continued: to go further, a test
// runs it again with a longer list.
Exercise run(const std::vector<HullVertex>& records, ExerciseMode mode, const std::vector<Move>& moves) {
    return runExercise(records.data(), static_cast<int32_t>(records.size()), mode, moves);
}

// The program's outline, by next from record 0.
std::vector<int32_t> programOutline(std::vector<HullVertex> v) {
    // The records come by value because buildHull writes its links into them. Sorted order puts
    // record 0 at an extreme corner, so it is on the outline and the walk by next can start there.
    // Callers give at least two records.
    const auto n = static_cast<int32_t>(v.size());
    buildHull(v.data(), 0, n - 1);
    std::vector<int32_t> outline;
    for (const int32_t at : NextWalk::cycle(v.data(), 0, 0, n - 1)) outline.push_back(at);
    return outline;
}

// Own moves and hints never leave the program's state, so all three modes must score them alike.
// They differ only once a move is wrong.
constexpr ExerciseMode allModes[] = {ExerciseMode::predict, ExerciseMode::walkHelp, ExerciseMode::walkGrade};

// The program's own answers, and hints only, in every mode.
void expectTheProgramScoresEveryMove(const std::vector<HullVertex>& records, const std::string& name) {
    // The answers are worked out once and replayed in each mode. A failed ASSERT leaves only this
    // helper; the calling test goes on to its next set.
    const ProgramWalk program = programOf(records);
    const auto asked = static_cast<int64_t>(program.questions.size());
    for (const ExerciseMode mode : allModes) {
        SCOPED_TRACE(name + " in " + std::string(modeName(mode)));
        const Exercise own = run(records, mode, programMoves(program, program.answers.size()));
        ASSERT_EQ(own.errorAt, -1) << own.error;
        EXPECT_EQ(own.questions, asked);
        EXPECT_EQ(own.grade.matched, asked);
        EXPECT_EQ(own.grade.total, asked);
        EXPECT_EQ(own.grade.firstWrong, -1);
        EXPECT_FALSE(own.open.has_value());
        // The totals above could agree while a single move is marked badly, so each one is looked
        // at too. A matched move carries no advice.
        for (const MarkedMove& m : own.moves) {
            EXPECT_TRUE(m.matched) << "move " << m.index << " (" << kindName(m.question.kind) << ")";
            EXPECT_TRUE(m.advice.empty()) << m.advice;
        }
        // Sets of no or one record have no outline to compare, and programOutline is not called
        // for them. From two records on, the finished walk must hold one cycle, equal to the
        // build's own in order as well as in members.
        if (records.size() >= 2) {
            ASSERT_EQ(own.cycles.size(), 1u);
            EXPECT_EQ(own.cycles[0], programOutline(records));
        }
        // One hint for each question. A hint counts neither as matched nor as wrong, so the grade
        // shows asked hints, 0 matched and no first wrong move, yet the walk still reaches its
        // end.
        const Exercise hinted = run(records, mode, std::vector<Move>(program.answers.size(), Move{true, {}}));
        ASSERT_EQ(hinted.errorAt, -1) << hinted.error;
        EXPECT_EQ(hinted.grade.hints, asked);
        EXPECT_EQ(hinted.grade.matched, 0);
        EXPECT_EQ(hinted.grade.firstWrong, -1);
        EXPECT_FALSE(hinted.open.has_value());
        // A hint is recorded with the answer it revealed, so given is filled although the move
        // came without one.
        for (std::size_t k = 0; k < hinted.moves.size(); ++k) EXPECT_EQ(hinted.moves[k].given, program.answers[k]);
    }
}

TEST(ExerciseOwnMoves, ScoreEveryMoveOnEveryExample) {
    int examples = 0;
    // Every entry of the folder is taken as an example's directory with a koord.txt in it; a new
    // example is covered without a change here.
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(HULLVIEW_SOURCE_DIR) / "examples")) {
        expectTheProgramScoresEveryMove(recordsOf(slurp(entry.path() / "koord.txt")), entry.path().filename().string());
        ++examples;
    }
    // Without a lower bound, an empty or misplaced folder would let the test pass with nothing
    // checked.
    EXPECT_GE(examples, 9);
}

TEST(ExerciseOwnMoves, ScoreEveryMoveOnSeededSets) {
    // Seeds 1 and 2 repeat the same runs, the third differs from run to run. It is printed before
    // use, so that a failing set can be made again by putting that number in the list.
    const unsigned fresh = static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
    for (const unsigned seed : {1u, 2u, fresh}) {
        std::printf("seed %u\n", seed);
        std::mt19937 random(seed);
        for (int trial = 0; trial < 40; ++trial) {
            // Between 1 and 40 points, so the sets reach from a single record to builds with
            // several levels of joins. The 40 trials give each of the four families ten sets for
            // each seed.
            const int count = 1 + static_cast<int>(random() % 40);
            std::vector<HullVertex> v;
            switch (trial % 4) {
                case 0: v = point_families::screenScatter(random, count); break;
                case 1: v = point_families::gridWithRepeats(random, count); break;
                case 2: v = point_families::denseCircle(random, count); break;
                default: v = point_families::screenCircle(random, count); break;
            }
            // recordsOf is bypassed here, so its sorting must be done by hand: the walk and the
            // build both expect sorted records.
            sortVertices(v.data(), static_cast<int32_t>(v.size()));
            expectTheProgramScoresEveryMove(v, "seed " + std::to_string(seed) + " trial " + std::to_string(trial));
        }
    }
}

// Fewer than two records ask nothing; two ask only the final check.
TEST(ExerciseOwnMoves, TheSmallestBuildsAskAlmostNothing) {
    EXPECT_EQ(run(recordsOf(""), ExerciseMode::predict, {}).questions, 0);
    EXPECT_FALSE(run(recordsOf("1 1\n"), ExerciseMode::walkGrade, {}).open.has_value());
    // Two records are linked without a question, so with no move given the open question is
    // already the last one.
    const Exercise two = run(recordsOf("1 1 2 2\n"), ExerciseMode::predict, {});
    EXPECT_EQ(two.questions, 1);
    ASSERT_TRUE(two.open.has_value());
    EXPECT_EQ(two.open->kind, QuestionKind::finalCheck);
}

// ---- the mistakes ----

struct MistakeCase {
    // Also becomes the test's name, through the function at the end of the table, so it must be
    // unique and made of letters, digits or underscores.
    const char* name;
    const char* koord;
    // Counted from 0, over steps and console questions alike. For prevNextSwapped, 0 is the base
    // case of records 0, 1, 2; 1 and 2 are the upper left end's step and its console; 3 is the
    // lower left end's step, the one answered wrong.
    std::size_t at;  // the move made wrong, after the program's own before it
    Answer given;
    std::optional<Mistake> mistake;  // none: the rule's reason
    std::vector<std::string> advised;  // what the advice says, in part
    // googletest finds this by argument lookup and prints the name, where it would otherwise dump
    // the bytes of the struct.
    friend void PrintTo(const MistakeCase& c, std::ostream* os) { *os << c.name; }
};

class ExerciseMistakes : public testing::TestWithParam<MistakeCase> {};

TEST_P(ExerciseMistakes, AreNamedWhereTheyAloneGiveTheMove) {
    const MistakeCase& c = GetParam();
    const std::vector<HullVertex> records = recordsOf(c.koord);
    const ProgramWalk program = programOf(records);
    std::vector<Move> moves = programMoves(program, c.at);
    // The wrong move lands at index c.at, provided the program has that many answers before it. It
    // is the last one, so moves.back() below is the one to examine.
    moves.push_back(Move{false, c.given});
    for (const ExerciseMode mode : allModes) {
        SCOPED_TRACE(modeName(mode));
        const Exercise e = run(records, mode, moves);
        // In walk-grade the given record is stepped to, and one that is neither the end nor its
        // neighbour is refused. In noVariant the end is 0 with 1 as both prev and next, so 2 is
        // refused here and its advice is checked in the other two modes.
        if (mode == ExerciseMode::walkGrade && e.errorAt >= 0) continue;  // a far record, not a step to take
        ASSERT_EQ(e.errorAt, -1) << e.error;
        const MarkedMove& wrong = e.moves.back();
        EXPECT_FALSE(wrong.matched);
        // All earlier moves are the program's own, so the first wrong one can only be this.
        EXPECT_EQ(e.grade.firstWrong, static_cast<int64_t>(c.at));
        EXPECT_EQ(wrong.mistake, c.mistake) << wrong.advice;
        // Only parts of the advice are fixed, so its wording may change around them, but the
        // record numbers, codes and tolerances quoted here may not.
        for (const std::string& part : c.advised) EXPECT_NE(wrong.advice.find(part), std::string::npos) << wrong.advice;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ExerciseMistakes,
    testing::Values(
        MistakeCase{"prevNextSwapped", "6 2\n4 3\n5 5\n5 1\n1 6\n", 3, Answer::ofRecord(2), Mistake::prevNextSwapped,
                    {"2 is where the lower left end", "prev (1) and next (2) swapped", "moves to 1"}},
        MistakeCase{"upperRuleForLower", "0 1\n3 1\n2 3\n3 2\n4 5\n", 3, Answer::ofRecord(1), Mistake::upperRuleForLower,
                    {"1 is where the upper tangent's rule takes the lower left end", "moves to 2"}},
        MistakeCase{"stoppedThoughOtherMoved", "0 4\n5 4\n2 0\n1 4\n5 1\n1 3\n", 16, Answer::ofRecord(1),
                    Mistake::stoppedThoughOtherMoved, {"The lower left end stayed", "moved since, to 3", "moves to 0"}},
        MistakeCase{"lowerBeforeUpper", "2 3\n2 1\n6 1\n2 2\n", 8, Answer::ofRecord(0), Mistake::lowerBeforeUpper,
                    {"0 is where the lower left end would step", "stays at 1"}},
        MistakeCase{"lineForLowerSearch", "4 3\n3 6\n0 5\n0 3\n", 3, Answer::ofWord("gore levo\n"),
                    Mistake::lineForLowerSearch, {"a step of the lower left end prints nothing"}},
        MistakeCase{"halvesSwapped", "4 3\n3 6\n0 5\n0 3\n", 0, Answer::ofRecord(0), Mistake::halvesSwapped,
                    {"0 is where the upper left end would go as an end of the other half", "moves to 1"}},
        MistakeCase{"toleranceAsTurn", "4 5.0000062\n0 0\n3 1\n4 5\n", 6, Answer::ofRecord(2), Mistake::toleranceAsTurn,
                    {"2 is where the lower right end would go", "tolerance 1e-05", "stays at 3"}},
        // no variant gives it: the code, the sides and the rule
        MistakeCase{"noVariant", "4 3\n3 6\n0 5\n0 3\n", 0, Answer::ofRecord(2), std::nullopt,
                    {"Against the line 0-3, code 9 (prev above, next above)", "moves to 1"}},
        // a stay where the end's own last step moved: not stopped though the other moved
        MistakeCase{"stayAfterItsOwnMove", "5 6\n4 6\n2 0\n5 6\n2 5\n", 9, Answer::ofRecord(1), std::nullopt,
                    {"Against the line 1-4, code 7 (prev above, next below)", "moves to 2"}},
        // two give it (the upper rule and the other half's): which one is not known
        MistakeCase{"twoVariants", "4 3\n3 6\n0 5\n0 3\n", 2, Answer::ofRecord(1), std::nullopt,
                    {"Against the line 0-3, code 9", "stays at 0"}},
        MistakeCase{"consoleReason", "4 3\n3 6\n0 5\n0 3\n", 1, Answer::ofWord(""), std::nullopt,
                    {"This step prints 9"}},
        MistakeCase{"baseCaseReason", "0 0\n1 1\n2 0\n", 0, Answer::ofWord("left"), std::nullopt,
                    {"Records 0, 1, 2 turn right", "linked 0, 2, 1 by next"}},
        MistakeCase{"lineWithinTolerance", "0 0\n1 0.001\n2 0\n", 0, Answer::ofWord("right"), std::nullopt,
                    {"lie on a line", "below 0.01"}}),
    [](const testing::TestParamInfo<MistakeCase>& info) { return std::string(info.param.name); });

// ---- refusals ----

struct RefusalCase {
    const char* name;
    const char* koord;
    ExerciseMode mode;
    // Chooses the kind of question that meets the refused move: on the square 0 is a step, 1 its
    // console question, and 17 is past the last one.
    std::size_t own;  // the program's moves first
    std::vector<Move> then;
    const char* message;
    friend void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }
};

class ExerciseRefusals : public testing::TestWithParam<RefusalCase> {};

TEST_P(ExerciseRefusals, SayWhyAndWhere) {
    const RefusalCase& c = GetParam();
    const std::vector<HullVertex> records = recordsOf(c.koord);
    const ProgramWalk program = programOf(records);
    std::vector<Move> moves = programMoves(program, c.own);
    moves.insert(moves.end(), c.then.begin(), c.then.end());
    const Exercise e = run(records, c.mode, moves);
    // The refused move must be the last one given. An earlier place would mean that one of the
    // program's own moves was turned down.
    EXPECT_EQ(e.errorAt, static_cast<int64_t>(moves.size()) - 1);
    EXPECT_EQ(e.error, c.message);
    // A refusal's JSON is the message and the place and nothing else, no moves or grade. Both
    // sides are compared as parsed values, so spacing and key order do not matter.
    EXPECT_EQ(nlohmann::json::parse(exerciseJson(e)), nlohmann::json({{"error", c.message}, {"at", e.errorAt}}));
}

// Four records split into two pairs, which are linked without a base case, so a step comes first.
// The count 17 and the record numbers are relied on in the table, the walk-grade test and the JSON
// test; other points would change them all.
const char* const square = "0 0\n4 0\n4 4\n0 4\n";  // 17 questions: steps from move 0

// The order of checks shows in the cases: the answer's shape must suit the question, then its
// record must exist, and only walk-grade asks that it be within one step. In farStepAsGiven the
// end 0 has 1 on both sides, so 2 is refused though it is a record. A hint is refused too once no
// question is left.
INSTANTIATE_TEST_SUITE_P(
    Table, ExerciseRefusals,
    testing::Values(
        RefusalCase{"wordForAStep", square, ExerciseMode::predict, 0, {Move{false, Answer::ofWord("left")}},
                    "a step question is answered by one record's number"},
        RefusalCase{"recordForAConsole", square, ExerciseMode::predict, 1, {Move{false, Answer::ofRecord(1)}},
                    "a console question is answered by a text"},
        RefusalCase{"recordOutOfRange", square, ExerciseMode::walkHelp, 0, {Move{false, Answer::ofRecord(4)}},
                    "record 4 is not one of the records 0..3"},
        RefusalCase{"negativeRecord", square, ExerciseMode::predict, 0, {Move{false, Answer::ofRecord(-1)}},
                    "record -1 is not one of the records 0..3"},
        RefusalCase{"notATurn", "0 0\n1 1\n2 0\n", ExerciseMode::predict, 0, {Move{false, Answer::ofWord("up")}},
                    "a base case's turn is \"left\", \"right\" or \"line\", not \"up\""},
        RefusalCase{"threeTangents", "0 0\n1 1\n2 0\n5 5\n", ExerciseMode::predict, 16,
                    {Move{false, Answer::ofRecords({0, 1, 2})}},
                    "the tangents are four records: upper left, upper right, lower left, lower right"},
        RefusalCase{"farStepAsGiven", square, ExerciseMode::walkGrade, 0, {Move{false, Answer::ofRecord(2)}},
                    "record 2 is neither the end 0 nor its prev 1 or next 1"},
        RefusalCase{"pastTheEnd", square, ExerciseMode::predict, 17, {Move{true, {}}},
                    "past the walk's end, after its 17 questions"}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

// A far step is only a wrong answer where the state is the program's.
TEST(ExerciseRefusals, AFarStepIsMarkedWhereTheProgramsMoveTakesItsPlace) {
    // The same move as farStepAsGiven, in another mode. The program's step to 1 is taken instead,
    // so the walk goes on to that step's console question.
    const Exercise e = run(recordsOf(square), ExerciseMode::walkHelp, {Move{false, Answer::ofRecord(2)}});
    ASSERT_EQ(e.errorAt, -1) << e.error;
    EXPECT_FALSE(e.moves[0].matched);
    EXPECT_EQ(e.open->kind, QuestionKind::console);
}

TEST(ExerciseWire, ReadsEveryShapeAndRefusesTheRest) {
    // The mode is on the first line, then one move to a line. In a word, backslash n stands for a
    // line break and a double backslash for one backslash. A bare "records" is an empty list, and
    // the last "word " is an empty text although no line break ends it.
    const WireMoves read = readMoves("walk-grade\nrecord 3\nrecords\nrecords 1 2 10\nword gore levo\\n7\nword a\\\\b\nhint\nword ");
    ASSERT_EQ(read.errorAt, -1) << read.error;
    EXPECT_EQ(read.mode, ExerciseMode::walkGrade);
    ASSERT_EQ(read.moves.size(), 7u);
    EXPECT_EQ(read.moves[0].answer, Answer::ofRecord(3));
    EXPECT_EQ(read.moves[1].answer, Answer::ofRecords({}));
    EXPECT_EQ(read.moves[2].answer, Answer::ofRecords({1, 2, 10}));
    EXPECT_EQ(read.moves[3].answer, Answer::ofWord("gore levo\n7"));
    EXPECT_EQ(read.moves[4].answer, Answer::ofWord("a\\b"));
    EXPECT_TRUE(read.moves[5].hint);
    EXPECT_EQ(read.moves[6].answer, Answer::ofWord(""));
    struct Bad {
        const char* wire;
        // Counts moves from 0, without the mode's line, while the message counts from 1: "record
        // x" is at 1 and named move 2. A bad mode gives 0 as well, so only the message tells it
        // from a bad first move.
        int64_t at;
        const char* message;
    };
    // The number 99999999999 does not fit 32 bits and must be refused, not wrapped to some other
    // record. Unknown escapes, unknown words and anything after a hint are refused as well.
    for (const Bad& bad : {Bad{"guess\n", 0, "\"guess\" is not a mode: predict, walk-help or walk-grade"},
                           Bad{"predict\nrecord 1\nrecord x\n", 1, "move 2 is not an answer"},
                           Bad{"predict\nrecord 1 2\n", 0, "move 1 is not an answer"},
                           Bad{"predict\nrecord 99999999999\n", 0, "move 1 is not an answer"},
                           Bad{"predict\nword \\q\n", 0, "move 1 is not an answer"},
                           Bad{"predict\nnone\n", 0, "move 1 is not an answer"},
                           Bad{"predict\nhint 1\n", 0, "move 1 is not an answer"}}) {
        // readMoves sees only the text, not the records, so it judges shapes; whether a record
        // exists is left to runExercise.
        const WireMoves refused = readMoves(bad.wire);
        EXPECT_EQ(refused.errorAt, bad.at) << bad.wire;
        EXPECT_EQ(refused.error, bad.message) << bad.wire;
    }
}

// ---- a walk that leaves the program's ----

// The square joins two pairs, 0-1 and 2-3 (sorted: 0 0, 0 4, 4 0, 4 4).
// The program's upper left end moves 0 -> 1 at once; kept at 0 instead,
// with the rule's moves from there on (hints), no flag of the upper tangent
// is set: the upper loop is not entered, and the first loop step is the
// lower left end's, re-marked by the lower right end's move to 2. The
// tangents 0-3 and 0-2 then cut off 1, whose corner the final check finds
// missed.
TEST(ExerciseWalkGrade, GoesOnFromTheStateItsMovesMade) {
    const std::vector<HullVertex> records = recordsOf(square);
    const ProgramWalk program = programOf(records);
    // The whole scenario rests on the program leaving 0 at once. If it stayed, the move below
    // would be right and the walks would not part.
    ASSERT_EQ(program.answers[0], Answer::ofRecord(1));
    std::vector<Move> moves{Move{false, Answer::ofRecord(0)}};
    const auto hint = Move{true, {}};
    // These fill indices 1 to 7, the rest of the first round: four ends, each with a step and a
    // console question. The next open question is then index 8, the first of the loops.
    for (int k = 0; k < 7; ++k) moves.push_back(hint);
    // the program's own move at 4, given where the question is another one
    moves[4] = Move{false, program.answers[4]};
    Exercise e = run(records, ExerciseMode::walkGrade, moves);
    ASSERT_EQ(e.errorAt, -1) << e.error;
    ASSERT_TRUE(e.open.has_value());
    EXPECT_EQ(e.open->kind, QuestionKind::step);
    EXPECT_EQ(e.open->end, TangentEnd::lowerLeft);
    // The lower left end is measured against 2, where the lower right end has gone since, and no
    // longer against 3.
    EXPECT_EQ(e.open->fixed, 2);
    EXPECT_EQ(program.questions[8].end, TangentEnd::upperLeft);  // the program's upper loop
    // The frame goes by the index in the walk, not by the question: this one is about another end,
    // yet it names the frame of the program's question 8.
    EXPECT_EQ(e.open->frame, program.questions[8].frame);
    EXPECT_EQ(e.ends->upperLeft, 0);
    EXPECT_EQ(e.ends->lowerRight, 2);
    // the upper right end's first step saw the student's fixed end, not the program's
    EXPECT_EQ(e.moves[4].question.fixed, 0);
    // A move matches only if the question is the program's too. Here the given answer equals the
    // right one, and it still does not count, because it answers another question.
    EXPECT_FALSE(e.moves[4].question.sameAs(program.questions[4]));
    EXPECT_EQ(e.moves[4].given, e.moves[4].right);
    EXPECT_FALSE(e.moves[4].matched);
    // The four hints are indices 8 to 11, the lower loop. The tangents follow at 12, in the order
    // upper left, upper right, lower left, lower right, then the cut-off records at 13 and the
    // final check at 14.
    for (int k = 0; k < 4; ++k) moves.push_back(hint);
    moves.push_back(Move{false, Answer::ofRecords({0, 3, 0, 2})});
    moves.push_back(Move{false, Answer::ofRecords({1})});
    moves.push_back(hint);
    e = run(records, ExerciseMode::walkGrade, moves);
    ASSERT_EQ(e.errorAt, -1) << e.error;
    EXPECT_FALSE(e.open.has_value());
    EXPECT_EQ(e.moves[12].question.kind, QuestionKind::tangents);
    EXPECT_EQ(e.moves[14].given, Answer::ofRecords({1}));  // the corner the walk's outline missed
    EXPECT_EQ(e.grade.firstWrong, 0);
    // The walk took 15 moves, but the total stays the program's 17, so walks of different length
    // are graded on the same scale.
    EXPECT_EQ(e.grade.total, static_cast<int64_t>(program.questions.size()));
    // Six in the first round, as index 4 was overwritten, four in the loop and one at the final
    // check.
    EXPECT_EQ(e.grade.hints, 11);
    // its own tangents, right from its state, are not the program's move there
    EXPECT_FALSE(e.moves[12].matched);
    // The right answer shown is the program's at the same index, whatever the walk's own state
    // asks for.
    EXPECT_EQ(e.moves[12].right, program.answers[12]);
    // The advice counts moves from 1, so this is index 0, the move where the walk left the
    // program's.
    EXPECT_NE(e.moves[12].advice.find("from move 1 on"), std::string::npos) << e.moves[12].advice;
    ASSERT_EQ(e.cycles.size(), 1u);
    EXPECT_EQ(e.cycles[0], programOutline(records));  // the exact hull, linked after the final check
}

// A base case's turn, taken as given, links the three that way round.
TEST(ExerciseWalkGrade, LinksABaseCaseAsItsTurnIsGiven) {
    const std::vector<HullVertex> records = recordsOf("0 0\n1 1\n2 0\n");  // a right turn: 0, 2, 1 by next
    const std::vector<Move> left{Move{false, Answer::ofWord("left")}};
    // Only the base case is answered and the final check is still open, so the cycle seen is the
    // one this move linked, not yet replaced by the exact hull.
    const Exercise given = run(records, ExerciseMode::walkGrade, left);
    ASSERT_EQ(given.cycles.size(), 1u);
    EXPECT_EQ(given.cycles[0], (std::vector<int32_t>{0, 1, 2}));
    EXPECT_FALSE(given.moves[0].matched);
    const Exercise helped = run(records, ExerciseMode::walkHelp, left);
    EXPECT_EQ(helped.cycles[0], (std::vector<int32_t>{0, 2, 1}));
    // A line links the three in sorted order, the same cycle as a left turn.
    const Exercise line = run(records, ExerciseMode::walkGrade, {Move{false, Answer::ofWord("line")}});
    EXPECT_EQ(line.cycles[0], (std::vector<int32_t>{0, 1, 2}));
}

// In walk-help the program's move takes the wrong one's place.
TEST(ExerciseWalkHelp, KeepsTheProgramsState) {
    const std::vector<HullVertex> records = recordsOf(square);
    const ProgramWalk program = programOf(records);
    std::vector<Move> moves{Move{false, Answer::ofRecord(0)}};
    // Each later answer is the program's own. They can match only if the wrong first move left no
    // trace in the state, which is why all but one must.
    for (std::size_t k = 1; k < program.answers.size(); ++k) moves.push_back(Move{false, program.answers[k]});
    const Exercise e = run(records, ExerciseMode::walkHelp, moves);
    ASSERT_EQ(e.errorAt, -1) << e.error;
    EXPECT_EQ(e.grade.matched, static_cast<int64_t>(program.answers.size()) - 1);
    EXPECT_EQ(e.grade.firstWrong, 0);
    EXPECT_FALSE(e.open.has_value());
}

// ---- frames ----

// Each question's frame is the program's frame of the same event.
TEST(ExerciseFrames, EachQuestionNamesTheFrameThatShowsItsAnswer) {
    // The sets include a join that fails, so the tangents question is also met with the frame that
    // takes the place of the usual one.
    for (const char* example : {"worked-join", "search-reaches-its-bound", "unit-square-join-fails", "walk-misses-a-corner"}) {
        SCOPED_TRACE(example);
        std::vector<HullVertex> v = recordsOf(slurp(fs::path(HULLVIEW_SOURCE_DIR) / "examples" / example / "koord.txt"));
        // The order matters: the program's walk uses its own copy, the census is taken for the
        // recorder, and only then tellBuild is handed the records themselves. finish comes after
        // the telling, when the frames are recorded.
        const ProgramWalk program = programOf(v);
        const auto count = static_cast<int32_t>(v.size());
        const BuildCensus census = takeCensus(v.data(), count);
        FrameRecorder recorder(census, pageDepth(census));
        TextOut account;
        tellBuild(account, v.data(), count, recorder);
        const PageData data = recorder.finish();
        for (std::size_t k = 0; k < program.questions.size(); ++k) {
            const Question& q = program.questions[k];
            // Stops the test before an index past the frames is used below.
            ASSERT_LT(q.frame, static_cast<int32_t>(data.frames.size()));
            const PageFrame& f = data.frames[static_cast<std::size_t>(q.frame)];
            switch (q.kind) {
                case QuestionKind::baseCase: EXPECT_EQ(f.kind, FrameKind::baseCase); break;
                case QuestionKind::step:
                // A step and its console question share one frame, since what the step prints is
                // shown with it. So both must name the same end and starting record.
                case QuestionKind::console:
                    EXPECT_EQ(f.kind, FrameKind::step);
                    EXPECT_EQ(f.from, q.from);
                    EXPECT_EQ(f.end, static_cast<int32_t>(q.end));
                    break;
                case QuestionKind::tangents:
                    EXPECT_TRUE(f.kind == FrameKind::tangents || f.kind == FrameKind::joinFails) << k;
                    break;
                case QuestionKind::cutOff: EXPECT_EQ(f.kind, FrameKind::relinked); break;
                case QuestionKind::finalCheck: EXPECT_EQ(f.kind, FrameKind::finalCheck); break;
            }
        }
    }
}

// ---- the JSON ----

TEST(ExerciseJson, HoldsTheContractsFieldsAndNoAnswerInTheOpenQuestion) {
    const std::vector<HullVertex> records = recordsOf(square);
    // Staying at 0 is wrong, as the program moves to 1. One move is enough to have a marked move,
    // an open question and a first wrong move in the same JSON.
    const Exercise e = run(records, ExerciseMode::predict, {Move{false, Answer::ofRecord(0)}});
    const nlohmann::json j = nlohmann::json::parse(exerciseJson(e));
    EXPECT_EQ(j["format"], "hullview-exercise 1");
    EXPECT_EQ(j["questions"], 17);
    const nlohmann::json& move = j["moves"][0];
    // A record is written as a number, while the console answers below are strings, so the page
    // can tell the two apart.
    EXPECT_EQ(move["given"], 0);
    EXPECT_EQ(move["right"], 1);
    EXPECT_EQ(move["matched"], false);
    EXPECT_EQ(move["mistake"], "halvesSwapped");
    EXPECT_EQ(move["question"]["kind"], "step");
    EXPECT_EQ(move["question"]["end"], "upperLeft");
    const nlohmann::json& open = j["open"];
    EXPECT_EQ(open["index"], 1);
    EXPECT_EQ(open["kind"], "console");
    EXPECT_FALSE(open.contains("right"));
    // An empty output is a choice like the others and needs a label in words, or it would show as
    // nothing at all. A line break in an answer is likewise spelled out as "then" in its label.
    ASSERT_EQ(open["choices"].size(), 11u);
    EXPECT_EQ(open["choices"][0]["answer"], "");
    EXPECT_EQ(open["choices"][0]["label"], "nothing");
    EXPECT_EQ(open["choices"][10]["answer"], "gore levo\n9");
    EXPECT_EQ(open["choices"][10]["label"], "gore levo, then 9");
    // Upper left, upper right, lower left, lower right. The ends began at 0 and 3; the upper left
    // one stands at 1 although 0 was given, because in predict the program's move is the one
    // taken.
    EXPECT_EQ(j["state"]["ends"], nlohmann::json::array({1, 3, 0, 3}));
    EXPECT_EQ(j["state"]["cycles"], nlohmann::json::array({nlohmann::json::array({0, 1}), nlohmann::json::array({2, 3})}));
    EXPECT_EQ(j["state"]["console"], "\nuneto: 4");
    EXPECT_EQ(j["grade"]["firstWrong"]["index"], 0);
    EXPECT_EQ(j["grade"]["total"], 17);
    // With no move given the first step is the open question. Record 0 has 1 as both prev and
    // next, so the two neighbours become one choice and there are two in all, not three.
    const Exercise step = run(records, ExerciseMode::predict, {});
    const nlohmann::json choices = nlohmann::json::parse(exerciseJson(step))["open"]["choices"];
    EXPECT_EQ(choices, nlohmann::json::parse(R"([{"answer":0,"label":"stays at 0"},{"answer":1,"label":"to 1, its prev and next"}])"));
}

}  // namespace
