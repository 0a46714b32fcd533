#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <array>
#include <bit>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "driver/program.h"
#include "support/scene_test_support.h"
#include "support/program_runner.h"
#include "support/scene_contents.h"

namespace {

using testing_support::RunOptions;
using testing_support::RunResult;
using testing_support::runProgram;
using testing_support::TempDir;

// ---- the real binary, without a display: console output and status ----

struct ConsoleCase {
    const char* name;
    const char* koord;  // nullptr: no koord.txt at all
    const char* expectedOut;
    friend void PrintTo(const ConsoleCase& c, std::ostream* os) { *os << c.name; }
};

class ProgramConsole : public ::testing::TestWithParam<ConsoleCase> {};

TEST_P(ProgramConsole, PrintsExactlyTheCountOrTheError) {
    const ConsoleCase& c = GetParam();
    const TempDir dir;
    if (c.koord != nullptr) dir.write("koord.txt", c.koord);
    const auto result = runProgram(dir.path());
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.out, c.expectedOut);
    EXPECT_EQ(result.err.find("writing to standard output"), std::string::npos) << result.err;
    if (std::string(c.expectedOut).rfind("Greska", 0) == 0) {
        EXPECT_EQ(result.exitStatus, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Reading, ProgramConsole,
    ::testing::Values(
        ConsoleCase{"PairsSplitAcrossLines", "1 2 3\n4\n", "\nuneto: 2"},
        ConsoleCase{"SeveralPairsOnALine", "1 2 3 4 5 6\n", "\nuneto: 3"},
        ConsoleCase{"OddLastNumberIsDropped", "1 2\n3 4\n5", "\nuneto: 2"},
        ConsoleCase{"NonNumberAfterThreePairsEndsTheInput", "1 1\n2 5\n3 1\nabc 4 4\n5 5\n", "\nuneto: 3"},
        ConsoleCase{"NaNEndsTheInputAtItsPair", "1 1\n2 2\nnan 3\n4 4\n", "\nuneto: 2"},
        ConsoleCase{"InfinityEndsTheInputAtItsPair", "1 1\n2 2\n3 -inf\n4 4\n", "\nuneto: 2"},
        ConsoleCase{"EmptyFile", "", "\nuneto: 0"},
        ConsoleCase{"OnePoint", "7 8\n", "\nuneto: 1"},
        ConsoleCase{"MissingFile", nullptr, "Greska: u otvaranju fajla\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProgramConsole, DirectoryNamedKoordTxtIsNotAFile) {
    const TempDir dir;
    std::filesystem::create_directory(dir.path() / "koord.txt");
    const auto result = runProgram(dir.path());
    EXPECT_EQ(result.out, "Greska: u otvaranju fajla\n");
    EXPECT_EQ(result.exitStatus, 1);
}

TEST(ProgramConsole, UnreadableFileFailsToOpen) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads any file";
    const TempDir dir;
    dir.write("koord.txt", "1 2 3 4\n");
    chmod((dir.path() / "koord.txt").c_str(), 0);
    const auto result = runProgram(dir.path());
    EXPECT_EQ(result.out, "Greska: u otvaranju fajla\n");
    EXPECT_EQ(result.exitStatus, 1);
}

// An endless stream of pairs under a memory limit: growing the array fails
// for real, and the program says so instead of crashing.
TEST(ProgramConsole, RunningOutOfMemoryWhileReadingIsReported) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit allows";
#endif
    const TempDir dir;
    const auto fifo = dir.path() / "koord.txt";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    signal(SIGPIPE, SIG_IGN);
    std::thread writer([&] {
        // Wait for the program to open its end, but not for ever: if it
        // never starts, a blocking open would hang the test.
        int fd = -1;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (fd < 0 && std::chrono::steady_clock::now() < deadline) {
            fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd < 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (fd < 0) return;
        fcntl(fd, F_SETFL, 0);
        std::string chunk;
        for (int i = 0; i < 16384; ++i) chunk += "1 2\n";
        while (write(fd, chunk.data(), chunk.size()) > 0) {
        }
        close(fd);
    });
    RunOptions options;
    options.shellPrefix = "ulimit -v 400000;";
    options.timeout = std::chrono::seconds(120);
    const auto result = runProgram(dir.path(), options);
    writer.join();
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.out, "Greska: u alokaciji glavnog niza\n");
    EXPECT_EQ(result.exitStatus, 1);
}

// Random screen-scale pairs, one per line.
std::string uniformPoints(int count) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> x(0, 1000);
    std::uniform_real_distribution<float> y(0, 700);
    std::string text;
    text.reserve(static_cast<size_t>(count) * 20);
    char line[64];
    for (int i = 0; i < count; ++i) {
        const int n = std::snprintf(line, sizeof line, "%.4f %.4f\n", x(random), y(random));
        text.append(line, static_cast<size_t>(n));
    }
    return text;
}

// Output that does not get out, on a full disk or a closed descriptor: one
// line on standard error with the reason, then status 1, after the end GLUT
// makes without a display (itself status 1) as after the start-up errors.
struct FailedOutputCase {
    const char* name;
    std::function<std::string()> koord;  // made when the case runs; empty text: no koord.txt at all
    const char* redirect;
    const char* reason;
    friend void PrintTo(const FailedOutputCase& c, std::ostream* os) { *os << c.name; }
};

class FailedOutput : public ::testing::TestWithParam<FailedOutputCase> {};

TEST_P(FailedOutput, IsReportedOnceOnStandardErrorWithStatus1) {
    const FailedOutputCase& c = GetParam();
    const TempDir dir;
    if (const std::string koord = c.koord(); !koord.empty()) dir.write("koord.txt", koord);
    RunOptions options;
    options.stdoutRedirect = c.redirect;
    const auto result = runProgram(dir.path(), options);
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.signal, 0) << result.err;
    EXPECT_EQ(result.exitStatus, 1);
    // first, before GLUT gives up on the display
    const std::string message = std::string("hullview: writing to standard output failed: ") + c.reason + "\n";
    EXPECT_EQ(result.err.rfind(message, 0), 0u) << result.err;
    EXPECT_EQ(result.err.find("writing to standard output", message.size()), std::string::npos)
        << "more than once: " << result.err;
}

