#pragma once

#include "scene/store.h"

inline constexpr const char* windowTitle = "Geometrija - prikaz zadatka";
inline constexpr int initialWindowWidth = 1024;
inline constexpr int initialWindowHeight = 700;
inline constexpr int initialWindowX = 100;
inline constexpr int initialWindowY = 50;

// Field of view (degrees, vertical) and clipping planes of every perspective.
inline constexpr double viewFieldOfView = 60.0;
inline constexpr double viewNear = 1.0;
inline constexpr double viewFar = 1000.0;  // the far plane where ten times the distance is not beyond it

// The far plane of every perspective for a scene plane `viewDistance` in
// front of the eye: ten times the distance (in double) wherever that is
// finite and above 1000, else 1000. Zooming out takes the plane to
// 2k - 1 times its first depth, so the picture stays until k = 5.5, about
// 3,580 pixels of drag, whatever the scene's size.
double farPlaneFor(float viewDistance);

struct ViewParameters {
    float centerX = 0;
    float centerY = 0;
    float distance = 0;
};

// The camera framed from the scene bounds, in double and rounded to float:
// the centre is the midpoint; the distance is the width term max.x + |min.x|
// when five times it exceeds (strictly) the height term max.y + |min.y|,
// else the height term.
ViewParameters computeViewParameters(const Point& minimum, const Point& maximum);

// Set once by runViewer; the pivot of rotation and zoom.
extern float viewCenterX;
extern float viewCenterY;
extern float viewDistance;

// What closing the window does: freeglut ends the process there, with
// status 0, or its main loop returns and so does runViewer.
enum class WindowClose { endsProgram, returns };

// Opens the window on the finished scene and runs GLUT's main loop. The
// command line goes to glutInit unchanged. Comes back only once the window
// is closed, and only when `onClose` says so.
void runViewer(int argc, char** argv, WindowClose onClose);
