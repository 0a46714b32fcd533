/*
 * Turns the events of one build into the data of the page: frames in build order, the ranges of
 * the recursion and the cycles of links drawn over them. Each event that is shown appends a frame
 * first, and the account's text for that event then lands in the newest frame. Ranges and cycles
 * are kept on two stacks, so that a join, which comes after its halves are built, finds them on
 * top. Events deeper than the full depth set a hidden state in which text is dropped until the
 * next frame is made. finish() closes what is still open and gives the data away.
 */
#include "explain/frames/frames.h"

#include <algorithm>

#include "driver/count_line.h"
#include "language/format.h"
#include "language/language.h"
#include "hull/cycle.h"

// The leading spaces belong to the text: they show how the procedure's lines nest beside the
// picture.
std::string_view procedureText(ProcedureLine line) {
    switch (line) {
        case ProcedureLine::sort: return TR("sort the records by x, then y");
        case ProcedureLine::build: return TR("build(lo..hi):");
        case ProcedureLine::baseCase: return TR("  2 or 3 records: link them as a base case");
        case ProcedureLine::split: return TR("  more: build(lo..mid), build(mid+1..hi), then join them:");
        case ProcedureLine::start: return TR("    both tangents start at lo-hi");
        case ProcedureLine::firstSteps: return TR("    step each end once: upper left, lower left, upper right, lower right");
        case ProcedureLine::upperLoop: return TR("    while an end of the upper tangent moved, or the other end did:");
        case ProcedureLine::upperLeft: return TR("      print \"gore levo\", step the left end");
        case ProcedureLine::upperRight: return TR("      print \"gore desno\", step the right end");
        case ProcedureLine::lowerLoop: return TR("    the same for the lower tangent, printing nothing");
        case ProcedureLine::stepBound: return TR("    a search takes 4 steps per record: the join fails");
        case ProcedureLine::cutsOffEnd: return TR("    tangents found; if they cut off lo or hi, the join fails");
        case ProcedureLine::relink: return TR("    relink: prev[ul] := ur, next[ur] := ul, next[ll] := lr, prev[lr] := ll");
        case ProcedureLine::exactHull: return TR("    the join failed: link lo..hi as their exact hull");
        case ProcedureLine::finalCheck: return TR("check the outline against the exact hull of all records");
        case ProcedureLine::finalExactHull: return TR("  a corner missing: link all records as their exact hull");
        case ProcedureLine::outline: return TR("the outline: by next from record 0");
    }
    // Reached only by a value that is none of the enumerators, since each of them returns above.
    return "";
}

int32_t pageDepth(const BuildCensus& census, int64_t frameBudget) {
    return fullDepth(census, frameBudget, pageCycleRecordBudget);
}

std::string pageNotice(const BuildCensus& census, int32_t depth) {
    const auto depths = static_cast<int32_t>(census.depths.size());
    // Depths count from 0, so the deepest is depths - 1; a page that shows that one in full leaves
    // nothing out.
    if (depth >= depths - 1) return std::string();
    int32_t joins = 0, leftOutJoins = 0;
    int64_t leftOutSteps = 0;
    for (int32_t d = 0; d < depths; ++d) {
        joins += census.depths[d].joins;
        if (d <= depth) continue;
        leftOutJoins += census.depths[d].joins;
        leftOutSteps += census.depths[d].steps;
    }
    // With depth 2 the depths 0, 1 and 2 are shown, so the sentence says 3; the number also
    // chooses between the singular and the plural wording.
    const int32_t shown = depth + 1;
    return language::format(TRN("This build is too large for a page to show step by step: it shows the ranges of the top "
                                "{0} depth of the recursion in full, and each range below them in one frame, built: {1} "
                                "of the {2} joins, with {3} steps, are left out. The account on standard output tells "
                                "every step.",
                                "This build is too large for a page to show step by step: it shows the ranges of the top "
                                "{0} depths of the recursion in full, and each range below them in one frame, built: {1} "
                                "of the {2} joins, with {3} steps, are left out. The account on standard output tells "
                                "every step.",
                                shown),
                            shown, leftOutJoins, joins, leftOutSteps);
}

