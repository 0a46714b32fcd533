#pragma once

// The frames: the build as the page steps through it, one room over the account.
//   1. frames.h, here: a frame per event with the account's lines for it,
//      the ranges and the cycles (FrameRecorder, PageData)
//   2. page_data.h: the frames written as the page's data (writePageData)
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "explain/account/census.h"
#include "explain/account/explainer.h"
#include "hull/hull_vertex.h"
#include "hull/observer.h"

// The frames of the page: one per event of the build, in build order, each
// with the account's lines for it, how much of the program's console was
// printed by then, the line of the procedure being carried out, and what
// the picture shows. Made from the real build as the Explainer tells it.

enum class FrameKind {
    records,     // the sorted records
    baseCase,
    joinStarts,
    step,
    tangents,    // both searches ended within their bounds
    joinFails,   // a search reached its bound, or the tangents cut off lo or hi
    relinked,
    exactHull,   // a failed join's range, or after the final check, all records
    leftOut,     // a range built in one frame: its joins' steps are not shown
    finalCheck,
    outline,
};

// The procedure beside the picture, one line each; a frame marks the one
// being carried out.
enum class ProcedureLine {
    sort,
    build,
    baseCase,
    split,
    start,
    firstSteps,
    upperLoop,
    upperLeft,
    upperRight,
    lowerLoop,
    stepBound,
    cutsOffEnd,
    relink,
    exactHull,
    finalCheck,
    finalExactHull,
    outline,
};
std::string_view procedureText(ProcedureLine line);
inline constexpr int procedureLines = static_cast<int>(ProcedureLine::outline) + 1;

struct PageFrame {
    FrameKind kind;
    int64_t consoleEnd;  // bytes of the console printed by the end of this event
    ProcedureLine line;
    int32_t range = -1;                     // index into PageData::ranges
    int32_t leftCycle = -1, rightCycle = -1;  // a join's halves, into PageData::cycles
    Tangents ends{noLink, noLink, noLink, noLink};  // a join's tangents as they stand
    // a step
    int32_t end = -1;  // TangentEnd
    int32_t fixed = noLink, from = noLink, to = noLink, prev = noLink, next = noLink;
    int32_t code = 0;
    int32_t action = -1;  // StepAction
    int64_t steps = 0;    // of a search cut off at its bound
    bool missed = false;  // tells of the corners the walk's outline missed (PageData::missed)
    std::vector<int32_t> cutOff;  // of a relinking, ascending
    std::string text;             // the account's lines
};

// A range of the recursion, as the recursion map draws it.
struct PageRange {
    int32_t lo, hi, depth;
    int32_t parent = -1;
};

// A cycle of links drawn from frame `from` until frame `until` (excluded),
// when a join, the exact hull or the final check replaces it.
struct PageCycle {
    int32_t from;
    int32_t until;
    int32_t range;
    std::vector<int32_t> records;  // from the range's first, by next
};

struct PageData {
    int32_t count = 0;
    std::string console;  // the program's console: the count line and every trace piece
    std::vector<PageFrame> frames;
    std::vector<PageRange> ranges;
    std::vector<PageCycle> cycles;
    int32_t fullDepth = 0;  // ranges deeper are left out; the deepest depth when none is
    std::string notice;     // what was left out, when anything was
    // For each record, in the sorted order: the pair of the text it was read
    // as, 0 the text's first; empty where the text is not at hand.
    std::vector<int32_t> textPair;
    std::vector<int32_t> missed;  // the corners the walk's outline missed, by next on the exact hull
};

// Frames beyond these are not made on a page: ranges below the depth that
// fits are told in one frame each (see fullDepth in census.h).
inline constexpr int64_t pageFrameBudget = 20000;
inline constexpr int64_t pageCycleRecordBudget = 2000000;
// The account's lines for one frame of a page are cut after this many bytes
// (the sorted records of a large input): the account on standard output has them.
inline constexpr std::size_t frameTextBytes = 16 * 1024;

// The deepest depth a page shows in full.
int32_t pageDepth(const BuildCensus& census, int64_t frameBudget = pageFrameBudget);

// What a page that shows the ranges down to `fullDepth` in full leaves
// out, in a sentence; empty when nothing.
std::string pageNotice(const BuildCensus& census, int32_t fullDepth);

// The listener that the Explainer hands the build's events to, before it
// tells the account of the same event; text() then takes what the account
// wrote for it. Ranges down to `fullDepth` get a frame for every event,
// those one deeper one frame each; each frame keeps at most `textBytes` of
// the account's lines.
class FrameRecorder : public NoListener {
public:
    FrameRecorder(const BuildCensus& census, int32_t fullDepth, std::size_t textBytes = frameTextBytes);

    // Whether the account's lines of the event just reported are wanted.
    bool wantsText() const { return !hidden_; }
    void text(std::string_view lines);

    void records(const HullVertex* v, int32_t count);
    void baseCase(const HullVertex* v, const BaseCaseEvent& event);
    void joinBegins(const HullVertex* v, int32_t lo, int32_t mid, int32_t hi, int32_t depth);
    void trace(std::string_view piece) { data_.console.append(piece); }
    void step(const HullVertex* v, const StepEvent& step);
    void searchCutOff(const HullVertex*, Search, int64_t steps) { boundSteps_ = steps; }
    void tangentsFound(const HullVertex* v, const Tangents& tangents);
    void joinFails(const HullVertex* v, int32_t lo, int32_t hi, JoinFailure failure);
    void relinked(const HullVertex* v, const Tangents& tangents, std::span<const int32_t> cutOff);
    void exactHullLinked(const HullVertex* v, int32_t lo, int32_t hi);
    void joinEnds(const HullVertex* v, int32_t lo, int32_t hi);
    void finalCheck(const HullVertex* v, int32_t lo, int32_t hi, bool kept);
    void buildEnds(const HullVertex* v, int32_t lo, int32_t hi);

    // How many frames have been made so far.
    int32_t framesMade() const { return static_cast<int32_t>(data_.frames.size()); }

    // The frames, once the build has ended (or there was none).
    PageData finish();

private:
    PageFrame& frame(FrameKind kind, ProcedureLine line);
    PageFrame& joinFrame(FrameKind kind, ProcedureLine line);
    int32_t addRange(int32_t lo, int32_t hi, int32_t depth);
    // A new cycle of `range` through `start`, replacing the `replaced` cycles on top of the stack.
    void addCycle(const HullVertex* v, int32_t range, int32_t start, int32_t lo, int32_t hi, int replaced);
    void closeText();
    int32_t rootRange() const;

    BuildCensus census_;
    PageData data_;
    std::size_t textLimit_;
    // ranges and cycles whose parent or successor has not come yet
    std::vector<int32_t> openRanges_;
    std::vector<int32_t> liveCycles_;
    bool hidden_ = false;  // in a range left out
    bool finalChecked_ = false;
    MissedCorners missed_;
    int32_t checkFrame_ = -1;  // the final check's frame
    // the join under way
    int32_t joinRange_ = -1;
    int32_t joinDepth_ = 0;
    int32_t leftCycle_ = -1, rightCycle_ = -1;
    int32_t stepsTaken_ = 0;
    Tangents ends_{noLink, noLink, noLink, noLink};
    int64_t boundSteps_ = 0;
    // what the range left out under way holds
    int32_t joinsBelow_ = 0;
    int64_t stepsBelow_ = 0;
    // lines of the current frame's text past textLimit_
    int64_t cutLines_ = 0;
    std::size_t textBytes_ = 0;
};
