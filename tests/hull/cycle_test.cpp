// The one walk along next that every cycle and stretch of a cycle goes
// through: where it starts, where it stops, and that links which never come
// back cannot make it run on.
#include <gtest/gtest.h>

#include <vector>

#include "hull/cycle.h"

namespace {

std::vector<int32_t> walked(const NextWalk& walk) {
    std::vector<int32_t> records;
    for (const int32_t i : walk) records.push_back(i);
    return records;
}

// next of each record; prev is not looked at
std::vector<HullVertex> linked(const std::vector<int32_t>& next) {
    std::vector<HullVertex> v;
    for (const int32_t n : next) v.push_back(HullVertex{0, 0, noLink, n});
    return v;
}

TEST(NextWalk, ACycleFromItsStartBackToIt) {
    const std::vector<HullVertex> v = linked({3, 0, 1, 2});  // 0 -> 3 -> 2 -> 1 -> 0
    EXPECT_EQ(walked(NextWalk::cycle(v.data(), 0, 0, 3)), (std::vector<int32_t>{0, 3, 2, 1}));
    EXPECT_EQ(walked(NextWalk::cycle(v.data(), 2, 0, 3)), (std::vector<int32_t>{2, 1, 0, 3}));
    const std::vector<HullVertex> pair = linked({1, 0});
    EXPECT_EQ(walked(NextWalk::cycle(pair.data(), 1, 0, 1)), (std::vector<int32_t>{1, 0}));
}

TEST(NextWalk, BetweenTwoRecordsLeavesBothOut) {
    const std::vector<HullVertex> v = linked({1, 2, 3, 4, 0});
    EXPECT_EQ(walked(NextWalk::between(v.data(), 0, 3, 0, 4)), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(walked(NextWalk::between(v.data(), 3, 1, 0, 4)), (std::vector<int32_t>{4, 0}));
    EXPECT_TRUE(walked(NextWalk::between(v.data(), 2, 3, 0, 4)).empty()) << "neighbours have nothing between";
}

// 0 -> 1 -> 2 -> 1 -> ...: the walk never meets 0 again, and ends after as
// many records as the range holds; an unset link ends it at once.
TEST(NextWalk, LinksThatNeverComeBackEndTheWalk) {
    const std::vector<HullVertex> rho = linked({1, 2, 1});
    EXPECT_EQ(walked(NextWalk::cycle(rho.data(), 0, 0, 2)), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(walked(NextWalk::cycle(rho.data(), 1, 1, 2)), (std::vector<int32_t>{1, 2}));
    const std::vector<HullVertex> open = linked({1, noLink, 0});
    EXPECT_EQ(walked(NextWalk::cycle(open.data(), 0, 0, 2)), (std::vector<int32_t>{0, 1}));
}

}  // namespace