FrameRecorder::FrameRecorder(const BuildCensus& census, int32_t fullDepth, std::size_t textBytes)
    : census_(census), textLimit_(textBytes) {
    data_.count = census.count;
    data_.fullDepth = fullDepth;
}

// Tells in the newest frame how many lines were cut from it. It has to run before another frame is
// appended, because cutLines_ counts for the last frame only; the added line itself is not held
// against the limit.
void FrameRecorder::closeText() {
    if (data_.frames.empty() || cutLines_ == 0) return;
    data_.frames.back().text += language::format(TRN("... and {0} more line, in the account on standard output\n",
                                                     "... and {0} more lines, in the account on standard output\n", cutLines_),
                                                 cutLines_);
    cutLines_ = 0;
}

// Takes whole lines until one does not fit, then only counts. It may be called more than once for
// a frame: the bytes add up until frame() resets them.
void FrameRecorder::text(std::string_view lines) {
    if (hidden_ || data_.frames.empty()) return;
    std::string& text = data_.frames.back().text;
    while (!lines.empty()) {
        const std::size_t end = lines.find('\n');
        const std::size_t length = end == std::string_view::npos ? lines.size() : end + 1;
        // Once a line is cut, later ones are cut too, even short ones, so the text stays an
        // unbroken beginning. With a limit of 100 and 90 bytes held, a line of 20 is cut, and a
        // line of 5 after it is counted as cut as well.
        if (cutLines_ == 0 && textBytes_ + length <= textLimit_) {
            text.append(lines.substr(0, length));
            textBytes_ += length;
        } else {
            ++cutLines_;
        }
        lines.remove_prefix(length);
    }
}

// Starts a frame for every kind of event. The reference it returns holds only until the next frame
// is appended, as the vector may then move its elements.
PageFrame& FrameRecorder::frame(FrameKind kind, ProcedureLine line) {
    closeText();
    textBytes_ = 0;
    hidden_ = false;
    PageFrame& f = data_.frames.emplace_back();
    f.kind = kind;
    // The console's length now, so trace pieces must have been appended before the frame of the
    // step that follows them.
    f.consoleEnd = static_cast<int64_t>(data_.console.size());
    f.line = line;
    return f;
}

// Copies the join's state as it stands, so a caller changes ends_ before calling this, not after.
PageFrame& FrameRecorder::joinFrame(FrameKind kind, ProcedureLine line) {
    PageFrame& f = frame(kind, line);
    f.range = joinRange_;
    f.leftCycle = leftCycle_;
    f.rightCycle = rightCycle_;
    f.ends = ends_;
    return f;
}

int32_t FrameRecorder::addRange(int32_t lo, int32_t hi, int32_t depth) {
    const auto id = static_cast<int32_t>(data_.ranges.size());
    data_.ranges.push_back(PageRange{lo, hi, depth});
    // a join's halves are the two ranges before it still without a parent
    if (hi - lo > 2 && depth <= data_.fullDepth) {
        for (int k = 0; k < 2 && !openRanges_.empty(); ++k) {
            data_.ranges[openRanges_.back()].parent = id;
            openRanges_.pop_back();
        }
    }
    openRanges_.push_back(id);
    return id;
}

// The frame that first shows the cycle must already be made, since the newest frame's index
// becomes `from`. The replaced cycles get the same index as their excluded end, so old and new
// never show together.
void FrameRecorder::addCycle(const HullVertex* v, int32_t range, int32_t start, int32_t lo, int32_t hi, int replaced) {
    const auto from = static_cast<int32_t>(data_.frames.size()) - 1;
    for (int k = 0; k < replaced && !liveCycles_.empty(); ++k) {
        data_.cycles[liveCycles_.back()].until = from;
        liveCycles_.pop_back();
    }
    PageCycle& cycle = data_.cycles.emplace_back();
    cycle.from = from;
    // -1 marks a cycle that nothing has replaced yet; finish() gives those their end.
    cycle.until = -1;
    cycle.range = range;
    for (const int32_t at : NextWalk::cycle(v, start, lo, hi)) cycle.records.push_back(at);
    liveCycles_.push_back(static_cast<int32_t>(data_.cycles.size()) - 1);
}

