/*
 * Stands in front of GL, GLU and GLUT functions: a wrapper formats its arguments into a line
 * through `record`, then calls the next definition of the same symbol. The wrappers share one
 * recording flag, one list of lines and one numbering of callbacks. In a test executable, `start`
 * and `stop` bracket a recording and each buffer swap first copies the frame for `lastFrame`. With
 * GL_RECORDER_PRELOAD defined, recording begins when the library is loaded, and the first swap
 * writes the list and ends the process instead of being forwarded.
 */
#include "support/gl_recorder.h"

#include <GL/glut.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace gl_recorder {
namespace {

bool recording = false;
std::vector<std::string> calls;
int redisplays = 0;
// Overwritten by each swap, so a reference obtained from `lastFrame` shows the newer picture after
// the next one.
Snapshot frame;
// Callbacks are printed as the order in which they were first seen, so
// "glutIdleFunc(f0)" after "glutDisplayFunc(f0)" means the same function.
std::map<const void*, int> callbackNames;

// Formats only while recording is on. A line longer than 511 characters is cut there, since
// vsnprintf stops at the buffer's size and still terminates the text.
void record(const char* format, ...) {
    if (!recording) return;
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    calls.emplace_back(line);
}

std::string callbackName(const void* f) {
    if (f == nullptr) return "null";
    // emplace leaves an existing entry alone, so the map's size becomes the number only for a
    // pointer not met before: the first gets f0, a second f1, and the first again f0. `start` does
    // not clear the map, so numbers carry over from one recording to the next.
    const auto [at, added] = callbackNames.emplace(f, static_cast<int>(callbackNames.size()));
    return "f" + std::to_string(at->second);
}

template <typename F>
F real(const char* name) {
    // RTLD_NEXT searches only the objects loaded after this one. A default lookup could find the
    // wrapper itself, which would then call itself without end.
    void* f = dlsym(RTLD_NEXT, name);
    if (f == nullptr) {
        std::fprintf(stderr, "gl_recorder: no %s\n", name);
        std::abort();
    }
    return reinterpret_cast<F>(f);
}

// The next definition of `name` after this one: the real library's.
#define NEXT(name) ([] { static const auto f = real<decltype(&::name)>(#name); return f; }())

#ifndef GL_RECORDER_PRELOAD
// Must run before the swap, because the back buffer's contents are undefined afterwards. The read
// buffer and pack alignment belong to the program's context, so both are saved and put back.
void snapshotBackBuffer() {
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLint readBuffer = 0;
    glGetIntegerv(GL_READ_BUFFER, &readBuffer);
    GLint alignment = 0;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    frame.width = viewport[2];
    frame.height = viewport[3];
    frame.rgb.assign(static_cast<size_t>(frame.width) * frame.height * 3, 0);
    glReadBuffer(GL_BACK);
    // Rows must be packed without padding to fit the buffer. At the default alignment of 4, a
    // frame 101 pixels wide would take 304 bytes a row instead of 303, and glReadPixels would
    // write past the end.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, frame.width, frame.height, GL_RGB, GL_UNSIGNED_BYTE, frame.rgb.data());
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    glReadBuffer(static_cast<GLenum>(readBuffer));
}
#endif

#ifdef GL_RECORDER_PRELOAD
// Preloaded into the program: record from the start and write the recording
// to the file named by GL_RECORDER_OUTPUT when the first frame is presented,
// then end the process.
const char* outputPath = nullptr;

// Runs before main, so calls made during the program's startup are recorded too.
__attribute__((constructor)) void startWithTheProcess() {
    outputPath = std::getenv("GL_RECORDER_OUTPUT");
    recording = true;
}

// _exit runs no exit handlers and flushes no stdio buffers, so the file has to be closed first.
// Without an output path, or when the file can't be opened, nothing is written and the process
// still ends with status 0.
[[noreturn]] void writeAndExit() {
    if (std::FILE* out = outputPath ? std::fopen(outputPath, "w") : nullptr) {
        for (const std::string& call : calls) std::fprintf(out, "%s\n", call.c_str());
        std::fclose(out);
    }
    _exit(0);
}
#endif

}  // namespace

