// The build as an observer sees it: every step of the tangent search with
// the code it classified, the trace pieces in between, and the joins'
// beginnings and ends, on the worked example of six records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hull/build.h"
#include "support/hull_checks.h"
#include "support/recording_observer.h"

namespace {

HullVertex at(float x, float y) { return HullVertex{x, y, noLink, noLink}; }

TEST(ObservedBuild, WorkedExampleStepByStep) {
    std::vector<HullVertex> v{at(0, 1), at(2, 1), at(4, 2), at(6, 9), at(7, 5), at(9, 2)};
    std::vector<HullVertex> unwatched = v;
    hull_checks::TraceText written;
    buildHull(unwatched.data(), 0, 5, written);
    recording_observer::Recorder recorder;
    buildHull(v.data(), 0, 5, recorder);

    const std::vector<std::string> expected{
        "baseCase 0 2",
        "baseCase 3 5",
        "joinBegins 0 2 5",
        "trace 7",
        "step upperLeft fixed 5 0->2 code 7 toPrev",
        "step lowerLeft fixed 5 0->1 code 7 toNext",
        "step upperRight fixed 2 5->4 code 9 toPrev",
        "step lowerRight fixed 1 5->5 code 9 stay",
        "trace gore levo\n",
        "trace 9",
        "step upperLeft fixed 4 2->1 code 9 toPrev",
        "trace gore desno\n",
        "step upperRight fixed 1 4->3 code 7 toPrev",
        "trace gore levo\n",
        "trace 7",
        "step upperLeft fixed 3 1->0 code 7 toPrev",
        "trace gore desno\n",
        "step upperRight fixed 0 3->3 code 1 stay",
        "trace gore levo\n",
        "step upperLeft fixed 3 0->0 code 1 stay",
        "step lowerLeft fixed 5 1->1 code 9 stay",
        "tangentsFound 0 3 1 5",
        "relinked 0 3 1 5",
        "joinEnds 0 5",
        "finalCheck 0 5 kept",
        "buildEnds 0 5",
    };
    EXPECT_EQ(recorder.events, expected);
    EXPECT_EQ(recorder.pieces, "7gore levo\n9gore desno\ngore levo\n7gore desno\ngore levo\n");
    EXPECT_EQ(written.text, recorder.pieces);
    EXPECT_EQ(hull_checks::outlineOf(v.data(), 6), (std::vector<int32_t>{0, 1, 5, 3}));
}

// A join that fails says why, before its range becomes the exact hull.
TEST(ObservedBuild, CollinearHalvesFailTheJoin) {
    std::vector<HullVertex> v{at(0, 0), at(1, 0), at(2, 0), at(3, 0)};
    recording_observer::Recorder recorder;
    buildHull(v.data(), 0, 3, recorder);
    const std::vector<std::string> tail(recorder.events.end() - 6, recorder.events.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"tangentsFound 1 2 1 2", "joinFails 0 3 loCutOff", "exactHullLinked 0 3",
                                              "joinEnds 0 3", "finalCheck 0 3 kept", "buildEnds 0 3"}));
    EXPECT_EQ(recorder.pieces, "gore levo\ngore desno\n");
}

}  // namespace