void FrameRecorder::records(const HullVertex*, int32_t count) {
    // Set before the frame is made, so that its consoleEnd already covers the count line.
    data_.console = CountLine(count).text();
    frame(FrameKind::records, ProcedureLine::sort);
}

void FrameRecorder::baseCase(const HullVertex* v, const BaseCaseEvent& event) {
    const int32_t lo = event.lo, hi = event.hi, depth = event.depth;
    // A base case one below the full depth is itself the single frame of its range, so it is kept.
    // With a full depth of 2, one at depth 3 is shown and one at depth 4 is hidden.
    if (depth > data_.fullDepth + 1) {
        hidden_ = true;
        return;
    }
    PageFrame& f = frame(FrameKind::baseCase, ProcedureLine::baseCase);
    f.range = addRange(lo, hi, depth);
    addCycle(v, f.range, lo, lo, hi, 0);
}

void FrameRecorder::joinBegins(const HullVertex*, int32_t lo, int32_t, int32_t hi, int32_t depth) {
    joinDepth_ = depth;
    if (joinDepth_ > data_.fullDepth) {
        if (joinDepth_ == data_.fullDepth + 1) {
            joinsBelow_ = 0;
            stepsBelow_ = 0;
        }
        ++joinsBelow_;
        hidden_ = true;
        return;
    }
    joinRange_ = addRange(lo, hi, joinDepth_);
    // Both halves are built by now and the left one was built first, so it lies just under the
    // right one on the stack.
    leftCycle_ = liveCycles_.size() >= 2 ? liveCycles_[liveCycles_.size() - 2] : -1;
    rightCycle_ = liveCycles_.empty() ? -1 : liveCycles_.back();
    ends_ = Tangents{lo, hi, lo, hi};
    stepsTaken_ = 0;
    joinFrame(FrameKind::joinStarts, ProcedureLine::start);
}

void FrameRecorder::step(const HullVertex* v, const StepEvent& step) {
    if (joinDepth_ > data_.fullDepth) {
        ++stepsBelow_;
        return;
    }
    // The end is moved before joinFrame() copies ends_, so the frame shows the tangent after the
    // step.
    switch (step.end) {
        case TangentEnd::upperLeft: ends_.upperLeft = step.to; break;
        case TangentEnd::upperRight: ends_.upperRight = step.to; break;
        case TangentEnd::lowerLeft: ends_.lowerLeft = step.to; break;
        case TangentEnd::lowerRight: ends_.lowerRight = step.to; break;
    }
    ProcedureLine line = ProcedureLine::lowerLoop;
    // The count is tested before it grows: the first four steps see 0 to 3 and are the first
    // steps, and the fifth sees 4 and belongs to a loop. Both lower ends share one line of the
    // procedure.
    if (stepsTaken_++ < 4) {
        line = ProcedureLine::firstSteps;
    } else if (step.end == TangentEnd::upperLeft) {
        line = ProcedureLine::upperLeft;
    } else if (step.end == TangentEnd::upperRight) {
        line = ProcedureLine::upperRight;
    }
    PageFrame& f = joinFrame(FrameKind::step, line);
    f.end = static_cast<int32_t>(step.end);
    f.fixed = step.fixedEnd;
    f.from = step.from;
    f.to = step.to;
    f.prev = v[step.from].prev;
    f.next = v[step.from].next;
    f.code = step.code;
    f.action = static_cast<int32_t>(step.action);
}

void FrameRecorder::tangentsFound(const HullVertex*, const Tangents& tangents) {
    if (joinDepth_ > data_.fullDepth) return;
    ends_ = tangents;
    joinFrame(FrameKind::tangents, ProcedureLine::cutsOffEnd);
}

void FrameRecorder::joinFails(const HullVertex*, int32_t, int32_t, JoinFailure failure) {
    if (joinDepth_ > data_.fullDepth) return;
    const bool bound = failure == JoinFailure::upperStepBound || failure == JoinFailure::lowerStepBound;
    PageFrame& f = joinFrame(FrameKind::joinFails, bound ? ProcedureLine::stepBound : ProcedureLine::cutsOffEnd);
    // The number comes from searchCutOff(), which has to be reported before this event; a join
    // that failed by its tangents has no such number and gets 0.
    f.steps = bound ? boundSteps_ : 0;
}

