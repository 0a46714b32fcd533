#include "viewer/navigation.h"

#include <GL/glut.h>

#include <array>
#include <cmath>

#include "viewer/viewer.h"

int32_t lastMouseX = 0;
int32_t lastMouseY = 0;
bool panActive = false;
bool zoomActive = false;
bool rotateActive = false;
Point grabPoint{0.0f, 0.0f};

namespace {

// Vertical drag in pixels that scales by e.
constexpr double zoomPixelsPerE = 2100.0;
constexpr double halfTurnDegrees = 180.0;

// current * T(pivot) * step * T(-pivot), the pivot being the view centre at the eye's height
template <typename Step>
void aboutPivot(Step step) {
    glTranslatef(viewCenterX, viewCenterY, viewDistance);
    step();
    glTranslatef(-viewCenterX, -viewCenterY, -viewDistance);
}

using Vector4 = std::array<double, 4>;

// m * v, m column-major as GL keeps it
Vector4 times(const double m[16], const Vector4& v) {
    Vector4 product{};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) product[row] += m[column * 4 + row] * v[column];
    }
    return product;
}

}  // namespace

NavigationMode chooseNavigationMode(bool zoom, bool pan, bool rotate) {
    if (zoom || (pan && rotate)) return NavigationMode::zoom;
    if (pan) return NavigationMode::pan;
    if (rotate) return NavigationMode::rotate;
    return NavigationMode::none;
}

float rotationAngle(int32_t dx, int32_t dy, int32_t viewportWidth) {
    // In 64 bits: the squares of steps past 46,340 pixels overflow 32.
    const int64_t squares = static_cast<int64_t>(dx) * dx + static_cast<int64_t>(dy) * dy;
    const float length = static_cast<float>(std::sqrt(static_cast<double>(squares)));
    const float angle =
        static_cast<float>(static_cast<double>(length) / (static_cast<double>(viewportWidth) + 1.0) * halfTurnDegrees);
    return dx > 0 ? -angle : angle;
}

float zoomFactor(int32_t dy) { return static_cast<float>(std::exp(static_cast<double>(dy) / zoomPixelsPerE)); }

double scenePlaneDepth(const double modelView[16], const double projection[16]) {
    const Vector4 clip = times(projection, times(modelView, {viewCenterX, viewCenterY, 0.0, 1.0}));
    // behind the eye (or in its plane) the plane has no depth on screen
    if (!(clip[3] > 0.0)) return 0.0;
    const double depth = (clip[2] / clip[3] + 1.0) * 0.5;
    return depth >= 0.0 && depth <= 1.0 ? depth : 0.0;
}

WorldPoint cursorToWorld(int x, int y) {
    GLint viewport[4];
    GLdouble modelView[16];
    GLdouble projection[16];
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    WorldPoint world{0.0, 0.0, 0.0, viewport[2]};
    // The result code is not needed: every matrix used here is invertible.
    gluUnProject(x, viewport[3] - y - 1, scenePlaneDepth(modelView, projection), modelView, projection, viewport,
                 &world.x, &world.y, &world.z);
    return world;
}

void endDrag() {
    panActive = false;
    rotateActive = false;
    zoomActive = false;
}

void loadPerspective(int width, int height) {
    if (height == 0) height = 1;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glViewport(0, 0, width, height);
    const float aspect = static_cast<float>(static_cast<double>(width) / static_cast<double>(height));
    gluPerspective(viewFieldOfView, aspect, viewNear, farPlaneFor(viewDistance));
    // GL_PROJECTION stays current: navigation multiplies the projection.
}

void restoreFirstPicture(int width, int height) {
    loadPerspective(width, height);
    endDrag();
}

void onMouse(int button, int state, int x, int y) {
    if (state != GLUT_DOWN) {
        // any release ends the whole drag
        endDrag();
        glutPostRedisplay();
        return;
    }
    lastMouseX = x;
    lastMouseY = y;
    const WorldPoint world = cursorToWorld(x, y);
    grabPoint = Point{static_cast<float>(world.x), static_cast<float>(world.y), static_cast<float>(world.z)};
    // A second button adds its flag to the first.
    if (button == GLUT_LEFT_BUTTON) panActive = true;
    if (button == GLUT_MIDDLE_BUTTON) zoomActive = true;
    if (button == GLUT_RIGHT_BUTTON) rotateActive = true;
    glutPostRedisplay();
}

void onMotion(int x, int y) {
    const int32_t dx = x - lastMouseX;
    const int32_t dy = y - lastMouseY;
    if (dx == 0 && dy == 0) return;

    const WorldPoint world = cursorToWorld(x, y);
    switch (chooseNavigationMode(zoomActive, panActive, rotateActive)) {
        case NavigationMode::none: return;
        case NavigationMode::pan:
            // Measured from the grabbed point, not the last step: the earlier
            // steps are in the matrix already, so the grabbed point stays under the cursor.
            glTranslatef(static_cast<float>(world.x - grabPoint.x), static_cast<float>(world.y - grabPoint.y),
                         static_cast<float>(world.z - grabPoint.z));
            break;
        case NavigationMode::rotate: {
            const float angle = rotationAngle(dx, dy, world.viewportWidth);
            aboutPivot([angle] { glRotatef(angle, 0.0f, 0.0f, 1.0f); });
            break;
        }
        case NavigationMode::zoom: {
            const float k = zoomFactor(dy);
            aboutPivot([k] { glScalef(k, k, k); });
            break;
        }
    }
    lastMouseX = x;
    lastMouseY = y;
    glutPostRedisplay();
}

void onReshape(int width, int height) { loadPerspective(width, height); }

void onKeyboard(unsigned char key, int, int) {
    if (key != 'r' && key != 'R') return;
    restoreFirstPicture(glutGet(GLUT_WINDOW_WIDTH), glutGet(GLUT_WINDOW_HEIGHT));
    glutPostRedisplay();
}
