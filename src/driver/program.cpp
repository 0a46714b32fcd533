#include "driver/program.h"

#include <cstdio>
#include <new>

#include "driver/console_trace.h"
#include "driver/count_line.h"
#include "hull/build.h"
#include "hull/cycle.h"
#include "scene/store.h"

namespace {

constexpr float axisLength = 120.0f;

Point pointOf(const HullVertex& v) { return Point{v.x, v.y}; }

void recordInput(const VertexArray& array) {
    const HullVertex* v = array.vertices;
    addPoints(static_cast<size_t>(array.vertexCount), [v](size_t i) { return pointOf(v[i]); }, colorBlack);
}

// Appends the hull's edges (start and end in red, the edge in blue),
// counter-clockwise from record 0, as far as next leads back to it: a chain
// that never returns still ends, after as many edges as there are records.
void walkHullIntoScene(const VertexArray& array) {
    const HullVertex* v = array.vertices;
    for (const int32_t at : NextWalk::cycle(v, 0, 0, array.vertexCount - 1)) {
        const int32_t to = v[at].next;
        if (to < 0 || to >= array.vertexCount) return;  // no closed chain to follow
        addPoint(pointOf(v[at]), colorRed);
        addPoint(pointOf(v[to]), colorRed);
        addSegment(Segment{pointOf(v[at]), pointOf(v[to])}, colorBlue);
    }
}

void addAxes() {
    addSegment(Segment{Point{0, 0}, Point{axisLength, 0}}, colorPurple);
    addSegment(Segment{Point{0, 0}, Point{0, axisLength}}, colorPurple);
}

int buildScene(VertexArray& array, OutputCheck& output) {
    switch (readVertices(inputFileName, array)) {
        case ReadResult::allocationFailed: std::printf("%s", allocationFailedMessage); return 1;
        case ReadResult::openFailed: std::printf("%s", openFailedMessage); return 1;
        case ReadResult::ok: break;
    }
    const CountLine count(array.vertexCount);
    std::fwrite(count.text().data(), 1, count.text().size(), stdout);
    output.look();

    recordInput(array);
    sortVertices(array.vertices, array.vertexCount);
    // Fewer than two points have no hull: the scene keeps the input and the axes.
    if (array.vertexCount >= 2) {
        ConsoleTrace trace(stdout);
        buildHull(array.vertices, 0, array.vertexCount - 1, trace);
        trace.flush();
        output.look();
        walkHullIntoScene(array);
    }
    addAxes();
    return 0;
}

}  // namespace

int prepareScene(VertexArray& array, OutputCheck& output) {
    // Past the vertex array, memory is taken by the scene's lists, the sort
    // and the hull build, all of which throw when there is none. Running out
    // anywhere before the window ends the program like a failed grow of the
    // array does; what was printed before stays printed.
    try {
        return buildScene(array, output);
    } catch (const std::bad_alloc&) {
        std::printf("%s", allocationFailedMessage);
        return 1;
    }
}
