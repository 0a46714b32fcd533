/*
 * Gathers the pictures of a build in memory, each with its caption and piece of the account, and
 * finally an index page that shows them side by side. The constructor picks how many depths of the
 * recursion are pictured, and wants tells the caller whether a range is among them; the drawing
 * methods do not check it again. One join is collected at a time in current_: joinBegins resets
 * it, the step and tangent events fill it, and joinEnds draws it. finish comes last, since it
 * lists the entries made so far.
 */
#include "explain/picture_book.h"

#include <algorithm>
#include <string_view>

#include "explain/text_out.h"
#include "hull/cycle.h"

namespace {

// The records of the cycle through `start` within lo..hi, from it.
std::vector<int32_t> cycleOf(const HullVertex* v, int32_t start, int32_t lo, int32_t hi) {
    // A copy, not a view of the links: a join changes them, and the halves' cycles are still
    // needed afterwards.
    std::vector<int32_t> cycle;
    for (const int32_t i : NextWalk::cycle(v, start, lo, hi)) cycle.push_back(i);
    return cycle;
}

std::string numbered(std::string_view prefix, int32_t number) {
    std::string digits = std::to_string(number);
    // Pads to at least three digits, so that names sort in build order up to 999: 7 gives "007",
    // while 1234 stays as it is. The size test also keeps the unsigned subtraction from wrapping.
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    return std::string(prefix) + digits + ".svg";
}

}  // namespace

// Depths are taken whole or not at all. With a limit of 200 and depths of 1, 2, 4 and so on, the
// first seven hold 127 ranges and the eighth would bring 255, so the answer is 6. It is -1 when
// there are no depths or the first is already too large.
int32_t picturedDepth(const BuildCensus& census) {
    int32_t ranges = 0;
    const int32_t deepest = static_cast<int32_t>(census.depths.size()) - 1;
    for (int32_t d = 0; d <= deepest; ++d) {
        ranges += census.ranges(d);
        if (ranges > picturedRanges) return d - 1;
    }
    return deepest;
}

PictureBook::PictureBook(const BuildCensus& census) : count_(census.count), depth_(picturedDepth(census)) {
    const int32_t deepest = static_cast<int32_t>(census.depths.size()) - 1;
    // Nothing is left out, so notice_ stays empty, which finish takes as no notice to show.
    if (depth_ >= deepest) return;
    int32_t shown = 0, all = 0;
    for (int32_t d = 0; d <= deepest; ++d) {
        all += census.ranges(d);
        if (d <= depth_) shown += census.ranges(d);
    }
    // Depths count from 0, hence the + 1: a depth_ of 6 is reported as the top 7 depths.
    notice_ = "Pictured: the " + std::to_string(shown) + " ranges of the top " + std::to_string(depth_ + 1) +
              " depths of the recursion, of the build's " + std::to_string(all) +
              " (at most " + std::to_string(picturedRanges) +
              " pictures); the account on standard output tells the others.";
}

std::string PictureBook::joinFileName(int32_t number) { return numbered("join-", number); }

std::string PictureBook::baseCaseFileName(int32_t number) { return numbered("base-", number); }