INSTANTIATE_TEST_SUITE_P(
    Writing, FailedOutput,
    ::testing::Values(
        FailedOutputCase{"CountAloneOnAFullDisk", [] { return std::string("1 2\n"); }, ">/dev/full",
                         "No space left on device"},
        FailedOutputCase{"CountAloneOnAClosedDescriptor", [] { return std::string("1 2\n3 4\n5 0\n"); }, ">&-",
                         "Bad file descriptor"},
        // a trace of megabytes: the first failures come inside the build
        FailedOutputCase{"TraceOnAFullDisk", [] { return uniformPoints(200000); }, ">/dev/full",
                         "No space left on device"},
        FailedOutputCase{"StartUpErrorOnAFullDisk", [] { return std::string(); }, ">/dev/full",
                         "No space left on device"}),
    [](const auto& info) { return std::string(info.param.name); });

RunResult runUnderLimit(const std::filesystem::path& dir, long kib) {
    RunOptions options;
    options.shellPrefix = "ulimit -v " + std::to_string(kib) + ";";
    return runProgram(dir, options);
}

// A million points fit in the array under limits that leave no room for the
// scene, so memory runs out after the count has gone out: in the scene's
// lists, or later in the sort or the hull build. Every such failure must
// end like a failed grow of the array, not abort. How much the program
// takes besides the points depends on the machine's libraries, so the limit
// is raised in small steps from the lowest under which the program reads a
// small file, up to where everything fits, and every run on the way is held
// to what the program may print: the unlimited run's output cut anywhere
// from the count line on, or nothing, followed by the message.
TEST(ProgramConsole, RunningOutOfMemoryAfterTheCountIsReported) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit allows";
#endif
    constexpr int count = 1000000;
    constexpr long stepKib = 2048;
    constexpr long searchKib = 1L << 20;  // give up a GiB above the start
    const std::string countLine = "\nuneto: " + std::to_string(count);
    const std::string message = allocationFailedMessage;

    const TempDir small;
    small.write("koord.txt", "1 2\n3 4\n");
    long startKib = stepKib;
    while (runUnderLimit(small.path(), startKib).out != "\nuneto: 2") {
        startKib += stepKib;
        ASSERT_LT(startKib, searchKib) << "the program never read two points";
    }

    const TempDir dir;
    dir.write("koord.txt", uniformPoints(count));
    const auto unlimited = runProgram(dir.path());
    ASSERT_EQ(unlimited.signal, 0) << unlimited.err;
    ASSERT_EQ(unlimited.out.rfind(countLine, 0), 0u);

    bool sceneDidNotFit = false;
    for (long kib = startKib;; kib += stepKib) {
        ASSERT_LT(kib, startKib + searchKib) << "the points never fitted";
        SCOPED_TRACE("ulimit -v " + std::to_string(kib));
        const auto result = runUnderLimit(dir.path(), kib);
        ASSERT_FALSE(result.timedOut);
        EXPECT_EQ(result.signal, 0) << result.err;
        EXPECT_EQ(result.err.find("terminate"), std::string::npos) << result.err;
        if (result.out == unlimited.out) break;  // everything fitted

        ASSERT_GE(result.out.size(), message.size());
        const size_t printed = result.out.size() - message.size();
        EXPECT_EQ(result.out.substr(printed), message);
        const bool cutFromTheCountOn = printed >= countLine.size() && printed <= unlimited.out.size() &&
                                       result.out.compare(0, printed, unlimited.out, 0, printed) == 0;
        EXPECT_TRUE(printed == 0 || cutFromTheCountOn)
            << printed << " bytes before the message, of " << unlimited.out.size() << " unlimited";
        EXPECT_EQ(result.exitStatus, 1);
        if (result.out == countLine + message) sceneDidNotFit = true;
    }
    EXPECT_TRUE(sceneDidNotFit) << "no limit let the points in but kept the scene out";
}

