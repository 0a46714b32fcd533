/*
 * Draws the stored scene with immediate-mode OpenGL. displayScene clears the frame, walks the four
 * scene lists, passes circles, lines and segments to their own functions and draws the points
 * itself, then presents the result. Colour and point size are GL state that outlasts a call, so
 * they are set again for each item that uses them.
 */
#include "scene/draw.h"

#include <GL/glut.h>

#include <cmath>

void setColor(ColorIndex color) {
    // The index is signed, so both ends are tested before the cast; -1 would turn into a huge
    // size_t.
    if (color < 0 || color >= paletteSize) return;
    const PaletteColor& c = palette[static_cast<size_t>(color)];
    glColor3f(c.red, c.green, c.blue);
}

void drawSegment(const Segment& segment) {
    // Set out here because GL rejects glPointSize between glBegin and glEnd.
    glPointSize(scenePointSize);
    setColor(segment.color);
    glBegin(GL_LINES);
    glVertex3f(segment.a.x, segment.a.y, segment.a.z);
    glVertex3f(segment.b.x, segment.b.y, segment.b.z);
    glEnd();
    glBegin(GL_POINTS);
    glVertex3f(segment.a.x, segment.a.y, segment.a.z);
    glVertex3f(segment.b.x, segment.b.y, segment.b.z);
    glEnd();
}

namespace {

// origin + side * 100 * direction, per coordinate in double, rounded to float
float stretched(float origin, float direction, double side) {
    // With origin 10 and direction 2 the two sides give 210 and -190.
    return static_cast<float>(static_cast<double>(origin) + side * lineStretch * static_cast<double>(direction));
}

}  // namespace

void drawLine(const Line& line) {
    setColor(line.color);
    glBegin(GL_LINES);
    for (const double side : {1.0, -1.0}) {
        glVertex3f(stretched(line.origin.x, line.direction.x, side),
                   stretched(line.origin.y, line.direction.y, side),
                   stretched(line.origin.z, line.direction.z, side));
    }
    glEnd();
}

void drawCircle(const Circle& circle) {
    setColor(circle.color);
    glBegin(GL_LINE_LOOP);
    // The last vertex is number 99, at 356.4 degrees; GL_LINE_LOOP joins it to the first, so the
    // start is not repeated.
    for (int i = 0; i < circleVertexCount; ++i) {
        // The angle is rounded to float before its sine and cosine are taken.
        const float angle = static_cast<float>(i * fullTurn / circleVertexCount);
        const float cosine = static_cast<float>(std::cos(static_cast<double>(angle)));
        const float sine = static_cast<float>(std::sin(static_cast<double>(angle)));
        const double radius = circle.radius;
        glVertex3f(static_cast<float>(cosine * radius + circle.center.x),
                   static_cast<float>(sine * radius + circle.center.y), circle.center.z);
    }
    glEnd();
}

void displayScene() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPushMatrix();
    for (const Circle& circle : sceneCircles) drawCircle(circle);
    for (const Line& line : sceneLines) drawLine(line);
    for (const Segment& segment : sceneSegments) drawSegment(segment);
    for (const Point& point : scenePoints) {
        setColor(point.color);
        glPointSize(scenePointSize);
        glBegin(GL_POINTS);
        glVertex3f(point.x, point.y, point.z);
        glEnd();
    }
    glPopMatrix();
    glFlush();
    // With a double-buffered window the frame becomes visible only here, so a half-drawn scene is
    // not shown.
    glutSwapBuffers();
}
