// hullview-explain run as a whole: its command line, its exact accounts of
// the examples, and that what it tells is what hullview does: the same
// trace byte for byte, the same outline, on the examples and a seeded sweep.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "driver/program.h"
#include "explain/account/explainer.h"
#include "explain/account/text_out.h"
#include "explain_checks.h"
#include "hull/build.h"
#include "hull/sort.h"
#include "hull/build.h"
#include "support/hull_checks.h"
#include "support/point_families.h"
#include "support/command_runner.h"
#include "support/memory_sweep.h"
#include "support/program_runner.h"

namespace {

namespace fs = std::filesystem;
using testing_support::CommandResult;
using testing_support::runCommand;
using testing_support::TempDir;

const fs::path sourceDir = HULLVIEW_SOURCE_DIR;

CommandResult explain(const std::vector<std::string>& args, const fs::path& workDir = fs::current_path(),
                      const fs::path& outPath = {}) {
    return runCommand(HULLVIEW_EXPLAIN_BINARY, args, workDir, outPath);
}

std::string slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool oneLine(const std::string& text) {
    return !text.empty() && text.back() == '\n' && std::count(text.begin(), text.end(), '\n') == 1;
}

// ---- the command line ----

struct UsageCase {
    const char* name;
    std::vector<std::string> args;
    const char* message;  // standard error, one line
    friend void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.name; }
};

class Usage : public ::testing::TestWithParam<UsageCase> {};

TEST_P(Usage, OneLineOnStandardErrorAndStatusTwo) {
    const UsageCase& c = GetParam();
    const TempDir dir;
    dir.write("koord.txt", "0 0\n1 0\n0 1\n");
    fs::create_directory(dir.path() / "folder");
    const CommandResult run = explain(c.args, dir.path());
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, c.message);
    EXPECT_TRUE(oneLine(run.err));
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(fs::exists(dir.path() / "koord.txt" / "index.html"));
}

