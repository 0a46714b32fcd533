// Degenerate inputs at the size of real files: every one ends on one closed
// outline through every corner of the exact hull, and where the figure is of
// screen scale the outline holds every point.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "hull/build.h"
#include "hull/sort.h"
#include "support/hull_checks.h"

namespace {

constexpr int scale = 100000;

// Beyond the cycle and every corner of the exact hull, which every case is held to:
enum class Checked {
    cornersOnly,  // differences that overflow, or far below the tolerances
    encloses,     // also every point inside the outline or within `slack` units of it
};

struct ScaleCase {
    const char* name;
    std::vector<HullVertex> (*make)(std::mt19937&);
    Checked checked;
    long double slack = 0.001L;
    friend void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }
};

HullVertex at(float x, float y) { return HullVertex{x, y, noLink, noLink}; }

float uniform(std::mt19937& random, float low, float high) {
    return std::uniform_real_distribution<float>(low, high)(random);
}

std::vector<HullVertex> allEqual(std::mt19937&) { return std::vector<HullVertex>(scale, at(512, 350)); }

std::vector<HullVertex> vertical(std::mt19937& random) {
    std::vector<HullVertex> v;
    for (int i = 0; i < scale; ++i) v.push_back(at(300, float(random() % 700)));
    return v;
}

std::vector<HullVertex> horizontal(std::mt19937& random) {
    std::vector<HullVertex> v;
    for (int i = 0; i < scale; ++i) v.push_back(at(uniform(random, 0, 1000), 250));
    return v;
}

// y = x / 2 + 10 on a grid of quarter units, so every point is exactly on it
std::vector<HullVertex> slanted(std::mt19937& random) {
    std::vector<HullVertex> v;
    for (int i = 0; i < scale; ++i) {
        const float x = float(random() % 4000) / 4;
        v.push_back(at(x, x / 2 + 10));
    }
    return v;
}

std::vector<HullVertex> twoTightClusters(std::mt19937& random) {
    std::vector<HullVertex> v;
    for (int i = 0; i < scale; ++i) {
        const bool first = random() % 2;
        v.push_back(at((first ? 100 : 900) + uniform(random, -0.01f, 0.01f),
                       (first ? 80 : 620) + uniform(random, -0.01f, 0.01f)));
    }
    return v;
}

// 100 x 100 grid, every point five times
std::vector<HullVertex> repeatedGrid(std::mt19937&) {
    std::vector<HullVertex> v;
    for (int copy = 0; copy < 5; ++copy)
        for (int i = 0; i < 100; ++i)
            for (int j = 0; j < 100; ++j) v.push_back(at(float(i * 7), float(j * 5)));
    for (int i = 0; v.size() < size_t(scale); ++i) v.push_back(v[size_t(i)]);
    return v;
}

std::vector<HullVertex> withinToleranceOfALine(std::mt19937& random) {
    std::vector<HullVertex> v;
    for (int i = 0; i < scale; ++i) {
        const float x = uniform(random, 0, 1000);
        v.push_back(at(x, 0.6f * x + 40 + uniform(random, -1e-5f, 1e-5f)));
    }
    return v;
}

std::vector<HullVertex> nearFloatLimit(std::mt19937& random) {
    std::vector<HullVertex> v;
    // drawn in double: the float distribution's own width, 6e38, would overflow
    std::uniform_real_distribution<double> coordinate(-3e38, 3e38);
    for (int i = 0; i < scale; ++i)
        v.push_back(at(static_cast<float>(coordinate(random)), static_cast<float>(coordinate(random))));
    return v;
}

std::vector<HullVertex> subnormal(std::mt19937& random) {
    const float smallest = std::numeric_limits<float>::denorm_min();
    std::vector<HullVertex> v;
    for (int i = 0; i < scale; ++i)
        v.push_back(at(smallest * float(random() % 1000000), smallest * float(random() % 1000000)));
    return v;
}

class HullAtScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(HullAtScale, EndsOnAValidOutline) {
    const ScaleCase& c = GetParam();
    std::mt19937 random(2026);
    std::vector<HullVertex> v = c.make(random);
    const int32_t count = static_cast<int32_t>(v.size());
    sortVertices(v.data(), count);
    buildHull(v.data(), 0, count - 1);

    ASSERT_TRUE(hull_checks::isValidOutline(v.data(), count, -1));
    EXPECT_TRUE(hull_checks::keepsEveryCorner(v.data(), count));
    if (c.checked == Checked::encloses) {
        EXPECT_TRUE(hull_checks::enclosesAll(v.data(), count, c.slack));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Hull, HullAtScale,
    ::testing::Values(ScaleCase{"AllEqual", allEqual, Checked::encloses},
                      ScaleCase{"VerticalLine", vertical, Checked::encloses},
                      ScaleCase{"HorizontalLine", horizontal, Checked::encloses},
                      ScaleCase{"SlantedLine", slanted, Checked::encloses},
                      // 50,000 points in 0.02 x 0.02: consecutive triples have doubled areas far
                      // below the turn tolerance, so the outline holds them only to the cluster's size
                      ScaleCase{"TwoTightClustersFarApart", twoTightClusters, Checked::encloses, 0.02L},
                      ScaleCase{"GridWithEveryPointRepeated", repeatedGrid, Checked::encloses},
                      ScaleCase{"WithinTheToleranceOfALine", withinToleranceOfALine, Checked::encloses},
                      ScaleCase{"NearTheFloatLimit", nearFloatLimit, Checked::cornersOnly},
                      // differences of subnormals are far below every tolerance: all "on the line"
                      ScaleCase{"SubnormalCoordinates", subnormal, Checked::cornersOnly}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
