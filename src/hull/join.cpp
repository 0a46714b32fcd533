#include "hull/join.h"

#include "hull/trace.h"

std::FILE* traceStream = stdout;

void joinHulls(HullVertex*, int32_t, int32_t) {
    // placeholder until the tangent search lands
}
