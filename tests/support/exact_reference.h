#pragma once

// An exact convex hull that shares no code with the program's: orientation
// in arbitrary-precision integers (every float is a whole multiple of
// 2^-149), Andrew's monotone chain over the distinct positions.

#include <gmpxx.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "hull/hull_vertex.h"

namespace exact_reference {

// f * 2^149, exactly: the scaling only moves the exponent, and the result
// (below 2^277) is a whole number within double's range.
inline mpz_class scaled(float f) {
    mpz_class z;
    mpz_set_d(z.get_mpz_t(), static_cast<double>(f) * 0x1p149);
    return z;
}

using Position = std::pair<float, float>;

// Sign of (b - a) x (c - a): +1 counter-clockwise, -1 clockwise, 0 collinear.
inline int orientation(const Position& a, const Position& b, const Position& c) {
    const mpz_class ax = scaled(a.first), ay = scaled(a.second);
    const mpz_class det = (scaled(b.first) - ax) * (scaled(c.second) - ay) -
                          (scaled(b.second) - ay) * (scaled(c.first) - ax);
    return sgn(det);
}

// Strict corners of the convex hull of the positions, counter-clockwise from
// the smallest (x, then y); one position when all coincide. Finite
// coordinates only.
inline std::vector<Position> hullCorners(const HullVertex* v, int32_t count) {
    std::vector<Position> p;
    for (int32_t i = 0; i < count; ++i) p.emplace_back(v[i].x + 0.0f, v[i].y + 0.0f);  // -0 as +0
    std::sort(p.begin(), p.end());
    p.erase(std::unique(p.begin(), p.end()), p.end());
    if (p.size() < 3) return p;
    std::vector<Position> hull(2 * p.size());
    size_t k = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && orientation(hull[k - 2], hull[k - 1], p[i]) <= 0) --k;
        hull[k++] = p[i];
    }
    for (size_t i = p.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && orientation(hull[k - 2], hull[k - 1], p[i]) <= 0) --k;
        hull[k++] = p[i];
    }
    hull.resize(k - 1);
    return hull;
}

}  // namespace exact_reference
