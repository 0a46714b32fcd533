#include <GL/glut.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "support/hull_checks.h"
#include "hull/build.h"
#include "hull/sort.h"
#include "scene/draw.h"
#include "support/scene_test_support.h"
#include "support/gl_recorder.h"
#include "support/gl_window.h"
#include "viewer/navigation.h"
#include "viewer/viewer.h"

namespace {

// ---- framing from the bounds ----

struct FramingCase {
    const char* name;
    Point minimum;
    Point maximum;
    ViewParameters expected;
    friend void PrintTo(const FramingCase& c, std::ostream* os) { *os << c.name; }
};

class Framing : public ::testing::TestWithParam<FramingCase> {};

TEST_P(Framing, CentreIsTheMidpointAndDistanceTheWidthOrHeightTerm) {
    const FramingCase& c = GetParam();
    const ViewParameters view = computeViewParameters(c.minimum, c.maximum);
    EXPECT_EQ(view.centerX, c.expected.centerX);
    EXPECT_EQ(view.centerY, c.expected.centerY);
    EXPECT_EQ(view.distance, c.expected.distance);
}

INSTANTIATE_TEST_SUITE_P(
    Bounds, Framing,
    ::testing::Values(
        FramingCase{"AxesAlone", {0, 0}, {120, 120}, {60, 60, 120}},
        FramingCase{"NegativeMinimumAddsItsSize", {-30, -10}, {50, 20}, {10, 5, 80}},
        FramingCase{"PositiveMinimumIsAddedNotSubtracted", {40, 10}, {100, 60}, {70, 35, 140}},
        FramingCase{"TallSceneTakesTheHeight", {0, 0}, {10, 100}, {5, 50, 100}},
        FramingCase{"FiveTimesWidthEqualToHeightTakesTheHeight", {0, 0}, {10, 50}, {5, 25, 50}},
        FramingCase{"FiveTimesWidthAboveHeightTakesTheWidth", {0, 0}, {10, 49}, {5, 24.5f, 10}},
        FramingCase{"InitialCorners", initialBoundsMin, initialBoundsMax, {512, 350, 1024}},
        FramingCase{"WiderThanAThousand", {-600, -20}, {600, 300}, {0, 140, 1200}},
        // in double 5 * W = 5.00000005 > 5; a float sum would round W to 1 and take H
        FramingCase{"ComparedBeforeRounding", {-1e-8f, 0}, {1, 5}, {0.5f, 2.5f, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the far plane ----

TEST(FarPlane, IsTenTimesTheDistanceWhereThatIsFiniteAndAboveAThousandElseAThousand) {
    const float below = std::nextafter(1000.0f, 0.0f);  // 999.99994
    const float above = std::nextafter(1000.0f, 2000.0f);
    const float justOverAHundred = std::nextafter(100.0f, 200.0f);
    const float largest = std::numeric_limits<float>::max();
    struct Row {
        float distance;
        double far;
    };
    const Row rows[] = {
        {0.0f, 1000.0},
        {50.0f, 1000.0},
        {std::nextafter(100.0f, 0.0f), 1000.0},
        {100.0f, 1000.0},  // ten times it is 1000 exactly: not above
        {justOverAHundred, 10.0 * static_cast<double>(justOverAHundred)},
        {120.0f, 1200.0},  // the smallest distance the program frames: the axes are 120 long
        {999.0f, 9990.0},
        {below, 10.0 * static_cast<double>(below)},
        {1000.0f, 10000.0},
        {above, 10.0 * static_cast<double>(above)},
        {1200.0f, 12000.0},
        {1920.0f, 19200.0},
        {3024.0f, 30240.0},
        {largest, 10.0 * static_cast<double>(largest)},  // in double: no overflow to infinity
        {std::numeric_limits<float>::infinity(), 1000.0},
        {std::numeric_limits<float>::quiet_NaN(), 1000.0},
        {-2000.0f, 1000.0},
    };
    for (const Row& r : rows) EXPECT_EQ(farPlaneFor(r.distance), r.far) << r.distance;
}

// ---- the first frame on either side of the far plane's limit ----

struct Box {
    float minX, minY, maxX, maxY;
};

std::ostream& operator<<(std::ostream& os, const Box& b) {
    return os << "(" << b.minX << ", " << b.minY << ")-(" << b.maxX << ", " << b.maxY << ")";
}

// What runViewer sets up from the bounds before the first reshape: the view
// parameters and the model-view framing.
void loadFraming(const Point& minimum, const Point& maximum) {
    const ViewParameters view = computeViewParameters(minimum, maximum);
    viewCenterX = view.centerX;
    viewCenterY = view.centerY;
    viewDistance = view.distance;
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(-viewCenterX, -viewCenterY, -viewDistance);
}

// The first frame of a scene as the program draws it: framed from the
// bounds, then either the program's own reshape or the same reshape with the
// far plane fixed at 1000, as it was for every scene.
class FirstFrame : public testing_support::GlWindowTest {
protected:
    void SetUp() override {
        GlWindowTest::SetUp();
        resetScene();
    }
    void TearDown() override {
        resetScene();
        GlWindowTest::TearDown();
    }

    // What the driver records for a hull that is the box itself: the
    // corners, the edges with their ends, the two axes.
    static void addScene(const Box& b) {
        resetScene();
        const Point corners[] = {{b.minX, b.minY}, {b.maxX, b.minY}, {b.maxX, b.maxY}, {b.minX, b.maxY}};
        for (const Point& corner : corners) addPoint(corner, colorBlack);
        for (int i = 0; i < 4; ++i) {
            addPoint(corners[i], colorRed);
            addPoint(corners[(i + 1) % 4], colorRed);
            addSegment(Segment{corners[i], corners[(i + 1) % 4]}, colorBlue);
        }
        addSegment(Segment{{0, 0}, {120, 0}}, colorPurple);
        addSegment(Segment{{0, 0}, {0, 120}}, colorPurple);
    }

    enum class FarPlane { fixedAtAThousand, program };

    static std::vector<uint8_t> render(FarPlane far) {
        loadFraming(boundsMin, boundsMax);
        if (far == FarPlane::program) {
            onReshape(windowWidth, windowHeight);
        } else {
            glMatrixMode(GL_PROJECTION);
            glLoadIdentity();
            glViewport(0, 0, windowWidth, windowHeight);
            gluPerspective(60, 1, 1, 1000);
        }
        displayScene();
        return gl_recorder::lastFrame().rgb;
    }

    static bool blank(const std::vector<uint8_t>& rgb) {
        for (size_t i = 0; i < rgb.size(); i += 3) {
            if (!testing_support::sameColor({rgb[i], rgb[i + 1], rgb[i + 2]}, testing_support::clearRgb)) return false;
        }
        return true;
    }
};

// Boxes of many sizes, most of them around the limit, some of them tall
// (framed by their height), some wholly right of the y axis.
std::vector<Box> sweepOfBoxes() {
    std::vector<Box> boxes{
        {0, 0, 999, 120},
        {0, 0, std::nextafter(1000.0f, 0.0f), 120},
        {0, 0, 1000, 120},  // viewDistance exactly 1000: the plane exactly on the old far plane
        {-500, 0, 500, 10},
        {0, 0, std::nextafter(1000.0f, 2000.0f), 120},
        {0, 0, 1001, 120},
        {0, 0, 1920, 1080},
        {-600, -600, 600, 600},
        {0, 0, 10, 1000},   // tall: the height 1000 frames it
    };
    std::mt19937 random(20250101);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int i = 0; i < 400; ++i) {
        const double width = i % 2 == 0 ? 900.0 + 200.0 * unit(random) : std::pow(10.0, 1.0 + 4.0 * unit(random));
        const double height = width * (i % 5 == 0 ? 5.0 + 2.0 * unit(random) : 0.05 + 2.0 * unit(random));
        const double left = i % 4 == 0 ? width * unit(random) : -width * unit(random);
        const double bottom = -height * unit(random);
        boxes.push_back({static_cast<float>(left), static_cast<float>(bottom), static_cast<float>(left + width),
                         static_cast<float>(bottom + height)});
    }
    return boxes;
}

// Between the two far planes only depth clipping differs, so a first frame
// changes exactly where the scene plane lay beyond 1000 and it was blank.
TEST_F(FirstFrame, ChangesWithTheFarPlaneExactlyWhereItWasBlankBefore) {
    int changed = 0;
    int blankBefore = 0;
    int atOrBeyond = 0;
    const std::vector<Box> boxes = sweepOfBoxes();
    for (const Box& box : boxes) {
        addScene(box);
        const std::vector<uint8_t> before = render(FarPlane::fixedAtAThousand);
        const std::vector<uint8_t> after = render(FarPlane::program);
        const bool wasBlank = blank(before);
        const bool differs = before != after;
        changed += differs ? 1 : 0;
        blankBefore += wasBlank ? 1 : 0;
        atOrBeyond += viewDistance >= 1000.0f ? 1 : 0;
        EXPECT_EQ(differs, wasBlank) << box << ", viewDistance " << viewDistance;
        EXPECT_FALSE(blank(after)) << box << ", viewDistance " << viewDistance;
    }
    std::printf("%zu scenes: %d first frames changed, %d were blank before, %d at viewDistance 1000 or more\n",
                boxes.size(), changed, blankBefore, atOrBeyond);
    EXPECT_GT(blankBefore, 100);
    EXPECT_LT(blankBefore, static_cast<int>(boxes.size()) - 100);
}

// ---- the small pure pieces of navigation ----

TEST(NavigationMode, ZoomWinsAndLeftWithRightZooms) {
    using enum NavigationMode;
    struct Row {
        bool zoom, pan, rotate;
        NavigationMode mode;
    };
    const Row rows[] = {{true, false, false, zoom}, {true, true, false, zoom},  {true, false, true, zoom},
                        {true, true, true, zoom},   {false, true, true, zoom},  {false, true, false, pan},
                        {false, false, true, rotate}, {false, false, false, none}};
    for (const Row& r : rows) {
        EXPECT_EQ(chooseNavigationMode(r.zoom, r.pan, r.rotate), r.mode) << r.zoom << r.pan << r.rotate;
    }
}

// Degrees of one step: its length / (width + 1) * 180, negated for a step
// with a rightward part.
TEST(RotationAngle, IsStepLengthOverWidthPlusOneTimesHalfATurnNegatedForRightwardSteps) {
    struct Row {
        int32_t dx, dy, width;
        float degrees;
    };
    const Row rows[] = {
        {3, 4, 99, -9.0f},
        {-3, -4, 99, 9.0f},
        {-3, 4, 99, 9.0f},
        {0, 7, 99, 12.6f},   // purely vertical: counter-clockwise
        {0, -7, 99, 12.6f},
        {1, 0, 99, -1.8f},   // the smallest rightward step
        // a step as long as the viewport is wide turns by just under half a turn
        {-1024, 0, 1024, 1024.0f / 1025.0f * 180.0f},
        // past 46,340 the sum of squares no longer fits 32 bits
        {50000, 0, 99, -90000.0f},
        {-46341, 0, 46340, 46341.0f / 46341.0f * 180.0f},
        {40000, -30000, 49999, -180.0f},
    };
    for (const Row& r : rows) {
        EXPECT_FLOAT_EQ(rotationAngle(r.dx, r.dy, r.width), r.degrees) << r.dx << ", " << r.dy << " in " << r.width;
    }
    EXPECT_LT(rotationAngle(-1024, 0, 1024), 180.0f);
}

TEST(ZoomFactor, IsEToTheStepOver2100) {
    EXPECT_EQ(zoomFactor(0), 1.0f);
    EXPECT_EQ(zoomFactor(2100), static_cast<float>(std::numbers::e));
    EXPECT_EQ(zoomFactor(-2100), static_cast<float>(1.0 / std::numbers::e));
    EXPECT_EQ(zoomFactor(21), static_cast<float>(std::exp(0.01)));  // no integer division
}

// ---- the callbacks in a real GL context ----

using Matrix = std::array<double, 16>;

Matrix projectionMatrix() {
    Matrix m{};
    glGetDoublev(GL_PROJECTION_MATRIX, m.data());
    return m;
}

Matrix modelViewMatrix() {
    Matrix m{};
    glGetDoublev(GL_MODELVIEW_MATRIX, m.data());
    return m;
}

// gluPerspective(60, aspect, 1, far), column-major
Matrix perspectiveMatrix(double aspect, double far) {
    const double f = 1.0 / std::tan(30.0 * std::numbers::pi / 180.0);
    Matrix m{};
    m[0] = f / aspect;
    m[5] = f;
    m[10] = (far + 1.0) / (1.0 - far);
    m[11] = -1;
    m[14] = 2 * far * 1.0 / (1.0 - far);
    return m;
}

// the reshape's perspective on the framing at 120: far plane 1200
Matrix perspective(double aspect) { return perspectiveMatrix(aspect, 1200.0); }

void expectMatrixNear(const Matrix& got, const Matrix& expected, double tolerance = 1e-5) {
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(got[i], expected[i], tolerance) << "element " << i;
}

struct WindowPoint {
    double x;
    double y;
};

struct WindowPosition {
    double x;
    double y;
    double depth;
};

// where the world point (x, y, z) shows in the window, GL's y up
WindowPosition project(double x, double y, double z) {
    const Matrix mv = modelViewMatrix();
    const Matrix p = projectionMatrix();
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    WindowPosition w{};
    gluProject(x, y, z, mv.data(), p.data(), viewport, &w.x, &w.y, &w.depth);
    return w;
}

WindowPoint windowOf(double x, double y, double z) {
    const WindowPosition w = project(x, y, z);
    return {w.x, w.y};
}

double windowDepthOf(double x, double y, double z) { return project(x, y, z).depth; }

// where the scene point (x, y, 0) shows in the window, GL's y up
WindowPoint imageOf(double x, double y) { return windowOf(x, y, 0); }

// The clip w of the world point (x, y, z) through the current matrices:
// positive in front of the eye.
double clipWOf(double x, double y, double z) {
    const Matrix mv = modelViewMatrix();
    const Matrix p = projectionMatrix();
    double w = 0;
    for (int row = 0; row < 4; ++row) {
        const double eye = mv[row] * x + mv[4 + row] * y + mv[8 + row] * z + mv[12 + row];
        w += p[row * 4 + 3] * eye;
    }
    return w;
}

// The program's state right after runViewer and the first reshape, on
// bounds (0, 0)-(120, 120): model-view framing, plain perspective.
class Navigation : public testing_support::GlWindowTest {
protected:
    static constexpr int width = 100;
    static constexpr int height = 100;

    void SetUp() override {
        GlWindowTest::SetUp();
        if (IsSkipped()) return;
        lastMouseX = 0;
        lastMouseY = 0;
        panActive = zoomActive = rotateActive = false;
        grabPoint = Point{0, 0};
        loadFraming(Point{0, 0}, Point{120, 120});
        onReshape(width, height);
        gl_recorder::resetRedisplayRequests();
    }

    struct Flags {
        bool pan, zoom, rotate;
        bool operator==(const Flags&) const = default;
    };
    static Flags flags() { return {panActive, zoomActive, rotateActive}; }
};

TEST_F(Navigation, ReshapeSetsViewportAndPerspectiveAndLeavesTheProjectionCurrent) {
    onReshape(80, 40);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(std::vector<GLint>(viewport, viewport + 4), (std::vector<GLint>{0, 0, 80, 40}));
    expectMatrixNear(projectionMatrix(), perspective(2.0));
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_PROJECTION);
}

TEST_F(Navigation, ReshapeToHeightZeroTakesHeightOne) {
    gl_recorder::start();
    onReshape(50, 0);
    const auto calls = gl_recorder::stop();
    EXPECT_EQ(calls, (std::vector<std::string>{"glMatrixMode(" + std::to_string(GL_PROJECTION) + ")", "glLoadIdentity()",
                                               "glViewport(0, 0, 50, 1)",
                                               "gluPerspective(60, 50, 1, 1200)"}));
}

// The reshape's far plane follows the scene plane's distance; nothing else
// in its calls changes.
TEST_F(Navigation, ReshapeTakesTheFarPlaneOfTheViewDistance) {
    struct Row {
        float distance;
        const char* perspective;
    };
    const Row rows[] = {
        {100.0f, "gluPerspective(60, 2, 1, 1000)"},
        {120.0f, "gluPerspective(60, 2, 1, 1200)"},
        {std::nextafter(1000.0f, 0.0f), "gluPerspective(60, 2, 1, 9999.9993896484375)"},
        {1000.0f, "gluPerspective(60, 2, 1, 10000)"},
        {3024.0f, "gluPerspective(60, 2, 1, 30240)"},
        {std::numeric_limits<float>::infinity(), "gluPerspective(60, 2, 1, 1000)"},
    };
    for (const Row& r : rows) {
        viewDistance = r.distance;
        gl_recorder::start();
        onReshape(80, 40);
        EXPECT_EQ(gl_recorder::stop(), (std::vector<std::string>{"glMatrixMode(" + std::to_string(GL_PROJECTION) + ")",
                                                                  "glLoadIdentity()", "glViewport(0, 0, 80, 40)",
                                                                  r.perspective}))
            << r.distance;
    }
}

TEST_F(Navigation, ReshapeDiscardsAllNavigation) {
    onMouse(GLUT_RIGHT_BUTTON, GLUT_DOWN, 50, 50);
    onMotion(70, 60);
    onMouse(GLUT_MIDDLE_BUTTON, GLUT_DOWN, 70, 60);
    onMotion(70, 90);
    ASSERT_GT(std::abs(projectionMatrix()[0] - perspective(1.0)[0]), 1e-3);
    onReshape(width, height);
    expectMatrixNear(projectionMatrix(), perspective(1.0));
}

struct Event {
    enum Kind { press, release } kind;
    int button;
};

struct FlagsCase {
    const char* name;
    std::vector<Event> events;
    bool pan, zoom, rotate;
    friend void PrintTo(const FlagsCase& c, std::ostream* os) { *os << c.name; }
};

class NavigationFlags : public Navigation, public ::testing::WithParamInterface<FlagsCase> {};

TEST_P(NavigationFlags, FollowPressesAndReleases) {
    const FlagsCase& c = GetParam();
    int x = 10;
    for (const Event& e : c.events) {
        onMouse(e.button, e.kind == Event::press ? GLUT_DOWN : GLUT_UP, x, 20 + x);
        x += 5;
    }
    EXPECT_EQ(flags(), (Flags{c.pan, c.zoom, c.rotate}));
    EXPECT_EQ(gl_recorder::redisplayRequests(), static_cast<int>(c.events.size()));
}

constexpr int left = GLUT_LEFT_BUTTON;
constexpr int middle = GLUT_MIDDLE_BUTTON;
constexpr int right = GLUT_RIGHT_BUTTON;

INSTANTIATE_TEST_SUITE_P(
    Buttons, NavigationFlags,
    ::testing::Values(
        FlagsCase{"LeftPans", {{Event::press, left}}, true, false, false},
        FlagsCase{"MiddleZooms", {{Event::press, middle}}, false, true, false},
        FlagsCase{"RightRotates", {{Event::press, right}}, false, false, true},
        FlagsCase{"SecondButtonAddsItsFlag", {{Event::press, left}, {Event::press, right}}, true, false, true},
        FlagsCase{"ReleaseOfEitherClearsAll",
                  {{Event::press, left}, {Event::press, middle}, {Event::release, left}}, false, false, false},
        FlagsCase{"ReleaseOfAButtonNotHeldClearsAll", {{Event::press, right}, {Event::release, left}}, false, false,
                  false},
        FlagsCase{"Button3SetsNothing", {{Event::press, 3}}, false, false, false},
        FlagsCase{"Button3KeepsTheOthers", {{Event::press, middle}, {Event::press, 4}}, false, true, false},
        FlagsCase{"ReleaseOfButton3ClearsAll", {{Event::press, left}, {Event::press, 3}, {Event::release, 3}},
                  false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Navigation, AnyPressRecordsThePositionAndTheGrabbedPointOnTheScenePlane) {
    onMouse(3, GLUT_DOWN, 50, 49);  // GL row 100 - 49 - 1 = 50: the window centre
    EXPECT_EQ(lastMouseX, 50);
    EXPECT_EQ(lastMouseY, 49);
    // on the scene plane, 120 in front of the eye at (60, 60, 120)
    EXPECT_NEAR(grabPoint.x, 60.0, 1e-3);
    EXPECT_NEAR(grabPoint.y, 60.0, 1e-3);
    EXPECT_NEAR(grabPoint.z, 0.0, 1e-2);
    EXPECT_EQ(grabPoint.color, colorBlack);
    onMouse(3, GLUT_DOWN, 75, 24);  // a quarter of the window right and up
    const double halfWidthAtThePlane = 120.0 * std::tan(30.0 * std::numbers::pi / 180.0);
    EXPECT_NEAR(grabPoint.x, 60.0 + 0.5 * halfWidthAtThePlane, 1e-3);
    EXPECT_NEAR(grabPoint.y, 60.0 + 0.5 * halfWidthAtThePlane, 1e-3);
    EXPECT_NEAR(grabPoint.z, 0.0, 1e-2);
}

TEST_F(Navigation, MotionAtTheLastPositionDoesNothing) {
    onMouse(GLUT_MIDDLE_BUTTON, GLUT_DOWN, 30, 40);
    const Matrix before = projectionMatrix();
    gl_recorder::resetRedisplayRequests();
    gl_recorder::start();
    onMotion(30, 40);
    EXPECT_EQ(gl_recorder::stop(), std::vector<std::string>{});
    EXPECT_EQ(projectionMatrix(), before);
    EXPECT_EQ(gl_recorder::redisplayRequests(), 0);
}

TEST_F(Navigation, MotionWithNoFlagDoesNothingAndKeepsTheLastPosition) {
    onMouse(GLUT_LEFT_BUTTON, GLUT_DOWN, 30, 40);
    onMouse(GLUT_RIGHT_BUTTON, GLUT_DOWN, 30, 40);
    onMouse(GLUT_RIGHT_BUTTON, GLUT_UP, 30, 40);  // left is still held, yet navigation stops
    const Matrix before = projectionMatrix();
    gl_recorder::resetRedisplayRequests();
    onMotion(60, 70);
    EXPECT_EQ(projectionMatrix(), before);
    EXPECT_EQ(gl_recorder::redisplayRequests(), 0);
    EXPECT_EQ(lastMouseX, 30);
    EXPECT_EQ(lastMouseY, 40);
}

TEST_F(Navigation, HorizontalZoomStepChangesNothingYetMovesOnAndRedisplays) {
    onMouse(GLUT_MIDDLE_BUTTON, GLUT_DOWN, 30, 40);
    const Matrix before = projectionMatrix();
    gl_recorder::resetRedisplayRequests();
    gl_recorder::start();
    onMotion(45, 40);
    const auto calls = gl_recorder::stop();
    EXPECT_EQ(calls, (std::vector<std::string>{"glTranslatef(60, 60, 120)", "glScalef(1, 1, 1)",
                                               "glTranslatef(-60, -60, -120)", "glutPostRedisplay()"}));
    expectMatrixNear(projectionMatrix(), before);  // up to float rounding of the translations
    EXPECT_EQ(lastMouseX, 45);
    EXPECT_EQ(lastMouseY, 40);
    EXPECT_EQ(gl_recorder::redisplayRequests(), 1);
}

double distance(WindowPoint a, WindowPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Zooming from the framing keeps the image of the scene origin and scales
// the picture about it by k / (2k - 1).
TEST_F(Navigation, ZoomScalesAboutTheImageOfTheOrigin) {
    const WindowPoint origin = imageOf(0, 0);
    const WindowPoint axisEnd = imageOf(120, 0);
    onMouse(GLUT_MIDDLE_BUTTON, GLUT_DOWN, 50, 10);
    onMotion(50, 40);  // down: k > 1
    onMotion(52, 61);  // the horizontal part plays no part
    const double k = std::exp(51.0 / 2100.0);
    const WindowPoint originAfter = imageOf(0, 0);
    EXPECT_NEAR(originAfter.x, origin.x, 1e-3);
    EXPECT_NEAR(originAfter.y, origin.y, 1e-3);
    EXPECT_NEAR(distance(imageOf(120, 0), originAfter) / distance(axisEnd, origin), k / (2 * k - 1), 1e-5);
    EXPECT_LT(distance(imageOf(120, 0), originAfter), distance(axisEnd, origin));
}

// Rotation turns the picture about the image of (2 * centre), clockwise on
// screen for a step with a rightward part, counter-clockwise otherwise.
struct RotationCase {
    const char* name;
    int dx, dy;
    friend void PrintTo(const RotationCase& c, std::ostream* os) { *os << c.name; }
};

class NavigationRotation : public Navigation, public ::testing::WithParamInterface<RotationCase> {};

TEST_P(NavigationRotation, TurnsAboutTheImageOfTwiceTheCentre) {
    const RotationCase& c = GetParam();
    const WindowPoint pivot = imageOf(120, 120);
    const WindowPoint before = imageOf(0, 0);
    onMouse(GLUT_RIGHT_BUTTON, GLUT_DOWN, 40, 40);
    onMotion(40 + c.dx, 40 + c.dy);
    const WindowPoint after = imageOf(0, 0);
    const WindowPoint pivotAfter = imageOf(120, 120);
    EXPECT_NEAR(pivotAfter.x, pivot.x, 1e-3);
    EXPECT_NEAR(pivotAfter.y, pivot.y, 1e-3);
    const double turned = std::atan2(after.y - pivot.y, after.x - pivot.x) - std::atan2(before.y - pivot.y, before.x - pivot.x);
    const double expected = std::hypot(c.dx, c.dy) / (width + 1) * std::numbers::pi * (c.dx > 0 ? -1 : 1);
    EXPECT_NEAR(turned, expected, 1e-5);  // positive: counter-clockwise, GL's y up
    EXPECT_NEAR(distance(after, pivot), distance(before, pivot), 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Steps, NavigationRotation,
                         ::testing::Values(RotationCase{"RightIsClockwise", 6, 0},
                                           RotationCase{"RightAndUpIsClockwise", 3, -4},
                                           RotationCase{"LeftIsCounterClockwise", -6, 0},
                                           RotationCase{"DownIsCounterClockwise", 0, 5},
                                           RotationCase{"UpIsCounterClockwise", 0, -5}),
                         [](const auto& info) { return std::string(info.param.name); });

// Window depth of the scene plane: its point (viewCenterX, viewCenterY, 0)
// projected, or 0 where that is not in front of the eye within 0..1.
TEST(ScenePlaneDepth, IsTheDepthOfTheViewCentreWithinTheDepthRangeElseZero) {
    using Matrix = std::array<double, 16>;
    constexpr Matrix identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // the view centre (60, 60) moved to the eye's axis and by z along it
    auto shifted = [&](double z) {
        Matrix m = identity;
        m[12] = -60;
        m[13] = -60;
        m[14] = z;
        return m;
    };
    auto withW = [&](double w) {
        Matrix m = identity;
        m[15] = w;
        return m;
    };
    const double justOver = std::ldexp(1.0, -20);
    // gluPerspective(60, 1, 1, far) with the plane `distance` in front of the eye
    auto framedDepth = [](double far, double distance) { return far / (far - 1.0) * (1.0 - 1.0 / distance); };
    struct Row {
        const char* name;
        Matrix modelView;
        Matrix projection;
        double depth;
    };
    const Row rows[] = {
        {"middle of the range", shifted(0), identity, 0.5},
        {"exactly at the far end", shifted(1), identity, 1.0},
        {"just beyond the far end", shifted(1 + justOver), identity, 0.0},
        {"just before the near end", shifted(-1 - justOver), identity, 0.0},
        {"just after the near end", shifted(-1 + 0.5), identity, 0.25},
        {"w zero", shifted(0), withW(0), 0.0},
        {"behind the eye: w negative", shifted(0), withW(-1), 0.0},
        {"the framing at 120", shifted(-120), perspectiveMatrix(1.0, 1000.0), framedDepth(1000.0, 120.0)},
        {"the framing at 3024", shifted(-3024), perspectiveMatrix(1.0, 30240.0), framedDepth(30240.0, 3024.0)},
        {"beyond the far plane", shifted(-1200), perspectiveMatrix(1.0, 1000.0), 0.0},
        {"nearer than the near plane", shifted(-0.5), perspectiveMatrix(1.0, 1000.0), 0.0},
    };
    viewCenterX = 60;
    viewCenterY = 60;
    for (const Row& r : rows) EXPECT_NEAR(scenePlaneDepth(r.modelView.data(), r.projection.data()), r.depth, 1e-12) << r.name;
}

// A pan moves the scene plane with the cursor, whatever zoom or rotation
// came before: the grabbed point is on the plane and stays under the cursor.
// Where the plane is out of view, the grabbed point is on the near plane.
struct PanCase {
    const char* name;
    int button;            // of a drag before the pan, 0 for none
    int fromY, toX, toY;   // that drag, from (50, fromY)
    bool grabsTheScenePlane;
    friend void PrintTo(const PanCase& c, std::ostream* os) { *os << c.name; }
};

class NavigationPan : public Navigation, public ::testing::WithParamInterface<PanCase> {};

TEST_P(NavigationPan, MovesTheScenePlaneWithTheCursor) {
    const PanCase& c = GetParam();
    if (c.button != 0) {
        onMouse(c.button, GLUT_DOWN, 50, c.fromY);
        onMotion(c.toX, c.toY);
        onMouse(c.button, GLUT_UP, c.toX, c.toY);
    }
    const WindowPoint origin = imageOf(0, 0);
    const double planeDepth = windowDepthOf(viewCenterX, viewCenterY, 0);
    gl_recorder::resetRedisplayRequests();
    onMouse(GLUT_LEFT_BUTTON, GLUT_DOWN, 20, 30);
    const Point grabbed = grabPoint;
    const double grabbedDepth = windowDepthOf(grabbed.x, grabbed.y, grabbed.z);
    if (c.grabsTheScenePlane) {
        EXPECT_NEAR(grabbedDepth, planeDepth, 1e-6);
        EXPECT_NEAR(grabbed.z, 0.0, 0.05);
    } else {
        EXPECT_NEAR(grabbedDepth, 0.0, 1e-4);  // the near plane
    }
    onMotion(50, 35);
    onMotion(80, 10);
    const WindowPoint cursor = windowOf(grabbed.x, grabbed.y, grabbed.z);
    EXPECT_NEAR(cursor.x, 80, 0.01);
    EXPECT_NEAR(cursor.y, height - 10 - 1, 0.01);
    if (c.grabsTheScenePlane) {
        // 60 right and 20 up in GL's window coordinates, like the cursor
        const WindowPoint moved = imageOf(0, 0);
        EXPECT_NEAR(moved.x - origin.x, 60.0, 0.01);
        EXPECT_NEAR(moved.y - origin.y, 20.0, 0.01);
    }
    EXPECT_EQ(grabPoint.x, grabbed.x);  // every step measures from the press
    EXPECT_EQ(lastMouseX, 80);
    EXPECT_EQ(gl_recorder::redisplayRequests(), 3);
}

// On the framing at 120, the plane's depth 120 (2k - 1) stays within 1..1200
// while k = e^(dy / 2100) lies between about 0.5042 and 5.5: dy between
// about -1439 and 3580.
INSTANTIATE_TEST_SUITE_P(
    Before, NavigationPan,
    ::testing::Values(PanCase{"FromTheFraming", 0, 0, 0, 0, true},
                      PanCase{"AfterZoomingIn", GLUT_MIDDLE_BUTTON, 900, 50, 100, true},
                      PanCase{"AfterZoomingOut", GLUT_MIDDLE_BUTTON, 0, 50, 2000, true},
                      PanCase{"AfterARotation", GLUT_RIGHT_BUTTON, 50, 90, 20, true},
                      PanCase{"ZoomedInUntilThePlaneIsBehindTheEye", GLUT_MIDDLE_BUTTON, 1550, 50, 50, false},
                      PanCase{"ZoomedOutUntilThePlaneIsBeyondTheFarPlane", GLUT_MIDDLE_BUTTON, 0, 50, 3800, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Over random scenes and random drags from their first framing, zooming
// past either clipping plane too, a press grabs a point off the near plane
// exactly where the scene plane lies in front of the eye within the clipping
// range. Whether it does is judged here from the scene origin, another point
// of the plane than the one the program projects: its clip w and its window
// depth through gluProject.
TEST_F(Navigation, PressLeavesTheNearPlaneExactlyWhereTheScenePlaneIsInView) {
    std::mt19937 random(20250614);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::uniform_int_distribution<int> inWindow(0, width - 1);
    std::uniform_int_distribution<int> aroundWindow(-width, 2 * width);
    std::uniform_int_distribution<int> zoomStep(-1800, 3000);
    std::uniform_int_distribution<int> anyButton(0, 2);
    std::uniform_int_distribution<int> upTo(0, 5);
    const int buttons[] = {GLUT_LEFT_BUTTON, GLUT_MIDDLE_BUTTON, GLUT_RIGHT_BUTTON};
    int presses = 0;
    int changed = 0;
    int inView = 0;
    int behindTheEye = 0;
    int nearerThanNear = 0;
    int beyondFar = 0;
    int disagreements = 0;
    std::string firstDisagreement;

    auto press = [&](int button, int x, int y) {
        const double w = clipWOf(0, 0, 0);
        const double depth = windowDepthOf(0, 0, 0);
        const bool planeInView = w > 0 && depth >= 0 && depth <= 1;
        const Matrix mv = modelViewMatrix();
        const Matrix p = projectionMatrix();
        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        double nearX = 0, nearY = 0, nearZ = 0;
        gluUnProject(x, viewport[3] - y - 1, 0.0, mv.data(), p.data(), viewport, &nearX, &nearY, &nearZ);
        onMouse(button, GLUT_DOWN, x, y);
        const bool offTheNearPlane = grabPoint.x != static_cast<float>(nearX) ||
                                     grabPoint.y != static_cast<float>(nearY) || grabPoint.z != static_cast<float>(nearZ);
        ++presses;
        changed += offTheNearPlane;
        inView += planeInView;
        behindTheEye += !(w > 0);
        nearerThanNear += w > 0 && depth < 0;
        beyondFar += w > 0 && depth > 1;
        if (offTheNearPlane != planeInView && disagreements++ == 0) {
            firstDisagreement = "press " + std::to_string(presses) + " at " + std::to_string(x) + ", " +
                                std::to_string(y) + ": clip w " + std::to_string(w) + ", depth " +
                                std::to_string(depth) + ", viewDistance " + std::to_string(viewDistance);
        }
    };

    for (int scene = 0; scene < 1000; ++scene) {
        const double sceneWidth = std::pow(10.0, -0.5 + 4.5 * unit(random));
        const double sceneHeight = sceneWidth * std::pow(10.0, -1.0 + 2.0 * unit(random));
        const double left = scene % 4 == 0 ? sceneWidth * unit(random) : -sceneWidth * unit(random);
        const double bottom = -sceneHeight * unit(random);
        loadFraming(Point{static_cast<float>(left), static_cast<float>(bottom)},
                    Point{static_cast<float>(left + sceneWidth), static_cast<float>(bottom + sceneHeight)});
        onReshape(width, height);
        for (int drag = upTo(random); drag > 0; --drag) {
            const int button = buttons[anyButton(random)];
            press(button, inWindow(random), inWindow(random));
            for (int step = 1 + upTo(random) / 2; step > 0; --step) {
                const int y = button == GLUT_MIDDLE_BUTTON ? lastMouseY + zoomStep(random) : aroundWindow(random);
                onMotion(aroundWindow(random), y);
            }
            onMouse(button, GLUT_UP, lastMouseX, lastMouseY);
        }
        press(buttons[anyButton(random)], inWindow(random), inWindow(random));
        onMouse(GLUT_LEFT_BUTTON, GLUT_UP, lastMouseX, lastMouseY);
    }
    std::printf("%d presses: %d grabbed off the near plane, the scene plane in view for %d "
                "(out of view: %d behind the eye, %d nearer than the near plane, %d beyond the far plane)\n",
                presses, changed, inView, behindTheEye, nearerThanNear, beyondFar);
    EXPECT_EQ(changed, inView);
    EXPECT_EQ(disagreements, 0) << "first: " << firstDisagreement;
    // every way out of view is met often enough to show
    EXPECT_GT(inView, presses / 4);
    EXPECT_GT(behindTheEye, 20);
    EXPECT_GT(nearerThanNear, 20);
    EXPECT_GT(beyondFar, 20);
}

// ---- the key back to the first picture ----

// What a reshape of the fixture's 100 x 100 window loads.
std::vector<std::string> reshapeCalls() {
    return {"glMatrixMode(" + std::to_string(GL_PROJECTION) + ")", "glLoadIdentity()", "glViewport(0, 0, 100, 100)",
            "gluPerspective(60, 1, 1, 1200)"};
}

// A zoom, a rotation and a pan, the pan's button still held.
void navigateAway() {
    onMouse(GLUT_MIDDLE_BUTTON, GLUT_DOWN, 50, 20);
    onMotion(50, 70);
    onMouse(GLUT_MIDDLE_BUTTON, GLUT_UP, 50, 70);
    onMouse(GLUT_RIGHT_BUTTON, GLUT_DOWN, 50, 70);
    onMotion(80, 60);
    onMouse(GLUT_RIGHT_BUTTON, GLUT_UP, 80, 60);
    onMouse(GLUT_LEFT_BUTTON, GLUT_DOWN, 30, 30);
    onMotion(40, 45);
}

// r and R load the projection a reshape loads for the window's size, ending
// the drag as a release would; a later motion does nothing until a press.
TEST_F(Navigation, RestoreKeyLoadsTheReshapesProjectionForTheWindowAndEndsTheDrag) {
    const Matrix first = projectionMatrix();  // the fixture's reshape of the window
    for (const unsigned char key : {'r', 'R'}) {
        onReshape(80, 40);  // the window stays 100 x 100: the key takes the window's size
        navigateAway();
        ASSERT_GT(std::abs(projectionMatrix()[0] - perspective(2.0)[0]), 1e-3);
        gl_recorder::resetRedisplayRequests();
        gl_recorder::start();
        onKeyboard(key, 40, 45);
        std::vector<std::string> expected = reshapeCalls();
        expected.emplace_back("glutPostRedisplay()");
        EXPECT_EQ(gl_recorder::stop(), expected) << key;
        EXPECT_EQ(projectionMatrix(), first) << key;
        EXPECT_EQ(flags(), (Flags{false, false, false})) << key;
        EXPECT_EQ(gl_recorder::redisplayRequests(), 1) << key;
        onMotion(90, 10);
        EXPECT_EQ(projectionMatrix(), first) << key;
    }
}

TEST_F(Navigation, EveryOtherKeyDoesNothing) {
    navigateAway();
    const Matrix before = projectionMatrix();
    // the neighbours of r and R, r with the top bit set, and controls
    const unsigned char keys[] = {'q', 's', 'Q', 'S', 'x', ' ', '\r', 27, 0, 'r' + 128, 255};
    for (const unsigned char key : keys) {
        gl_recorder::resetRedisplayRequests();
        gl_recorder::start();
        onKeyboard(key, 40, 45);
        EXPECT_EQ(gl_recorder::stop(), std::vector<std::string>{}) << static_cast<int>(key);
        EXPECT_EQ(projectionMatrix(), before) << static_cast<int>(key);
        EXPECT_EQ(flags(), (Flags{true, false, false})) << static_cast<int>(key);
        EXPECT_EQ(gl_recorder::redisplayRequests(), 0) << static_cast<int>(key);
    }
}

TEST_F(Navigation, RestoringTheFirstPictureOfASizeLoadsItsViewportAndPerspective) {
    navigateAway();
    restoreFirstPicture(80, 40);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(std::vector<GLint>(viewport, viewport + 4), (std::vector<GLint>{0, 0, 80, 40}));
    expectMatrixNear(projectionMatrix(), perspective(2.0));
    EXPECT_EQ(flags(), (Flags{false, false, false}));
}

// ---- zooming out: the far plane against a fixed 1000 ----

// What the driver records for `records`: the input in black, the hull's
// edges (ends red, edge blue), the two axes. The trace goes nowhere.
void recordScene(std::vector<HullVertex> records) {
    resetScene();
    const auto count = static_cast<int32_t>(records.size());
    for (const HullVertex& v : records) addPoint(Point{v.x, v.y}, colorBlack);
    sortVertices(records.data(), count);
    buildHull(records.data(), 0, count - 1);
    for (const int32_t at : hull_checks::outlineOf(records.data(), count)) {
        const HullVertex& from = records[at];
        const HullVertex& to = records[from.next];
        addPoint(Point{from.x, from.y}, colorRed);
        addPoint(Point{to.x, to.y}, colorRed);
        addSegment(Segment{Point{from.x, from.y}, Point{to.x, to.y}}, colorBlue);
    }
    addSegment(Segment{{0, 0}, {120, 0}}, colorPurple);
    addSegment(Segment{{0, 0}, {0, 120}}, colorPurple);
}

// One middle-button drag: the press at row `fromY`, a motion to each of `toY`, the release.
struct ZoomDrag {
    int fromY;
    std::vector<int> toY;
};

struct ZoomCase {
    std::vector<HullVertex> records;
    std::vector<ZoomDrag> drags;
};

// Point sets framed nearer than 1000, where a far plane of 1000 was the
// rule, each with a few zoom drags that add up to anything from about
// 3,000 pixels in to 9,000 out. First the fifty points of 0..1000 that
// vanished after 30 pixels.
std::vector<ZoomCase> sweepOfZooms() {
    std::mt19937 random(20250707);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::uniform_int_distribution<int> upTo(0, 3);
    std::uniform_int_distribution<int> zoomStep(-700, 1500);
    auto uniformIn = [&](int count, double left, double bottom, double width, double height) {
        std::vector<HullVertex> records;
        for (int i = 0; i < count; ++i)
            records.push_back({static_cast<float>(left + width * unit(random)),
                               static_cast<float>(bottom + height * unit(random)), noLink, noLink});
        return records;
    };
    std::vector<ZoomCase> cases{{uniformIn(50, 0, 0, 1000, 1000), {{300, {330}}}}};
    while (cases.size() < 400) {
        const double width = std::pow(10.0, 3.0 * unit(random));
        const double height = width * std::pow(10.0, -1.0 + 1.7 * unit(random));
        ZoomCase c{uniformIn(3 + upTo(random) * 20 + upTo(random), -width * unit(random), -height * unit(random), width,
                             height),
                   {}};
        // the framing counts the axes too
        Point minimum{0, 0}, maximum{120, 120};
        for (const HullVertex& v : c.records) widenBounds(minimum, maximum, v.x, v.y);
        if (computeViewParameters(minimum, maximum).distance >= 1000.0f) continue;
        for (int drag = 1 + upTo(random); drag > 0; --drag) {
            ZoomDrag d{500, {}};
            for (int step = 1 + upTo(random) % 3, y = d.fromY; step > 0; --step) d.toY.push_back(y += zoomStep(random));
            c.drags.push_back(d);
        }
        cases.push_back(c);
    }
    return cases;
}

class ZoomedPicture : public FirstFrame {
protected:
    struct Picture {
        std::vector<uint8_t> rgb;
        double planeDistance;  // of the scene plane in front of the eye: its clip w
    };

    // The picture after each drag, from the first framing of the recorded
    // scene under the program's reshape or under the same with a far plane of 1000.
    static std::vector<Picture> picturesAfter(const std::vector<ZoomDrag>& drags, FarPlane far);
};

std::vector<ZoomedPicture::Picture> ZoomedPicture::picturesAfter(const std::vector<ZoomDrag>& drags, FarPlane far) {
    loadFraming(boundsMin, boundsMax);
    if (far == FarPlane::program) {
        onReshape(windowWidth, windowHeight);
    } else {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glViewport(0, 0, windowWidth, windowHeight);
        gluPerspective(60, 1, 1, 1000);
    }
    std::vector<Picture> pictures;
    for (const ZoomDrag& drag : drags) {
        onMouse(GLUT_MIDDLE_BUTTON, GLUT_DOWN, 50, drag.fromY);
        for (const int y : drag.toY) onMotion(50, y);
        onMouse(GLUT_MIDDLE_BUTTON, GLUT_UP, 50, drag.toY.back());
        displayScene();
        pictures.push_back({gl_recorder::lastFrame().rgb, clipWOf(viewCenterX, viewCenterY, 0)});
    }
    return pictures;
}

// The scene plane lies at one depth (rotation is about z, the zoom is
// uniform), so between the two far planes a picture is either the same or
// was blank: it changes only where the plane lay beyond 1000, and there it
// changes unless the plane lies beyond the new far plane too.
TEST_F(ZoomedPicture, ChangesOnlyWhereTheFarPlaneOf1000HidTheSceneInFrontOfTheEye) {
    int sets = 0;
    int pictures = 0;
    int changed = 0;
    int hadToChange = 0;
    int beyondBoth = 0;
    bool fiftyPointsShown = false;
    for (const ZoomCase& c : sweepOfZooms()) {
        recordScene(c.records);
        const std::vector<Picture> before = picturesAfter(c.drags, FarPlane::fixedAtAThousand);
        const std::vector<Picture> after = picturesAfter(c.drags, FarPlane::program);
        ++sets;
        if (sets == 1) fiftyPointsShown = blank(before[0].rgb) && !blank(after[0].rgb);
        for (size_t i = 0; i < before.size(); ++i) {
            const double distance = before[i].planeDistance;
            const bool differs = before[i].rgb != after[i].rgb;
            const bool hidden = blank(before[i].rgb) && distance >= 1.0;
            // the axes make every view distance 120 at least, so ten times it is above 1000
            const bool beyondNewFar = distance > 10.0 * static_cast<double>(viewDistance);
            ++pictures;
            changed += differs;
            hadToChange += hidden;
            beyondBoth += hidden && beyondNewFar;
            EXPECT_TRUE(!differs || hidden) << "set " << sets << ", drag " << i << ": plane at " << distance;
            EXPECT_EQ(differs, hidden && !beyondNewFar) << "set " << sets << ", drag " << i << ": plane at " << distance;
        }
    }
    std::printf("%d pictures of %d point sets zoomed from their first framing: %d changed with the far plane, "
                "%d had to change (blank under a far plane of 1000 with the scene plane in front of the eye beyond "
                "the near plane), %d of these beyond the new far plane too\n",
                pictures, sets, changed, hadToChange, beyondBoth);
    EXPECT_GT(changed, 100);
    EXPECT_GT(beyondBoth, 10);
    EXPECT_TRUE(fiftyPointsShown) << "the fifty points of 0..1000 after 30 pixels";
}

TEST_F(Navigation, NavigationNeverTouchesTheModelView) {
    const Matrix before = modelViewMatrix();
    onMouse(GLUT_LEFT_BUTTON, GLUT_DOWN, 20, 30);
    onMotion(50, 35);
    onMouse(GLUT_RIGHT_BUTTON, GLUT_DOWN, 50, 35);
    onMotion(60, 55);
    onMouse(GLUT_RIGHT_BUTTON, GLUT_UP, 60, 55);
    onMouse(GLUT_RIGHT_BUTTON, GLUT_DOWN, 60, 55);
    onMotion(20, 50);
    EXPECT_EQ(modelViewMatrix(), before);
}

}  // namespace
