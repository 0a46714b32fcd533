// The record numbers of the page's frames, as the module places them: the
// records a frame's account names always numbered, whatever the range's
// size; no number under a mark of the step; one label for one place.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "explain/drawing/labels.h"
#include "explain/drawing/plane.h"
#include "explain/frames/page_data.h"
#include "explain/page/module/page_build.h"
#include "explain/svg/svg.h"

namespace {

struct Placed {
    std::string text;
    double x, y;
};

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

PageBuild built(const std::string& koord) {
    PageBuild build = buildPage(koord);
    EXPECT_EQ(build.result, PageBuildResult::built);
    return build;
}

std::string shape(std::vector<std::string> args) {
    std::string text;
    EXPECT_TRUE(shapeText(args, text)) << text;
    return text;
}

// The labels of frame k in `view` (the page's own when none), read from their JSON.
std::vector<Placed> labelsOf(const PageBuild& build, int32_t k, const Frame& view) {
    std::string json;
    {
        TextOut out(json);
        writeFrameLabels(out, build.records.get(), build.data, k, view);
    }
    std::vector<Placed> placed;
    const std::regex one(R"re(\["([0-9.,]+)",(-?[0-9.]+),(-?[0-9.]+)\])re");
    for (auto it = std::sregex_iterator(json.begin(), json.end(), one); it != std::sregex_iterator(); ++it)
        placed.push_back({(*it)[1], std::stod((*it)[2]), std::stod((*it)[3])});
    return placed;
}

Frame wholeView(const PageBuild& build) { return Frame(boxOf(build.records.get(), 0, build.data.count - 1, true), pageCanvas); }

// The records a label names: "3" and "3,4" each, "3..6" all between.
std::set<int32_t> named(const std::string& text) {
    std::set<int32_t> records;
    if (const auto dots = text.find(".."); dots != std::string::npos) {
        for (int32_t i = std::stoi(text.substr(0, dots)); i <= std::stoi(text.substr(dots + 2)); ++i) records.insert(i);
        return records;
    }
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t comma = std::min(text.find(',', at), text.size());
        records.insert(std::stoi(text.substr(at, comma - at)));
        at = comma + 1;
    }
    return records;
}

// The marks the page draws for a step on a record, as boxes about it: the
// stepping end's circle (8, and half its stroke), the prev's triangle (9),
// the fixed end's diamond, the next's square, the tangent ends' squares.
constexpr double markReach = 9.25;

// What of frame k's step marks a label's box covers, said; empty if nothing.
std::string coveredMark(const PageBuild& build, int32_t k, const Frame& view, const Placed& label) {
    const PageFrame& f = build.data.frames[static_cast<std::size_t>(k)];
    const HullVertex* v = build.records.get();
    // the text's box as drawn, without the placer's pixel of room
    Rect box = labelBox(label.x, label.y, static_cast<int32_t>(label.text.size()), 12);
    box = Rect{box.left + 1, box.top + 1, box.right - 1, box.bottom - 1};
    for (const int32_t i : {f.from, f.fixed, f.prev, f.next, f.ends.upperLeft, f.ends.upperRight, f.ends.lowerLeft, f.ends.lowerRight}) {
        if (i < 0) continue;
        const double x = view.px(v[i].x), y = view.py(v[i].y);
        if (box.overlaps(Rect{x - markReach, y - markReach, x + markReach, y + markReach}))
            return "the mark on record " + std::to_string(i);
    }
    const std::pair<int32_t, int32_t> lines[] = {
        {f.ends.upperLeft, f.ends.upperRight}, {f.ends.lowerLeft, f.ends.lowerRight}, {f.from, f.fixed}, {f.from, f.to}};
    for (const auto& [a, b] : lines) {
        if (a < 0 || b < 0) continue;
        const double ax = view.px(v[a].x), ay = view.py(v[a].y), bx = view.px(v[b].x), by = view.py(v[b].y);
        // the line against the box: its corners and its middle, and where the line ends inside it
        for (double t = 0; t <= 1; t += 1.0 / 64) {
            const double x = ax + t * (bx - ax), y = ay + t * (by - ay);
            if (x > box.left - 1.5 && x < box.right + 1.5 && y > box.top - 1.5 && y < box.bottom + 1.5)
                return "the line " + std::to_string(a) + "-" + std::to_string(b);
        }
    }
    return {};
}

struct Input {
    const char* name;
    std::string koord;
};

std::vector<Input> inputs() {
    return {
        {"eleven-points", fileText(HULLVIEW_SOURCE_DIR "/examples/eleven-points/koord.txt")},
        {"30 uniform", shape({"uniform", "30", "3"})},
        {"300 uniform", shape({"uniform", "300", "5"})},
        {"80 on a grid, repeated", shape({"grid", "80", "2"})},
    };
}

