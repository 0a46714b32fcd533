#pragma once

// Seeded point sets of the kinds the hull meets: screen-scale scatter and
// circles, grids with and without repeated points, the unit square and
// smaller, and coordinates at the ends of the float range.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "hull/build.h"
#include "hull/hull_vertex.h"

namespace point_families {

inline HullVertex at(float x, float y) { return HullVertex{x, y, noLink, noLink}; }

inline float quantised(double value, double quantum) {
    return static_cast<float>(std::round(value / quantum) * quantum);
}

inline double uniform(std::mt19937& random, double low, double high) {
    return low + (high - low) * (static_cast<double>(random()) / 4294967296.0);
}

// Screen scale, on a grid of 1/256 so that the tolerances are the only
// inexact thing about the walk.
inline std::vector<HullVertex> screenScatter(std::mt19937& random, int count) {
    std::vector<HullVertex> v;
    for (int i = 0; i < count; ++i)
        v.push_back(at(quantised(uniform(random, -300, 300), 1.0 / 256), quantised(uniform(random, -200, 400), 1.0 / 256)));
    return v;
}

// Few distinct values: many repeated points, vertical, horizontal and diagonal runs.
inline std::vector<HullVertex> gridWithRepeats(std::mt19937& random, int count) {
    const uint32_t side = 2 + random() % 12;
    std::vector<HullVertex> v;
    for (int i = 0; i < count; ++i) v.push_back(at(float(random() % side) * 10, float(random() % side) * 10));
    return v;
}

// The same grids with every point once.
inline std::vector<HullVertex> gridOnce(std::mt19937& random, int count) {
    std::vector<HullVertex> v = gridWithRepeats(random, count);
    std::sort(v.begin(), v.end(), sortsBefore);
    v.erase(std::unique(v.begin(), v.end(), [](const HullVertex& a, const HullVertex& b) { return a.x == b.x && a.y == b.y; }),
            v.end());
    if (v.size() < 2) v.push_back(at(v[0].x + 10, v[0].y));
    return v;
}

// Every point a hull vertex, well above the base case's turn tolerance.
inline std::vector<HullVertex> screenCircle(std::mt19937& random, int count) {
    const double phase = uniform(random, 0, 6.283185307179586);
    std::vector<HullVertex> v;
    for (int i = 0; i < count; ++i) {
        const double angle = phase + 6.283185307179586 * i / count;
        v.push_back(at(quantised(150 + 400 * std::cos(angle), 1.0 / 256), quantised(-80 + 400 * std::sin(angle), 1.0 / 256)));
    }
    return v;
}

// Points at random on a circle of radius 350, so dense that neighbours are
// about a unit apart or less: the tolerances start to decide sides.
inline std::vector<HullVertex> denseCircle(std::mt19937& random, int count) {
    std::vector<HullVertex> v;
    for (int i = 0; i < count; ++i) {
        const double angle = uniform(random, 0, 6.283185307179586);
        v.push_back(at(static_cast<float>(500 + 350 * std::cos(angle)), static_cast<float>(350 + 350 * std::sin(angle))));
    }
    return v;
}

// A few clusters some hundreds of units across, tens of thousands of units out.
inline std::vector<HullVertex> farClusters(std::mt19937& random, int count) {
    const double cx = uniform(random, 20000, 30000) * (random() % 2 ? 1 : -1);
    const double cy = uniform(random, 20000, 30000) * (random() % 2 ? 1 : -1);
    std::vector<HullVertex> v;
    for (int i = 0; i < count; ++i) {
        const double ox = cx + 150.0 * (random() % 3);
        const double oy = cy + 150.0 * (random() % 3);
        v.push_back(at(quantised(ox + uniform(random, -40, 40), 1.0 / 128), quantised(oy + uniform(random, -40, 40), 1.0 / 128)));
    }
    return v;
}

// A square of the given side from the origin, any float inside: normalised
// data, and figures only a few tolerances across.
template <int sideTimes100>
std::vector<HullVertex> square(std::mt19937& random, int count) {
    const double side = sideTimes100 / 100.0;
    std::vector<HullVertex> v;
    for (int i = 0; i < count; ++i)
        v.push_back(at(static_cast<float>(uniform(random, 0, side)), static_cast<float>(uniform(random, 0, side))));
    return v;
}

// Subnormal coordinates: every difference far below every tolerance.
inline std::vector<HullVertex> subnormal(std::mt19937& random, int count) {
    const float smallest = std::numeric_limits<float>::denorm_min();
    std::vector<HullVertex> v;
    for (int i = 0; i < count; ++i) v.push_back(at(smallest * float(random() % 100000), smallest * float(random() % 100000)));
    return v;
}

// Coordinates near the float limit, mixed with small ones: differences
// overflow, and products of floats 2^100 and more apart meet.
inline std::vector<HullVertex> huge(std::mt19937& random, int count) {
    std::vector<HullVertex> v;
    auto coordinate = [&] {
        const float magnitude = 3e38f * (0.9f + 0.1f * static_cast<float>(random() % 1000) / 1000.0f);
        switch (random() % 4) {
            case 0: return magnitude;
            case 1: return -magnitude;
            case 2: return static_cast<float>(random() % 100);
            default: return std::ldexp(static_cast<float>(random() % 100), -40);
        }
    };
    for (int i = 0; i < count; ++i) {
        const float x = coordinate();
        v.push_back(at(x, coordinate()));
    }
    return v;
}

}  // namespace point_families
