// The companions in either language: chosen by --lang, else by the
// locale's variables; an error and the usage in it; a bad --lang value
// named with the two it takes; and the account of every example in
// Serbian the same, line by line, in its numbers and quotes as in English.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/command_runner.h"

namespace {

namespace fs = std::filesystem;
using testing_support::CommandResult;
using testing_support::runCommand;

// `program` with `args`, in an environment whose locale's variables are
// these only (the runner pins LC_ALL for the other tests)
CommandResult inLocale(const std::vector<std::string>& variables, const std::string& program,
                       const std::vector<std::string>& args, const fs::path& dir = fs::current_path()) {
    // Arguments of env are read in order: the -u options, then the NAME=value pairs, then the
    // program and its own arguments. A variable placed after the program would reach it as a plain
    // argument. Removing all three first makes an empty list mean that none is set, even where the
    // tests run under a locale of their own.
    std::vector<std::string> all{"-u", "LC_ALL", "-u", "LC_MESSAGES", "-u", "LANG"};
    all.insert(all.end(), variables.begin(), variables.end());
    all.push_back(program);
    all.insert(all.end(), args.begin(), args.end());
    return runCommand("env", all, dir);
}

const std::string explain = HULLVIEW_EXPLAIN_BINARY;
const std::string points = HULLVIEW_POINTS_BINARY;

// The cases fix the precedence: --lang beats LC_ALL, which beats LC_MESSAGES, which beats LANG. So
// LANG=sr_RS.UTF-8 with LC_ALL=C gives English, and LANG=C with --lang sr gives Serbian.
TEST(Companions, TheLanguageByLangThenTheLocale) {
    const struct {
        std::vector<std::string> variables;
        std::vector<std::string> lang;
        bool serbian;
    } cases[] = {
        {{"LANG=sr_RS.UTF-8"}, {}, true},
        {{"LANG=sr_RS@latin"}, {}, true},
        {{"LANG=sh_YU"}, {}, true},
        {{"LANG=C"}, {}, false},
        {{}, {}, false},
        {{"LANG=en_US.UTF-8", "LC_MESSAGES=sr_RS.UTF-8"}, {}, true},
        {{"LANG=sr_RS.UTF-8", "LC_ALL=C"}, {}, false},
        {{"LANG=sr_RS.UTF-8"}, {"--lang", "en"}, false},
        {{"LANG=C"}, {"--lang", "sr"}, true},
        {{"LANG=C"}, {"--lang=sr"}, true},
    };
    for (const auto& c : cases) {
        std::string where;
        for (const auto& v : c.variables) where += v + " ";
        for (const auto& a : c.lang) where += a + " ";
        // The braced list is deduced as a single initializer_list, so both tuples must keep the
        // same field types or the loop does not compile.
        for (const auto& [program, usage, error, errorArgs] :
             {std::tuple{explain, std::string(c.serbian ? "upotreba: hullview-explain" : "usage: hullview-explain"),
                         std::string(c.serbian ? "hullview-explain: ne mogu da pročitam nowhere.txt: "
                                               : "hullview-explain: cannot read nowhere.txt: "),
                         std::vector<std::string>{"nowhere.txt"}},
              std::tuple{points, std::string(c.serbian ? "upotreba: hullview-points" : "usage: hullview-points"),
                         std::string(c.serbian ? "hullview-points: COUNT mora biti ceo broj od 1 do 1073741824, a ne 'x'"
                                               : "hullview-points: COUNT must be a whole number from 1 to 1073741824, not 'x'"),
                         std::vector<std::string>{"disc", "x"}}}) {
            // A copy, because c.lang is needed again for the error run and for the other program.
            std::vector<std::string> help = c.lang;
            help.push_back("--help");
            const CommandResult usageRun = inLocale(c.variables, program, help);
            EXPECT_EQ(usageRun.status, 0) << where << program;
            EXPECT_TRUE(usageRun.out.starts_with(usage)) << where << usageRun.out.substr(0, 60);
            // The language options go before the faulty arguments, as in "--lang sr disc x". The
            // explain case relies on there being no nowhere.txt in the current directory, where
            // these runs start.
            std::vector<std::string> bad = c.lang;
            bad.insert(bad.end(), errorArgs.begin(), errorArgs.end());
            const CommandResult errorRun = inLocale(c.variables, program, bad);
            EXPECT_NE(errorRun.status, 0) << where << program;
            // Only the start is compared, so whatever follows the colon after nowhere.txt is left
            // open.
            EXPECT_TRUE(errorRun.err.starts_with(error)) << where << errorRun.err;
        }
    }
}

// A bad value of --lang names the two it takes, in the locale's language,
// and is bad usage; so is a --lang without one.
TEST(Companions, ABadLangNamesTheTwoItTakes) {
    for (const std::string& program : {explain, points}) {
        // The programs are run by path, but their messages must begin with the bare file name.
        const std::string name = fs::path(program).filename().string();
        const struct {
            std::vector<std::string> variables, args;
            std::string message;
        } cases[] = {
            {{"LANG=C"}, {"--lang", "de"}, name + ": --lang takes sr or en, not 'de'\n"},
            {{"LANG=C"}, {"--lang=sr_RS"}, name + ": --lang takes sr or en, not 'sr_RS'\n"},
            {{"LANG=sr_RS.UTF-8"}, {"--lang", "EN"}, name + ": --lang prima sr ili en, a ne 'EN'\n"},
            {{"LANG=C"}, {"--lang"}, name + ": --lang needs sr or en (see --help)\n"},
        };
        for (const auto& c : cases) {
            const CommandResult run = inLocale(c.variables, program, c.args);
            EXPECT_EQ(run.status, 2) << name << " " << c.args.back();
            // The whole of stderr is compared, newline included, so any further line, such as a
            // usage text, would fail here.
            EXPECT_EQ(run.err, c.message) << name;
            EXPECT_EQ(run.out, "") << name;
        }
    }
}

// A final newline adds no empty line, but blank lines inside the text are kept: "a\n\nb\n" gives
// "a", "" and "b".
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The numbers and the quoted console of a line of the account, in order.
std::vector<std::string> numbersAndQuotes(const std::string& line) {
    // The quoted alternative comes first, so digits inside quotes stay part of the quote, and an
    // escaped quote does not end it. For example, join 3..7 gives 3 and 7, while "a 2" stays one
    // token.
    static const std::regex token(R"("(?:[^"\\]|\\.)*"|-?(?:inf|nan)|-?[0-9]+(?:\.[0-9]+)?(?:e[-+]?[0-9]+)?)");
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(line.begin(), line.end(), token); it != std::sregex_iterator(); ++it)
        found.push_back(it->str());
    return found;
}

TEST(Companions, TheSerbianAccountHasTheEnglishOnesNumbersAndQuotes) {
    int examples = 0;
    // Each entry must be a directory with a readable koord.txt, since a failed run ends the test
    // below.
    for (const auto& entry : fs::directory_iterator(fs::path(HULLVIEW_SOURCE_DIR) / "examples")) {
        const std::string koord = (entry.path() / "koord.txt").string();
        const CommandResult english = inLocale({}, explain, {"--lang", "en", koord});
        const CommandResult serbian = inLocale({}, explain, {"--lang", "sr", koord});
        ASSERT_EQ(english.status, 0) << koord;
        ASSERT_EQ(serbian.status, 0) << koord;
        // If both runs printed the same language, the comparison of numbers would pass without
        // proving anything.
        EXPECT_NE(english.out, serbian.out) << koord;
        const auto en = linesOf(english.out), sr = linesOf(serbian.out);
        // This must stop the test, because the loop indexes sr up to the size of en.
        ASSERT_EQ(en.size(), sr.size()) << koord;
        for (std::size_t k = 0; k < en.size(); ++k)
            EXPECT_EQ(numbersAndQuotes(sr[k]), numbersAndQuotes(en[k])) << koord << " line " << k + 1 << ":\n"
                                                                       << en[k] << "\n" << sr[k];
        ++examples;
    }
    // Without this floor, an empty examples directory would pass unnoticed.
    EXPECT_GE(examples, 9);
}

}  // namespace
