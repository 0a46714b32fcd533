// Time per frame of the scene drawing, in a real window: N random points
// (as the program records them: every input point, plus a small hull) drawn
// in immediate mode, one frame after another. Prints one line per size.
//   frame_bench [FRAMES] [SIZES...]     needs DISPLAY
#include <GL/glut.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "scene/draw.h"

namespace {

void fillScene(int count) {
    scenePoints.clear();
    sceneSegments.clear();
    std::mt19937 random(count);
    std::uniform_real_distribution<float> x(0, 1000);
    std::uniform_real_distribution<float> y(0, 700);
    for (int i = 0; i < count; ++i) addPoint(Point{x(random), y(random)}, colorBlack);
    addSegment(Segment{Point{0, 0}, Point{120, 0}}, colorPurple);
    addSegment(Segment{Point{0, 0}, Point{0, 120}}, colorPurple);
}

}  // namespace

int main(int argc, char** argv) {
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(1024, 700);
    glutCreateWindow("frame bench");
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 1024, 0, 700, -1, 1);
    glMatrixMode(GL_MODELVIEW);

    const int frames = argc > 1 ? std::atoi(argv[1]) : 10;
    std::vector<int> sizes;
    for (int i = 2; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty()) sizes = {10000, 100000, 1000000};

    std::printf("%10s %12s %10s\n", "points", "ms/frame", "frames/s");
    for (int count : sizes) {
        fillScene(count);
        displayScene();  // warm-up
        glFinish();
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < frames; ++i) displayScene();
        glFinish();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / frames;
        std::printf("%10d %12.2f %10.1f\n", count, ms, 1000.0 / ms);
    }
    return 0;
}