INSTANTIATE_TEST_SUITE_P(
    Explain, Usage,
    ::testing::Values(
        UsageCase{"UnknownOption", {"--pictures"}, "hullview-explain: unknown option '--pictures' (see --help)\n"},
        UsageCase{"ShortOption", {"-s", "out"}, "hullview-explain: unknown option '-s' (see --help)\n"},
        UsageCase{"TwoFiles", {"koord.txt", "koord.txt"}, "hullview-explain: more than one FILE given (see --help)\n"},
        UsageCase{"FolderMissing", {"--svg"}, "hullview-explain: --svg needs a folder (see --help)\n"},
        UsageCase{"PageMissing", {"--html"}, "hullview-explain: --html needs a file (see --help)\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// A FILE that cannot be read, or a DIR or PAGE that cannot be made: one line
// with the reason, status 1, and no account. The folder "pictures" exists
// and holds index.html as a folder, which the tool did not write.
class FileOrFolderFails : public ::testing::TestWithParam<UsageCase> {};

TEST_P(FileOrFolderFails, OneLineWithTheReasonAndStatusOne) {
    const UsageCase& c = GetParam();
    const TempDir dir;
    dir.write("koord.txt", "0 0\n1 0\n0 1\n");
    fs::create_directory(dir.path() / "folder");
    fs::create_directories(dir.path() / "pictures" / "index.html");
    const CommandResult run = explain(c.args, dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, c.message);
    EXPECT_EQ(run.out, "");
}

INSTANTIATE_TEST_SUITE_P(
    Explain, FileOrFolderFails,
    ::testing::Values(
        UsageCase{"NoSuchFile", {"absent.txt"}, "hullview-explain: cannot read absent.txt: No such file or directory\n"},
        UsageCase{"FileIsAFolder", {"folder"}, "hullview-explain: cannot read folder: Is a directory\n"},
        UsageCase{"FileUnderAFile", {"koord.txt/koord.txt"}, "hullview-explain: cannot read koord.txt/koord.txt: Not a directory\n"},
        UsageCase{"FolderUnderAFile", {"--svg", "koord.txt/pictures"},
                  "hullview-explain: cannot create koord.txt/pictures: Not a directory\n"},
        UsageCase{"FolderIsAFile", {"--svg", "koord.txt"}, "hullview-explain: cannot replace koord.txt: Not a directory\n"},
        UsageCase{"FolderHoldsOtherThings", {"--svg", "pictures"},
                  "hullview-explain: cannot replace pictures: it holds index.html, which hullview-explain did not write\n"},
        UsageCase{"PageInAMissingFolder", {"--html", "absent/page.html"},
                  "hullview-explain: cannot write absent/page.html: No such file or directory\n"},
        UsageCase{"PageUnderAFile", {"--html", "koord.txt/page.html"},
                  "hullview-explain: cannot write koord.txt/page.html: Not a directory\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Explain, NoKoordTxtInTheFolder) {
    const TempDir dir;
    const CommandResult run = explain({}, dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "hullview-explain: cannot read koord.txt: No such file or directory\n");
}

TEST(Explain, HelpPrintsTheUsage) {
    for (const char* help : {"--help", "-h"}) {
        const CommandResult run = explain({help});
        EXPECT_EQ(run.status, 0) << help;
        EXPECT_EQ(run.err, "") << help;
        EXPECT_TRUE(run.out.starts_with("usage: hullview-explain [FILE] [--html PAGE] [--svg DIR] [--lang sr|en] [--help]\n")) << run.out;
        for (const char* word : {"--html PAGE", "--svg DIR", "-h, --help", "Exit status"})
            EXPECT_NE(run.out.find(word), std::string::npos) << word;
    }
}

TEST(Explain, AFailedWriteOfTheUsageIsStatusOne) {
    for (const char* help : {"--help", "-h"}) {
        const CommandResult run = explain({help}, fs::current_path(), "/dev/full");
        EXPECT_EQ(run.status, 1) << help;
        EXPECT_EQ(run.err, "hullview-explain: cannot write the usage: No space left on device\n") << help;
    }
}

// The names in a folder.
std::set<std::string> namesIn(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
    return names;
}

// A picture or the page that cannot be written, after the account has been:
// the file and the reason, status 1, and nothing left of the attempt, an
// older folder of pictures as it was. Files are limited to 4 KiB (SIGXFSZ
// ignored, so that the write fails with EFBIG); the account goes to
// /dev/null, which no limit holds, and the first picture larger than that fails.
TEST(Explain, AFailedWriteLeavesNothingHalfWritten) {
    const struct {
        const char* option;
        const char* message;
    } cases[] = {
        {"--svg", "hullview-explain: cannot write pictures/records.svg: File too large\n"},
        {"--html", "hullview-explain: cannot write pictures: File too large\n"},
    };
    std::string koord;
    for (int i = 0; i < 30; ++i) koord += std::to_string(i * 37 % 101) + " " + std::to_string(i * 53 % 97) + "\n";
    for (const auto& c : cases) {
        const TempDir dir;
        dir.write("koord.txt", koord);
        const bool folder = std::string(c.option) == "--svg";
        if (folder) {
            fs::create_directory(dir.path() / "pictures");
            dir.write("pictures/index.html", "an older index\n");
        }
        const std::string command = "trap '' XFSZ; ulimit -f 4; exec \"$0\" koord.txt " + std::string(c.option) + " pictures >/dev/null";
        const CommandResult run = runCommand("sh", {"-c", command, HULLVIEW_EXPLAIN_BINARY}, dir.path());
        EXPECT_EQ(run.status, 1) << c.option;
        EXPECT_EQ(run.err, c.message);
        if (folder) {
            EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"koord.txt", "pictures"}));
            EXPECT_EQ(namesIn(dir.path() / "pictures"), std::set<std::string>{"index.html"});
            EXPECT_EQ(slurp(dir.path() / "pictures" / "index.html"), "an older index\n");
        } else {
            EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"koord.txt"});
        }
    }
}

// A page written where a folder stands: the reason, status 1, the folder as it was.
TEST(Explain, APageOntoAFolderIsStatusOne) {
    const TempDir dir;
    dir.write("koord.txt", "0 0\n1 0\n0 1\n1 1\n");
    fs::create_directory(dir.path() / "page.html");
    const CommandResult run = explain({"--html", "page.html"}, dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "hullview-explain: cannot write page.html: Is a directory\n");
    EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"koord.txt", "page.html"}));
    EXPECT_TRUE(namesIn(dir.path() / "page.html").empty());
}

