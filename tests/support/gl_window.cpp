/*
 * Gives each test its own GLUT window and reads back pixels from the frame the recorder captured
 * at the last swap. A test must therefore swap buffers before `framePixel` has anything to look
 * at.
 */
#include "support/gl_window.h"

#include <GL/glut.h>

#include <cstdlib>

namespace testing_support {

void GlWindowTest::SetUp() {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        GTEST_SKIP() << "needs an X display with GLX (scripts/test.sh starts Xvfb and sets DISPLAY)";
    }
    // SetUp runs for every test, but glutInit may run only once per process.
    static bool initialised = false;
    if (!initialised) {
        int argc = 1;
        char name[] = "gl-test";
        char* argv[] = {name, nullptr};
        glutInit(&argc, argv);
        initialised = true;
    }
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(windowWidth, windowHeight);
    glutInitWindowPosition(0, 0);
    window_ = glutCreateWindow("gl test");
    glClearColor(0.9f, 0.9f, 0.8f, 0.0f);
    gl_recorder::resetRedisplayRequests();
}

void GlWindowTest::TearDown() {
    // Still zero when SetUp skipped, as TearDown runs even then.
    if (window_ != 0) glutDestroyWindow(window_);
}

Rgb framePixel(int x, int y) {
    const gl_recorder::Snapshot& frame = gl_recorder::lastFrame();
    if (x < 0 || y < 0 || x >= frame.width || y >= frame.height) return {-1, -1, -1};
    // In a frame 100 wide, pixel (2, 1) starts at byte (1 * 100 + 2) * 3 = 306.
    const size_t at = (static_cast<size_t>(y) * frame.width + x) * 3;
    return {frame.rgb[at], frame.rgb[at + 1], frame.rgb[at + 2]};
}

bool sameColor(const Rgb& a, const Rgb& b) {
    for (int i = 0; i < 3; ++i) {
        if (std::abs(a[i] - b[i]) > 1) return false;
    }
    return true;
}

}  // namespace testing_support