// StagedFolder replaces an older folder only if this accepts each name in it. A new kind of file
// must therefore be added here, or the next run would refuse the folder the tool itself wrote.
bool PictureBook::isOwnFileName(const std::string& name) {
    if (name == "index.html" || name == recordsFileName || name == outlineFileName) return true;
    for (const std::string_view prefix : {"join-", "base-"}) {
        if (!name.starts_with(prefix) || !name.ends_with(".svg")) continue;
        // The 4 is the length of ".svg". Prefix and ending cannot overlap, so the length cannot
        // wrap; "join-.svg" leaves an empty view.
        const std::string_view digits = std::string_view(name).substr(prefix.size(), name.size() - prefix.size() - 4);
        // Mirrors the padding in `numbered`: "join-012.svg" is accepted, "join-12.svg" is not.
        if (digits.size() >= 3 && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return true;
    }
    return false;
}

// Depends on the range and the total count alone, so a range gets the same answer whenever it is
// asked about.
bool PictureBook::wants(int32_t lo, int32_t hi) const { return rangeDepth(lo, hi, count_) <= depth_; }

void PictureBook::records(const HullVertex* v, int32_t count, std::string account) {
    writeSvg(recordsFileName, "the sorted records", std::move(account),
             [&](TextOut& out) { writeRecordsSvg(out, v, count); });
}

void PictureBook::baseCase(const HullVertex* v, int32_t count, int32_t lo, int32_t hi, std::string account) {
    JoinPicture p;
    p.lo = lo;
    // A base case has no right half: mid equals hi, and the two half cycles stay empty.
    p.mid = hi;
    p.hi = hi;
    p.joined = cycleOf(v, lo, lo, hi);
    // Raised before use, so numbering starts at 1 and the first file is base-001.svg.
    ++baseCases_;
    writeSvg(baseCaseFileName(baseCases_), "base case " + std::to_string(lo) + ".." + std::to_string(hi),
             std::move(account), [&](TextOut& out) { writeBaseCaseSvg(out, v, count, p); });
}

void PictureBook::joinBegins(const HullVertex* v, int32_t lo, int32_t mid, int32_t hi) {
    // A fresh picture drops the previous join's moves, cut-off records and failure mark.
    current_ = JoinPicture{};
    current_.lo = lo;
    current_.mid = mid;
    current_.hi = hi;
    // Both cycles are taken before the halves are relinked, because joinEnds finds the cut-off
    // records by comparing them with the result.
    current_.leftCycle = cycleOf(v, lo, lo, mid);
    current_.rightCycle = cycleOf(v, mid + 1, mid + 1, hi);
    steps_ = 0;
}

void PictureBook::step(const StepEvent& step) {
    ++steps_;
    // Steps that stay put are counted but not drawn, so move numbers can have gaps: a move, a stay
    // and a move are numbered 1 and 3. The numbers thus agree with the count of all steps.
    if (step.to != step.from) current_.moves.push_back(WalkMove{step.end, step.from, step.to, steps_});
}

void PictureBook::tangentsFound(const Tangents& t) {
    current_.upperLeft = t.upperLeft;
    current_.upperRight = t.upperRight;
    current_.lowerLeft = t.lowerLeft;
    current_.lowerRight = t.lowerRight;
}

// Just a mark for the drawing; joinEnds still has to be called to make the picture.
void PictureBook::joinFails() { current_.failed = true; }

void PictureBook::joinEnds(const HullVertex* v, int32_t count, std::string account) {
    JoinPicture& p = current_;
    // Must run after the links are final, since the joined cycle is read from `v` as it is now.
    p.joined = cycleOf(v, p.lo, p.lo, p.hi);
    // Indexed from lo, so the table is as long as the range and not as the whole file.
    std::vector<bool> kept(static_cast<std::size_t>(p.hi - p.lo + 1), false);
    for (const int32_t i : p.joined) kept[i - p.lo] = true;
    // Cut off means on a half's cycle but not on the joined one. With left 4, 5, 6, right 7, 8, 9
    // and joined 4, 5, 8, 9, these are 6 and 7. Records that were already inside a half are not
    // listed.
    for (const auto* half : {&p.leftCycle, &p.rightCycle})
        for (const int32_t i : *half)
            if (!kept[i - p.lo]) p.cutOff.push_back(i);
    ++joins_;
    std::string caption = "join " + std::to_string(p.lo) + ".." + std::to_string(p.hi);
    writeSvg(joinFileName(joins_), caption, std::move(account),
             [&](TextOut& out) { writeJoinSvg(out, v, count, p); });
}

void PictureBook::outline(const HullVertex* v, int32_t count, int32_t lo, std::string account) {
    // The walk starts at `lo` and is bounded by lo..count - 1, so records before `lo` take no part
    // in the cycle.
    const std::vector<int32_t> cycle = cycleOf(v, lo, lo, count - 1);
    writeSvg(outlineFileName, "the outline", std::move(account),
             [&](TextOut& out) { writeOutlineSvg(out, v, count, cycle); });
}

void PictureBook::writeSvg(const std::string& file, const std::string& caption, std::string account,
                           const std::function<void(TextOut&)>& draw) {
    if (account.size() > shownAccountBytes) {
        // Cuts after the last line break at or before the limit, so no line is shown in part.
        // Without a line break there, npos + 1 wraps to 0 and just the note below remains.
        account.resize(account.rfind('\n', shownAccountBytes) + 1);
        account += "... (the rest is in the account on standard output)\n";
    }
    // The index shows entries in this order, which is the order of the calls.
    entries_.push_back(Entry{file, caption, std::move(account)});
    std::string svg;
    {
        // The block ends the writer's life before the string it writes to is moved away.
        TextOut out(svg);
        draw(out);
    }
    files_.push_back(File{file, std::move(svg)});
}

// To be called once, after the last picture: a second call would add another index.html, and
// StagedFolder's commit fails on a repeated name.
void PictureBook::finish(const std::string& title) {
    using namespace index_layout;
    std::string index;
    {
        TextOut out(index);
        out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>";
        writeHtmlEscaped(out, title);
        // Bands have a fixed height and their contents fixed positions, so a long account scrolls
        // inside its band instead of pushing the others down. Text starts at twice pictureLeft
        // plus the picture's width, leaving the same gap on both sides of the picture.
        out << "</title>\n<style>\n"
            << "body { margin: 0; background: #ffffff; color: #1b1b1b; font: 13px/1.35 monospace; }\n"
            << ".heading { height: " << heading << "px; box-sizing: border-box; margin: 0; padding: 16px; "
            << "font: bold 18px sans-serif; overflow: hidden; white-space: nowrap; text-overflow: ellipsis; }\n"
            << ".notice { height: " << noticeBand << "px; box-sizing: border-box; margin: 0; padding: 8px 16px; "
            << "overflow: auto; font: 14px/1.4 sans-serif; background: #fff3d6; }\n"
            << ".band { position: relative; height: " << band << "px; overflow: hidden; }\n"
            << ".band:nth-child(odd) { background: #f3f3ef; }\n"
            << ".band img { position: absolute; left: " << pictureLeft << "px; top: " << pictureTop
            << "px; width: " << int32_t(pictureWidth) << "px; height: " << int32_t(pictureHeight) << "px; }\n"
            << ".band h2 { position: absolute; left: " << 2 * pictureLeft + int32_t(pictureWidth)
            << "px; top: 8px; margin: 0; font: bold 14px sans-serif; }\n"
            << ".band pre { position: absolute; left: " << 2 * pictureLeft + int32_t(pictureWidth)
            << "px; right: 16px; top: 32px; bottom: 20px; margin: 0; overflow: auto; "
            << "white-space: pre-wrap; overflow-wrap: anywhere; }\n"
            << "</style>\n</head>\n<body>\n<div class=\"heading\">";
        writeHtmlEscaped(out, title);
        out << "</div>\n";
        if (!notice_.empty()) {
            out << "<p class=\"notice\">";
            writeHtmlEscaped(out, notice_);
            out << "</p>\n";
        }
        for (const Entry& entry : entries_) {
            // The links are bare file names, so they still work after the folder is moved from its
            // temporary name to its place.
            out << "<div class=\"band\">\n<a href=\"" << entry.file << "\"><img src=\"" << entry.file
                << "\" width=\"" << int32_t(pictureWidth) << "\" height=\"" << int32_t(pictureHeight) << "\" alt=\"";
            writeHtmlEscaped(out, entry.caption);
            out << "\"></a>\n<h2>";
            writeHtmlEscaped(out, entry.caption);
            out << "</h2>\n<pre>";
            writeHtmlEscaped(out, entry.account);
            out << "</pre>\n</div>\n";
        }
        out << "</body>\n</html>\n";
    }
    // Until this line the list holds pictures alone; the set is complete for writing only after
    // finish.
    files_.push_back(File{"index.html", std::move(index)});
}