void start() {
    // Also brings the list back to a known empty state after `stop` has moved its contents out.
    calls.clear();
    recording = true;
}

std::vector<std::string> stop() {
    recording = false;
    return std::move(calls);
}

int redisplayRequests() { return redisplays; }
void resetRedisplayRequests() { redisplays = 0; }
const Snapshot& lastFrame() { return frame; }

}  // namespace gl_recorder

using gl_recorder::callbackName;
using gl_recorder::record;
using gl_recorder::real;

extern "C" {

// ---- GL ----
void glClear(GLbitfield mask) { record("glClear(%u)", mask); NEXT(glClear)(mask); }
void glClearColor(GLclampf r, GLclampf g, GLclampf b, GLclampf a) {
    // Nine significant digits tell any two floats apart; 0.9f, for instance, is written as
    // 0.899999976.
    record("glClearColor(%.9g, %.9g, %.9g, %.9g)", r, g, b, a);
    NEXT(glClearColor)(r, g, b, a);
}
void glColor3f(GLfloat r, GLfloat g, GLfloat b) { record("glColor3f(%.9g, %.9g, %.9g)", r, g, b); NEXT(glColor3f)(r, g, b); }
void glPointSize(GLfloat size) { record("glPointSize(%.9g)", size); NEXT(glPointSize)(size); }
void glLineWidth(GLfloat width) { record("glLineWidth(%.9g)", width); NEXT(glLineWidth)(width); }
void glEnable(GLenum cap) { record("glEnable(%u)", cap); NEXT(glEnable)(cap); }
// Enum arguments are logged by value, not by name: GL_TRIANGLES appears as glBegin(4).
void glBegin(GLenum mode) { record("glBegin(%u)", mode); NEXT(glBegin)(mode); }
void glEnd() { record("glEnd()"); NEXT(glEnd)(); }
void glVertex3f(GLfloat x, GLfloat y, GLfloat z) { record("glVertex3f(%.9g, %.9g, %.9g)", x, y, z); NEXT(glVertex3f)(x, y, z); }
void glPushMatrix() { record("glPushMatrix()"); NEXT(glPushMatrix)(); }
void glPopMatrix() { record("glPopMatrix()"); NEXT(glPopMatrix)(); }
void glFlush() { record("glFlush()"); NEXT(glFlush)(); }
void glMatrixMode(GLenum mode) { record("glMatrixMode(%u)", mode); NEXT(glMatrixMode)(mode); }
void glLoadIdentity() { record("glLoadIdentity()"); NEXT(glLoadIdentity)(); }
void glViewport(GLint x, GLint y, GLsizei w, GLsizei h) { record("glViewport(%d, %d, %d, %d)", x, y, w, h); NEXT(glViewport)(x, y, w, h); }
void glTranslatef(GLfloat x, GLfloat y, GLfloat z) { record("glTranslatef(%.9g, %.9g, %.9g)", x, y, z); NEXT(glTranslatef)(x, y, z); }
void glRotatef(GLfloat a, GLfloat x, GLfloat y, GLfloat z) {
    record("glRotatef(%.9g, %.9g, %.9g, %.9g)", a, x, y, z);
    NEXT(glRotatef)(a, x, y, z);
}
void glScalef(GLfloat x, GLfloat y, GLfloat z) { record("glScalef(%.9g, %.9g, %.9g)", x, y, z); NEXT(glScalef)(x, y, z); }

// ---- GLU ----
void gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar) {
    // Doubles need seventeen digits for the same guarantee, so 0.1 is written as
    // 0.10000000000000001.
    record("gluPerspective(%.17g, %.17g, %.17g, %.17g)", fovy, aspect, zNear, zFar);
    NEXT(gluPerspective)(fovy, aspect, zNear, zFar);
}
void gluLookAt(GLdouble ex, GLdouble ey, GLdouble ez, GLdouble cx, GLdouble cy, GLdouble cz, GLdouble ux, GLdouble uy,
               GLdouble uz) {
    record("gluLookAt(%.17g, %.17g, %.17g, %.17g, %.17g, %.17g, %.17g, %.17g, %.17g)", ex, ey, ez, cx, cy, cz, ux, uy, uz);
    NEXT(gluLookAt)(ex, ey, ez, cx, cy, cz, ux, uy, uz);
}

