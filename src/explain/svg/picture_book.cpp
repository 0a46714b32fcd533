/*
 * Turns the recorded frames of a build into SVG pictures and an index page, held in memory as
 * named strings. The constructor settles how deep the recursion is pictured; recorder() hands that
 * depth to the frame recorder, and draw() walks the frames in order, testing against the same
 * depth. A join spans several frames, so its picture and text are gathered in a JoinUnderWay and
 * written at its last frame. writeSvg appends to files_ and entries_ together, and writeIndex runs
 * last because the page is built from entries_. Both lists only grow, so a book is meant for one
 * draw().
 */
#include "explain/svg/picture_book.h"

#include <algorithm>
#include <limits>
#include <string_view>

#include "explain/account/text_out.h"
#include "language/format.h"
#include "language/language.h"

namespace {

// Pads to at least three digits so that names sort in number order up to 999: 7 after "join-"
// gives join-007.svg, while 1234 stays join-1234.svg. isOwnFileName must recognise the same
// pattern, so the two change together.
std::string numbered(std::string_view prefix, int32_t number) {
    std::string digits = std::to_string(number);
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    return std::string(prefix) + digits + ".svg";
}

}  // namespace

// Adds up the ranges depth by depth and stops before the one that would pass the limit, so a depth
// is pictured whole or not at all. With 1, 2, 4 and so on up to 128 ranges, the sum is 127 at
// depth 6 and 255 at depth 7, over 200, so the result is 6. A census without depths gives -1.
int32_t picturedDepth(const BuildCensus& census) {
    int32_t ranges = 0;
    const int32_t deepest = static_cast<int32_t>(census.depths.size()) - 1;
    for (int32_t d = 0; d <= deepest; ++d) {
        ranges += census.ranges(d);
        if (ranges > picturedRanges) return d - 1;
    }
    return deepest;
}

PictureBook::PictureBook(const BuildCensus& census) : census_(census), depth_(picturedDepth(census)) {
    const int32_t deepest = static_cast<int32_t>(census.depths.size()) - 1;
    // Everything is pictured, so notice_ stays empty, which writeIndex takes as the sign to leave
    // out the notice band.
    if (depth_ >= deepest) return;
    int32_t shown = 0, all = 0;
    for (int32_t d = 0; d <= deepest; ++d) {
        all += census.ranges(d);
        if (d <= depth_) shown += census.ranges(d);
    }
    // Depths count from 0, hence depth_ + 1 of them.
    notice_ = language::format(TR("Pictured: the {0} ranges of the top {1} depths of the recursion, of the build's {2} "
                                  "(at most {3} pictures); the account on standard output tells the others."),
                               shown, depth_ + 1, all, picturedRanges);
}

std::string PictureBook::joinFileName(int32_t number) { return numbered("join-", number); }

std::string PictureBook::baseCaseFileName(int32_t number) { return numbered("base-", number); }