// What base64 between `open` and the next "</script>" in `page` holds.
std::string base64In(const std::string& page, const std::string& open) {
    const std::size_t begin = page.find(open);
    if (begin == std::string::npos) return "(not in the page)";
    const std::size_t end = page.find("</script>", begin);
    static const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string bytes;
    unsigned group = 0;
    int bits = 0;
    for (std::size_t k = begin + open.size(); k < end; ++k) {
        const std::size_t digit = digits.find(page[k]);
        if (digit == std::string::npos) continue;  // line breaks and padding
        group = group << 6 | static_cast<unsigned>(digit);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes += static_cast<char>((group >> bits) & 0xff);
        }
    }
    return bytes;
}

// The page holds its file's bytes as they are, whatever they are, for the
// page to build: up to 64 MiB, and beyond that none is made.
TEST(Explain, APageHoldsItsFileWholeUpToItsLimit) {
    const TempDir dir;
    static constexpr char oddBytes[] = "1 2\r\n3 4\n\xef\xbb\xbf\xff\x00 5 6 </script> 7";
    const std::string odd(oddBytes, sizeof oddBytes - 1);
    for (const std::string& koord : {std::string(), std::string("1"), std::string("1 2\n"), odd}) {
        dir.write("koord.txt", koord);
        const CommandResult run = explain({"--html", "page.html"}, dir.path());
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string page = slurp(dir.path() / "page.html");
        EXPECT_EQ(base64In(page, "<script type=\"text/plain\" id=\"koord\">"), koord);
        EXPECT_EQ(page.find("</script> 7"), std::string::npos) << "the text is only in base64";
        EXPECT_FALSE(base64In(page, "<script type=\"text/plain\" id=\"module\">").empty());
    }
    constexpr std::size_t limit = std::size_t{64} << 20;
    dir.write("koord.txt", std::string(limit - 4, ' ') + "1 2\n");
    ASSERT_EQ(explain({"--html", "page.html"}, dir.path()).status, 0);
    EXPECT_EQ(base64In(slurp(dir.path() / "page.html"), "<script type=\"text/plain\" id=\"koord\">").size(), limit);
    fs::remove(dir.path() / "page.html");
    dir.write("koord.txt", std::string(limit - 3, ' ') + "1 2\n");
    const CommandResult tooLarge = explain({"--html", "page.html"}, dir.path());
    EXPECT_EQ(tooLarge.status, 1);
    EXPECT_EQ(tooLarge.err, "hullview-explain: no page made: koord.txt is larger than a page holds (at most 64 MiB)\n");
    EXPECT_FALSE(fs::exists(dir.path() / "page.html"));
}

// The page and the pictures name the file by its name alone, as valid
// UTF-8 whatever its bytes: each run of bytes that are not UTF-8 (a stray
// byte, a cut sequence, a surrogate, an overlong form) is one U+FFFD.
TEST(Explain, TheTitleNamesTheFileByItsNameInUtf8) {
    const struct {
        const char* given;  // under the folder the tool runs in
        const char* shown;
    } cases[] = {
        {"sub/dir/koord.txt", "koord.txt"},
        {"./mo\xc3\xa7""a.txt", "mo\xc3\xa7""a.txt"},
        {"k\xffo.txt", "k\xef\xbf\xbdo.txt"},
        {"k\xc3.txt", "k\xef\xbf\xbd.txt"},
        {"\xed\xa0\x80\xff.txt", "\xef\xbf\xbd.txt"},
        {"\xc0\xaf\xf4\x90\x80\x80x", "\xef\xbf\xbdx"},
    };
    for (const auto& c : cases) {
        const TempDir dir;
        const fs::path file = dir.path() / c.given;
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "0 0\n1 0\n0 1\n";
        const CommandResult run = explain({c.given, "--html", "page.html", "--svg", "pictures"}, dir.path());
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string title = std::string("hullview-explain: 3 points of ") + c.shown;
        const std::string page = slurp(dir.path() / "page.html");
        EXPECT_NE(page.find("<title>" + title + "</title>"), std::string::npos) << c.shown;
        EXPECT_NE(page.find(std::string("data-file=\"") + c.shown + "\">" + title + "</h1>"), std::string::npos) << c.shown;
        EXPECT_NE(slurp(dir.path() / "pictures" / "index.html").find("<title>" + title + "</title>"), std::string::npos)
            << c.shown;
    }
}

