#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Records the GL, GLU and GLUT calls the program makes, each as one line
// "name(arg, arg, ...)" with floats printed to 9 significant digits, and
// forwards every call to the real library. Linked into a test executable it
// takes the place of the library's symbols for the code linked with it;
// built as a shared library it is preloaded into the real program.
namespace gl_recorder {

// Starts a fresh recording.
void start();
// Ends the recording and returns it.
std::vector<std::string> stop();

// glutPostRedisplay calls since the last reset, recorded or not.
int redisplayRequests();
void resetRedisplayRequests();

// The back buffer as it was just before the last glutSwapBuffers: RGB, rows
// from the bottom, `width` by `height`.
struct Snapshot {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
};
const Snapshot& lastFrame();

}  // namespace gl_recorder
