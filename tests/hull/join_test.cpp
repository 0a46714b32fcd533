#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "hull/build.h"
#include "hull/classification.h"
#include "hull/steps.h"
#include "support/hull_checks.h"

namespace {

using hull_checks::isValidOutline;
using hull_checks::outlineOf;
using hull_checks::TraceText;

HullVertex at(float x, float y) { return HullVertex{x, y, noLink, noLink}; }

std::vector<HullVertex> sorted(std::vector<HullVertex> v) {
    std::sort(v.begin(), v.end(), sortsBefore);
    return v;
}

// Builds the hull of all of v and returns the trace it wrote.
std::string build(std::vector<HullVertex>& v) {
    TraceText trace;
    buildHull(v.data(), 0, static_cast<int32_t>(v.size()) - 1, trace);
    return trace.text;
}

// ---- classification ----

struct ClassifyCase {
    const char* name;
    HullVertex leftEnd, rightEnd, firstProbe, secondProbe;
    int code;
    friend void PrintTo(const ClassifyCase& c, std::ostream* os) { *os << c.name; }
};

class ClassifyTangent : public ::testing::TestWithParam<ClassifyCase> {};

TEST_P(ClassifyTangent, Code) {
    const ClassifyCase& c = GetParam();
    const HullVertex v[4] = {c.leftEnd, c.rightEnd, c.firstProbe, c.secondProbe};
    EXPECT_EQ(classifyTangent(v, 0, 1, 2, 3), c.code);
}

constexpr float huge = 3e38f;

INSTANTIATE_TEST_SUITE_P(
    Hull, ClassifyTangent,
    ::testing::Values(
        ClassifyCase{"BelowBelow", at(0, 0), at(1, 0), at(0, -1), at(3, -2), 1},
        ClassifyCase{"BelowOn", at(0, 0), at(1, 0), at(0, -1), at(2, 0), 2},
        ClassifyCase{"BelowAbove", at(0, 0), at(1, 0), at(0, -1), at(0, 1), 3},
        ClassifyCase{"OnBelow", at(0, 0), at(1, 0), at(-1, 0), at(0, -1), 4},
        ClassifyCase{"OnOn", at(0, 0), at(1, 0), at(2, 0), at(-1, 0), 5},
        ClassifyCase{"OnAbove", at(0, 0), at(1, 0), at(0, 0), at(0, 1), 6},
        ClassifyCase{"AboveBelow", at(0, 0), at(1, 0), at(0, 1), at(0, -1), 7},
        ClassifyCase{"AboveOn", at(0, 0), at(1, 0), at(0, 1), at(0, 0), 8},
        ClassifyCase{"AboveAbove", at(0, 0), at(1, 0), at(0, 1), at(0, 1), 9},
        // left of a line running straight up is "above"
        ClassifyCase{"VerticalLineLeftIsAbove", at(0, 0), at(0, 1), at(-1, 5), at(1, 5), 7},
        ClassifyCase{"CoincidentEndsAreOnTheLine", at(2, 2), at(2, 2), at(0, 9), at(5, -1), 5},
        ClassifyCase{"JustBelowToleranceIsOn", at(0, 0), at(1, 0), at(0.5f, 9e-6f), at(0.5f, -9e-6f), 5},
        ClassifyCase{"ExactlyToleranceIsOff", at(0, 0), at(1, 0), at(0.5f, 0.00001f), at(0.5f, -0.00001f), 7},
        ClassifyCase{"ToleranceIgnoresScale", at(0, 0), at(1e-3f, 0), at(5e-4f, 5e-3f), at(5e-4f, -5e-3f), 5},
        // 8193 * 8190 - 8191 * 8192 = -2; in float both products round to 67100672
        ClassifyCase{"ProductsInDouble", at(0, 0), at(8193, 8191), at(8192, 8190), at(8192, 8190), 1},
        // -inf * 0 is not a number: counts as on the line
        ClassifyCase{"NotANumberIsOn", at(-huge, 0), at(huge, 0), at(0, 0), at(0, 0), 5},
        ClassifyCase{"InfiniteSideKeepsItsSign", at(-huge, 0), at(huge, 0), at(0, 1), at(0, -1), 7}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- single steps ----

enum class Step { upperLeft, upperRight, lowerLeft, lowerRight };

struct StepCase {
    const char* name;
    Step step;
    HullVertex fixedEnd, movingEnd, prev, next;
    int32_t expectedEnd;  // 1 moving end stays, 2 prev, 3 next
    const char* trace;
    friend void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }
};

class TangentStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(TangentStep, MovesAsTheTableSays) {
    const StepCase& c = GetParam();
    std::vector<HullVertex> v{c.fixedEnd, c.movingEnd, c.prev, c.next};
    v[1].prev = 2;
    v[1].next = 3;
    int32_t end = 1;
    TraceText trace;
    int moved = 0;
    switch (c.step) {
        case Step::upperLeft: moved = stepUpperLeft(v.data(), 0, end, trace); break;
        case Step::upperRight: moved = stepUpperRight(v.data(), 0, end, trace); break;
        case Step::lowerLeft: moved = stepLowerLeft(v.data(), 0, end, trace); break;
        case Step::lowerRight: moved = stepLowerRight(v.data(), 0, end, trace); break;
    }
    EXPECT_EQ(end, c.expectedEnd);
    EXPECT_EQ(moved, c.expectedEnd == 1 ? 0 : 1);
    EXPECT_EQ(trace.text, c.trace);
}

INSTANTIATE_TEST_SUITE_P(
    Hull, TangentStep,
    ::testing::Values(
        // moving end (0,0) in the left half, fixed right end (10,0)
        StepCase{"UpperLeftBothAboveGoesToPrevAndWritesNine", Step::upperLeft, at(10, 0), at(0, 0), at(1, 1), at(2, 3), 2, "9"},
        StepCase{"UpperLeftOnThenAboveGoesToNextAndWritesSix", Step::upperLeft, at(10, 0), at(0, 0), at(3, 0), at(1, 1), 3, "6"},
        StepCase{"UpperLeftBelowThenAboveWritesNothing", Step::upperLeft, at(10, 0), at(0, 0), at(1, -1), at(1, 1), 3, ""},
        StepCase{"UpperLeftOnLineButOutwardStays", Step::upperLeft, at(10, 0), at(0, 0), at(1, -1), at(-1, 0), 1, ""},
        StepCase{"LowerLeftBothAboveStays", Step::lowerLeft, at(10, 0), at(0, 0), at(1, 1), at(2, 3), 1, ""},
        StepCase{"LowerLeftOnThenAboveGoesInward", Step::lowerLeft, at(10, 0), at(0, 0), at(3, 0), at(1, 1), 2, ""},
        // moving end (10,0) in the right half, fixed left end (0,0)
        StepCase{"UpperRightBothOnTieInXGoesToNext", Step::upperRight, at(0, 0), at(10, 0), at(5, 0), at(5, 1e-7f), 3, ""},
        StepCase{"UpperRightBothOnMoreInwardIsPrev", Step::upperRight, at(0, 0), at(10, 0), at(4, 0), at(5, 0), 2, ""},
        StepCase{"LowerRightBothBelowGoesToPrev", Step::lowerRight, at(0, 0), at(10, 0), at(9, -1), at(8, -1), 2, ""},
        StepCase{"LowerRightAboveThenOnOutwardStays", Step::lowerRight, at(0, 0), at(10, 0), at(9, 1), at(11, 0), 1, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- whole joins with known links and trace ----

// Eleven records on y = 2x but for a few thousandths, or mirrored in y by a
// sign of -1: the upper search of the last join, or the lower one, circles
// its half until its bound cuts it off.
std::vector<HullVertex> nearlyOnALine(float ySign) {
    std::vector<HullVertex> v{at(2, 4),    at(11, 22),  at(32, 64.0009995f), at(42, 84),  at(54, 108.000999f),
                              at(58, 116), at(74, 148), at(75, 150),         at(82, 164), at(87, 174),
                              at(96, 192.001007f)};
    for (HullVertex& r : v) r.y *= ySign;
    return v;
}

// The trace of a join whose upper search runs to its bound of four steps per
// record: 46 lines, in pairs, the first two pairs with digits.
const char* cutOffTrace() {
    static const std::string trace = [] {
        std::string t = "8gore levo\ngore desno\n7gore levo\ngore desno\n";
        for (int pair = 0; pair < 21; ++pair) t += "gore levo\ngore desno\n";
        return t;
    }();
    return trace.c_str();
}

struct JoinCase {
    const char* name;
    std::vector<HullVertex> points;  // already sorted
    std::vector<int32_t> outline;    // by next from record 0
    const char* trace;               // nullptr: not checked
    std::vector<std::pair<int32_t, int32_t>> links;  // (prev, next) of every record; empty: not checked
    friend void PrintTo(const JoinCase& c, std::ostream* os) { *os << c.name; }
};

class JoinExample : public ::testing::TestWithParam<JoinCase> {};

TEST_P(JoinExample, LinksAndTrace) {
    JoinCase c = GetParam();
    const std::string trace = build(c.points);
    const int32_t count = static_cast<int32_t>(c.points.size());
    EXPECT_EQ(outlineOf(c.points.data(), count), c.outline);
    EXPECT_TRUE(isValidOutline(c.points.data(), count));
    if (c.trace != nullptr) {
        EXPECT_EQ(trace, c.trace);
    }
    for (size_t i = 0; i < c.links.size(); ++i) {
        EXPECT_EQ(c.points[i].prev, c.links[i].first) << "prev of " << i;
        EXPECT_EQ(c.points[i].next, c.links[i].second) << "next of " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Hull, JoinExample,
    ::testing::Values(
        JoinCase{"WorkedExample",
                 {at(0, 1), at(2, 1), at(4, 2), at(6, 9), at(7, 5), at(9, 2)},
                 {0, 1, 5, 3},
                 "7gore levo\n9gore desno\ngore levo\n7gore desno\ngore levo\n",
                 {{3, 1}, {0, 5}, {1, 0}, {5, 0}, {3, 5}, {1, 3}}},
        JoinCase{"FourRecords",
                 {at(0, 0), at(1, 2), at(2, -1), at(3, 1)},
                 {0, 2, 3, 1},
                 "9gore levo\n",
                 {{1, 2}, {3, 0}, {0, 3}, {2, 1}}},
        JoinCase{"SharedLeftEnd",
                 {at(0, 0), at(1, 0), at(2, -1), at(2, 1)},
                 {0, 2, 3},
                 "",
                 {{3, 2}, {0, 0}, {0, 3}, {2, 0}}},
        JoinCase{"OutwardNeighbourOnTheLineIsNotTaken",
                 {at(0, 0), at(1, 1), at(2, -3), at(5, 5)}, {0, 2, 3, 1}, nullptr, {}},
        JoinCase{"RunOnAHullEdgeStays",
                 {at(0, 0), at(1, 1), at(2, 0), at(2, 2), at(3, 3)}, {0, 2, 4, 3, 1}, nullptr, {}},
        JoinCase{"VerticalLine",
                 {at(0, 0), at(0, 1), at(0, 2), at(0, 3)}, {0, 3}, "", {}},
        // both tangents end on (1, 0)-(2, 0), a cycle without lo: the join fails and
        // the range becomes its exact hull, the whole segment
        JoinCase{"CollinearHalvesGiveTheExtremes",
                 {at(0, 0), at(1, 0), at(2, 0), at(3, 0)}, {0, 3}, "gore levo\ngore desno\n",
                 {{3, 3}, {0, 0}, {0, 0}, {0, 0}}},
        // nearly on y = 2x, the upper search circles the left half until its
        // bound cuts it off; the last join becomes the exact hull
        JoinCase{"SearchCutOffAtItsStepBound",
                 nearlyOnALine(1),
                 {0, 9, 10, 2},
                 cutOffTrace(),
                 {{2, 9}, {0, 0}, {10, 0}, {0, 0}, {0, 2}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 10}, {9, 2}}},
        // the join of the left four, three copies of (0, 1) and (1, 2), would
        // leave its hi (1, 2) off the outline; as its exact hull it keeps it,
        // and the last join writes its "9"
        JoinCase{"RightHalfJoinThatCutsOffHi",
                 {at(0, 1), at(0, 1), at(0, 1), at(1, 2), at(2, 2), at(3, 2), at(3, 3)},
                 {0, 5, 6, 3},
                 "gore levo\ngore desno\n9gore levo\n",
                 {{3, 5}, {0, 0}, {0, 0}, {6, 0}, {6, 5}, {0, 6}, {5, 3}}},
        // needs re-examination: without it (9, 20) is lost
        JoinCase{"ElevenPoints",
                 {at(0, 18), at(5, 13), at(6, 6), at(9, 20), at(10, 5), at(12, 0), at(14, 1), at(16, 10),
                  at(17, 0), at(19, 7), at(20, 7)},
                 {0, 2, 5, 8, 10, 3}, nullptr, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- a search cut off at its bound ----

// Counts the step events of each search in the join under way; a search
// cut off is kept with what it reported and the counts up to then.
struct CutOffCounter : NoObserver {
    static constexpr bool watching = true;

    struct CutOff {
        Search search;
        int64_t steps;
        int upperEvents;
        int lowerEvents;
    };
    std::vector<CutOff> cutOffs;
    int upperEvents = 0;
    int lowerEvents = 0;

    void step(const HullVertex*, const StepEvent& e) { ++(isUpper(e.end) ? upperEvents : lowerEvents); }
    void searchCutOff(const HullVertex*, Search search, int64_t steps) {
        cutOffs.push_back(CutOff{search, steps, upperEvents, lowerEvents});
    }
    void joinEnds(const HullVertex*, int32_t, int32_t) { upperEvents = lowerEvents = 0; }
};

struct BoundCase {
    const char* name;
    float ySign;
    Search search;
    int64_t steps;    // as reported: the search's bound, four per record of the join
    int upperEvents;  // step events of the join's upper ends, the first step of each included
    int lowerEvents;
    friend void PrintTo(const BoundCase& c, std::ostream* os) { *os << c.name; }
};

class SearchAtItsBound : public ::testing::TestWithParam<BoundCase> {};

// Exactly the bound's steps are taken: a search stepped once more would end
// a few steps later just the same, with the same outline.
TEST_P(SearchAtItsBound, TakesExactlyItsBoundOfSteps) {
    const BoundCase& c = GetParam();
    std::vector<HullVertex> v = nearlyOnALine(c.ySign);
    CutOffCounter counter;
    buildHull(v.data(), 0, static_cast<int32_t>(v.size()) - 1, counter);
    ASSERT_EQ(counter.cutOffs.size(), 1u);
    const CutOffCounter::CutOff& cut = counter.cutOffs[0];
    EXPECT_EQ(cut.search, c.search);
    EXPECT_EQ(cut.steps, c.steps);
    EXPECT_EQ(cut.upperEvents, c.upperEvents);
    EXPECT_EQ(cut.lowerEvents, c.lowerEvents);
}

INSTANTIATE_TEST_SUITE_P(
    Hull, SearchAtItsBound,
    ::testing::Values(BoundCase{"Upper", 1, Search::upper, 44, 46, 2},
                      BoundCase{"Lower", -1, Search::lower, 44, 4, 46}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- copies of one point ----

// A copy of a tangent end lies on every line through that end, so the walk
// can stop on it short of corners beyond it, or fold the outline back along
// an edge to reach it. Whatever the walk does, every corner ends on the
// outline.
struct CopiesCase {
    const char* name;
    std::vector<HullVertex> points;
    friend void PrintTo(const CopiesCase& c, std::ostream* os) { *os << c.name; }
};

class JoinWithCopies : public ::testing::TestWithParam<CopiesCase> {};

TEST_P(JoinWithCopies, KeepsEveryCornerOfTheExactHull) {
    std::vector<HullVertex> v = sorted(GetParam().points);
    build(v);
    const int32_t count = static_cast<int32_t>(v.size());
    EXPECT_TRUE(isValidOutline(v.data(), count, -1));
    EXPECT_TRUE(hull_checks::keepsEveryCorner(v.data(), count));
}

INSTANTIATE_TEST_SUITE_P(
    Hull, JoinWithCopies,
    ::testing::Values(
        CopiesCase{"CopyOfTheMovingEnd", {at(50, 50), at(60, 80), at(60, 80), at(70, 80), at(80, 60), at(90, 10), at(110, 20)}},
        CopiesCase{"CopiesOnBothSidesOfTheSplit",
                   {at(10, 30), at(10, 50), at(30, 0), at(30, 0), at(30, 0), at(30, 20), at(30, 40), at(40, 0), at(50, 0),
                    at(50, 50)}},
        CopiesCase{"CopyOfTheFixedEndOnTheWay", {at(0, 10), at(10, 10), at(20, 0), at(20, 10), at(20, 10), at(20, 20), at(20, 20)}},
        CopiesCase{"CopyOfTheFirstRecord", {at(0, 10), at(0, 10), at(10, 10), at(10, 30), at(20, 10)}},
        // the walk closes through every corner, folding back from (40, 70) to a copy of (10, 70)
        CopiesCase{"BothTangentsOnCopies", {at(10, 70), at(10, 70), at(40, 70), at(100, 80), at(140, 30)}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- inputs that are hard to join ----

std::vector<HullVertex> onLine(int count, float x0, float y0, float dx, float dy) {
    std::vector<HullVertex> v;
    for (int i = 0; i < count; ++i) v.push_back(at(x0 + dx * i, y0 + dy * i));
    return sorted(v);
}

std::vector<HullVertex> ninePoints() {
    const float xs[] = {0.04f, 0.1f, 0.14f, 0.18f, 0.32f, 0.39f, 0.59f, 0.71f, 0.94f};
    const float moves[] = {0, -1e-5f, 1e-5f, -1e-5f, 0, 1e-5f, -1e-5f, -1e-5f, 1e-5f};
    std::vector<HullVertex> v;
    for (int i = 0; i < 9; ++i) v.push_back(at(xs[i], 0.7f * xs[i] + moves[i]));
    return v;
}

std::vector<HullVertex> nearFloatLimit(uint32_t seed, int count) {
    std::mt19937 random(seed);
    std::vector<HullVertex> v;
    for (int i = 0; i < count; ++i) {
        auto coordinate = [&] {
            const float magnitude = 3e38f * (0.9f + 0.1f * static_cast<float>(random() % 1000) / 1000.0f);
            switch (random() % 3) {
                case 0: return magnitude;
                case 1: return -magnitude;
                default: return static_cast<float>(random() % 100);
            }
        };
        const float x = coordinate();
        v.push_back(at(x, coordinate()));
    }
    return sorted(v);
}

struct DegenerateCase {
    const char* name;
    std::vector<HullVertex> points;  // sorted
    bool convex;                     // false: coordinates too large to check the turns
    friend void PrintTo(const DegenerateCase& c, std::ostream* os) { *os << c.name; }
};

class DegenerateInput : public ::testing::TestWithParam<DegenerateCase> {};

// Ends, and leaves a valid outline through the first and the last record and
// every corner of the exact hull.
TEST_P(DegenerateInput, EndsOnAValidOutline) {
    DegenerateCase c = GetParam();
    build(c.points);
    const int32_t count = static_cast<int32_t>(c.points.size());
    ASSERT_TRUE(isValidOutline(c.points.data(), count, c.convex ? 0.01L : -1));
    EXPECT_TRUE(hull_checks::keepsEveryCorner(c.points.data(), count));
    const std::vector<int32_t> outline = outlineOf(c.points.data(), count);
    EXPECT_NE(std::find(outline.begin(), outline.end(), count - 1), outline.end()) << "the last record is cut off";
}

INSTANTIATE_TEST_SUITE_P(
    Hull, DegenerateInput,
    ::testing::Values(DegenerateCase{"AllEqual4", onLine(4, 3, 3, 0, 0), true},
                      DegenerateCase{"AllEqual37", onLine(37, 3, 3, 0, 0), true},
                      DegenerateCase{"Vertical41", onLine(41, 5, -2, 0, 0.5f), true},
                      DegenerateCase{"Horizontal5", onLine(5, 0, 0, 1, 0), true},
                      DegenerateCase{"Horizontal100", onLine(100, -50, 7, 1, 0), true},
                      DegenerateCase{"Slanted23", onLine(23, 0, 0, 0.25f, 0.75f), true},
                      DegenerateCase{"SlantedDescending64", onLine(64, 0, 100, 2, -1), true},
                      DegenerateCase{"NinePoints", ninePoints(), true},
                      DegenerateCase{"NearFloatLimit4", nearFloatLimit(1, 4), false},
                      DegenerateCase{"NearFloatLimit9", nearFloatLimit(2, 9), false},
                      DegenerateCase{"NearFloatLimit200", nearFloatLimit(3, 200), false},
                      DegenerateCase{"NearFloatLimitLine", onLine(30, -3e38f, -3e38f, 1e37f, 1e37f), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DegenerateLines, OutlineIsTheSegmentBetweenTheExtremes) {
    for (int count = 4; count <= 40; ++count) {
        for (auto v : {onLine(count, 0, 0, 1, 0), onLine(count, 0, 0, 1, 2), onLine(count, 0, 0, 0, 1),
                       onLine(count, 0, 0, 3, -1)}) {
            build(v);
            EXPECT_EQ(outlineOf(v.data(), count), (std::vector<int32_t>{0, count - 1})) << count << " records";
        }
    }
}

}  // namespace