// Pictures made again into the same folder replace it whole: no picture of
// the first run stays beside the second's. A folder holding anything the
// tool does not write is left alone.
TEST(Explain, PicturesReplaceAnOlderFolderWhole) {
    const TempDir dir;
    const auto pictures = [&](const char* example, const char* folder = "pictures") {
        return explain({(sourceDir / "examples" / example / "koord.txt").string(), "--svg", folder}, dir.path());
    };
    ASSERT_EQ(pictures("eleven-points").status, 0);
    EXPECT_TRUE(fs::exists(dir.path() / "pictures" / "join-003.svg"));
    ASSERT_EQ(pictures("worked-join", "pictures/").status, 0);
    EXPECT_EQ(namesIn(dir.path() / "pictures"),
              (std::set<std::string>{"records.svg", "base-001.svg", "base-002.svg", "join-001.svg", "outline.svg",
                                     "index.html"}));
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"pictures"});
    dir.write("pictures/notes.txt", "mine\n");
    const CommandResult refused = pictures("eleven-points");
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "hullview-explain: cannot replace pictures: it holds notes.txt, which hullview-explain did not write\n");
    EXPECT_EQ(slurp(dir.path() / "pictures" / "notes.txt"), "mine\n");
    EXPECT_FALSE(fs::exists(dir.path() / "pictures" / "join-003.svg"));
}

TEST(Explain, AFailedWriteOfTheAccountIsStatusOne) {
    const TempDir dir;
    dir.write("koord.txt", "0 0\n1 0\n0 1\n");
    const CommandResult run = explain({}, dir.path(), "/dev/full");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "hullview-explain: cannot write the account: No space left on device\n");
}

// Memory that runs out anywhere, from the C++ runtime's start-up through
// the reading, the account and the pictures: one line with the reason and
// status 1, never an abort, and the account cut short at most. Not under
// AddressSanitizer, which reserves far more address space than these limits.
TEST(Explain, RunningOutOfMemoryIsStatusOneWithOneLine) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the limits allow";
#endif
    const TempDir dir;
    std::string koord;
    for (int i = 0; i < 300; ++i) koord += std::to_string(i) + " " + std::to_string((i * 7919) % 1013) + "\n";
    dir.write("koord.txt", koord);
    const CommandResult unlimited = explain({"--svg", "pictures"}, dir.path());
    ASSERT_EQ(unlimited.status, 0) << unlimited.err;
    const auto runs = testing_support::runsShortOfMemory([&](long kib) {
        return runCommand(HULLVIEW_EXPLAIN_BINARY, {"--svg", "pictures"}, dir.path(), {}, kib);
    });
    ASSERT_FALSE(runs.empty()) << "never ran out of memory, or never ran";
    const std::regex reason("hullview-explain: (out of memory( reading koord\\.txt)?|.*: Cannot allocate memory)\n");
    std::set<std::string> messages;
    for (const auto& [kib, run] : runs) {
        EXPECT_EQ(run.status, 1) << kib << " KiB: " << run.err;
        EXPECT_TRUE(std::regex_match(run.err, reason)) << kib << " KiB: " << run.err;
        EXPECT_TRUE(unlimited.out.starts_with(run.out)) << kib << " KiB";
        messages.insert(run.err);
    }
    for (const std::string& message : messages) std::printf("under a limit: %s", message.c_str());
}

// No points, one point (no hull), and two (the smallest build), with pictures asked for.
TEST(Explain, TheSmallestInputs) {
    const struct {
        const char* koord;
        const char* account;
    } cases[] = {
        {"", "0 points read (hullview prints \"\\nuneto: 0\", and its trace follows on that line)\n"
             "sorted by x, then y; every line below names the records by these numbers:\n"
             "no points: no hull to build, and no trace\n"},
        {"5 7 8", "1 point read (hullview prints \"\\nuneto: 1\", and its trace follows on that line)\n"
                  "sorted by x, then y; every line below names the records by these numbers:\n"
                  "  0 (5, 7)\n"
                  "one point: no hull to build, and no trace\n"},
        {"3 4\n1 2\n", "2 points read (hullview prints \"\\nuneto: 2\", and its trace follows on that line)\n"
                       "sorted by x, then y; every line below names the records by these numbers:\n"
                       "  0 (1, 2)\n"
                       "  1 (3, 4)\n"
                       "base case 0..1: two records, each the other's prev and next: 0 -> 1 -> 0\n"
                       "final check against the exact hull: the outline holds every corner; the walk's outline is kept\n"
                       "outline, counter-clockwise from record 0 as the window draws it (2 records):\n"
                       "  0 (1, 2)\n"
                       "  1 (3, 4)\n"},
    };
    for (const auto& c : cases) {
        const TempDir dir;
        dir.write("koord.txt", c.koord);
        const CommandResult run = explain({"--svg", "pictures"}, dir.path());
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, c.account);
        EXPECT_TRUE(fs::exists(dir.path() / "pictures" / "index.html"));
    }
}

