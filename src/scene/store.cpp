#include "scene/store.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

// Defined together so they are constructed in this order, and destroyed in
// the reverse order at exit.
SceneList<Point> scenePoints;
SceneList<Segment> sceneSegments;
SceneList<Line> sceneLines;
SceneList<Circle> sceneCircles;

Point boundsMin = initialBoundsMin;
Point boundsMax = initialBoundsMax;

void prefaultPages(void* block, std::size_t bytes) noexcept {
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t first = (start + page - 1) / page * page;
    const std::uintptr_t last = (start + bytes) / page * page;
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE);
}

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
