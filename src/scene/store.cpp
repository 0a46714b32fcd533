#include "scene/store.h"

// Defined together so they are constructed in this order, and destroyed in
// the reverse order at exit.
SceneList<Point> scenePoints;
SceneList<Segment> sceneSegments;
SceneList<Line> sceneLines;
SceneList<Circle> sceneCircles;

Point boundsMin = initialBoundsMin;
Point boundsMax = initialBoundsMax;

namespace {

// four independent strict tests; a NaN passes none of them
void widenBounds(float x, float y) {
    if (x < boundsMin.x) boundsMin.x = x;
    if (y < boundsMin.y) boundsMin.y = y;
    if (x > boundsMax.x) boundsMax.x = x;
    if (y > boundsMax.y) boundsMax.y = y;
}

}  // namespace

void addPoint(Point point, ColorIndex color) {
    point.color = color;
    scenePoints.push_back(point);
    widenBounds(point.x, point.y);
}

void addSegment(Segment segment, ColorIndex color) {
    segment.color = color;
    sceneSegments.push_back(segment);
    widenBounds(segment.a.x, segment.a.y);
    widenBounds(segment.b.x, segment.b.y);
}
