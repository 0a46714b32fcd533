#pragma once

#include <cstdint>
#include <deque>

// Index into the palette: 0 red, 1 green, 2 blue, 3 yellow, 4 orange,
// 5 magenta, 6 cyan, 7 purple, 8 white, 9 black; other values set no colour.
using ColorIndex = int32_t;

inline constexpr ColorIndex colorRed = 0;
inline constexpr ColorIndex colorBlue = 2;
inline constexpr ColorIndex colorPurple = 7;
inline constexpr ColorIndex colorBlack = 9;

// Made from x and y alone, a point has z 0 and colour black.
struct Point {
    float x = 0;
    float y = 0;
    float z = 0;
    ColorIndex color = colorBlack;
};

struct Segment {
    Point a;
    Point b;
    ColorIndex color = colorBlack;  // only this colour is drawn, not the ends'
};

struct Line {
    Point origin;     // middle of the drawn piece
    Point direction;  // not normalised
    ColorIndex color = colorBlack;
};

struct Circle {
    Point center;  // the circle lies in the plane z = center.z
    float radius = 0;
    ColorIndex color = colorBlack;
};

// Append-only, kept in order of appending. A deque appends in constant time
// without ever copying what it holds, which keeps the peak memory of
// millions of points at what they need.
template <typename T>
using SceneList = std::deque<T>;

extern SceneList<Point> scenePoints;
extern SceneList<Segment> sceneSegments;
extern SceneList<Line> sceneLines;
extern SceneList<Circle> sceneCircles;

// Running bounds of everything added, x and y only. They start at the
// window-sized corners (1024, 700) and (0, 0), not at the first point.
extern Point boundsMin;
extern Point boundsMax;

inline constexpr Point initialBoundsMin{1024.0f, 700.0f};
inline constexpr Point initialBoundsMax{0.0f, 0.0f};

// Stores a copy with its colour set to `color` and widens the bounds.
void addPoint(Point point, ColorIndex color);

// Stores a copy with the segment's own colour set to `color` (the ends keep
// theirs) and widens the bounds by both ends.
void addSegment(Segment segment, ColorIndex color);