TEST(FrameLabels, noNumberUnderAMarkOfTheStep) {
    for (const Input& input : inputs()) {
        const PageBuild build = built(input.koord);
        const Frame view = wholeView(build);
        for (int32_t k = 0; k < static_cast<int32_t>(build.data.frames.size()); ++k)
            for (const Placed& label : labelsOf(build, k, view)) {
                const std::string covered = coveredMark(build, k, view, label);
                EXPECT_EQ(covered, "") << input.name << ", frame " << k + 1 << ": the number " << label.text << " covers " << covered;
            }
    }
}

TEST(FrameLabels, theRecordsTheAccountNamesAreAlwaysNumbered) {
    for (const Input& input : inputs()) {
        const PageBuild build = built(input.koord);
        const Frame view = wholeView(build);
        for (int32_t k = 0; k < static_cast<int32_t>(build.data.frames.size()); ++k) {
            const PageFrame& f = build.data.frames[static_cast<std::size_t>(k)];
            std::set<int32_t> numbered;
            for (const Placed& label : labelsOf(build, k, view))
                for (const int32_t i : named(label.text)) numbered.insert(i);
            for (const int32_t i : {f.from, f.fixed, f.prev, f.next, f.ends.upperLeft, f.ends.upperRight, f.ends.lowerLeft, f.ends.lowerRight})
                if (i >= 0) {
                    EXPECT_TRUE(numbered.count(i)) << input.name << ", frame " << k + 1 << ": record " << i << " has no number";
                }
        }
    }
}

TEST(FrameLabels, oneLabelForTheRecordsOfOnePlace) {
    // 1 and 2 at one place, 4..7 at another: in sorted order, 0 1 1 2 3 3 3 3
    const PageBuild build = built("0 0\n5 5\n5 5\n9 1\n12 7\n12 7\n12 7\n12 7\n");
    const std::vector<Placed> labels = labelsOf(build, 0, wholeView(build));
    std::vector<std::string> texts;
    for (const Placed& label : labels) texts.push_back(label.text);
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"0", "1,2", "3", "4..7"}));
}

TEST(FrameLabels, aViewZoomedIntoADenseRangeNumbersWhatItShows) {
    // 3000 points on a line: the whole plane has too many to number, a short range's own view few enough
    const PageBuild build = built(shape({"line", "3000", "9"}));
    EXPECT_TRUE(labelsOf(build, 0, wholeView(build)).empty()) << "the sorted records, all 3000 in view";
    const PageRange& small = *std::find_if(build.data.ranges.begin(), build.data.ranges.end(),
                                           [](const PageRange& r) { return r.hi - r.lo + 1 >= 8 && r.hi - r.lo + 1 <= 20; });
    const Frame view(boxOf(build.records.get(), small.lo, small.hi), pageCanvas);
    std::set<int32_t> numbered;
    for (const Placed& label : labelsOf(build, 0, view))
        for (const int32_t i : named(label.text)) numbered.insert(i);
    for (int32_t i = small.lo; i <= small.hi; ++i) EXPECT_TRUE(numbered.count(i)) << "record " << i << " of the range in view";
}

}  // namespace

TEST(RecordsLabel, saysARunOfOnePlace) {
    const struct {
        int32_t first, last;
        const char* text;
    } cases[] = {{7, 7, "7"}, {3, 4, "3,4"}, {3, 5, "3,4,5"}, {3, 6, "3..6"}, {98, 120, "98..120"}};
    for (const auto& c : cases) EXPECT_EQ(recordsLabel(c.first, c.last), c.text) << c.first << ".." << c.last;
}

TEST(LabelPlacer, keepsLabelsOffALine) {
    // a line across the first spot, above right of (50, 50): the label goes to the next
    LabelPlacer placer(Rect{0, 0, 200, 200}, 12);
    placer.blockLine(40, 40, 120, 40, 1.5);
    const auto spot = placer.place(50, 50, 5, 2);
    ASSERT_TRUE(spot);
    EXPECT_GT(spot->y, 50) << "placed at " << spot->x << ',' << spot->y;
}

TEST(SvgLabels, oneLabelForTheRecordsOfOnePlace) {
    // sorted: 0 alone, 1 and 2 at one place, 3 alone, 4..7 at one place
    const HullVertex v[] = {{0, 0, noLink, noLink}, {5, 5, noLink, noLink}, {5, 5, noLink, noLink}, {9, 1, noLink, noLink},
                            {12, 7, noLink, noLink}, {12, 7, noLink, noLink}, {12, 7, noLink, noLink}, {12, 7, noLink, noLink}};
    std::string svg;
    {
        TextOut out(svg);
        writeRecordsSvg(out, v, 8);
    }
    std::vector<std::string> numbers;
    const std::regex text(R"re(<text [^>]*>([0-9.,]+)</text>)re");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), text); it != std::sregex_iterator(); ++it) numbers.push_back((*it)[1]);
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(numbers, (std::vector<std::string>{"0", "1,2", "3", "4..7"}));
}
