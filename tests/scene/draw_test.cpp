/*
 * Checks scene drawing in two ways: by the pixels a frame leaves in the window, and by the exact
 * sequence of GL calls behind them. Tests fill the global scene lists, then either run
 * displayScene and read pixels back, or run a drawing function through recorded(), which returns
 * its calls as text. Small helpers build the expected text, so a call test compares two vectors of
 * strings. The scene lists outlive a test, so the fixture empties them before and after each one.
 */
#include <GL/glut.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/draw.h"
#include "support/scene_test_support.h"
#include "support/gl_recorder.h"
#include "support/gl_window.h"

namespace {

using testing_support::clearRgb;
using testing_support::framePixel;
using testing_support::Rgb;
using testing_support::sameColor;
using Calls = std::vector<std::string>;

// Adds 0.5 before the cast so that truncation rounds to the nearest byte: 0.5 * 255 + 0.5 = 128.
// The palette is indexed without a range check, so only colours 0 to 9 may be passed.
Rgb rgbOf(ColorIndex color) {
    const PaletteColor& c = palette[static_cast<size_t>(color)];
    return {static_cast<int>(c.red * 255 + 0.5f), static_cast<int>(c.green * 255 + 0.5f),
            static_cast<int>(c.blue * 255 + 0.5f)};
}

// The callers use %.9g, which has enough digits to tell any two different floats apart, so equal
// text means equal coordinates.
std::string format(const char* f, double a, double b, double c) {
    char text[128];
    std::snprintf(text, sizeof text, f, a, b, c);
    return text;
}

std::string vertex(float x, float y, float z) { return format("glVertex3f(%.9g, %.9g, %.9g)", x, y, z); }
// Expected text for one palette entry. Like rgbOf, it needs an index inside the palette; for a
// colour outside it, tests leave the colour call out of the expected list.
std::string color(ColorIndex index) {
    const PaletteColor& c = palette[static_cast<size_t>(index)];
    return format("glColor3f(%.9g, %.9g, %.9g)", c.red, c.green, c.blue);
}
const std::string pointSize4 = "glPointSize(4)";
const std::string beginLines = "glBegin(" + std::to_string(GL_LINES) + ")";
const std::string beginPoints = "glBegin(" + std::to_string(GL_POINTS) + ")";
const std::string beginLoop = "glBegin(" + std::to_string(GL_LINE_LOOP) + ")";
const std::string end = "glEnd()";

// Runs draw between start and stop and returns the calls made in that time, in order. Setup calls
// made before it do not show up in the result.
template <typename F>
Calls recorded(F draw) {
    gl_recorder::start();
    draw();
    return gl_recorder::stop();
}

// A fresh GL context with pixel-exact world coordinates: world (x, y) is
// window (x, y), and pixel (i, j) has its centre at (i + 0.5, j + 0.5).
class DrawTest : public testing_support::GlWindowTest {
protected:
    void SetUp() override {
        // The scene is emptied before the window is set up, so records left by an earlier test
        // cannot reach this one.
        resetScene();
        GlWindowTest::SetUp();
        // A skip in the base class does not end this function by itself; without the return the GL
        // calls below would still run.
        if (IsSkipped()) return;
        glMatrixMode(GL_PROJECTION);
        // glOrtho multiplies the current matrix, so the identity has to be loaded first for the
        // mapping to be exact.
        glLoadIdentity();
        glOrtho(0, windowWidth, 0, windowHeight, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }
    void TearDown() override {
        GlWindowTest::TearDown();
        resetScene();
    }

    // a thin line may fall on either side of a pixel boundary
    static void expectNear(int x, int y, const Rgb& expected, const char* what) {
        // Accepts a match anywhere in the 3 x 3 block around (x, y) and returns at the first one;
        // the failure is reported only after all nine pixels differ.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (sameColor(framePixel(x + dx, y + dy), expected)) return;
        ADD_FAILURE() << what << ": no pixel of the expected colour around (" << x << ", " << y << ")";
    }

    // Strict counterpart of expectNear, for dots and background, where the exact pixel is known.
    static void expectPixel(int x, int y, const Rgb& expected, const char* what) {
        const Rgb got = framePixel(x, y);
        EXPECT_TRUE(sameColor(got, expected)) << what << " at (" << x << ", " << y << "): got " << got[0] << ","
                                              << got[1] << "," << got[2] << " expected " << expected[0] << ","
                                              << expected[1] << "," << expected[2];
    }
};

// Leaves z and the colours of both ends at their defaults; addSegment supplies the colour of the
// segment itself.
Segment segment(float ax, float ay, float bx, float by) { return Segment{Point{ax, ay}, Point{bx, by}}; }

// ---- the picture ----

TEST_F(DrawTest, EmptySceneShowsOnlyTheClearColor) {
    displayScene();
    const gl_recorder::Snapshot& frame = gl_recorder::lastFrame();
    ASSERT_EQ(frame.width, windowWidth);
    ASSERT_EQ(frame.height, windowHeight);
    // Differing pixels are counted and checked once, so a wrong frame gives one failure instead of
    // one for each pixel.
    int other = 0;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) other += sameColor(framePixel(x, y), clearRgb) ? 0 : 1;
    EXPECT_EQ(other, 0);
}

TEST_F(DrawTest, EachRecordShowsWhereItIsInItsColorAndInStackingOrder) {
    // A circle crossed by a line, a segment across the top with a point on
    // it, a point on its own. Points sit on pixel corners, so a 4-pixel dot
    // covers exactly the 4 x 4 pixels around it.
    sceneCircles.push_back(Circle{Point{50.5f, 50.5f}, 30.0f, 1});
    // The second point is a direction that is stretched by 100 both ways: 50.5 + 35 = 85.5 and
    // 50.5 - 35 = 15.5. The line therefore crosses the circle's right edge at 80.5 and ends
    // between the pixels 16 and 12 checked below.
    sceneLines.push_back(Line{Point{50.5f, 50.5f}, Point{0.35f, 0.0f}, 4});
    // The end dots cover x 8 to 11 and 88 to 91, and y 88 to 91. Row 88 is off the line itself, so
    // blue there can only come from a dot.
    addSegment(segment(10, 90, 90, 90), colorBlue);
    addPoint(Point{50, 90}, colorRed);
    // This dot covers x 28 to 31 and y 18 to 21, which is why pixels 27 and 32 must still show the
    // background.
    addPoint(Point{30, 20}, 5);
    displayScene();

    expectNear(40, 90, rgbOf(colorBlue), "segment");
    expectPixel(10, 88, rgbOf(colorBlue), "first end dot, off the line");
    expectPixel(91, 91, rgbOf(colorBlue), "second end dot, off the line");
    expectPixel(50, 88, rgbOf(colorRed), "point drawn over the segment");
    expectPixel(49, 90, rgbOf(colorRed), "point drawn over the segment, on the line");
    expectNear(60, 50, rgbOf(4), "line");
    expectNear(16, 50, rgbOf(4), "line near its end");
    expectPixel(80, 50, rgbOf(4), "line drawn over the circle");
    expectNear(50, 80, rgbOf(1), "circle top");
    expectNear(50, 20, rgbOf(1), "circle bottom");
    expectPixel(28, 18, rgbOf(5), "point, lower left pixel");
    expectPixel(31, 21, rgbOf(5), "point, upper right pixel");

    expectPixel(50, 60, clearRgb, "inside the circle");
    expectPixel(12, 50, clearRgb, "beyond the line's end");
    expectPixel(6, 90, clearRgb, "beyond the first end dot");
    expectPixel(50, 86, clearRgb, "below the point");
    expectPixel(32, 20, clearRgb, "beside the point");
    expectPixel(27, 20, clearRgb, "beside the point");
}

TEST_F(DrawTest, OutOfRangeColorDrawsInTheColorSetLast) {
    // Segments are drawn before points, so colour 3 is still current when the two points, which
    // set no colour of their own, are drawn.
    addSegment(segment(10.5f, 50.5f, 40.5f, 50.5f), 3);
    addPoint(Point{70.0f, 50.0f}, 10);
    addPoint(Point{80.0f, 50.0f}, -1);
    displayScene();
    expectPixel(70, 50, rgbOf(3), "point of colour 10");
    expectPixel(80, 50, rgbOf(3), "point of colour -1");
}

TEST_F(DrawTest, OutOfRangeColorInAFreshContextIsWhite) {
    // Nothing before this point sets a colour, so it gets GL's initial current colour, which is
    // white.
    addPoint(Point{50.0f, 50.0f}, 10);
    displayScene();
    expectPixel(50, 50, {255, 255, 255}, "point of colour 10");
}

// ---- the calls ----

TEST_F(DrawTest, SetColorMakesNoCallOutsideThePalette) {
    // Gives the context a known colour first, so the read-back at the end can show that the
    // rejected indices left it alone. 10 is the first index past the palette and -1 the last one
    // before it.
    setColor(7);
    for (const ColorIndex outside : {10, -1, 11, 1000, INT32_MIN}) {
        EXPECT_EQ(recorded([=] { setColor(outside); }), Calls{}) << outside;
    }
    // GL_CURRENT_COLOR writes four values, so the array needs room for alpha although only red,
    // green and blue are checked.
    GLfloat current[4];
    glGetFloatv(GL_CURRENT_COLOR, current);
    EXPECT_FLOAT_EQ(current[0], 0.5f);
    EXPECT_FLOAT_EQ(current[1], 0.0f);
    EXPECT_FLOAT_EQ(current[2], 0.5f);
}

TEST_F(DrawTest, SetColorCallsColor3fWithThePaletteEntry) {
    // Written out as literals instead of through color(), so a changed palette value fails here.
    // The vectors must also have equal length, which fixes the palette at ten entries.
    const Calls expected{"glColor3f(1, 0, 0)", "glColor3f(0, 1, 0)", "glColor3f(0, 0, 1)", "glColor3f(1, 1, 0)",
                         "glColor3f(1, 0.5, 0)", "glColor3f(1, 0, 1)", "glColor3f(0, 1, 1)", "glColor3f(0.5, 0, 0.5)",
                         "glColor3f(1, 1, 1)", "glColor3f(0, 0, 0)"};
    EXPECT_EQ(recorded([] {
                  for (ColorIndex i = 0; i < paletteSize; ++i) setColor(i);
              }),
              expected);
}

TEST_F(DrawTest, SegmentIsALineThenItsTwoEndDots) {
    // The fourth value of each point is its colour, 0 and 1 here, and both differ from the
    // segment's 6. The same two vertices are sent twice, as GL_LINES and then as GL_POINTS. The
    // point size is set before the first glBegin because GL does not accept that call between
    // glBegin and glEnd.
    Segment s{Point{1, 2, 3, 0}, Point{4, 5, 6, 1}};
    s.color = 6;  // the ends' own colours play no part
    EXPECT_EQ(recorded([&] { drawSegment(s); }),
              (Calls{pointSize4, color(6), beginLines, vertex(1, 2, 3), vertex(4, 5, 6), end, beginPoints,
                     vertex(1, 2, 3), vertex(4, 5, 6), end}));
}

struct LineCase {
    const char* name;
    Line line;
    Calls expectedVertices;
    // GoogleTest finds this function by argument lookup and prints the case name instead of the
    // raw bytes of the parameter.
    friend void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }
};

