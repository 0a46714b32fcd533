#pragma once

#include <cstdint>
#include <vector>

#include "hull/hull_vertex.h"

// How much a build tells, depth by depth of its recursion (the whole range
// at depth 0, its halves at 1, ...): a page or a picture book that cannot
// hold it all shows the top depths in full and says what it left out.
struct DepthCensus {
    int32_t baseCases = 0;
    int32_t joins = 0;
    int64_t steps = 0;
    // the frames the page gives these ranges in full: one per base case,
    // join start, step, tangents found, failure, relinking and exact hull
    int64_t frames = 0;
    // records on the cycles these ranges end with
    int64_t cycleRecords = 0;
};

struct BuildCensus {
    int32_t count = 0;
    std::vector<DepthCensus> depths;  // by depth; empty with fewer than two records
    int32_t ranges(int32_t depth) const;  // 0 beyond the deepest
};

// Runs the build of the sorted records on a copy of them and counts what
// it tells; `v` is left as it is.
BuildCensus takeCensus(const HullVertex* v, int32_t count);

// The deepest depth D whose ranges, and those of every depth above it, can
// be shown in full within the budgets, the ranges at D + 1 each told in one
// frame of their own; -1 when even the whole range is too much, and the
// deepest depth of the build when all of it fits.
int32_t fullDepth(const BuildCensus& census, int64_t frameBudget, int64_t cycleRecordBudget);
