#pragma once

#include <array>

#include "scene/store.h"

struct PaletteColor {
    float red;
    float green;
    float blue;
};

inline constexpr int paletteSize = 10;

// Indexed by ColorIndex: red, green, blue, yellow, orange, magenta, cyan,
// purple, white, black.
inline constexpr std::array<PaletteColor, paletteSize> palette{{
    {1.0f, 0.0f, 0.0f},
    {0.0f, 1.0f, 0.0f},
    {0.0f, 0.0f, 1.0f},
    {1.0f, 1.0f, 0.0f},
    {1.0f, 0.5f, 0.0f},
    {1.0f, 0.0f, 1.0f},
    {0.0f, 1.0f, 1.0f},
    {0.5f, 0.0f, 0.5f},
    {1.0f, 1.0f, 1.0f},
    {0.0f, 0.0f, 0.0f},
}};

// Size in pixels of segment ends and plain points.
inline constexpr float scenePointSize = 4.0f;
// A line is drawn this many times its direction to either side of its origin.
inline constexpr double lineStretch = 100.0;
inline constexpr int circleVertexCount = 100;
inline constexpr double fullTurn = 6.283185307179586;

// glColor3f with the palette entry; no GL call at all outside 0..9, so the
// colour set last stays current.
void setColor(ColorIndex color);

// The segment as a line and its two ends as dots, all in its own colour.
void drawSegment(const Segment& segment);
// A piece 200 times the direction long, centred on the origin.
void drawLine(const Line& line);
// A closed loop of 100 vertices, counter-clockwise from centre + (radius, 0).
void drawCircle(const Circle& circle);

// One frame: clear, then circles, lines, segments and points in that
// stacking order, then flush and swap. GLUT display and idle callback. Draws
// in whatever frame the current matrices define and selects no matrix mode.
void displayScene();
