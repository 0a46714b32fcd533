#include "scene/store.h"

// Defined together so they are constructed in this order, and destroyed in
// the reverse order at exit.
SceneList<Point> scenePoints;
SceneList<Segment> sceneSegments;
SceneList<Line> sceneLines;
SceneList<Circle> sceneCircles;

Point boundsMin = initialBoundsMin;
Point boundsMax = initialBoundsMax;

void addPoint(Point point, ColorIndex color) {
    point.color = color;
    scenePoints.push_back(point);
    widenBounds(boundsMin, boundsMax, point.x, point.y);
}

void addSegment(Segment segment, ColorIndex color) {
    segment.color = color;
    sceneSegments.push_back(segment);
    widenBounds(boundsMin, boundsMax, segment.a.x, segment.a.y);
    widenBounds(boundsMin, boundsMax, segment.b.x, segment.b.y);
}