class DrawLineTest : public DrawTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(DrawLineTest, DrawsOriginPlusThenMinusAHundredDirections) {
    const LineCase& c = GetParam();
    // A line sends its colour, one GL_LINES block and nothing else: no point size and no end dots,
    // unlike a segment.
    Calls expected{color(c.line.color), beginLines};
    expected.insert(expected.end(), c.expectedVertices.begin(), c.expectedVertices.end());
    expected.push_back(end);
    EXPECT_EQ(recorded([&] { drawLine(c.line); }), expected);
}

// AlongX gives 10 + 100 = 110 and 10 - 100 = -90. The last case writes its vertices as text
// because the result depends on rounding: 0.3f * 100 + 0.1f is about 30.1000012 in double, and the
// nearest float prints as 30.1000004.
INSTANTIATE_TEST_SUITE_P(
    Lines, DrawLineTest,
    ::testing::Values(
        LineCase{"AlongX", Line{Point{10, 20, 0}, Point{1, 0, 0}, 2}, {vertex(110, 20, 0), vertex(-90, 20, 0)}},
        LineCase{"ZeroDirectionGivesTheOriginTwice",
                 Line{Point{10, 20, 5}, Point{0, 0, 0}, 3},
                 {vertex(10, 20, 5), vertex(10, 20, 5)}},
        // in float arithmetic the first vertex would be 30.1000023
        LineCase{"StretchedInDoubleRoundedOnce",
                 Line{Point{0.1f, 0, 1}, Point{0.3f, 0, -0.5f}, 0},
                 {"glVertex3f(30.1000004, 0, -49)", "glVertex3f(-29.9000015, 0, 51)"}}),
    [](const auto& info) { return std::string(info.param.name); });

