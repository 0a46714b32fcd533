// The page's frames as the recorder makes them from the real build: their
// account lines are the account, in order; the console grows to the
// program's; and a build beyond the budget shows its top depths in full,
// exactly as far as the budget reaches.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "explain/account/census.h"
#include "explain/account/explainer.h"
#include "explain/frames/frames.h"
#include "explain/frames/page_data.h"
#include "explain/account/text_out.h"
#include "hull/build.h"
#include "hull/sort.h"
#include "support/hull_checks.h"
#include "support/point_families.h"

namespace {

struct Made {
    std::string account;
    std::string trace;  // what the program prints after its count line
    PageData page;
};

Made explained(std::vector<HullVertex> v, int64_t frameBudget = pageFrameBudget) {
    const auto count = static_cast<int32_t>(v.size());
    sortVertices(v.data(), count);
    Made made;
    if (count >= 2) {
        std::vector<HullVertex> copy = v;
        hull_checks::TraceText trace;
        buildHull(copy.data(), 0, count - 1, trace);
        made.trace = trace.text;
    }
    const BuildCensus census = takeCensus(v.data(), count);
    FrameRecorder frames(census, pageDepth(census, frameBudget));
    {
        TextOut out(made.account);
        tellBuild(out, v.data(), count, frames);
    }
    made.page = frames.finish();
    return made;
}

std::vector<HullVertex> scatter(uint32_t seed, int count) {
    std::mt19937 random(seed);
    return point_families::screenScatter(random, count);
}

int64_t framesOf(const PageData& page, FrameKind kind) {
    int64_t n = 0;
    for (const PageFrame& f : page.frames) n += f.kind == kind;
    return n;
}

// Every frame's lines, joined, are the account; the console is the
// program's, and each frame's share of it grows to all of it.
TEST(Frames, TheirLinesAreTheAccountAndTheirConsoleTheProgramsOwn) {
    for (const int count : {0, 1, 2, 3, 4, 11, 64, 300}) {
        const Made made = explained(scatter(17u + count, count));
        std::string lines;
        for (const PageFrame& f : made.page.frames) lines += f.text;
        EXPECT_EQ(lines, made.account) << count << " points";
        EXPECT_EQ(made.page.console, std::string(CountLine(count).text()) + made.trace) << count << " points";
        int64_t before = 0;
        for (const PageFrame& f : made.page.frames) {
            EXPECT_GE(f.consoleEnd, before) << count << " points";
            before = f.consoleEnd;
        }
        EXPECT_EQ(made.page.frames.back().consoleEnd, static_cast<int64_t>(made.page.console.size())) << count;
        EXPECT_TRUE(made.page.notice.empty());
    }
}

// One frame per step, and the step's frame holds the console up to the
// trace the step printed: a step that printed "gore levo\n7" ends where
// those bytes end.
TEST(Frames, EachStepIsAFrameWithItsTrace) {
    const Made made = explained({{0, 1, 0, 0}, {2, 1, 0, 0}, {4, 2, 0, 0}, {6, 9, 0, 0}, {7, 5, 0, 0}, {9, 2, 0, 0}});
    EXPECT_EQ(framesOf(made.page, FrameKind::step), 10);
    std::vector<std::string> printed;
    int64_t before = static_cast<int64_t>(CountLine(6).text().size());
    std::vector<ProcedureLine> lines;
    for (const PageFrame& f : made.page.frames) {
        if (f.kind != FrameKind::step) continue;
        printed.push_back(made.page.console.substr(before, f.consoleEnd - before));
        before = f.consoleEnd;
        lines.push_back(f.line);
    }
    EXPECT_EQ(printed, (std::vector<std::string>{"7", "", "", "", "gore levo\n9", "gore desno\n", "gore levo\n7",
                                                  "gore desno\n", "gore levo\n", ""}));
    using enum ProcedureLine;
    EXPECT_EQ(lines, (std::vector<ProcedureLine>{firstSteps, firstSteps, firstSteps, firstSteps, upperLeft, upperRight,
                                                 upperLeft, upperRight, upperLeft, lowerLoop}));
}

// At the budget exactly, everything is shown; one frame short, the deepest
// depths are not, the ranges below those shown are one frame each, their
// cycles drawn, and the frames fit in the budget.
TEST(Frames, TheBudgetAtItsBound) {
    const std::vector<HullVertex> v = scatter(5, 200);
    const Made whole = explained(v);
    const auto all = static_cast<int64_t>(whole.page.frames.size());
    ASSERT_TRUE(whole.page.notice.empty());
    // the budget counts the frames of the build's ranges: all but the
    // sorted records and the last ones
    const int64_t ranges = all - 1 - framesOf(whole.page, FrameKind::finalCheck) -
                           framesOf(whole.page, FrameKind::outline) -
                           (whole.page.frames[all - 2].kind == FrameKind::exactHull ? 1 : 0);
    const Made exact = explained(v, ranges);
    EXPECT_EQ(exact.page.frames.size(), whole.page.frames.size());
    EXPECT_TRUE(exact.page.notice.empty());
    const Made short1 = explained(v, ranges - 1);
    EXPECT_LT(short1.page.fullDepth, whole.page.fullDepth);
    EXPECT_LE(static_cast<int64_t>(short1.page.frames.size()) - (all - ranges), ranges - 1);
    EXPECT_FALSE(short1.page.notice.empty());
    EXPECT_GT(framesOf(short1.page, FrameKind::leftOut), 0);
    EXPECT_LT(short1.page.frames.size(), whole.page.frames.size());
    EXPECT_EQ(short1.page.console, whole.page.console);
    EXPECT_EQ(short1.page.frames.back().consoleEnd, static_cast<int64_t>(whole.page.console.size()));
    for (const PageCycle& cycle : short1.page.cycles) EXPECT_LT(cycle.from, cycle.until);
    // what the frames show at the end is the outline
    EXPECT_EQ(short1.page.cycles.back().records, whole.page.cycles.back().records);
}

// The sorted records of a large input are cut after frameTextBytes, at a
// line's end, and the frame says how many lines it left out.
TEST(Frames, ALongTextIsCutAndSaysSo) {
    const int count = 3000;
    const Made made = explained(scatter(9, count));
    const std::string& text = made.page.frames.front().text;
    EXPECT_LE(text.size(), frameTextBytes + 100);
    const std::size_t last = text.rfind('\n', text.size() - 2);
    const std::string note = text.substr(last + 1);
    EXPECT_TRUE(note.starts_with("... and ")) << note;
    EXPECT_TRUE(note.ends_with(" more lines, in the account on standard output\n")) << note;
    const int64_t shown = std::count(text.begin(), text.end(), '\n') - 1;
    EXPECT_EQ(shown + std::stoll(note.substr(8)), count + 2);  // the count's line, the heading, one per record
}

// Each range's parent in the recursion map is the range it was split from,
// whatever the count: the halves of a join, never a neighbour (with 7
// records, 0..3's parent is 0..6, not the triple 4..6 built after it).
TEST(Frames, EachRangesParentIsTheRangeItWasSplitFrom) {
    for (const int count : {2, 3, 4, 5, 6, 7, 8, 9, 13, 40}) {
        const Made made = explained(scatter(3u + count, count));
        const std::vector<PageRange>& ranges = made.page.ranges;
        ASSERT_FALSE(ranges.empty());
        EXPECT_EQ(ranges.back().parent, -1) << count;
        for (std::size_t k = 0; k + 1 < ranges.size(); ++k) {
            const PageRange& r = ranges[k];
            ASSERT_GE(r.parent, 0) << count << ": range " << r.lo << ".." << r.hi;
            const PageRange& p = ranges[r.parent];
            const int32_t mid = p.lo + (p.hi - p.lo) / 2;
            EXPECT_TRUE((r.lo == p.lo && r.hi == mid) || (r.lo == mid + 1 && r.hi == p.hi))
                << count << ": " << r.lo << ".." << r.hi << " under " << p.lo << ".." << p.hi;
            EXPECT_EQ(r.depth, p.depth + 1) << count;
        }
    }
}

// The page writes -0 as 0, as the account does: the same coordinate to the
// sort and to every test of the build.
TEST(PageData, MinusZeroIsWrittenAsZero) {
    std::vector<HullVertex> v = {{-0.0f, 1, 0, 0}, {1, 0, 0, 0}, {0, -0.0f, 0, 0}};
    const Made made = explained(v);
    sortVertices(v.data(), 3);
    std::string json;
    {
        TextOut out(json);
        writePageData(out, v.data(), made.page);
    }
    EXPECT_NE(json.find("\"x\":[0,0,1],\"y\":[0,1,0]"), std::string::npos) << json.substr(0, 200);
    EXPECT_EQ(json.find("-0"), std::string::npos) << json.substr(0, 200);
}

}  // namespace