void FrameRecorder::relinked(const HullVertex* v, const Tangents&, std::span<const int32_t> cutOff) {
    if (joinDepth_ > data_.fullDepth) return;
    PageFrame& f = joinFrame(FrameKind::relinked, ProcedureLine::relink);
    f.cutOff.assign(cutOff.begin(), cutOff.end());  // ascending, as the Explainer hands it on
    const PageRange& range = data_.ranges[joinRange_];
    // The walk reads the links in v, so they must already be the joined ones; the new cycle takes
    // the place of both halves.
    addCycle(v, joinRange_, range.lo, range.lo, range.hi, 2);
}

void FrameRecorder::exactHullLinked(const HullVertex* v, int32_t lo, int32_t hi) {
    // Tested before the depth, because after the final check the event is about all records and
    // not about a join. The one cycle left is then replaced, whereas a failed join replaces its
    // two halves.
    if (finalChecked_) {
        PageFrame& f = frame(FrameKind::exactHull, ProcedureLine::finalExactHull);
        f.range = rootRange();
        if (missed_.kept()) {
            data_.missed = missed_.take(v, lo, hi);
            // The check's frame is found again by its index, since a reference to it would not
            // have survived the frame appended above.
            f.missed = data_.frames[checkFrame_].missed = true;
        }
        addCycle(v, f.range, lo, lo, hi, 1);
        return;
    }
    if (joinDepth_ > data_.fullDepth) return;
    joinFrame(FrameKind::exactHull, ProcedureLine::exactHull);
    addCycle(v, joinRange_, lo, lo, hi, 2);
}

void FrameRecorder::joinEnds(const HullVertex* v, int32_t lo, int32_t hi) {
    // Shown joins already have their frames, and deeper ones lie inside a range that gets this
    // single frame.
    if (joinDepth_ != data_.fullDepth + 1) return;
    PageFrame& f = frame(FrameKind::leftOut, ProcedureLine::split);
    f.range = addRange(lo, hi, joinDepth_);
    f.text = language::format(TR("records {0}..{1} built in one frame here: {2} {3}, which the account on standard "
                                 "output tells\n"),
                              lo, hi, language::format(TRN("{0} join", "{0} joins", joinsBelow_), joinsBelow_),
                              language::format(TRN("of {0} step", "of {0} steps", stepsBelow_), stepsBelow_));
    // Nothing is replaced: the cycles inside a left-out range were never put on the stack.
    addCycle(v, f.range, lo, lo, hi, 0);
    hidden_ = true;  // the account's lines of this join are not this frame's
}

void FrameRecorder::finalCheck(const HullVertex* v, int32_t lo, int32_t hi, bool kept) {
    finalChecked_ = true;
    // Taken before the frame is appended, so the size is the index that frame will have.
    checkFrame_ = static_cast<int32_t>(data_.frames.size());
    frame(FrameKind::finalCheck, ProcedureLine::finalCheck).range = rootRange();
    // Done while v still holds the links that were turned down; exactHullLinked() takes the result
    // once they are replaced.
    if (!kept) missed_.keep(v, lo, hi);
}

void FrameRecorder::buildEnds(const HullVertex*, int32_t, int32_t) {
    frame(FrameKind::outline, ProcedureLine::outline).range = rootRange();
}

// The whole range is the last to be added: the recursion ends with it.
int32_t FrameRecorder::rootRange() const { return static_cast<int32_t>(data_.ranges.size()) - 1; }

// Call it once, at the end: the data is moved out of the recorder. Cycles still live last through
// the final frame; with 10 frames their excluded end is 10, so frame 9 still draws them.
PageData FrameRecorder::finish() {
    closeText();
    const auto frames = static_cast<int32_t>(data_.frames.size());
    for (PageCycle& cycle : data_.cycles)
        if (cycle.until < 0) cycle.until = frames;
    data_.notice = pageNotice(census_, data_.fullDepth);
    return std::move(data_);
}
