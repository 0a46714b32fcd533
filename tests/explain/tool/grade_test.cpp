// hullview-explain --grade: attempt files graded anew, a line each or a
// CSV table, in the tool's language; each file that cannot be graded named
// on standard error with why, the others still graded, exit 1.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/command_runner.h"
#include "support/program_runner.h"

namespace {

namespace fs = std::filesystem;
using testing_support::CommandResult;
using testing_support::runCommand;
using testing_support::TempDir;

// The kept attempt files, read in place. Tests that need another file name or extra files copy
// from here into a TempDir, so this folder stays as it is.
const fs::path attempts = fs::path(HULLVIEW_SOURCE_DIR) / "tests/explain/tool/attempts";

// Runs the tool with dir as its working folder, so files are given by bare name and the expected
// lines hold no path that differs between machines.
CommandResult grade(const std::vector<std::string>& args, const fs::path& dir = attempts) {
    return runCommand(HULLVIEW_EXPLAIN_BINARY, args, dir);
}

// The expected plain lines are shared by the tests below. Each ends in its own newline, so joining
// them gives the whole standard output for files graded in that order.
const std::string squareLine = "square-predicted.json: 4 points, 2 of 17 moves matched, first wrong move 3 (step), 1 hint\n";
const std::string uniformLine = "uniform-walked.json: 5 points, 0 of 18 moves matched, first wrong move 3 (console), 2 hints\n";

// The square's file says it scored 4 of 4 and the shape's 99 of 99: neither is read.
TEST(Grade, GradesEachAttemptAnewInALine) {
    const CommandResult r = grade({"--grade", "square-predicted.json", "uniform-walked.json"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, squareLine + uniformLine);
    EXPECT_EQ(r.err, "");
}

TEST(Grade, WritesATableWithCsv) {
    const CommandResult r = grade({"--grade", "--csv", "square-predicted.json", "uniform-walked.json"});
    EXPECT_EQ(r.status, 0) << r.err;
    // One header serves both rows, which follow the order of the arguments. The figures are those
    // of the plain lines (4 points, 2 of 17, first wrong 3, 1 hint); the mode is a column only
    // here.
    EXPECT_EQ(r.out,
              "file,points,mode,matched,total,first_wrong,hints\n"
              "square-predicted.json,4,predict,2,17,3,1\n"
              "uniform-walked.json,5,walk-grade,0,18,3,2\n");
    // a name with a comma or a quote is quoted, as a spreadsheet reads it
    TempDir dir;
    // The copy keeps the contents and changes only the name, so a difference in the row can come
    // from nothing but the quoting.
    fs::copy_file(attempts / "square-predicted.json", dir.path() / "group 2, \"A\".json");
    const CommandResult quoted = grade({"--grade", "--csv", "group 2, \"A\".json"}, dir.path());
    // The field is wrapped in quotes for its comma, and each quote inside is doubled: "A" becomes
    // ""A"". The other fields stay bare.
    EXPECT_EQ(quoted.out, "file,points,mode,matched,total,first_wrong,hints\n\"group 2, \"\"A\"\".json\",4,predict,2,17,3,1\n");
}

TEST(Grade, SpeaksTheToolsLanguage) {
    // One good and one bad file in the same run, so that both standard output and the messages on
    // standard error are seen in the chosen language.
    const CommandResult r = grade({"--lang", "sr", "--grade", "square-predicted.json", "not-json.json"});
    EXPECT_EQ(r.status, 1);
    // The kind of move, (step), stays as in the English line; only the words around it change.
    EXPECT_EQ(r.out, "square-predicted.json: 4 tačke, 2 od 17 poteza se poklapa, prvi pogrešan potez 3 (step), 1 nagoveštaj\n");
    EXPECT_EQ(r.err, "hullview-explain: not-json.json: nije JSON (na bajtu 1)\n");
}

// Every bad file gets its line, the good ones between them are still graded.
TEST(Grade, NamesEachFileThatCannotBeGradedAndGradesTheOthers) {
    TempDir dir;
    // missing.json is left out on purpose: it is named on the command line below but never made.
    for (const char* name : {"square-predicted.json", "uniform-walked.json", "not-json.json", "cut-off.json",
                             "not-an-attempt.json", "unknown-shape.json", "past-the-end.json"})
        fs::copy_file(attempts / name, dir.path() / name);
    {
        // ten MiB of moves: refused by its size, not read whole
        std::ofstream big(dir.path() / "ten-mib.json", std::ios::binary);
        // The start is a proper attempt on a square of side 4, so the size is the only reason to
        // refuse it.
        big << R"({"format":"hullview-attempt 1","points":"0 0\n4 0\n4 4\n0 4\n","mode":"predict","moves":[)";
        // 655360 entries of 14 bytes make 9175040 bytes, more than twice the 4 MiB the message
        // allows.
        for (int k = 0; k < (10 << 20) / 16; ++k) big << R"({"hint":true},)";
        // The last entry has no comma, which keeps the JSON well formed. The closing brace below
        // then destroys the stream, so everything is written out before the tool runs.
        big << R"({"hint":true}]})";
    }
    // The good files stand between bad ones, so a tool that stopped at the first failure would
    // lose both their lines.
    const CommandResult r = grade({"--grade", "not-json.json", "square-predicted.json", "cut-off.json", "not-an-attempt.json",
                                   "uniform-walked.json", "unknown-shape.json", "past-the-end.json", "ten-mib.json",
                                   "missing.json"},
                                  dir.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, squareLine + uniformLine);
    // The messages follow the order of the arguments, with the good files passed over. Moves are
    // counted from 1, so with 17 questions move 18 is the first one too many.
    EXPECT_EQ(r.err,
              "hullview-explain: not-json.json: not JSON (at byte 1)\n"
              "hullview-explain: cut-off.json: not JSON: it ends too soon (cut off?)\n"
              "hullview-explain: not-an-attempt.json: not an attempt: its \"format\" is not \"hullview-attempt 1\"\n"
              "hullview-explain: unknown-shape.json: its shape is not one hullview-points makes: hullview-points: unknown "
              "shape 'spiral'; see --help\n"
              "hullview-explain: past-the-end.json: move 18: past the walk's end, after its 17 questions\n"
              "hullview-explain: ten-mib.json: larger than an attempt file may be (at most 4 MiB): not read further\n"
              "hullview-explain: missing.json: cannot read it: No such file or directory\n");
}

// What an attempt's fields must be, each case one file.
TEST(Grade, SaysWhatAnAttemptLacks) {
    // text is either a whole file or only what follows the shared head; its first character tells
    // which.
    struct Case {
        const char* text;
        const char* message;
    };
    const char* const head = R"({"format":"hullview-attempt 1",)";
    // Most cases break one thing, so the message can only be about that. Giving both points and a
    // shape is refused with the same words as giving neither. An empty answer list passes as a
    // move, which is why the next one is named as move 2. 4294967296 is 2 to the 32nd, one more
    // than 32 bits hold, and must be refused, not wrapped to 0. "1 1 2 2" is two points, hence
    // records 0..1.
    const Case cases[] = {
        {"[1, 2]", "not an attempt: its \"format\" is not \"hullview-attempt 1\""},
        {R"({"format":"hullview-attempt 1","points":"1 1","moves":[]})", "its \"mode\" is not predict, walk-help or walk-grade"},
        {R"({"format":"hullview-attempt 1","mode":"walk","points":"1 1","moves":[]})",
         "its \"mode\" is not predict, walk-help or walk-grade"},
        {R"("mode":"predict","moves":[]})", "it names no points: a \"points\" text or a \"shape\" is wanted"},
        {R"("mode":"predict","points":"1 1","shape":{"name":"uniform","count":3},"moves":[]})",
         "it names no points: a \"points\" text or a \"shape\" is wanted"},
        {R"("mode":"predict","shape":{"name":"uniform"},"moves":[]})", "its shape wants a \"name\" and a \"count\""},
        {R"("mode":"predict","shape":{"name":"uniform","count":0},"moves":[]})",
         "its shape is not one hullview-points makes: hullview-points: COUNT must be a whole number from 1 to "
         "1073741824, not '0'"},
        {R"("mode":"predict","points":"1 1 2 2"})", "it holds no \"moves\" list"},
        {R"("mode":"predict","points":"1 1 2 2","moves":[{"answer":[]},{"answer":{"x":1}}]})", "move 2 is not an answer"},
        {R"("mode":"predict","points":"1 1 2 2","moves":[{"answer":1.5}]})", "move 1 is not an answer"},
        {R"("mode":"predict","points":"1 1 2 2","moves":[{"hint":false}]})", "move 1 is not an answer"},
        {R"("mode":"predict","points":"1 1 2 2","moves":[{"answer":4294967296}]})", "move 1 is not an answer"},
        {R"("mode":"predict","points":"1 1 2 2","moves":[{"answer":[2]}]})",
         "move 1: record 2 is not one of the records 0..1"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        // A text that starts with a quote is a field list and gets the head, which already has the
        // opening brace and the comma; one that starts with a brace or a bracket is used as it is.
        const std::string text = c.text[0] == '"' ? head + std::string(c.text) : std::string(c.text);
        // The unnamed stream closes at the end of the statement, before the tool reads the file,
        // and opening it again empties what the last case wrote.
        std::ofstream(dir.path() / "a.json", std::ios::binary) << text;
        const CommandResult r = grade({"--grade", "a.json"}, dir.path());
        EXPECT_EQ(r.status, 1) << text;
        EXPECT_EQ(r.out, "") << text;
        EXPECT_EQ(r.err, "hullview-explain: a.json: " + std::string(c.message) + "\n") << text;
    }
}

// A wrong command line ends with status 2, apart from the status 1 of a file that cannot be
// graded.
TEST(Grade, TakesNoPageAndWantsAFile) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // Case is spelled out for each element because the loop cannot deduce a type from bare nested
    // braces.
    for (const Case& c : {Case{{"--grade"}, "--grade needs an attempt file (see --help)"},
                          Case{{"--grade", "a.json", "--html", "p.html"}, "--grade makes no page nor pictures (see --help)"},
                          Case{{"--csv", "koord.txt"}, "--csv is for --grade (see --help)"}}) {
        const CommandResult r = grade(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, "hullview-explain: " + std::string(c.message) + "\n");
    }
}

}  // namespace
