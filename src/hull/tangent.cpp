#include "hull/tangent.h"

#include <cmath>

namespace {

// Doubled signed area of (leftEnd, rightEnd, probe) from float differences
// taken at leftEnd, products and their difference in double, rounded to float.
float sideOf(const HullVertex& leftEnd, const HullVertex& rightEnd, const HullVertex& probe) {
    const float dx = leftEnd.x - rightEnd.x;
    const float dy = leftEnd.y - rightEnd.y;
    const float px = leftEnd.x - probe.x;
    const float py = leftEnd.y - probe.y;
    return static_cast<float>(double(dx) * double(py) - double(dy) * double(px));
}

// 0 below, 1 on, 2 above. NaN fails both comparisons and so lands on the line.
int classOf(float side) {
    if (std::fabs(side) < sideTolerance) return 1;
    if (side > 0) return 2;
    if (side < 0) return 0;
    return 1;
}

}  // namespace

int classifyTangent(const HullVertex* vertices, int32_t leftEnd, int32_t rightEnd,
                    int32_t firstProbe, int32_t secondProbe) {
    const HullVertex& l = vertices[leftEnd];
    const HullVertex& r = vertices[rightEnd];
    const int firstClass = classOf(sideOf(l, r, vertices[firstProbe]));
    const int secondClass = classOf(sideOf(l, r, vertices[secondProbe]));
    return 3 * firstClass + secondClass + 1;
}
