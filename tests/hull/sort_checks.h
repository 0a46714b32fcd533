#pragma once

// Checks of a sorted array against std::stable_sort in the order of
// compareVertices, for arrays without NaN.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

#include "hull/build.h"
#include "hull/hull_vertex.h"

namespace vertex_sort_checks {

// the bits of every record's x and y, in their own order: the records as a set
inline std::vector<uint64_t> coordinateBits(const std::vector<HullVertex>& v) {
    std::vector<uint64_t> bits;
    for (const HullVertex& r : v)
        bits.push_back((uint64_t{std::bit_cast<uint32_t>(r.x)} << 32) | std::bit_cast<uint32_t>(r.y));
    std::sort(bits.begin(), bits.end());
    return bits;
}

// a comes first when b sorts after it
inline bool comesFirst(const HullVertex& a, const HullVertex& b) { return compareVertices(b, a) == 1; }

inline std::vector<HullVertex> stableSorted(std::vector<HullVertex> v) {
    std::stable_sort(v.begin(), v.end(), comesFirst);
    return v;
}

// `sorted` holds the records of `reference` bit for bit, and at every place
// coordinates equal (as floats) to the reference's there, so any tie order is
// one std::stable_sort could give with another order of the input.
inline void expectSortedAs(const std::vector<HullVertex>& sorted, const std::vector<HullVertex>& reference) {
    ASSERT_EQ(sorted.size(), reference.size());
    ASSERT_EQ(coordinateBits(sorted), coordinateBits(reference)) << "the sort lost or changed records";
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        ASSERT_TRUE(sorted[i].x == reference[i].x && sorted[i].y == reference[i].y)
            << "position " << i << ": (" << sorted[i].x << ", " << sorted[i].y << ") where (" << reference[i].x << ", "
            << reference[i].y << ") belongs";
        if (i > 0) {
            ASSERT_EQ(compareVertices(sorted[i - 1], sorted[i]), -1) << "position " << i;
        }
    }
}

}  // namespace vertex_sort_checks