bool PictureBook::isOwnFileName(const std::string& name) {
    if (name == "index.html" || name == recordsFileName || name == outlineFileName) return true;
    for (const std::string_view prefix : {"join-", "base-"}) {
        if (!name.starts_with(prefix) || !name.ends_with(".svg")) continue;
        // The 4 is the length of ".svg". Prefix and ending cannot overlap, so the subtraction does
        // not wrap: join-012.svg has 12 characters, and less 5 and 4 that leaves the three digits
        // 012.
        const std::string_view digits = std::string_view(name).substr(prefix.size(), name.size() - prefix.size() - 4);
        // The length test also turns away join-.svg, for which all_of over no characters would be
        // true.
        if (digits.size() >= 3 && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return true;
    }
    return false;
}

FrameRecorder PictureBook::recorder() const {
    // The depth must be the one draw() tests in `pictured`, or a join could be drawn from frames
    // that were not recorded in full.
    return FrameRecorder(census_, depth_, std::numeric_limits<std::size_t>::max());
}

namespace {

// The join whose frames are being read, as its picture shows it.
struct JoinUnderWay {
    // True from the start of a pictured join until its picture is written; while it is false,
    // steps add no moves and frames add no account.
    bool open = false;
    int32_t steps = 0;
    JoinPicture picture;
    std::string account;
};

// The records of the halves that the exact hull `joined` leaves out.
std::vector<int32_t> leftOut(const JoinPicture& p) {
    // Indexed from the range's first record, so the cycles may hold only records of lo..hi. With
    // lo = 4 and hi = 9 there are six flags, and record 7 is flag 3.
    std::vector<bool> kept(static_cast<std::size_t>(p.hi - p.lo + 1), false);
    for (const int32_t i : p.joined) kept[i - p.lo] = true;
    std::vector<int32_t> out;
    for (const auto* half : {&p.leftCycle, &p.rightCycle})
        for (const int32_t i : *half)
            if (!kept[i - p.lo]) out.push_back(i);
    return out;
}

}  // namespace

void PictureBook::draw(const HullVertex* v, const PageData& data, const std::string& title) {
    const int32_t count = data.count;
    // the records of the cycle a frame links, by the frame's number: the
    // cycles come in the order of the frames that link them, one a frame
    std::size_t nextCycle = 0;
    // Moves nextCycle forward only, so it must be asked with growing k; cycles of frames that were
    // not pictured are skipped on the way. A frame that links no cycle gives an empty vector.
    const auto cycleFrom = [&](std::size_t k) {
        while (nextCycle < data.cycles.size() && data.cycles[nextCycle].from < static_cast<int32_t>(k)) ++nextCycle;
        if (nextCycle < data.cycles.size() && data.cycles[nextCycle].from == static_cast<int32_t>(k))
            return data.cycles[nextCycle].records;
        return std::vector<int32_t>();
    };
    // A negative range marks a frame that belongs to no range, and must be tested before it is
    // used as an index.
    const auto pictured = [&](const PageFrame& f) { return f.range >= 0 && data.ranges[f.range].depth <= depth_; };
    int32_t baseCases = 0, joins = 0;
    JoinUnderWay join;
    std::string outlineAccount;
    bool outlining = false;
    for (std::size_t k = 0; k < data.frames.size(); ++k) {
        const PageFrame& f = data.frames[k];
        // Done before the switch so that the outline frame's own text is in outlineAccount when
        // that case moves it away.
        if (outlining) outlineAccount += f.text;
        switch (f.kind) {
            case FrameKind::records:
                writeSvg(recordsFileName, std::string(TR("the sorted records")), f.text,
                         [&](TextOut& out) { writeRecordsSvg(out, v, count); });
                break;
            case FrameKind::baseCase:
                if (pictured(f)) {
                    JoinPicture p;
                    p.lo = data.ranges[f.range].lo;
                    p.hi = data.ranges[f.range].hi;
                    p.joined = cycleFrom(k);
                    // The counter grows only for pictured base cases, so the file numbers have no
                    // gaps even where deeper ones are passed over.
                    writeSvg(baseCaseFileName(++baseCases), language::format(TR("base case {0}..{1}"), p.lo, p.hi),
                             f.text, [&](TextOut& out) { writeBaseCaseSvg(out, v, count, p); });
                }
                break;
            case FrameKind::joinStarts:
                join = JoinUnderWay{};
                join.open = pictured(f);
                if (join.open) {
                    join.picture.lo = data.ranges[f.range].lo;
                    join.picture.hi = data.ranges[f.range].hi;
                    join.picture.leftCycle = data.cycles[f.leftCycle].records;
                    join.picture.rightCycle = data.cycles[f.rightCycle].records;
                }
                break;
            case FrameKind::step:
                // Counted even when the end stays where it is, to keep the account's numbering:
                // steps 3 -> 5, 5 -> 5 and 5 -> 6 draw two arrows, numbered 1 and 3.
                ++join.steps;
                if (join.open && f.to != f.from)
                    join.picture.moves.push_back(WalkMove{static_cast<TangentEnd>(f.end), f.from, f.to, join.steps});
                break;
            case FrameKind::tangents:
                join.picture.upperLeft = f.ends.upperLeft;
                join.picture.upperRight = f.ends.upperRight;
                join.picture.lowerLeft = f.ends.lowerLeft;
                join.picture.lowerRight = f.ends.lowerRight;
                break;
            case FrameKind::joinFails: join.picture.failed = true; break;
            // From here on the frames belong to the check of the whole outline, so an exactHull
            // frame no longer ends a join.
            case FrameKind::finalCheck: outlining = true; outlineAccount = f.text; break;
            case FrameKind::outline:
                writeSvg(outlineFileName, std::string(TR("the outline")), std::move(outlineAccount),
                         [&](TextOut& out) { writeOutlineSvg(out, v, count, data.cycles.back().records, data.missed); });
                break;
            case FrameKind::relinked:
            case FrameKind::exactHull:
            case FrameKind::leftOut: break;
        }
        // Comes after the switch, which opens the join, and before the picture is written, so that
        // both the first and the last frame's text are in the account.
        if (join.open) join.account += f.text;
        // a join's last frame: its relinking, or the exact hull of its failure
        const bool joinEnds = f.kind == FrameKind::relinked || (f.kind == FrameKind::exactHull && !outlining);
        if (join.open && joinEnds) {
            JoinPicture& p = join.picture;
            // Must be set before leftOut(p), which compares the halves with p.joined.
            p.joined = cycleFrom(k);
            p.cutOff = f.kind == FrameKind::relinked ? f.cutOff : leftOut(p);
            writeSvg(joinFileName(++joins), language::format(TR("join {0}..{1}"), p.lo, p.hi),
                     std::move(join.account), [&](TextOut& out) { writeJoinSvg(out, v, count, p); });
            join.open = false;
        }
    }
    writeIndex(title);
}

void PictureBook::writeSvg(const std::string& file, const std::string& caption, std::string account,
                           const std::function<void(TextOut&)>& draw) {
    if (account.size() > shownAccountBytes) {
        // Cuts after the last line break at or before the limit, so no line or multi-byte
        // character is split. Where there is none, rfind gives npos, npos + 1 wraps to 0, and just
        // the note below remains.
        account.resize(account.rfind('\n', shownAccountBytes) + 1);
        account += TR("... (the rest is in the account on standard output)\n");
    }
    entries_.push_back(Entry{file, caption, std::move(account)});
    std::string svg;
    {
        // The inner scope ends the writer's life before the string it writes into is moved.
        TextOut out(svg);
        draw(out);
    }
    files_.push_back(File{file, std::move(svg)});
}

// Heights are fixed and paddings counted inside them, so a picture's place can be computed: with a
// notice, the third picture starts at 56 + 72 + 2 * 400 + 20 = 948 pixels from the top. The text
// column starts at 2 * 16 + 480 = 512. Longer text scrolls or is clipped within its band; letting
// a band grow would shift those below it.
void PictureBook::writeIndex(const std::string& title) {
    using namespace index_layout;
    std::string index;
    {
        TextOut out(index);
        out << "<!DOCTYPE html>\n<html lang=\"" << language::code(language::current())
            << "\">\n<head>\n<meta charset=\"utf-8\">\n<title>";
        writeHtmlEscaped(out, title);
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
    files_.push_back(File{"index.html", std::move(index)});
}