// the vertices a circle sends, parsed back
std::vector<std::array<float, 3>> circleVertices(const Circle& circle) {
    const Calls calls = recorded([&] { drawCircle(circle); });
    // The three extra calls are the colour, glBegin and glEnd. EXPECT is used because ASSERT
    // returns without a value and cannot appear in a function that returns a vector.
    EXPECT_EQ(calls.size(), static_cast<size_t>(circleVertexCount + 3));
    // Protects calls[0], calls[1] and calls.back() below when too little was recorded.
    if (calls.size() < 3) return {};
    EXPECT_EQ(calls[0], color(circle.color));
    EXPECT_EQ(calls[1], beginLoop);
    EXPECT_EQ(calls.back(), end);
    std::vector<std::array<float, 3>> vertices;
    // Starts after the colour and glBegin, and stops before the closing glEnd.
    for (size_t i = 2; i + 1 < calls.size(); ++i) {
        std::array<float, 3> v{};
        // Nine digits are enough for sscanf to restore the exact float, so callers may compare
        // with ==. A result of 3 means that all three numbers were read.
        EXPECT_EQ(std::sscanf(calls[i].c_str(), "glVertex3f(%g, %g, %g)", &v[0], &v[1], &v[2]), 3) << calls[i];
        vertices.push_back(v);
    }
    return vertices;
}

