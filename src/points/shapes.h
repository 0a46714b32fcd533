#pragma once

#include <span>
#include <string_view>

#include "points/draws.h"

enum class Shape { uniform, disc, circle, cluster, grid, line, nearLine, unitSquare };

struct ShapeInfo {
    Shape shape;
    const char* name;
    const char* description;  // one line of --help
};

// Every shape, in the order --help lists them.
std::span<const ShapeInfo> allShapes();

// The shape of that name; false when there is none.
bool findShape(std::string_view name, Shape& shape);

// The box the shapes fill at scale 1: hullview's window frames it, and it
// keeps clear of the axes, which run 120 units from the origin.
inline constexpr double boxMinX = 100;
inline constexpr double boxMinY = 100;
inline constexpr double boxMaxX = 900;
inline constexpr double boxMaxY = 600;

// --scale's range: the box stays among the normal floats, line and all.
inline constexpr double smallestScale = 1e-30;
inline constexpr double largestScale = 1e30;

struct FloatPoint {
    float x;
    float y;
};

// The next point of `shape`, its box multiplied by `scale` (except for the
// unit square, which is always [0, 1]^2).
FloatPoint nextPoint(Shape shape, Draws& draws, double scale);
