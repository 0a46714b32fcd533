#pragma once

#include <cstdint>

#include "scene/store.h"

// Mouse navigation. Every step multiplies the current matrix, which from the
// first reshape on is the projection: steps act on eye coordinates, after the
// model-view framing and before the perspective.

// Navigation state, written only by the functions below.
extern int32_t lastMouseX;  // window x of the last press or carried-out step
extern int32_t lastMouseY;  // window y of the same, GLUT's: top left origin, y down
extern bool panActive;      // left button pressed
extern bool zoomActive;     // middle button pressed
extern bool rotateActive;   // right button pressed
extern Point grabPoint;     // world point under the cursor at the last press, on the scene
                            // plane (on the near plane while that is out of view)

enum class NavigationMode { none, pan, rotate, zoom };

// zoom wins, and left and right together zoom as well
NavigationMode chooseNavigationMode(bool zoom, bool pan, bool rotate);

// Degrees to turn about z for a step (dx, dy) in a viewport `viewportWidth`
// wide: its length / (width + 1) * 180, negated when the step goes right, so
// the picture turns clockwise then.
float rotationAngle(int32_t dx, int32_t dy, int32_t viewportWidth);

// e^(dy / 2100): dragging down (dy > 0) gives k > 1, which moves the scene
// away; dx plays no part.
float zoomFactor(int32_t dy);

struct WorldPoint {
    double x;
    double y;
    double z;
    int viewportWidth;  // of the viewport read for the unprojection
};

// The window depth of the scene plane z = 0 under the two matrices
// (column-major), taken at its point (viewCenterX, viewCenterY, 0): rotation
// about z and uniform scaling keep the plane square to the view, so that one
// depth holds across the whole window. 0, the near plane, where the plane is
// not in front of the eye within the depth range 0..1 (zoomed past either
// clipping plane).
double scenePlaneDepth(const double modelView[16], const double projection[16]);

// The world point under window position (x, y), GLUT's coordinates, at the
// scene plane's depth through the current matrices: a pan by the difference
// of two of them moves the picture with the cursor.
WorldPoint cursorToWorld(int x, int y);

// Clears the three drag flags, as any release does.
void endDrag();

// The projection of the first picture for a window `width` x `height` (a
// height of 0 taken as 1): the viewport, then the perspective of the
// window's aspect with the far plane of the view distance, which drops every
// navigation step. GL_PROJECTION is left current.
void loadPerspective(int width, int height);

// Back to the first picture of a window of that size: its projection, and
// no drag going on.
void restoreFirstPicture(int width, int height);

// GLUT callbacks (glutMouseFunc, glutMotionFunc, glutReshapeFunc,
// glutKeyboardFunc). The keyboard's r or R restores the first picture for
// the window's current size; every other key does nothing.
void onMouse(int button, int state, int x, int y);
void onMotion(int x, int y);
void onReshape(int width, int height);
void onKeyboard(unsigned char key, int x, int y);
