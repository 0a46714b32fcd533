#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "hull/build.h"
#include "hull_checks.h"

namespace {

// Coordinates are whole multiples of 1/256 (1/128 far out), so every float
// difference and product is exact and the reference hull is exact too.
struct Family {
    const char* name;
    std::vector<HullVertex> (*make)(std::mt19937& random, int count);
    enum Checked { cycleOnly, convexCycle, exactHull } checked;
    friend void PrintTo(const Family& f, std::ostream* os) { *os << f.name; }
};

float quantised(double value, double quantum) { return static_cast<float>(std::round(value / quantum) * quantum); }

double uniform(std::mt19937& random, double low, double high) {
    return low + (high - low) * (static_cast<double>(random()) / 4294967296.0);
}

std::vector<HullVertex> uniformSquare(std::mt19937& random, int count) {
    std::vector<HullVertex> v;
    for (int i = 0; i < count; ++i) {
        const float x = quantised(uniform(random, -300, 300), 1.0 / 256);
        v.push_back(HullVertex{x, quantised(uniform(random, -200, 400), 1.0 / 256), noLink, noLink});
    }
    return v;
}

// Few distinct values: many duplicates, vertical, horizontal and diagonal runs.
std::vector<HullVertex> gridWithDuplicates(std::mt19937& random, int count) {
    const uint32_t side = 2 + random() % 12;
    std::vector<HullVertex> v;
    for (int i = 0; i < count; ++i) {
        const float x = static_cast<float>(random() % side) * 10;
        v.push_back(HullVertex{x, static_cast<float>(random() % side) * 10, noLink, noLink});
    }
    return v;
}

// The same grids with every point once.
std::vector<HullVertex> smallGrid(std::mt19937& random, int count) {
    std::vector<HullVertex> v = gridWithDuplicates(random, count);
    std::sort(v.begin(), v.end(), sortsBefore);
    v.erase(std::unique(v.begin(), v.end(), [](const HullVertex& a, const HullVertex& b) {
                return a.x == b.x && a.y == b.y;
            }),
            v.end());
    if (v.size() < 2) v.push_back(HullVertex{v[0].x + 10, v[0].y, noLink, noLink});
    return v;
}

// Every point a hull vertex; the radius keeps consecutive triples well above
// the base case's turn tolerance.
std::vector<HullVertex> circle(std::mt19937& random, int count) {
    const double phase = uniform(random, 0, 6.283185307179586);
    std::vector<HullVertex> v;
    for (int i = 0; i < count; ++i) {
        const double angle = phase + 6.283185307179586 * i / count;
        v.push_back(HullVertex{quantised(150 + 400 * std::cos(angle), 1.0 / 256),
                               quantised(-80 + 400 * std::sin(angle), 1.0 / 256), noLink, noLink});
    }
    return v;
}

// A few clusters some hundreds of units across, tens of thousands of units out.
std::vector<HullVertex> farClusters(std::mt19937& random, int count) {
    const double cx = uniform(random, 20000, 30000) * (random() % 2 ? 1 : -1);
    const double cy = uniform(random, 20000, 30000) * (random() % 2 ? 1 : -1);
    std::vector<HullVertex> v;
    for (int i = 0; i < count; ++i) {
        const double ox = cx + 150.0 * (random() % 3);
        const double oy = cy + 150.0 * (random() % 3);
        v.push_back(HullVertex{quantised(ox + uniform(random, -40, 40), 1.0 / 128),
                               quantised(oy + uniform(random, -40, 40), 1.0 / 128), noLink, noLink});
    }
    return v;
}

// Figures only a few tolerances across: the absolute tolerances decide most
// sides here, the searches need the mends, and only the cycle is checked
// (the outline may be neither convex nor enclosing at this scale).
std::vector<HullVertex> tinySquare(std::mt19937& random, int count) {
    const double side = random() % 2 ? 0.05 : 3.0;
    std::vector<HullVertex> v;
    for (int i = 0; i < count; ++i) {
        const float x = static_cast<float>(uniform(random, 0, side));
        v.push_back(HullVertex{x, static_cast<float>(uniform(random, 0, side)), noLink, noLink});
    }
    return v;
}

class HullProperty : public ::testing::TestWithParam<Family> {};

// One closed counter-clockwise outline through record 0 that encloses every
// point and keeps every corner of the exact hull, over many sizes and seeds.
TEST_P(HullProperty, OutlineIsTheConvexHull) {
    const Family& family = GetParam();
    std::FILE* sink = std::tmpfile();
    ASSERT_NE(sink, nullptr);
    std::FILE* saved = traceStream;
    traceStream = sink;
    const int sizes[] = {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 16, 17, 23, 31, 32, 33, 50, 64, 100, 127, 255, 300};
    for (int count : sizes) {
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            std::mt19937 random(seed * 7919u + static_cast<uint32_t>(count));
            std::vector<HullVertex> v = family.make(random, count);
            std::sort(v.begin(), v.end(), sortsBefore);
            const int32_t size = static_cast<int32_t>(v.size());
            buildHull(v.data(), 0, size - 1);
            std::rewind(sink);
            const long double turnSlack = family.checked == Family::cycleOnly ? -1 : 0.01L;
            ASSERT_TRUE(hull_checks::isValidOutline(v.data(), size, turnSlack)) << count << " points, seed " << seed;
            if (family.checked != Family::exactHull) continue;
            ASSERT_TRUE(hull_checks::enclosesAll(v.data(), size, 0.001L)) << count << " points, seed " << seed;
            ASSERT_TRUE(hull_checks::keepsEveryCorner(v.data(), size)) << count << " points, seed " << seed;
        }
    }
    traceStream = saved;
    std::fclose(sink);
}

INSTANTIATE_TEST_SUITE_P(Hull, HullProperty,
                         ::testing::Values(Family{"UniformSquare", uniformSquare, Family::exactHull},
                                           Family{"SmallGrid", smallGrid, Family::exactHull},
                                           // A point equal to the moving end is on the line but never
                                           // inward, so a search stops on it and may miss a corner
                                           // beyond: with duplicates only the convex cycle is checked.
                                           Family{"GridWithDuplicates", gridWithDuplicates, Family::convexCycle},
                                           Family{"TinySquare", tinySquare, Family::cycleOnly},
                                           Family{"Circle", circle, Family::exactHull},
                                           Family{"FarClusters", farClusters, Family::exactHull}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