// -0 is told as 0 in the sorted list and in the outline; the smallest
// negative float beside it keeps its sign.
TEST(Explain, MinusZeroIsWrittenAsZero) {
    const TempDir dir;
    dir.write("koord.txt", "-0 2\n1 -0.0\n-1e-45 -0\n");
    const CommandResult run = explain({}, dir.path());
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string records = "  0 (-1e-45, 0)\n  1 (0, 2)\n  2 (1, 0)\n";
    EXPECT_NE(run.out.find("these numbers:\n" + records), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("(3 records):\n  0 (-1e-45, 0)\n  2 (1, 0)\n  1 (0, 2)\n"), std::string::npos) << run.out;
}

// ---- the accounts of the examples, exactly ----

class ExampleAccount : public ::testing::TestWithParam<const char*> {};

TEST_P(ExampleAccount, AsWritten) {
    const std::string name = GetParam();
    const CommandResult run = explain({(sourceDir / "examples" / name / "koord.txt").string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, slurp(sourceDir / "tests" / "explain" / "account" / "accounts" / (name + ".txt")));
}

INSTANTIATE_TEST_SUITE_P(Explain, ExampleAccount,
                         ::testing::Values("worked-join", "eleven-points", "four-collinear", "unit-square-join-fails",
                                           "walk-misses-a-corner"),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// The README shows worked-join's account as the tool writes it.
TEST(Explain, TheReadmeShowsTheWorkedJoinsAccount) {
    const std::string readme = slurp(sourceDir / "README.md");
    const size_t section = readme.find("\n### `hullview-explain`: seeing each join\n");
    ASSERT_NE(section, std::string::npos);
    const std::string open = "```text\n";
    const size_t start = readme.find(open, section);
    ASSERT_NE(start, std::string::npos);
    const size_t end = readme.find("```", start + open.size());
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(readme.substr(start + open.size(), end - start - open.size()),
              slurp(sourceDir / "tests" / "explain" / "account" / "accounts" / "worked-join.txt"));
}

// Joins that fail in the real build, each in its own way, as the account tells it.
TEST(Explain, FailedJoinsOfTheRealBuild) {
    const struct {
        const char* name;
        const char* koord;
        const char* lines;
    } cases[] = {
        // sorted input on a line but for a few thousandths: the upper search circles until its bound
        {"UpperStepBound",
         "82 164\n58 116\n87 174\n75 150\n42 84\n54 108.000999\n32 64.0009995\n96 192.001007\n74 148\n11 22\n2 4\n",
         "  the join fails: the upper search reached its step bound\n"
         "  so its outline is replaced by the exact hull of its range, corners only: 0 -> 9 -> 10 -> 2 -> 0\n"},
        // the same points mirrored in y: now the lower search circles until its bound
        {"LowerStepBound",
         "82 -164\n58 -116\n87 -174\n75 -150\n42 -84\n54 -108.000999\n32 -64.0009995\n96 -192.001007\n74 -148\n11 -22\n"
         "2 -4\n",
         "  the join fails: the lower search reached its step bound\n"
         "  so its outline is replaced by the exact hull of its range, corners only: 0 -> 2 -> 10 -> 9 -> 0\n"},
        // copies of (0, 1) and (3, 2) taken for tangent ends
        {"LastRecordCutOff", "2 2\n1 2\n0 1\n3 2\n0 1\n0 1\n3 3\n",
         "  the join fails: these tangents would cut off record 3, the last of the range\n"
         "  so its outline is replaced by the exact hull of its range, corners only: 0 -> 3 -> 0\n"},
    };
    for (const auto& c : cases) {
        const TempDir dir;
        dir.write("koord.txt", c.koord);
        const CommandResult run = explain({}, dir.path());
        EXPECT_EQ(run.status, 0) << c.name;
        EXPECT_NE(run.out.find(c.lines), std::string::npos) << c.name << "\n" << run.out;
    }
}

// ---- the same build as hullview's ----

// On every example: the trace the account quotes is hullview's console after
// its count line, and the outline it reports is the one of the program's links.
TEST(SameBuild, EveryExampleAgainstTheRealProgram) {
    int examples = 0;
    for (const auto& entry : fs::directory_iterator(sourceDir / "examples")) {
        const fs::path koord = entry.path() / "koord.txt";
        const TempDir dir;
        fs::copy_file(koord, dir.path() / "koord.txt");
        const auto program = testing_support::runProgram(dir.path());
        ASSERT_FALSE(program.timedOut);
        const CommandResult run = explain({}, dir.path());
        ASSERT_EQ(run.status, 0) << entry.path() << run.err;

        VertexArray array;
        ASSERT_EQ(readVertices(koord.c_str(), array), ReadResult::ok);
        const std::string countLine = "\nuneto: " + std::to_string(array.vertexCount);
        ASSERT_TRUE(program.out.starts_with(countLine)) << entry.path();
        EXPECT_EQ(explain_checks::quotedTrace(run.out), program.out.substr(countLine.size())) << entry.path();

        sortVertices(array.vertices, array.vertexCount);
        buildHull(array.vertices, 0, array.vertexCount - 1);
        EXPECT_EQ(explain_checks::reportedOutline(run.out), hull_checks::outlineOf(array.vertices, array.vertexCount))
            << entry.path();
        std::free(array.vertices);
        ++examples;
    }
    EXPECT_GE(examples, 7);
}

struct SweepFamily {
    const char* name;
    std::vector<HullVertex> (*make)(std::mt19937& random, int count);
};

// The point families of the hull's property test, through the explanation's
// observer and through buildHull: the same links, the quoted trace equal to
// the trace buildHull writes, the reported outline equal to the links'.
TEST(SameBuild, SeededSweep) {
    using namespace point_families;
    const SweepFamily families[] = {
        {"ScreenScatter", screenScatter}, {"GridOnce", gridOnce},       {"ScreenCircle", screenCircle},
        {"FarClusters", farClusters},     {"DenseCircle", denseCircle}, {"GridWithRepeats", gridWithRepeats},
        {"UnitSquare", square<100>},      {"ThreeSquare", square<300>}, {"TinySquare", square<5>},
        {"Subnormal", subnormal},
        {"Huge", huge},
    };
    const int sizes[] = {4, 5, 6, 7, 9, 12, 17, 31, 64, 100, 300, 1000};
    int failedJoins = 0;
    int replacedOutlines = 0;
    for (const SweepFamily& family : families) {
        for (const int count : sizes) {
            for (uint32_t seed = 1; seed <= 6; ++seed) {
                std::mt19937 random(seed * 7919u + static_cast<uint32_t>(count));
                std::vector<HullVertex> explained = family.make(random, count);
                sortVertices(explained.data(), static_cast<int32_t>(explained.size()));
                std::vector<HullVertex> built = explained;
                const int32_t size = static_cast<int32_t>(explained.size());
                const std::string where = std::string(family.name) + ", " + std::to_string(count) + " points, seed " +
                                          std::to_string(seed);

                explain_checks::Capture account;
                {
                    TextOut out(account.stream());
                    tellBuild(out, explained.data(), size);
                }
                const std::string text = account.text();
                hull_checks::TraceText traceText;
                buildHull(built.data(), 0, size - 1, traceText);
                const std::string& trace = traceText.text;

                ASSERT_EQ(explain_checks::quotedTrace(text), trace) << where;
                ASSERT_EQ(explain_checks::reportedOutline(text), hull_checks::outlineOf(built.data(), size)) << where;
                for (int32_t i = 0; i < size; ++i) {
                    ASSERT_EQ(explained[i].prev, built[i].prev) << where << ", record " << i;
                    ASSERT_EQ(explained[i].next, built[i].next) << where << ", record " << i;
                }
                failedJoins += text.find("\n  the join fails: ") != std::string::npos;
                replacedOutlines += text.find("the walk's outline misses a corner") != std::string::npos;
            }
        }
    }
    // the sweep reaches the failed joins and the final repair, not only the plain walk
    EXPECT_GT(failedJoins, 0);
    EXPECT_GT(replacedOutlines, 0);
    std::printf("sweep: %d sets with a failed join, %d with the outline replaced\n", failedJoins, replacedOutlines);
}

}  // namespace
