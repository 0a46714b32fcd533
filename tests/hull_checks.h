#pragma once

// Checks shared by every hull test: the shape of the outline left in the
// links, and an independent exact hull to compare it with.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "hull/hull_vertex.h"
#include "hull/trace.h"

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

// Every point lies inside or on the outline, at most slack units outside an edge.
inline ::testing::AssertionResult enclosesAll(const HullVertex* v, int32_t count, long double slack) {
    const std::vector<int32_t> outline = outlineOf(v, count);
    if (outline.empty()) return ::testing::AssertionFailure() << "no outline";
    for (size_t k = 0; k < outline.size(); ++k) {
        const HullVertex& a = v[outline[k]];
        const HullVertex& b = v[outline[(k + 1) % outline.size()]];
        const long double ex = (long double)b.x - a.x;
        const long double ey = (long double)b.y - a.y;
        const long double length2 = ex * ex + ey * ey;
        if (length2 == 0) continue;
        for (int32_t i = 0; i < count; ++i) {
            const long double c = crossOf(a, b, v[i]);
            if (c < 0 && c * c > slack * slack * length2)
                return ::testing::AssertionFailure() << "(" << v[i].x << ", " << v[i].y << ") lies outside the edge ("
                                                     << a.x << ", " << a.y << ")-(" << b.x << ", " << b.y << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

// Strict corners of the convex hull by Andrew's monotone chain. Exact when the
// coordinates are multiples of a power of two small enough that the products
// fit the long double mantissa (the generators below keep to that).
inline std::vector<std::pair<float, float>> exactHullCorners(const HullVertex* v, int32_t count) {
    std::vector<std::pair<float, float>> p;
    for (int32_t i = 0; i < count; ++i) p.emplace_back(v[i].x, v[i].y);
    std::sort(p.begin(), p.end());
    p.erase(std::unique(p.begin(), p.end()), p.end());
    if (p.size() < 3) return p;
    auto cross = [](const std::pair<float, float>& a, const std::pair<float, float>& b,
                    const std::pair<float, float>& c) {
        return ((long double)b.first - a.first) * ((long double)c.second - a.second) -
               ((long double)b.second - a.second) * ((long double)c.first - a.first);
    };
    std::vector<std::pair<float, float>> hull(2 * p.size());
    size_t k = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], p[i]) <= 0) --k;
        hull[k++] = p[i];
    }
    for (size_t i = p.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], p[i]) <= 0) --k;
        hull[k++] = p[i];
    }
    hull.resize(k - 1);
    return hull;
}

// Every strict corner of the exact hull is a record of the outline.
inline ::testing::AssertionResult keepsEveryCorner(const HullVertex* v, int32_t count) {
    const std::vector<int32_t> outline = outlineOf(v, count);
    for (const auto& corner : exactHullCorners(v, count)) {
        const bool found = std::any_of(outline.begin(), outline.end(), [&](int32_t i) {
            return v[i].x == corner.first && v[i].y == corner.second;
        });
        if (!found)
            return ::testing::AssertionFailure() << "corner (" << corner.first << ", " << corner.second
                                                 << ") is not on the outline";
    }
    return ::testing::AssertionSuccess();
}

// Points the trace stream at a memory buffer for its lifetime.
class TraceCapture {
public:
    TraceCapture() : saved_(traceStream) { traceStream = open_memstream(&buffer_, &size_); }
    ~TraceCapture() {
        finish();
        std::free(buffer_);
    }
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    // Everything written so far; restores the previous stream.
    std::string text() {
        finish();
        return std::string(buffer_, size_);
    }

private:
    void finish() {
        if (traceStream != saved_) {
            std::fclose(traceStream);
            traceStream = saved_;
        }
    }
    std::FILE* saved_;
    char* buffer_ = nullptr;
    size_t size_ = 0;
};

}  // namespace hull_checks