// ---- GLUT ----
void glutInit(int* argc, char** argv) { record("glutInit(%d)", *argc); NEXT(glutInit)(argc, argv); }
void glutInitDisplayMode(unsigned int mode) { record("glutInitDisplayMode(%u)", mode); NEXT(glutInitDisplayMode)(mode); }
void glutInitWindowSize(int w, int h) { record("glutInitWindowSize(%d, %d)", w, h); NEXT(glutInitWindowSize)(w, h); }
void glutInitWindowPosition(int x, int y) { record("glutInitWindowPosition(%d, %d)", x, y); NEXT(glutInitWindowPosition)(x, y); }
int glutCreateWindow(const char* title) {
    record("glutCreateWindow(\"%s\")", title);
    // freeglut makes GL calls of its own while it sets the window up
    const bool was = gl_recorder::recording;
    gl_recorder::recording = false;
    const int window = NEXT(glutCreateWindow)(title);
    gl_recorder::recording = was;
    return window;
}
// The callback's name is worked out before `record` checks the flag, so registering a function
// while stopped still uses up a number.
void glutDisplayFunc(void (*f)()) { record("glutDisplayFunc(%s)", callbackName(reinterpret_cast<const void*>(f)).c_str()); NEXT(glutDisplayFunc)(f); }
void glutIdleFunc(void (*f)()) { record("glutIdleFunc(%s)", callbackName(reinterpret_cast<const void*>(f)).c_str()); NEXT(glutIdleFunc)(f); }
void glutMouseFunc(void (*f)(int, int, int, int)) { record("glutMouseFunc(%s)", callbackName(reinterpret_cast<const void*>(f)).c_str()); NEXT(glutMouseFunc)(f); }
void glutMotionFunc(void (*f)(int, int)) { record("glutMotionFunc(%s)", callbackName(reinterpret_cast<const void*>(f)).c_str()); NEXT(glutMotionFunc)(f); }
void glutReshapeFunc(void (*f)(int, int)) { record("glutReshapeFunc(%s)", callbackName(reinterpret_cast<const void*>(f)).c_str()); NEXT(glutReshapeFunc)(f); }
void glutKeyboardFunc(void (*f)(unsigned char, int, int)) { record("glutKeyboardFunc(%s)", callbackName(reinterpret_cast<const void*>(f)).c_str()); NEXT(glutKeyboardFunc)(f); }
void glutMainLoop() { record("glutMainLoop()"); NEXT(glutMainLoop)(); }
void glutPostRedisplay() {
    ++gl_recorder::redisplays;
    record("glutPostRedisplay()");
    NEXT(glutPostRedisplay)();
}
void glutSwapBuffers() {
    record("glutSwapBuffers()");
#ifdef GL_RECORDER_PRELOAD
    // Does not return: the recording ends with the line "glutSwapBuffers()" and the real swap
    // never happens.
    gl_recorder::writeAndExit();
#else
    // Paused so that wrapped GL calls made inside the library's own swap stay out of the list.
    const bool was = gl_recorder::recording;
    gl_recorder::recording = false;
    gl_recorder::snapshotBackBuffer();
    NEXT(glutSwapBuffers)();
    gl_recorder::recording = was;
#endif
}

}  // extern "C"
