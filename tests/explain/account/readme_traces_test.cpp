// What the README says about the examples' traces, held to the programs:
// each of its step tables against hullview-explain's account of the same
// example, row by row, and the table's printed column, joined, against
// hullview's console; the prose claims against the account, the console
// or the plain walk.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "driver/program.h"
#include "hull/sort.h"
#include "support/hull_checks.h"
#include "support/command_runner.h"
#include "support/program_runner.h"
#include "support/reference_walk.h"

namespace {

namespace fs = std::filesystem;
// The build must define this macro as the root of the source tree; README.md and the examples are
// found from it, whatever directory the test runs in.
const fs::path sourceDir = HULLVIEW_SOURCE_DIR;

// Reads in binary so that the bytes arrive unchanged. A file that cannot be opened gives an empty
// string, not an error; the tests that read the README notice this through their minimum counts of
// tables, blocks or rows.
std::string slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The newlines are dropped. A last line without a newline is still returned, and a final newline
// adds no empty line after it, so "a\n\nb\n" gives "a", "" and "b".
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Strips spaces and no other white space. A text of spaces alone becomes empty, which lets an
// empty table cell be recognised with empty().
std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A C string as the account quotes it: \n, \\, \" and \xHH.
std::string unquoted(const std::string& quoted) {
    // Starts after the opening quote and stops before the closing one, so the caller must pass the
    // text with both. The bound also keeps quoted[i + 1] inside the string.
    std::string out;
    for (size_t i = 1; i + 1 < quoted.size(); ++i) {
        if (quoted[i] != '\\') {
            out += quoted[i];
        } else if (quoted[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else if (quoted[i + 1] == 'x') {
            out += static_cast<char>(std::stoi(quoted.substr(i + 2, 2), nullptr, 16));
            // Skips x and the two digits, and the loop's own increment finishes the escape: \x41
            // takes four characters and yields one byte.
            i += 3;
        } else {
            out += quoted[++i];
        }
    }
    return out;
}

// ---- the account ----

struct Step {
    std::string end;  // "upper left", ...
    int from = 0;
    std::optional<int> to;  // none when it stayed
    int fixed = 0, prev = 0, next = 0, code = 0;
    std::string meaning;  // "prev above, next below"
    std::string action;   // "moves to prev", "stays", ...
    std::string writes;   // the bytes printed
};

struct Join {
    // Keyed by the number the account prints, so that a table row can look its step up directly
    // and a loop over the map runs in the order the steps were made.
    std::map<int, Step> steps;
    std::string upperTangent, lowerTangent;  // "0-3"
    std::string failure;                     // the failure line, or empty
};

struct Account {
    std::map<std::string, Join> joins;  // by "lo..hi"
    // Kept apart because the map sorts names as text, where "0..11" comes before "0..5"; the map's
    // last entry need not be the last join made.
    std::string lastJoin;
    std::vector<std::string> lines;
};

// Runs the explaining program on the example's koord.txt and sorts its lines into joins and steps.
// Lines that fit none of the patterns are still kept in lines, where the prose tests look for
// them. A bad exit status is reported, but whatever was printed is still parsed.
Account accountOf(const std::string& example) {
    const testing_support::CommandResult run =
        testing_support::runCommand(HULLVIEW_EXPLAIN_BINARY, {(sourceDir / "examples" / example / "koord.txt").string()});
    EXPECT_EQ(run.status, 0) << run.err;
    const std::regex joinLine(R"(^join (\d+\.\.\d+): .*)");
    // Matches a step line as a whole. If the account's wording changes shape, the line no longer
    // matches, its step is absent from the map, and the table test fails when it looks for that
    // step. The rule's words between the parentheses may contain no parentheses themselves.
    const std::regex stepLine(
        R"(^  (\d+)\. (upper left|upper right|lower left|lower right) (\d+) (?:-> (\d+)|stays) \(fixed (\d+); prev (\d+), next (\d+)\), code (\d): ([a-z ,]+), ([a-z ,]+) \([^()]+\); writes (nothing|".*")$)");
    const std::regex tangentsLine(R"(^  tangents: upper (\d+-\d+), lower (\d+-\d+)$)");
    Account account;
    account.lines = linesOf(run.out);
    // The join that following lines belong to, null until the first join line. The pointer stays
    // valid while more joins are added, since std::map does not move its elements.
    Join* join = nullptr;
    for (const std::string& line : account.lines) {
        std::smatch m;
        if (std::regex_match(line, m, joinLine)) {
            account.lastJoin = m[1];
            join = &account.joins[account.lastJoin];
        } else if (join != nullptr && std::regex_match(line, m, stepLine)) {
            Step s;
            s.end = m[2];
            s.from = std::stoi(m[3]);
            if (m[4].matched) s.to = std::stoi(m[4]);
            s.fixed = std::stoi(m[5]);
            s.prev = std::stoi(m[6]);
            s.next = std::stoi(m[7]);
            s.code = std::stoi(m[8]);
            s.meaning = m[9];
            s.action = m[10];
            // The account writes the bare word nothing for a step without output, and a quoted
            // string otherwise. Both become plain bytes here, so they compare directly with
            // printedBytes.
            s.writes = m[11] == "nothing" ? "" : unquoted(m[11]);
            join->steps[std::stoi(m[1])] = s;
        } else if (join != nullptr && std::regex_match(line, m, tangentsLine)) {
            join->upperTangent = m[1];
            join->lowerTangent = m[2];
        } else if (join != nullptr && line.starts_with("  the join fails: ")) {
            // 18 is the length of the prefix just tested, its two leading spaces included; what
            // remains is the reason alone.
            join->failure = line.substr(18);
        }
    }
    return account;
}

// Runs the program in a temporary directory on a copy of the example's koord.txt, so the run does
// not take place in the source tree. The directory object must live until the run has ended.
std::string consoleOf(const std::string& example) {
    const testing_support::TempDir dir;
    fs::copy_file(sourceDir / "examples" / example / "koord.txt", dir.path() / "koord.txt");
    const auto result = testing_support::runProgram(dir.path());
    EXPECT_FALSE(result.timedOut);
    return result.out;
}

// ---- the README's step tables ----

// A table whose header begins "| # | Printed" or "| Join | # | Printed",
// under the nearest heading naming `examples/NAME`: its rows by column name.
struct StepTable {
    std::string example;
    std::vector<std::map<std::string, std::string>> rows;
};

// Begins after the leading bar and closes a cell at each further one; text after the last bar is
// dropped. Empty cells are kept, so later cells stay under their column: "|  | `7` |" gives "" and
// "`7`".
std::vector<std::string> cellsOf(const std::string& row) {
    std::vector<std::string> cells;
    std::string cell;
    for (size_t i = 1; i < row.size(); ++i) {
        if (row[i] == '|') {
            cells.push_back(trimmed(cell));
            cell.clear();
        } else {
            cell += row[i];
        }
    }
    return cells;
}

std::vector<StepTable> readmeStepTables() {
    const std::regex exampleHeading(R"(^#+ .*`examples/([a-z-]+)`.*)");
    std::vector<StepTable> tables;
    std::string example;
    std::vector<std::string> header;
    for (const std::string& line : linesOf(slurp(sourceDir / "README.md"))) {
        std::smatch m;
        // The example stays in force until another heading names one, so a table under a plain
        // subheading still belongs to the example above it.
        if (std::regex_match(line, m, exampleHeading)) example = m[1];
        if (!line.starts_with("|")) {
            // A line outside a table ends the current one. With header empty, rows of other kinds
            // of table are passed over, and a non-empty header means that tables.back() exists.
            header.clear();
            continue;
        }
        if (line.starts_with("| # | Printed |") || line.starts_with("| Join | # | Printed |")) {
            header = cellsOf(line);
            tables.push_back(StepTable{example, {}});
        } else if (!header.empty() && !line.starts_with("|---")) {
            const std::vector<std::string> cells = cellsOf(line);
            std::map<std::string, std::string> row;
            // Cells are stored under their column's name, so columns can be told apart whatever
            // their order. A row with fewer cells than the header lacks the later names, and
            // reading one of those with at() throws.
            for (size_t k = 0; k < header.size() && k < cells.size(); ++k) row[header[k]] = cells[k];
            tables.back().rows.push_back(row);
        }
    }
    return tables;
}

// The bytes a "Printed" cell stands for: `gore levo`, then `9` is
// "gore levo\n9"; the count's row stands for "\nuneto: N".
std::string printedBytes(const std::string& cell) {
    std::string bytes;
    // Text outside backticks, such as ", then", is dropped. The regex needs a name of its own
    // because the iterator keeps a pointer to it, and a temporary would be gone before the loop
    // began.
    const std::regex token("`([^`]*)`");
    for (auto it = std::sregex_iterator(cell.begin(), cell.end(), token); it != std::sregex_iterator(); ++it) {
        const std::string text = (*it)[1];
        if (text.starts_with("uneto: ")) {
            bytes += "\n" + text;
        } else if (text.starts_with("gore ")) {
            bytes += text + "\n";
        } else {
            bytes += text;
        }
    }
    return bytes;
}

// "0–5" as the account names the join, "0..5"; a table without the column
// is of a build with one join.
std::string joinOf(const std::map<std::string, std::string>& row, const Account& account) {
    // Without a Join column the answer is clear when the account has exactly one join. Otherwise
    // the name is empty, and the caller's check that such a join exists fails.
    const auto column = row.find("Join");
    if (column == row.end()) return account.joins.size() == 1 ? account.joins.begin()->first : "";
    std::string name = column->second;
    // The README writes ranges with an en dash, which takes several bytes in UTF-8, so the
    // replacement covers dash.size() bytes and not one.
    const std::string dash = "\u2013";
    const size_t at = name.find(dash);
    return at == std::string::npos ? name : name.replace(at, dash.size(), "..");
}

std::string withHyphen(std::string text) {
    const std::string dash = "\u2013";
    for (size_t at; (at = text.find(dash)) != std::string::npos;) text.replace(at, dash.size(), "-");
    return text;
}

// Rebuilds each cell from the account's step and compares text with text. "Fixed end" may be
// absent from a table; the other columns are read with at() and must be there. The join is needed
// for the tangent that a staying end may have settled.
void checkRow(const std::map<std::string, std::string>& row, const Step& step, const Join& join) {
    EXPECT_EQ(row.at("Step"), step.end);
    if (row.contains("Fixed end")) {
        EXPECT_EQ(row.at("Fixed end"), std::to_string(step.fixed));
    }
    EXPECT_EQ(row.at("Moving end (prev, next)"),
              std::to_string(step.from) + " (" + std::to_string(step.prev) + ", " + std::to_string(step.next) + ")");
    EXPECT_EQ(row.at("Code"), std::to_string(step.code) + ": " + step.meaning);
    EXPECT_EQ(printedBytes(row.at("Printed")), step.writes);
    const std::string result = row.at("Result");
    if (step.to) {
        // A move is the action and the record reached, for example "moves to prev, 2". No tangent
        // can follow in such a cell, hence the return.
        EXPECT_EQ(result, step.action + ", " + std::to_string(*step.to));
        return;
    }
    EXPECT_TRUE(result == "stays" || result.starts_with("stays: ")) << result;
    // The middle is .+ because this regex works on single bytes and the en dash is more than one.
    // "stays: the upper tangent is 0–3" yields 0–3, turned into 0-3 to match the account's form.
    const std::regex tangent(R"(stays: the (upper|lower) tangent is (\d+.+\d+))");
    std::smatch t;
    if (std::regex_match(result, t, tangent)) {
        EXPECT_EQ(withHyphen(t[2]), t[1] == "upper" ? join.upperTangent : join.lowerTangent) << result;
    }
}

TEST(ReadmeTraces, EachStepTableIsTheAccountAndThePrintedColumnIsTheConsole) {
    const std::vector<StepTable> tables = readmeStepTables();
    // Without this minimum a README whose tables are no longer recognised would leave nothing to
    // loop over, and the test would pass.
    ASSERT_GE(tables.size(), 2u) << "the README's step tables were not found";
    for (const StepTable& table : tables) {
        SCOPED_TRACE(table.example);
        ASSERT_FALSE(table.example.empty()) << "a step table under no heading naming its example";
        const Account account = accountOf(table.example);
        std::string printed;
        for (const auto& row : table.rows) {
            // Added before the row is checked, so that the count's row, which has no step number
            // and is skipped next, still contributes its "\nuneto: N" to the text compared with
            // the console.
            printed += printedBytes(row.at("Printed"));
            if (row.at("#").empty()) continue;  // the count
            const std::string joinName = joinOf(row, account);
            SCOPED_TRACE("join " + joinName + ", step " + row.at("#"));
            ASSERT_TRUE(account.joins.contains(joinName));
            const Join& join = account.joins.at(joinName);
            const auto step = join.steps.find(std::stoi(row.at("#")));
            ASSERT_NE(step, join.steps.end());
            checkRow(row, step->second, join);
        }
        EXPECT_EQ(printed, consoleOf(table.example));
    }
}

// The console block under each example's heading is what the program prints.
TEST(ReadmeTraces, EachConsoleBlockIsTheConsole) {
    const std::vector<std::string> lines = linesOf(slurp(sourceDir / "README.md"));
    const std::regex exampleHeading(R"(^### .*`examples/([a-z-]+)`.*)");
    int blocks = 0;
    for (size_t k = 0; k < lines.size(); ++k) {
        std::smatch m;
        if (!std::regex_match(lines[k], m, exampleHeading)) continue;
        // Looks for the block only as far as the next line beginning with #, so that an example
        // without one does not take the block of the example after it.
        size_t open = k + 1;
        while (open < lines.size() && lines[open] != "```text" && !lines[open].starts_with("#")) ++open;
        if (open == lines.size() || lines[open] != "```text") continue;
        std::string block;
        for (size_t at = open + 1; at < lines.size() && lines[at] != "```"; ++at) block += lines[at] + "\n";
        // the console ends inside its last line; the block ends that line
        std::string console = consoleOf(m[1]);
        if (!console.ends_with("\n")) console += "\n";
        EXPECT_EQ(block, console) << m[1];
        ++blocks;
    }
    EXPECT_GE(blocks, 2);
}

// ---- the prose ----

std::vector<HullVertex> sortedRecords(const std::string& example) {
    VertexArray array;
    EXPECT_EQ(readVertices((sourceDir / "examples" / example / "koord.txt").c_str(), array), ReadResult::ok);
    sortVertices(array.vertices, array.vertexCount);
    std::vector<HullVertex> v(array.vertices, array.vertices + array.vertexCount);
    std::free(array.vertices);
    return v;
}

// "Without that second try the join would stop on the tangent 1–3 with
// point 0 above it, and the finished outline would leave out (325, 600)."
TEST(ReadmeTraces, WithoutTheSecondTryElevenPointsLosesAPoint) {
    std::vector<HullVertex> v = sortedRecords("eleven-points");
    // Pins the record number to the point the README names; if the example's data changed, the
    // checks on record 3 below would be about some other point.
    ASSERT_EQ(v[3].x, 325);
    ASSERT_EQ(v[3].y, 600);
    // The walk sets links in the vector it is given. Working on copies leaves v unlinked for the
    // later runs, and v itself is used up last.
    std::vector<HullVertex> withSecondTry = v;
    reference_walk::run(withSecondTry);
    // Collects the outline by way of the links and looks for the record's number in it, so it
    // makes sense only for a vector that has been walked.
    const auto holds = [](const std::vector<HullVertex>& w, int32_t record) {
        const std::vector<int32_t> outline = hull_checks::outlineOf(w.data(), static_cast<int32_t>(w.size()));
        return std::find(outline.begin(), outline.end(), record) != outline.end();
    };
    EXPECT_TRUE(holds(withSecondTry, 3));
    // the first join alone: records 0..5 are its range
    std::vector<HullVertex> firstJoin(v.begin(), v.begin() + 6);
    reference_walk::Walk(firstJoin, reference_walk::Reexamine::never).build();
    // An upper tangent is linked from its left end by prev and from its right end by next, so
    // these two links together say that it runs between 1 and 3.
    EXPECT_EQ(firstJoin[1].prev, 3) << "the upper tangent does not end on 1 and 3";
    EXPECT_EQ(firstJoin[3].next, 1);
    // A positive cross product puts point 0 to the left of the direction from 1 to 3. As x grows
    // from 1 to 3 in the sorted records, left means above.
    EXPECT_GT(hull_checks::crossOf(v[1], v[3], v[0]), 0) << "point 0 is not above the line from 1 to 3";
    reference_walk::Walk(v, reference_walk::Reexamine::never).build();
    EXPECT_FALSE(holds(v, 3));
}

// Claims of the examples' table and of "How this walk differs from the
// textbook's", each a line the account must hold.
TEST(ReadmeTraces, TheProseClaimsAreInTheAccounts) {
    // The claim is the README's wording, shown when a case fails; what is tested is the regex,
    // which must match a whole line of the account, leading spaces included.
    const struct {
        const char* example;
        const char* claim;
        std::regex line;
    } claims[] = {
        {"four-collinear", "both tangents end on the two middle points",
         std::regex(R"(  tangents: upper 1-2, lower 1-2)")},
        {"four-collinear", "which would cut off the first and last, so the join fails",
         std::regex(R"(  the join fails: these tangents would cut off record 0, the first of the range)")},
        {"search-reaches-its-bound", "the search reaches its bound",
         std::regex(R"(  the join fails: the upper search reached its step bound)")},
        {"walk-misses-a-corner", "the outline misses (200, 200)", std::regex(R"(  missed: \d+ \(200, 200\))")},
        {"unit-square-join-fails", "a join fails", std::regex(R"(  the join fails: .*)")},
        {"grid-with-repeats", "the walk closes through every corner",
         std::regex(R"(final check against the exact hull: the outline holds every corner; the walk's outline is kept)")},
    };
    for (const auto& c : claims) {
        const Account account = accountOf(c.example);
        EXPECT_TRUE(std::any_of(account.lines.begin(), account.lines.end(),
                                [&](const std::string& line) { return std::regex_match(line, c.line); }))
            << c.example << ": " << c.claim;
    }
}

// "in the last join the upper-left end goes back and forth between two
// points, on code 7 and then code 3, until the search reaches its bound"
TEST(ReadmeTraces, TheSearchThatReachesItsBoundGoesBackAndForth) {
    const Account account = accountOf("search-reaches-its-bound");
    ASSERT_FALSE(account.joins.empty());
    const Join& last = account.joins.at(account.lastJoin);
    ASSERT_EQ(last.failure, "the upper search reached its step bound");
    std::set<int> places;
    std::vector<int> codes;
    for (const auto& [number, step] : last.steps) {
        // The check starts at step 5 and follows the upper left end alone; steps of the other ends
        // and of the lower search would break the pattern of codes.
        if (number <= 4 || step.end != "upper left") continue;
        places.insert(step.from);
        codes.push_back(step.code);
    }
    EXPECT_EQ(places.size(), 2u);
    ASSERT_GE(codes.size(), 4u);
    // Code 7, prev above and next below, sends an upper end to prev; code 3, prev below and next
    // above, sends it to next. Taking turns, they lead it from one point to the other and back. At
    // least four codes are asked for, so that two full rounds are seen.
    for (size_t k = 0; k < codes.size(); ++k) EXPECT_EQ(codes[k], k % 2 == 0 ? 7 : 3) << "upper-left step " << k;
}

}  // namespace

// The README's table of the nine codes is the table the steps follow.
#include "hull/step_rules.h"

namespace {

// The README's phrase for each rule. A value outside the enumerators gives "?", which then fails
// the comparison with the table's cell.
std::string wordsFor(StepRule rule) {
    switch (rule) {
        case StepRule::stay: return "stay";
        case StepRule::toPrev: return "to prev";
        case StepRule::toNext: return "to next";
        case StepRule::toPrevIfInward: return "to prev, if it is inward";
        case StepRule::toNextIfInward: return "to next, if it is inward";
        case StepRule::toMoreInwardIfInward: return "to the more inward, if it is inward";
    }
    return "?";
}

TEST(ReadmeTraces, TheTableOfTheNineCodesIsTheStepsOwn) {
    const std::regex row(R"(^\| (\d) \| (below|on|above) \| (below|on|above) \| ([^|]+) \| ([^|]+) \| ([^|]*)\|$)");
    const char* const sides[] = {"below", "on", "above"};
    int rows = 0;
    for (const std::string& line : linesOf(slurp(sourceDir / "README.md"))) {
        std::smatch m;
        if (!std::regex_match(line, m, row)) continue;
        const int code = std::stoi(m[1]);
        SCOPED_TRACE("code " + std::to_string(code));
        // The same order as the codes themselves: for code 6, 5 / 3 = 1 makes prev "on" and 5 % 3
        // = 2 makes next "above".
        EXPECT_EQ(m[2], sides[(code - 1) / 3]);
        EXPECT_EQ(m[3], sides[(code - 1) % 3]);
        // The fourth cell is the rule for an upper end and the fifth for a lower one; the flag
        // passed to stepRule chooses between them. Trimming allows for cells padded to line up.
        EXPECT_EQ(trimmed(m[4]), wordsFor(stepRule(true, code)));
        EXPECT_EQ(trimmed(m[5]), wordsFor(stepRule(false, code)));
        // The last cell shows what is printed for the code: the digit itself from 6 up, and
        // nothing for 1 to 5.
        EXPECT_EQ(trimmed(m[6]), code >= 6 ? "`" + std::to_string(code) + "`" : "");
        ++rows;
    }
    // Lines that do not fit the pattern are skipped without a word, so the count is what shows
    // that a row has gone or changed its form.
    EXPECT_EQ(rows, 9);
}

}  // namespace
