// The real program in a real window on a private Xvfb: what it calls up to
// its first frame, what the window shows, and how the mouse and a resize
// change it.
#include <gtest/gtest.h>
#include <signal.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <numbers>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>


#include "support/program_runner.h"
#include "support/x_server.h"

namespace {

using namespace std::chrono_literals;
using testing_support::BackgroundProgram;
using testing_support::PrivateXServer;
using testing_support::RunOptions;
using testing_support::RunResult;
using testing_support::TempDir;

// Three points: the hull is the triangle itself, no join needed. With the
// axes the bounds are (0, 0)-(120, 120): centre (60, 60), distance 120.
constexpr const char* triangle = "10 10\n100 20\n50 90\n";
constexpr double centerX = 60;
constexpr double centerY = 60;
constexpr double distance = 120;

using Rgb = std::array<int, 3>;
constexpr Rgb clearRgb{230, 230, 204};
constexpr Rgb red{255, 0, 0};
constexpr Rgb blue{0, 0, 255};
constexpr Rgb purple{128, 0, 128};

bool sameColor(const Rgb& a, const Rgb& b) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) > 1) return false;
    return true;
}

std::string shell(const std::string& command) {
    std::string out;
    if (std::FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
        pclose(pipe);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

struct Image {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;  // rows from the top

    Rgb at(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return {-1, -1, -1};
        const size_t i = (static_cast<size_t>(y) * width + x) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
    // whether a pixel within `radius` of (x, y) has the colour
    bool hasNear(double x, double y, const Rgb& color, int radius = 2) const {
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx)
                if (sameColor(at(static_cast<int>(std::floor(x)) + dx, static_cast<int>(std::floor(y)) + dy), color))
                    return true;
        return false;
    }
};

std::optional<Image> readPpm(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    Image image;
    in >> magic >> image.width >> image.height >> maxValue;
    if (magic != "P6" || maxValue != 255 || image.width <= 0) return std::nullopt;
    in.get();
    image.rgb.resize(static_cast<size_t>(image.width) * image.height * 3);
    in.read(reinterpret_cast<char*>(image.rgb.data()), static_cast<std::streamsize>(image.rgb.size()));
    if (!in) return std::nullopt;
    return image;
}

// Where the scene point (x, y, 0) shows under the framing: model-view
// translation by minus (centre, distance), perspective 60 degrees of the
// window's aspect. Image coordinates, y down.
struct Framing {
    int width;
    int height;
    // the view parameters, the triangle's unless given
    double viewX = centerX;
    double viewY = centerY;
    double viewDistance = distance;
    std::array<double, 2> imageOf(double x, double y) const {
        const double f = 1.0 / std::tan(std::numbers::pi / 6);
        const double aspect = static_cast<double>(static_cast<float>(static_cast<double>(width) / height));
        const double ndcX = f / aspect * (x - viewX) / viewDistance;
        const double ndcY = f * (y - viewY) / viewDistance;
        return {(ndcX + 1) / 2 * width, height - (ndcY + 1) / 2 * height};
    }
};

// In the sanitized build every run of the program is checked too; a report
// would also have ended the program early.
void expectNoSanitizerReport(const std::string& err) {
    EXPECT_EQ(err.find("Sanitizer"), std::string::npos) << err;
    EXPECT_EQ(err.find("runtime error"), std::string::npos) << err;
}

// What a window manager's close button sends: WM_DELETE_WINDOW through
// WM_PROTOCOLS. (Destroying the window instead would leave GLUT spinning.)
bool sendCloseRequest(const std::string& display, const std::string& window) {
    return std::system(("DISPLAY=" + display + " '" CLOSE_WINDOW_TOOL "' " + window).c_str()) == 0;
}

class ProgramWindow : public ::testing::Test {
protected:
    virtual const char* koord() const { return triangle; }
    virtual const char* countMessage() const { return "\nuneto: 3"; }
    // Where standard output goes instead of the capture, if anywhere.
    virtual const char* stdoutRedirect() const { return ""; }

    void SetUp() override {
        ASSERT_TRUE(server_.started()) << "Xvfb did not start";
        dir_.write("koord.txt", koord());
        RunOptions options;
        options.extraEnvironment = {"DISPLAY=" + server_.display(), "ASAN_OPTIONS=detect_leaks=0"};
        options.stdoutRedirect = stdoutRedirect();
        program_.emplace(dir_.path(), options);
        window_ = x("timeout 20 xdotool search --sync --onlyvisible --name 'Geometrija - prikaz zadatka'");
        ASSERT_FALSE(window_.empty()) << "no window";
        window_ = window_.substr(0, window_.find('\n'));
        // the first frame is there once the background shows in a corner
        ASSERT_TRUE(awaitImage([](const Image& i) {
            for (const auto& [x, y] : {std::array{i.width - 3, 3}, {2, 2}, {2, i.height - 3}, {i.width - 3, i.height - 3}})
                if (sameColor(i.at(x, y), clearRgb)) return true;
            return false;
        }));
    }

    void TearDown() override {
        if (!program_) return;
        EXPECT_TRUE(program_->running()) << "the program ended by itself";
        const auto result = program_->stop(SIGTERM);
        EXPECT_EQ(result.signal, SIGTERM);
        EXPECT_EQ(result.out, countMessage());
        expectNoSanitizerReport(result.err);
    }

    std::string x(const std::string& command) const { return shell("DISPLAY=" + server_.display() + " " + command); }

    std::optional<Image> screenshot() const {
        const std::string file = (dir_.path() / "shot.ppm").string();
        x("import -window " + window_ + " -depth 8 ppm:" + file + " 2>/dev/null");
        return readPpm(file);
    }

    // Takes screenshots until one satisfies `ready` (the program redraws
    // continuously, but events take a moment to arrive); keeps the last.
    bool awaitImage(const std::function<bool(const Image&)>& ready) {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (std::chrono::steady_clock::now() < deadline) {
            if (auto image = screenshot()) {
                last_ = *image;
                if (ready(last_)) return true;
            }
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }

    // Asks the window to close, waits for the program to end by itself and
    // collects what it left; the tear-down then has nothing to stop.
    void closeAndCollect(RunResult& result) {
        ASSERT_TRUE(sendCloseRequest(server_.display(), window_));
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (program_->running() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(20ms);
        ASSERT_FALSE(program_->running()) << "still running after the close request";
        result = program_->stop(SIGKILL);
        program_.reset();
    }

    void drag(int button, int x0, int y0, int x1, int y1) {
        x("xdotool mousemove --window " + window_ + " " + std::to_string(x0) + " " + std::to_string(y0) +
          " mousedown " + std::to_string(button) + " mousemove --window " + window_ + " " + std::to_string(x1) + " " +
          std::to_string(y1) + " mouseup " + std::to_string(button));
    }

    PrivateXServer server_;
    TempDir dir_;
    std::optional<BackgroundProgram> program_;
    std::string window_;
    Image last_;
};

TEST_F(ProgramWindow, FirstFrameShowsTheHullTheVerticesAndTheAxesWhereTheCameraPutsThem) {
    const Framing framing{1024, 700};
    ASSERT_EQ(last_.width, 1024);
    ASSERT_EQ(last_.height, 700);
    const auto edge = framing.imageOf(55, 15);    // middle of the edge (10, 10)-(100, 20)
    const auto vertex = framing.imageOf(100, 20);
    const auto xAxis = framing.imageOf(90, 0);
    const auto yAxis = framing.imageOf(0, 90);
    const auto empty = framing.imageOf(110, 100);
    EXPECT_TRUE(last_.hasNear(edge[0], edge[1], blue)) << edge[0] << ", " << edge[1];
    EXPECT_TRUE(last_.hasNear(vertex[0], vertex[1], red, 1));
    EXPECT_TRUE(last_.hasNear(xAxis[0], xAxis[1], purple));
    EXPECT_TRUE(last_.hasNear(yAxis[0], yAxis[1], purple));
    EXPECT_TRUE(sameColor(last_.at(static_cast<int>(empty[0]), static_cast<int>(empty[1])), clearRgb));
    EXPECT_TRUE(sameColor(last_.at(512, 350), clearRgb));  // the triangle is not filled
}

// From the framing, a zoom keeps the image of the origin and scales the
// picture about it by k / (2k - 1): dragging down shrinks it.
TEST_F(ProgramWindow, MiddleDragDownShrinksThePictureTowardsTheImageOfTheOrigin) {
    const Framing framing{1024, 700};
    const auto origin = framing.imageOf(0, 0);
    const auto axisEnd = framing.imageOf(120, 0);
    drag(2, 512, 200, 512, 500);
    const double k = std::exp(300.0 / 2100.0);
    const double scale = k / (2 * k - 1);
    const double endX = origin[0] + scale * (axisEnd[0] - origin[0]);
    ASSERT_TRUE(awaitImage([&](const Image& i) { return !i.hasNear(axisEnd[0], axisEnd[1], purple, 1); }))
        << "the picture did not change";
    EXPECT_TRUE(last_.hasNear(endX, origin[1], purple, 2)) << "axis end expected near x " << endX;
    EXPECT_TRUE(last_.hasNear(origin[0], origin[1], purple, 2)) << "the origin moved";
    EXPECT_TRUE(sameColor(last_.at(static_cast<int>(endX) + 6, static_cast<int>(origin[1])), clearRgb));
}

// A rightward step turns the picture clockwise about the image of
// (2 * centre) by its length / (width + 1) * 180 degrees.
TEST_F(ProgramWindow, RightDragToTheRightTurnsThePictureClockwise) {
    const Framing framing{1024, 700};
    const auto pivot = framing.imageOf(2 * centerX, 2 * centerY);
    const auto vertex = framing.imageOf(100, 20);
    drag(3, 300, 400, 400, 400);
    const double angle = 100.0 / 1025.0 * std::numbers::pi;  // clockwise on screen
    // in image coordinates (y down) a clockwise turn by a is a turn by +a
    const double vx = vertex[0] - pivot[0];
    const double vy = vertex[1] - pivot[1];
    const double turnedX = pivot[0] + vx * std::cos(angle) - vy * std::sin(angle);
    const double turnedY = pivot[1] + vx * std::sin(angle) + vy * std::cos(angle);
    ASSERT_TRUE(awaitImage([&](const Image& i) { return i.hasNear(turnedX, turnedY, red, 2); }))
        << "no red vertex near " << turnedX << ", " << turnedY;
    EXPECT_FALSE(last_.hasNear(vertex[0], vertex[1], red, 1));
}

// A pan moves the scene plane with the cursor, pixel for pixel.
TEST_F(ProgramWindow, LeftDragMovesThePictureWithTheCursor) {
    const Framing framing{1024, 700};
    const auto onYAxis = framing.imageOf(0, 60);
    const int row = static_cast<int>(onYAxis[1]);
    // the first purple of the row is the y axis; the triangle's edges are blue
    auto axisColumn = [&](const Image& i) {
        for (int x = 0; x < i.width; ++x)
            if (sameColor(i.at(x, row), purple)) return x;
        return -1;
    };
    const int before = axisColumn(last_);
    ASSERT_NE(before, -1);
    drag(1, 100, 300, 700, 300);
    ASSERT_TRUE(awaitImage([&](const Image& i) { return axisColumn(i) != before; })) << "the picture did not move";
    EXPECT_NEAR(axisColumn(last_) - before, 600, 2);
}

// The grabbed vertex stays under the cursor through a drag of several steps.
TEST_F(ProgramWindow, LeftDragCarriesTheGrabbedVertexWithTheCursor) {
    const Framing framing{1024, 700};
    const auto vertex = framing.imageOf(100, 20);
    const int x0 = static_cast<int>(std::lround(vertex[0]));
    const int y0 = static_cast<int>(std::lround(vertex[1]));
    ASSERT_TRUE(last_.hasNear(x0, y0, red, 1));
    const std::string move = " mousemove --window " + window_ + " ";
    auto at = [](int x, int y) { return std::to_string(x) + " " + std::to_string(y); };
    x("xdotool" + move + at(x0, y0) + " mousedown 1" + move + at(x0 - 150, y0 - 200) + move + at(x0 - 380, y0 - 90) +
      " mouseup 1");
    const double x1 = vertex[0] - 380;
    const double y1 = vertex[1] - 90;
    ASSERT_TRUE(awaitImage([&](const Image& i) { return !i.hasNear(vertex[0], vertex[1], red, 1); }))
        << "the vertex did not move";
    EXPECT_TRUE(last_.hasNear(x1, y1, red, 2)) << "no red vertex near " << x1 << ", " << y1;
}

// A resize refits the perspective to the new aspect and drops the zoom.
TEST_F(ProgramWindow, ResizeReturnsTheFramingForTheNewSize) {
    drag(2, 512, 200, 512, 500);
    const Framing framing{800, 400};
    const auto origin = framing.imageOf(0, 0);
    const auto axisEnd = framing.imageOf(120, 0);
    x("xdotool windowsize " + window_ + " 800 400");
    ASSERT_TRUE(awaitImage([&](const Image& i) {
        return i.width == 800 && i.height == 400 && i.hasNear(axisEnd[0], axisEnd[1], purple, 1);
    })) << "no axis end near " << axisEnd[0] << ", " << axisEnd[1];
    EXPECT_TRUE(last_.hasNear(origin[0], origin[1], purple, 1));
    const auto vertex = framing.imageOf(100, 20);
    EXPECT_TRUE(last_.hasNear(vertex[0], vertex[1], red, 1));
}

TEST_F(ProgramWindow, ClosingTheWindowEndsTheProgram) {
    RunResult result;
    ASSERT_NO_FATAL_FAILURE(closeAndCollect(result));
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.out, countMessage());
    EXPECT_EQ(result.err.find("writing to standard output"), std::string::npos) << result.err;
    expectNoSanitizerReport(result.err);
}

// Standard output on a full disk: the failure is said once on standard
// error, the window opens and draws all the same, and closing it ends the
// run with status 1 instead of 0.
class FullDiskProgramWindow : public ProgramWindow {
protected:
    const char* stdoutRedirect() const override { return ">/dev/full"; }
};

TEST_F(FullDiskProgramWindow, OpensAndClosingItEndsWithStatus1) {
    const auto xAxis = Framing{1024, 700}.imageOf(90, 0);
    EXPECT_TRUE(last_.hasNear(xAxis[0], xAxis[1], purple)) << "no axis in the window";
    RunResult result;
    ASSERT_NO_FATAL_FAILURE(closeAndCollect(result));
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.exitStatus, 1);
    const std::string message = "hullview: writing to standard output failed: No space left on device\n";
    EXPECT_EQ(result.err.rfind(message, 0), 0u) << result.err;
    EXPECT_EQ(result.err.find("writing to standard output", message.size()), std::string::npos)
        << "more than once: " << result.err;
    expectNoSanitizerReport(result.err);
}

// Scenes whose plane lies 1000 or more in front of the eye: the far plane
// lies at ten times that distance, so the first frame shows them. One too
// wide for a float distance stays blank.
struct WideSceneCase {
    const char* name;
    const char* koord;
    const char* countMessage;
    Framing framing;  // in the 1024 x 700 window
    std::vector<std::array<double, 2>> vertices;
    friend void PrintTo(const WideSceneCase& c, std::ostream* os) { *os << c.name; }
};

class WideProgramWindow : public ProgramWindow, public ::testing::WithParamInterface<WideSceneCase> {
protected:
    const char* koord() const override { return GetParam().koord; }
    const char* countMessage() const override { return GetParam().countMessage; }
};

int pixelsOtherThanTheClearColor(const Image& image) {
    int other = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) other += sameColor(image.at(x, y), clearRgb) ? 0 : 1;
    return other;
}

TEST_P(WideProgramWindow, FirstFrameShowsTheHullVerticesWhereTheFramingPutsThem) {
    const WideSceneCase& c = GetParam();
    std::this_thread::sleep_for(200ms);
    ASSERT_TRUE(awaitImage([](const Image&) { return true; }));
    if (c.vertices.empty()) {
        EXPECT_EQ(pixelsOtherThanTheClearColor(last_), 0);
        return;
    }
    for (const auto& [x, y] : c.vertices) {
        const auto at = c.framing.imageOf(x, y);
        EXPECT_TRUE(last_.hasNear(at[0], at[1], red, 1)) << "no red vertex " << x << ", " << y << " near " << at[0]
                                                         << ", " << at[1];
    }
    const auto origin = c.framing.imageOf(0, 0);
    EXPECT_TRUE(last_.hasNear(origin[0], origin[1], purple, 2) || last_.hasNear(origin[0], origin[1], red, 2));
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, WideProgramWindow,
    ::testing::Values(
        // bounds (0, 0)-(2000, 120): centre (1000, 60), distance 2000
        WideSceneCase{"TwoPointsFarRight", "2000 0\n2000 10\n", "\nuneto: 2", {1024, 700, 1000, 60, 2000},
                      {{2000, 0}, {2000, 10}}},
        // pixel coordinates of a full HD screen: centre (960, 540), distance 1920
        WideSceneCase{"FullHdPixels", "0 0\n1920 0\n1920 1080\n", "\nuneto: 3", {1024, 700, 960, 540, 1920},
                      {{0, 0}, {1920, 0}, {1920, 1080}}},
        // exactly 1000 wide: (-500, 0)-(500, 120)
        WideSceneCase{"ExactlyAThousandWide", "-500 0\n500 10\n", "\nuneto: 2", {1024, 700, 0, 60, 1000},
                      {{-500, 0}, {500, 10}}},
        // 3.4e38 + 3.4e38 is no float: the distance is infinite, the far plane stays 1000
        WideSceneCase{"WidthBeyondTheFloatRange", "-3.4e38 0\n3.4e38 0\n", "\nuneto: 2", {1024, 700}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- zooming out in the real window ----

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Fifty points of 0..1000 in pixel coordinates, the same on every machine.
std::string fiftyRandomPoints() {
    std::mt19937 random(20250707);
    std::string koord;
    for (int i = 0; i < 50; ++i) koord += std::to_string(random() % 1001) + " " + std::to_string(random() % 1001) + "\n";
    return koord;
}

struct ZoomOutCase {
    const char* name;
    std::string (*koord)();
    // Whether the first picture shows blue: in the unit square the corners'
    // dots, four pixels wide and five apart, cover every edge.
    bool edgesShow;
    friend void PrintTo(const ZoomOutCase& c, std::ostream* os) { *os << c.name; }
};

class ZoomOutWindow : public ProgramWindow, public ::testing::WithParamInterface<ZoomOutCase> {
protected:
    void SetUp() override {
        koord_ = GetParam().koord();
        // what the program prints, count and trace, from a run without a display
        const TempDir console;
        console.write("koord.txt", koord_);
        console_ = testing_support::runProgram(console.path()).out;
        ProgramWindow::SetUp();
    }
    const char* koord() const override { return koord_.c_str(); }
    const char* countMessage() const override { return console_.c_str(); }

    // A middle-button drag down by `pixels`, and the picture it leaves.
    void zoomOut(int pixels) {
        const Image before = last_;
        drag(2, 512, 350 - pixels / 2, 512, 350 + pixels / 2);
        ASSERT_TRUE(awaitImage([&](const Image& i) { return i.rgb != before.rgb; })) << "the picture did not change";
    }

    std::string koord_;
    std::string console_;
};

int pixelsOf(const Image& image, const Rgb& color) {
    int count = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) count += sameColor(image.at(x, y), color) ? 1 : 0;
    return count;
}

// The hull still shows: the red of its corners is there, and so is the blue
// of its edges wherever the first picture has any.
TEST_P(ZoomOutWindow, StillShowsTheHullAfter300And3000PixelsOfDragDown) {
    const bool edgesShow = GetParam().edgesShow;
    EXPECT_GT(pixelsOf(last_, red), 0) << "no corner in the first picture";
    EXPECT_EQ(pixelsOf(last_, blue) > 0, edgesShow) << "edges in the first picture";
    auto expectTheHull = [&](const char* after) {
        EXPECT_GT(pixelsOf(last_, red), 0) << "no corner after " << after;
        if (edgesShow) {
            EXPECT_GT(pixelsOf(last_, blue), 0) << "no edge after " << after;
        }
    };
    ASSERT_NO_FATAL_FAILURE(zoomOut(300));
    expectTheHull("300 pixels");
    // the screen is 1024 high: 2,700 more in four drags of 600 and one of 300
    for (const int pixels : {600, 600, 600, 600, 300}) ASSERT_NO_FATAL_FAILURE(zoomOut(pixels));
    expectTheHull("3,000 pixels");
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, ZoomOutWindow,
    ::testing::Values(
        ZoomOutCase{"FiftyRandomPoints", fiftyRandomPoints, true},
        ZoomOutCase{"BoxOf600", [] { return std::string("100 100\n700 100\n700 700\n100 700\n"); }, true},
        ZoomOutCase{"FullHdPixels",
                    [] { return std::string("0 0\n1920 0\n1920 1080\n0 1080\n480 270\n960 540\n1500 800\n"); },
                    true},
        ZoomOutCase{"SevenPointsInTheUnitSquare",
                    [] { return std::string("0 0\n1 0\n1 1\n0 1\n0.25 0.5\n0.5 0.75\n0.7 0.3\n"); }, false},
        ZoomOutCase{"Scatter",
                    [] { return readFile(std::filesystem::path(HULLVIEW_SOURCE_DIR) / "examples/scatter/koord.txt"); },
                    true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the key back to the first picture ----

// After a zoom and a rotation, r gives back the first picture, pixel for pixel.
TEST_F(ProgramWindow, RestoreKeyGivesBackTheFirstPicture) {
    std::this_thread::sleep_for(200ms);
    ASSERT_TRUE(awaitImage([](const Image&) { return true; }));
    const Image first = last_;
    drag(2, 512, 200, 512, 400);
    drag(3, 300, 400, 420, 380);
    ASSERT_TRUE(awaitImage([&](const Image& i) { return i.rgb != first.rgb; })) << "the picture did not change";
    x("xdotool mousemove --window " + window_ + " 512 350 key r");
    EXPECT_TRUE(awaitImage([&](const Image& i) { return i.width == first.width && i.rgb == first.rgb; }))
        << "not the first picture";
}

// Odd files that still reach the window: it opens, draws, and shows at
// least the axes.
struct OddFileCase {
    const char* name;
    const char* koord;
    const char* countMessage;
    friend void PrintTo(const OddFileCase& c, std::ostream* os) { *os << c.name; }
};

class OddFileWindow : public ProgramWindow, public ::testing::WithParamInterface<OddFileCase> {
protected:
    const char* koord() const override { return GetParam().koord; }
    const char* countMessage() const override { return GetParam().countMessage; }
};

TEST_P(OddFileWindow, ShowsTheAxes) {
    ASSERT_TRUE(awaitImage([](const Image& i) {
        for (int y = 0; y < i.height; ++y)
            for (int x = 0; x < i.width; ++x)
                if (sameColor(i.at(x, y), purple)) return true;
        return false;
    }));
}

INSTANTIATE_TEST_SUITE_P(
    BadInput, OddFileWindow,
    ::testing::Values(OddFileCase{"EmptyFile", "", "\nuneto: 0"},
                      OddFileCase{"OnePoint", "300 200\n", "\nuneto: 1"},
                      OddFileCase{"OnlyNonNumbers", "x y z\n", "\nuneto: 0"},
                      OddFileCase{"ByteOrderMark", "\xEF\xBB\xBF" "1 2\n", "\nuneto: 0"},
                      OddFileCase{"CrlfLineEnds", "10 10\r\n100 20\r\n50 90\r\n", "\nuneto: 3"},
                      OddFileCase{"OverflowingExponent", "10 10\n100 20\n1e99999 5\n", "\nuneto: 2"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProgramWithoutDisplay, GlutEndsTheRunAfterTheCompleteConsoleOutput) {
    const TempDir dir;
    dir.write("koord.txt", triangle);
    const auto result = testing_support::runProgram(dir.path());  // DISPLAY unset
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.out, "\nuneto: 3");
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_NE(result.err.find("freeglut"), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find("writing to standard output"), std::string::npos) << result.err;
}

// ---- the calls up to the first frame, recorded in the real program ----

std::vector<std::string> readLines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string aspectOf(int width, int height) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", static_cast<double>(static_cast<float>(static_cast<double>(width) / height)));
    return text;
}

// The real program's calls up to its first frame, for `koord`.
std::vector<std::string> callsUpToTheFirstFrame(const char* koord, const char* countMessage) {
    const PrivateXServer server;
    EXPECT_TRUE(server.started()) << "Xvfb did not start";
    const TempDir dir;
    dir.write("koord.txt", koord);
    const auto log = dir.path() / "calls.txt";
    RunOptions options;
    // the recorder ends the program once the first frame is presented
    options.extraEnvironment = {"DISPLAY=" + server.display(), "LD_PRELOAD=" GL_RECORDER_PRELOAD,
                                "GL_RECORDER_OUTPUT=" + log.string(),
                                // a sanitized build would refuse a library loaded ahead of its runtime
                                "ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0"};
    const auto result = testing_support::runProgram(dir.path(), options);
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.out, countMessage);
    return readLines(log);
}

TEST(ProgramCalls, WindowCameraCallbacksThenReshapeThenTheFirstFrame) {
    const std::vector<std::string> calls = callsUpToTheFirstFrame(triangle, "\nuneto: 3");

    const std::string points = "glBegin(0)";
    const std::string lines = "glBegin(1)";
    const std::string dot = "glPointSize(4)";
    const std::string black = "glColor3f(0, 0, 0)";
    const std::string redColor = "glColor3f(1, 0, 0)";
    const std::string blueColor = "glColor3f(0, 0, 1)";
    const std::string purpleColor = "glColor3f(0.5, 0, 0.5)";
    auto v = [](const char* xy) { return std::string("glVertex3f(") + xy + ", 0)"; };
    std::vector<std::string> expected{
        "glutInit(1)",
        "glutInitDisplayMode(18)",
        "glutInitWindowSize(1024, 700)",
        "glutInitWindowPosition(100, 50)",
        "glutCreateWindow(\"Geometrija - prikaz zadatka\")",
        "glClearColor(0.899999976, 0.899999976, 0.800000012, 0)",
        "glMatrixMode(5889)",
        "glLoadIdentity()",
        "gluPerspective(60, 1, 1, 1200)",
        "gluLookAt(60, 60, 120, 60, 60, 0, 0, 1, 0)",
        "glMatrixMode(5888)",
        "glLoadIdentity()",
        "glTranslatef(-60, -60, -120)",
        "glutDisplayFunc(f0)",
        "glutIdleFunc(f0)",
        "glutMouseFunc(f1)",
        "glutMotionFunc(f2)",
        "glutReshapeFunc(f3)",
        "glutKeyboardFunc(f4)",
        "glutMainLoop()",
        // the reshape GLUT delivers before the first frame
        "glMatrixMode(5889)",
        "glLoadIdentity()",
        "glViewport(0, 0, 1024, 700)",
        "gluPerspective(60, " + aspectOf(1024, 700) + ", 1, 1200)",
        // the first frame
        "glClear(16640)",
        "glPushMatrix()",
    };
    // hull edges counter-clockwise from the leftmost point, then the axes
    const std::vector<std::pair<const char*, const char*>> segments{
        {"10, 10", "100, 20"}, {"100, 20", "50, 90"}, {"50, 90", "10, 10"}, {"0, 0", "120, 0"}, {"0, 0", "0, 120"}};
    for (size_t i = 0; i < segments.size(); ++i) {
        const auto& [a, b] = segments[i];
        for (const std::string& call : {dot, i < 3 ? blueColor : purpleColor, lines, v(a), v(b), std::string("glEnd()"),
                                        points, v(a), v(b), std::string("glEnd()")})
            expected.push_back(call);
    }
    // the input in file order, then each hull vertex twice
    const std::vector<std::pair<const char*, bool>> scenePoints{
        {"10, 10", false}, {"100, 20", false}, {"50, 90", false}, {"10, 10", true}, {"100, 20", true},
        {"100, 20", true}, {"50, 90", true},   {"50, 90", true},  {"10, 10", true}};
    for (const auto& [xy, onHull] : scenePoints)
        for (const std::string& call : {onHull ? redColor : black, dot, points, v(xy), std::string("glEnd()")})
            expected.push_back(call);
    for (const char* call : {"glPopMatrix()", "glFlush()", "glutSwapBuffers()"}) expected.emplace_back(call);

    EXPECT_EQ(calls, expected);
}

// The set-up's perspective and the first reshape's share the far plane: ten
// times the view distance, which the axes alone make 120 at least.
TEST(ProgramCalls, BothPerspectivesTakeTheFarPlaneOfTheViewDistance) {
    struct Row {
        const char* koord;
        const char* countMessage;
        const char* far;
    };
    const Row rows[] = {
        {"10 10\n", "\nuneto: 1", "1200"},          // bounds (0, 0)-(120, 120): the axes
        {"999 0\n", "\nuneto: 1", "9990"},          // bounds (0, 0)-(999, 120)
        {"-500 0\n500 10\n", "\nuneto: 2", "10000"},  // exactly 1000 wide
        {"2000 0\n2000 10\n", "\nuneto: 2", "20000"},
        {"0 0\n1920 0\n1920 1080\n", "\nuneto: 3", "19200"},
    };
    for (const Row& r : rows) {
        std::vector<std::string> perspectives;
        for (const std::string& call : callsUpToTheFirstFrame(r.koord, r.countMessage))
            if (call.starts_with("gluPerspective(")) perspectives.push_back(call);
        EXPECT_EQ(perspectives, (std::vector<std::string>{"gluPerspective(60, 1, 1, " + std::string(r.far) + ")",
                                                          "gluPerspective(60, " + aspectOf(1024, 700) + ", 1, " +
                                                              r.far + ")"}))
            << r.koord;
    }
}

}  // namespace
