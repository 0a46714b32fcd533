#pragma once

// Checks shared by every hull test: the shape of the outline left in the
// links, and an independent exact hull to compare it with.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "hull/hull_vertex.h"
#include "hull/observer.h"
#include "support/exact_reference.h"

namespace hull_checks {

// Records of the outline by next from record 0, or empty when next does not
// lead back to 0 within count steps.
inline std::vector<int32_t> outlineOf(const HullVertex* v, int32_t count) {
    std::vector<int32_t> outline;
    int32_t at = 0;
    for (int32_t steps = 0; steps < count; ++steps) {
        outline.push_back(at);
        at = v[at].next;
        if (at < 0 || at >= count) return {};
        if (at == 0) return outline;
    }
    return {};
}

inline long double crossOf(const HullVertex& a, const HullVertex& b, const HullVertex& c) {
    return ((long double)b.x - a.x) * ((long double)c.y - a.y) -
           ((long double)b.y - a.y) * ((long double)c.x - a.x);
}

// What every finished build must leave: one closed cycle through record 0 by
// next, prev its exact reverse, no record twice; with turnSlack >= 0 also
// counter-clockwise and convex: no turn right by more than turnSlack of doubled
// area, and x rising then falling once (so it winds only once). A negative
// turnSlack checks the cycle alone (for coordinates whose differences overflow).
inline ::testing::AssertionResult isValidOutline(const HullVertex* v, int32_t count,
                                                 long double turnSlack = 0.01L) {
    const std::vector<int32_t> outline = outlineOf(v, count);
    if (outline.empty()) return ::testing::AssertionFailure() << "next does not lead back to record 0";
    std::vector<bool> seen(count, false);
    for (int32_t i : outline) {
        if (seen[i]) return ::testing::AssertionFailure() << "record " << i << " twice on the outline";
        seen[i] = true;
        const int32_t n = v[i].next;
        if (v[n].prev != i)
            return ::testing::AssertionFailure() << "prev of " << n << " is " << v[n].prev << ", not " << i;
    }
    if (turnSlack < 0) return ::testing::AssertionSuccess();
    const size_t size = outline.size();
    int directionChanges = 0;
    int rising = 1;
    for (size_t k = 0; k < size; ++k) {
        const HullVertex& a = v[outline[k]];
        const HullVertex& b = v[outline[(k + 1) % size]];
        const HullVertex& c = v[outline[(k + 2) % size]];
        if (crossOf(a, b, c) < -turnSlack)
            return ::testing::AssertionFailure() << "right turn at record " << outline[(k + 1) % size];
        const int step = b.x > a.x ? 1 : (b.x < a.x ? -1 : 0);
        if (step != 0 && step != rising) {
            ++directionChanges;
            rising = step;
        }
    }
    if (directionChanges > 1) return ::testing::AssertionFailure() << "the outline winds more than once";
    return ::testing::AssertionSuccess();
}

// Every point lies inside the outline or at most slack units from it. The
// outline need not be convex (tolerances, repeated points), so this is a
// winding number and a distance to the nearest edge, not a side per edge.
inline ::testing::AssertionResult enclosesAll(const HullVertex* v, int32_t count, long double slack) {
    const std::vector<int32_t> outline = outlineOf(v, count);
    if (outline.empty()) return ::testing::AssertionFailure() << "no outline";
    const size_t m = outline.size();
    auto edge = [&](size_t k) -> std::pair<const HullVertex&, const HullVertex&> {
        return {v[outline[k]], v[outline[(k + 1) % m]]};
    };
    for (int32_t i = 0; i < count; ++i) {
        const long double px = v[i].x, py = v[i].y;
        int winding = 0;
        for (size_t k = 0; k < m; ++k) {
            const auto [a, b] = edge(k);
            if (a.y <= py && b.y > py && crossOf(a, b, v[i]) > 0) ++winding;
            if (a.y > py && b.y <= py && crossOf(a, b, v[i]) < 0) --winding;
        }
        if (winding != 0) continue;
        long double nearest2 = -1;
        for (size_t k = 0; k < m && !(nearest2 >= 0 && nearest2 <= slack * slack); ++k) {
            const auto [a, b] = edge(k);
            const long double ex = (long double)b.x - a.x, ey = (long double)b.y - a.y;
            const long double length2 = ex * ex + ey * ey;
            const long double t = length2 == 0 ? 0 : std::clamp(((px - a.x) * ex + (py - a.y) * ey) / length2, 0.0L, 1.0L);
            const long double dx = a.x + t * ex - px, dy = a.y + t * ey - py;
            if (nearest2 < 0 || dx * dx + dy * dy < nearest2) nearest2 = dx * dx + dy * dy;
        }
        if (nearest2 > slack * slack)
            return ::testing::AssertionFailure() << "(" << v[i].x << ", " << v[i].y << ") lies " << std::sqrt(nearest2)
                                                 << " outside the outline";
    }
    return ::testing::AssertionSuccess();
}

// Every strict corner of the exact hull is, by position, a record of the outline.
inline ::testing::AssertionResult keepsEveryCorner(const HullVertex* v, int32_t count) {
    const std::vector<int32_t> outline = outlineOf(v, count);
    if (outline.empty()) return ::testing::AssertionFailure() << "no outline";
    for (int32_t i = 0; i < count; ++i)
        if (!std::isfinite(v[i].x) || !std::isfinite(v[i].y))
            return ::testing::AssertionFailure() << "record " << i << " is not finite: no corners to check";
    for (const auto& corner : exact_reference::hullCorners(v, count)) {
        const bool found = std::any_of(outline.begin(), outline.end(), [&](int32_t i) {
            return v[i].x == corner.first && v[i].y == corner.second;
        });
        if (!found)
            return ::testing::AssertionFailure() << "corner (" << corner.first << ", " << corner.second
                                                 << ") is not on the outline";
    }
    return ::testing::AssertionSuccess();
}

// The outline is the exact hull: its corners only, counter-clockwise from record 0.
inline ::testing::AssertionResult isExactHull(const HullVertex* v, int32_t count) {
    std::vector<exact_reference::Position> outline;
    for (int32_t i : outlineOf(v, count)) outline.emplace_back(v[i].x + 0.0f, v[i].y + 0.0f);
    const std::vector<exact_reference::Position> corners = exact_reference::hullCorners(v, count);
    // a hull of one position is still a cycle of two records, lo and hi
    if (corners.size() == 1 && outline.size() == 2 && outline[0] == outline[1]) outline.pop_back();
    if (outline == corners) return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure() << "outline of " << outline.size() << " records, exact hull of "
                                                 << corners.size() << " corners";
    return failure;
}

// An observer that keeps the console trace of a build, and nothing else.
struct TraceText : NoObserver {
    std::string text;
    void trace(std::string_view piece) { text += piece; }
};

}  // namespace hull_checks
