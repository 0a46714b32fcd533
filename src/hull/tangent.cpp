#include "hull/tangent.h"

int classifyTangent(const HullVertex*, int32_t, int32_t, int32_t, int32_t) {
    return 5;  // placeholder until the tangent search lands
}
