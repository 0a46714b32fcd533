/*
 * Holds the table of shape names and makes the points, one for each call of nextPoint, out of the
 * numbers a Draws supplies. Most shapes make a point in double in the unscaled box, which
 * scaledPoint then multiplies and rounds to float; the exact line and the unit square make their
 * floats themselves. The Draws is the only state carried from point to point, so a change in how
 * many numbers a shape takes, or in their order, changes the file a seed gives.
 */
#include "points/shapes.h"

#include "language/language.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The order here is only the order of --help, as lookup goes by name. A new shape needs an entry
// here, a larger array size and a case in nextPoint.
constexpr std::array<ShapeInfo, 8> shapes{{
    {Shape::uniform, "uniform", N_("uniform in the box")},
    {Shape::disc, "disc", N_("uniform in the disc of radius 250 about (500, 350)")},
    {Shape::circle, "circle", N_("on the circle of radius 250 about (500, 350)")},
    {Shape::cluster, "cluster", N_("Gaussian about (500, 350), deviation 50, cut off at the box")},
    {Shape::grid, "grid", N_("on integer nodes 50 apart, 17 x 11 of them, with repeats")},
    {Shape::line, "line", N_("exactly on the line y = x/2, x from 200 to 900")},
    {Shape::nearLine, "near-line", N_("within 0.01 of that line in y, so the hull's tolerances matter")},
    {Shape::unitSquare, "unit-square", N_("uniform in [0, 1] x [0, 1]; --scale does not apply to it")},
}};

constexpr double centreX = (boxMinX + boxMaxX) / 2;
constexpr double centreY = (boxMinY + boxMaxY) / 2;
// Half the box's height, 250, so disc and circle reach from y = 100 to y = 600 but only from x =
// 250 to x = 750. The descriptions above spell out these numbers and must change with them.
constexpr double radius = (boxMaxY - boxMinY) / 2;
constexpr double clusterDeviation = 50;
constexpr double gridStep = 50;
constexpr double lineStartX = 200;
constexpr double nearLineOffset = 0.01;

// Coordinates are made in the box at scale 1 in double and only then scaled
// and rounded: both steps keep order, so a point in the box stays in it.
struct Planar {
    double x;
    double y;
};

bool inBox(Planar p) {
    return p.x >= boxMinX && p.x <= boxMaxX && p.y >= boxMinY && p.y <= boxMaxY;
}

Planar uniformInBox(Draws& draws) {
    const double x = boxMinX + draws.unit() * (boxMaxX - boxMinX);
    return {x, boxMinY + draws.unit() * (boxMaxY - boxMinY)};
}

Planar inDisc(Draws& draws) {
    double u = 0;
    double v = 0;
    draws.inUnitDisc(u, v);
    return {centreX + radius * u, centreY + radius * v};
}

Planar onCircle(Draws& draws) {
    double u = 0;
    double v = 0;
    // Dividing by the distance from the centre moves the point out to the circle and keeps its
    // direction: (0.3, 0.4) has d = 0.5 and becomes (0.6, 0.8), so (650, 550). d is not 0, because
    // inUnitDisc rejects the centre.
    draws.inUnitDisc(u, v);
    // |u| <= sqrt(u*u + v*v) holds after rounding too, so |u / d| <= 1
    const double d = std::sqrt(u * u + v * v);
    return {centreX + radius * (u / d), centreY + radius * (v / d)};
}

Planar inCluster(Draws& draws) {
    Planar p{};
    // Both coordinates are drawn again when either is outside. The nearest edges are 250 / 50 = 5
    // deviations away, so this is rare.
    do {
        double g1 = 0;
        double g2 = 0;
        draws.gaussianPair(g1, g2);
        p = {centreX + clusterDeviation * g1, centreY + clusterDeviation * g2};
    } while (!inBox(p));
    return p;
}

Planar onGrid(Draws& draws) {
    // The + 1 counts the nodes on both edges: 800 / 50 + 1 = 17 columns and 500 / 50 + 1 = 11
    // rows. below(17) gives at most 16, which is x = 900.
    constexpr auto columns = static_cast<std::uint32_t>((boxMaxX - boxMinX) / gridStep) + 1;
    constexpr auto rows = static_cast<std::uint32_t>((boxMaxY - boxMinY) / gridStep) + 1;
    const double x = boxMinX + gridStep * draws.below(columns);
    return {x, boxMinY + gridStep * draws.below(rows)};
}

double lineX(Draws& draws) {
    // Starting at 200 keeps y = x/2 from falling below the box's lower edge at 100.
    return lineStartX + draws.unit() * (boxMaxX - lineStartX);
}

float scaled(double value, double scale) {
    // Within --scale's range a box coordinate neither overflows nor becomes subnormal: 900 * 1e30
    // is 9e32, 100 * 1e-30 is 1e-28. The exact halving in onLine depends on that.
    return static_cast<float>(value * scale);
}

FloatPoint scaledPoint(Planar p, double scale) {
    return {scaled(p.x, scale), scaled(p.y, scale)};
}

// y is x halved in float, which is exact: every point lies on y = x/2
// exactly, at any scale.
FloatPoint onLine(Draws& draws, double scale) {
    const float x = scaled(lineX(draws), scale);
    return {x, x * 0.5f};
}

FloatPoint nearLine(Draws& draws, double scale) {
    const double x = lineX(draws);
    // The offset is added before scaling and so grows with the box: at scale 10 the points lie
    // within 0.1 of the line.
    return scaledPoint({x, x / 2 + nearLineOffset * draws.symmetric()}, scale);
}

FloatPoint inUnitSquare(Draws& draws) {
    const double x = draws.unit();
    // unit() stays below 1, but rounding to float can give exactly 1, so the square is closed.
    return {static_cast<float>(x), static_cast<float>(draws.unit())};
}

}  // namespace

std::span<const ShapeInfo> allShapes() {
    return shapes;
}

bool findShape(std::string_view name, Shape& shape) {
    // Compares the characters, exactly and with case: "Disc" is not found.
    const auto found = std::find_if(shapes.begin(), shapes.end(), [&](const ShapeInfo& s) { return name == s.name; });
    if (found == shapes.end()) return false;
    shape = found->shape;
    return true;
}

FloatPoint nextPoint(Shape shape, Draws& draws, double scale) {
    switch (shape) {
        case Shape::uniform: return scaledPoint(uniformInBox(draws), scale);
        case Shape::disc: return scaledPoint(inDisc(draws), scale);
        case Shape::circle: return scaledPoint(onCircle(draws), scale);
        case Shape::cluster: return scaledPoint(inCluster(draws), scale);
        case Shape::grid: return scaledPoint(onGrid(draws), scale);
        case Shape::line: return onLine(draws, scale);
        case Shape::nearLine: return nearLine(draws, scale);
        case Shape::unitSquare: return inUnitSquare(draws);
    }
    // Reached only with a value that is none of the enumerators; the point is then (0, 0).
    return {};
}