// ---- the scene the entry builds, in-process ----

class DriverScene : public SceneTest {
protected:
    // Runs the entry's work in a directory holding `koord`.
    int prepare(const std::string& koord) {
        std::free(array_.vertices);  // from an earlier call in the same test
        array_ = VertexArray{};
        dir_.write("koord.txt", koord);
        const auto previous = std::filesystem::current_path();
        std::filesystem::current_path(dir_.path());
        ::testing::internal::CaptureStdout();
        OutputCheck output(stdout);
        const int status = prepareScene(array_, output);
        std::fflush(stdout);
        out_ = ::testing::internal::GetCapturedStdout();
        std::filesystem::current_path(previous);
        return status;
    }
    void TearDown() override {
        std::free(array_.vertices);
        SceneTest::TearDown();
    }

    struct Expected {
        float x, y;
        ColorIndex color;
    };
    static void expectPoints(const std::vector<Expected>& expected) {
        const std::vector<Point> points = contentsOf(scenePoints);
        ASSERT_EQ(points.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(points[i].x, expected[i].x) << "point " << i;
            EXPECT_EQ(points[i].y, expected[i].y) << "point " << i;
            EXPECT_EQ(points[i].z, 0.0f) << "point " << i;
            EXPECT_EQ(points[i].color, expected[i].color) << "point " << i;
        }
    }
    // segments as (ax, ay, bx, by, colour)
    static void expectSegments(const std::vector<std::array<float, 5>>& expected) {
        const std::vector<Segment> segments = contentsOf(sceneSegments);
        ASSERT_EQ(segments.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            const Segment& s = segments[i];
            EXPECT_EQ(s.a.x, expected[i][0]) << "segment " << i;
            EXPECT_EQ(s.a.y, expected[i][1]) << "segment " << i;
            EXPECT_EQ(s.b.x, expected[i][2]) << "segment " << i;
            EXPECT_EQ(s.b.y, expected[i][3]) << "segment " << i;
            EXPECT_EQ(s.color, ColorIndex(expected[i][4])) << "segment " << i;
        }
    }

