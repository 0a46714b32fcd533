#include "viewer/viewer.h"

#include <GL/freeglut.h>

#include <cmath>

#include "scene/draw.h"
#include "viewer/navigation.h"

float viewCenterX = 0;
float viewCenterY = 0;
float viewDistance = 0;

namespace {

constexpr float clearRed = 0.9f;
constexpr float clearGreen = 0.9f;
constexpr float clearBlue = 0.8f;
// Below five times the width, a scene counts as tall and is framed by its height.
constexpr double tallnessFactor = 5.0;
// How much deeper than the framed scene plane the far plane lies.
constexpr double farPlaneFactor = 10.0;

}  // namespace

ViewParameters computeViewParameters(const Point& minimum, const Point& maximum) {
    const double minX = minimum.x;
    const double minY = minimum.y;
    const double maxX = maximum.x;
    const double maxY = maximum.y;
    // |min| is added, not subtracted: the extent only while the minimum is not positive.
    const double width = maxX + std::fabs(minX);
    const double height = maxY + std::fabs(minY);
    ViewParameters view;
    view.centerX = static_cast<float>((minX + maxX) * 0.5);
    view.centerY = static_cast<float>((minY + maxY) * 0.5);
    view.distance = static_cast<float>(tallnessFactor * width > height ? width : height);
    return view;
}

double farPlaneFor(float viewDistance) {
    const double far = farPlaneFactor * static_cast<double>(viewDistance);
    // A NaN or infinite distance has no finite plane beyond it.
    return std::isfinite(far) && far > viewFar ? far : viewFar;
}

void runViewer(int argc, char** argv, WindowClose onClose) {
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(initialWindowWidth, initialWindowHeight);
    glutInitWindowPosition(initialWindowX, initialWindowY);
    glutCreateWindow(windowTitle);
    glClearColor(clearRed, clearGreen, clearBlue, 0.0f);

    const ViewParameters view = computeViewParameters(boundsMin, boundsMax);
    viewCenterX = view.centerX;
    viewCenterY = view.centerY;
    viewDistance = view.distance;

    // Replaced by the first reshape; kept so the window starts from a defined camera.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(viewFieldOfView, 1.0, viewNear, farPlaneFor(viewDistance));
    gluLookAt(viewCenterX, viewCenterY, viewDistance, viewCenterX, viewCenterY, 0.0, 0.0, 1.0, 0.0);

    // The framing proper: it stays for the whole run, navigation works on the projection.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(-viewCenterX, -viewCenterY, -viewDistance);

    glutDisplayFunc(displayScene);
    glutIdleFunc(displayScene);
    glutMouseFunc(onMouse);
    glutMotionFunc(onMotion);
    glutReshapeFunc(onReshape);
    glutKeyboardFunc(onKeyboard);
    if (onClose == WindowClose::returns) glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_GLUTMAINLOOP_RETURNS);
    glutMainLoop();
}