TEST_F(DrawTest, CircleStartsOnTheRightAndGoesCounterClockwise) {
    const auto v = circleVertices(Circle{Point{0, 0, 2}, 10, 5});
    // Stops the test here on a wrong count, since the fixed indices below would otherwise run past
    // the end. With 100 vertices, index 25 is a quarter turn and index 50 a half turn.
    ASSERT_EQ(v.size(), 100u);
    EXPECT_EQ(v[0], (std::array<float, 3>{10, 0, 2}));
    EXPECT_GT(v[1][1], 0.0f);  // counter-clockwise
    // The angle is rounded to float before its cosine: just past a quarter turn.
    EXPECT_EQ(v[25][0], -4.37113897e-07f);
    EXPECT_EQ(v[25][1], 10.0f);
    EXPECT_EQ(v[50][0], -10.0f);
    for (const auto& p : v) EXPECT_EQ(p[2], 2.0f);
}

TEST_F(DrawTest, CircleOfRadiusZeroIsItsCentreAHundredTimes) {
    // A zero radius is not skipped: all the vertices are still sent, each equal to the centre.
    const auto v = circleVertices(Circle{Point{3, 4, 0}, 0, 1});
    ASSERT_EQ(v.size(), 100u);
    for (const auto& p : v) EXPECT_EQ(p, (std::array<float, 3>{3, 4, 0}));
}

TEST_F(DrawTest, NegativeRadiusIsTheSameCircleStartedOppositely) {
    // Both circles are centred on the origin, so a vertex on the opposite side is simply the
    // negated one and can be compared exactly.
    const auto positive = circleVertices(Circle{Point{0, 0, 0}, 8, 1});
    const auto negative = circleVertices(Circle{Point{0, 0, 0}, -8, 1});
    ASSERT_EQ(negative.size(), 100u);
    ASSERT_EQ(positive.size(), 100u);
    EXPECT_EQ(negative[0], (std::array<float, 3>{-8, 0, 0}));
    for (size_t i = 0; i < 100; ++i) {
        EXPECT_EQ(negative[i][0], -positive[i][0]) << i;
        EXPECT_EQ(negative[i][1], -positive[i][1]) << i;
    }
}

TEST_F(DrawTest, FrameDrawsCirclesLinesSegmentsPointsInsideOnePushPop) {
    // Records are added in the reverse of the drawing order, points first and circles last, so the
    // expected list shows that the order comes from displayScene. Within one list the order of
    // adding is kept.
    addPoint(Point{7, 8}, 10);  // no colour call of its own
    addPoint(Point{1, 2, -3}, 3);
    addSegment(segment(0, 0, 5, 5), 2);
    addSegment(segment(1, 1, 1, 1), 7);
    sceneLines.push_back(Line{Point{0, 0}, Point{0, 0.5f}, 4});
    sceneCircles.push_back(Circle{Point{0, 0}, 0, 6});

    // The two clear bits must arrive in a single glClear, since the mask is compared as one
    // number.
    Calls expected{"glClear(" + std::to_string(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT) + ")", "glPushMatrix()",
                   color(6), beginLoop};
    for (int i = 0; i < circleVertexCount; ++i) expected.push_back(vertex(0, 0, 0));
    // A segment sets its point size before its colour, a point the other way round. The first
    // point has colour 10 and so contributes no colour call. The segment of length zero still
    // sends both of its vertices twice.
    for (const std::string& call :
         {end, color(4), beginLines, vertex(0, 50, 0), vertex(0, -50, 0), end,                                //
          pointSize4, color(2), beginLines, vertex(0, 0, 0), vertex(5, 5, 0), end,                              //
          beginPoints, vertex(0, 0, 0), vertex(5, 5, 0), end,                                                   //
          pointSize4, color(7), beginLines, vertex(1, 1, 0), vertex(1, 1, 0), end,                              //
          beginPoints, vertex(1, 1, 0), vertex(1, 1, 0), end,                                                   //
          pointSize4, beginPoints, vertex(7, 8, 0), end,                                                        //
          color(3), pointSize4, beginPoints, vertex(1, 2, -3), end,                                             //
          std::string("glPopMatrix()"), std::string("glFlush()"), std::string("glutSwapBuffers()")}) {
        expected.push_back(call);
    }
    EXPECT_EQ(recorded(displayScene), expected);

    // nothing changes the matrices or the mode the caller set up
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    GLfloat size = 0;
    // The size used for the dots is not restored after the frame; it stays at 4.
    glGetFloatv(GL_POINT_SIZE, &size);
    EXPECT_EQ(size, 4.0f);
}

}  // namespace