    TempDir dir_;
    VertexArray array_;
    std::string out_;
};

const std::array<float, 5> xAxis{0, 0, 120, 0, 7};
const std::array<float, 5> yAxis{0, 0, 0, 120, 7};

TEST_F(DriverScene, TwoPointsGiveTheEdgeOnceInEachDirection) {
    ASSERT_EQ(prepare("5 1\n2 3\n"), 0);
    EXPECT_EQ(out_, "\nuneto: 2");
    expectPoints({{5, 1, 9}, {2, 3, 9}, {2, 3, 0}, {5, 1, 0}, {5, 1, 0}, {2, 3, 0}});
    expectSegments({{2, 3, 5, 1, 2}, {5, 1, 2, 3, 2}, xAxis, yAxis});
}

TEST_F(DriverScene, ThreePointsInEitherFileOrderWalkTheSameWay) {
    for (const char* koord : {"0 0\n4 0\n2 3\n", "0 0\n2 3\n4 0\n"}) {
        resetScene();
        ASSERT_EQ(prepare(koord), 0);
        const std::vector<Point> points = contentsOf(scenePoints);
        ASSERT_EQ(points.size(), 9u);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(points[i].color, colorBlack);
        expectSegments({{0, 0, 4, 0, 2}, {4, 0, 2, 3, 2}, {2, 3, 0, 0, 2}, xAxis, yAxis});
    }
}

TEST_F(DriverScene, FewerThanTwoPointsShowTheInputAndTheAxesOnly) {
    ASSERT_EQ(prepare("-30 -40\n"), 0);
    EXPECT_EQ(out_, "\nuneto: 1");
    expectPoints({{-30, -40, 9}});
    expectSegments({xAxis, yAxis});
    EXPECT_EQ(boundsMin.x, -30.0f);
    EXPECT_EQ(boundsMin.y, -40.0f);
    EXPECT_EQ(boundsMax.x, 120.0f);
    EXPECT_EQ(boundsMax.y, 120.0f);

    resetScene();
    ASSERT_EQ(prepare(""), 0);
    expectPoints({});
    expectSegments({xAxis, yAxis});
}

TEST_F(DriverScene, SquareWithCentreInAnyFileOrder) {
    for (const char* koord : {"0 0\n10 0\n10 10\n0 10\n5 5\n", "5 5 0 10 10 10\n10 0 0 0\n"}) {
        resetScene();
        ASSERT_EQ(prepare(koord), 0);
        const std::vector<Point> points = contentsOf(scenePoints);
        ASSERT_EQ(points.size(), 13u);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(points[i].color, colorBlack);
        const std::vector<Expected> hull{{0, 0, 0},   {10, 0, 0},  {10, 0, 0}, {10, 10, 0},
                                         {10, 10, 0}, {0, 10, 0}, {0, 10, 0}, {0, 0, 0}};
        for (size_t i = 0; i < hull.size(); ++i) {
            EXPECT_EQ(points[5 + i].x, hull[i].x) << i;
            EXPECT_EQ(points[5 + i].y, hull[i].y) << i;
            EXPECT_EQ(points[5 + i].color, colorRed) << i;
        }
        expectSegments({{0, 0, 10, 0, 2}, {10, 0, 10, 10, 2}, {10, 10, 0, 10, 2}, {0, 10, 0, 0, 2}, xAxis, yAxis});
    }
}

TEST_F(DriverScene, InputPointsComeInFileOrderBeforeTheHull) {
    ASSERT_EQ(prepare("9 9\n1 1\n5 -2\n"), 0);
    expectPoints({{9, 9, 9}, {1, 1, 9}, {5, -2, 9}, {1, 1, 0}, {5, -2, 0}, {5, -2, 0}, {9, 9, 0}, {9, 9, 0}, {1, 1, 0}});
}

}  // namespace
