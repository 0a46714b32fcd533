/*
 * Writes the SVG text of four kinds of picture: the sorted records, a base case, a join and the
 * outline. Each writer builds a Frame from the box of its records, opens the document with begin,
 * adds shapes through the small helpers and closes with legend and end. SVG paints later elements
 * over earlier ones, so the order of calls is the stacking order. One LabelPlacer is shared by a
 * picture's labels: marks are blocked in it before numbers are placed, or a number could land on a
 * mark. Text goes out unescaped, so titles, tooltips and legends must hold no '<' or '&'.
 */
#include "explain/svg/svg.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "explain/drawing/labels.h"
#include "explain/account/account.h"
#include "explain/drawing/marks.h"
#include "language/format.h"
#include "language/language.h"

namespace {

// Faint records beyond this many are left out of a join's picture: a narrow
// join of a large input has thousands in its frame, and they would make each
// picture hundreds of kilobytes.
constexpr int32_t faintRecordLimit = 1000;
// The outline's picture leaves out the records off the outline beyond this
// many.
constexpr int32_t outlinePictureRecords = 20000;
// Used both to find room for labels and, cut to an integer, as their font size; a fraction here
// would make the two differ.
constexpr double labelSize = 11;
// Labels stay clear of the frame, the title and the legend.
constexpr Rect labelBounds{10, 32, pictureWidth - 10, pictureHeight - 38};

using namespace colors;


// Writes "x,y" without a space around it; polygon puts the separators between points.
void point(TextOut& out, const Frame& f, const HullVertex& p) {
    out.fixed2(f.px(p.x)) << ',';
    out.fixed2(f.py(p.y));
}

// The title is written twice: as the document's title element, which viewers show as a tooltip,
// and as visible text at the top. The svg element stays open until end().
void begin(TextOut& out, std::string_view title) {
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << int32_t(pictureWidth) << "\" height=\""
        << int32_t(pictureHeight) << "\" viewBox=\"0 0 " << int32_t(pictureWidth) << ' ' << int32_t(pictureHeight)
        << "\" font-family=\"sans-serif\">\n<title>" << title << "</title>\n";
    out << "<defs>\n";
    // The ids are the names writeJoinSvg passes to line() as `marker`. Each walk has its own
    // arrowhead because a marker does not take over the colour of the line that uses it. refX 10
    // is the tip of the triangle, so the arrow ends exactly on the record it points to.
    for (const auto& [id, paint] : {std::pair{"upper", upperWalk}, std::pair{"lower", lowerWalk}}) {
        out << "<marker id=\"" << id << "\" viewBox=\"0 0 10 10\" refX=\"10\" refY=\"5\" markerWidth=\"7\" "
            << "markerHeight=\"7\" orient=\"auto\"><path d=\"M0,0 L10,5 L0,10 z\" fill=\"";
        writeHexColor(out, paint);
        out << "\"/></marker>\n";
    }
    out << "</defs>\n";
    // the frame is a band 8 wide along every edge, the background inside it
    out << "<rect x=\"4\" y=\"4\" width=\"" << int32_t(pictureWidth) - 8 << "\" height=\""
        << int32_t(pictureHeight) - 8 << "\" fill=\"";
    // A stroke is centred on its edge, so the 8 wide stroke of a rectangle starting at 4 covers 0
    // to 8 and nothing falls outside the picture.
    writeHexColor(out, colors::background);
    out << "\" stroke=\"";
    writeHexColor(out, colors::frame);
    out << "\" stroke-width=\"8\"/>\n";
    out << "<text x=\"16\" y=\"26\" font-size=\"14\" fill=\"";
    writeHexColor(out, frame);
    out << "\">" << title << "</text>\n";
}

void end(TextOut& out) { out << "</svg>\n"; }

// A tooltip needs a title child, so the circle is then written with a closing tag; without one it
// closes itself, which keeps pictures of many records small.
void dot(TextOut& out, const Frame& f, const HullVertex& p, double radius, unsigned fill,
         std::string_view tooltip = {}) {
    out << "<circle cx=\"";
    out.fixed2(f.px(p.x)) << "\" cy=\"";
    out.fixed2(f.py(p.y)) << "\" r=\"";
    out.fixed2(radius) << "\" fill=\"";
    writeHexColor(out, fill);
    if (tooltip.empty()) {
        out << "\"/>\n";
    } else {
        out << "\"><title>" << tooltip << "</title></circle>\n";
    }
}

// A tangent end or a corner of an exact hull: a square, apart from the round records.
void square(TextOut& out, const Frame& f, const HullVertex& p, double half, unsigned fill) {
    out << "<rect x=\"";
    out.fixed2(f.px(p.x) - half) << "\" y=\"";
    out.fixed2(f.py(p.y) - half) << "\" width=\"";
    out.fixed2(2 * half) << "\" height=\"";
    out.fixed2(2 * half) << "\" fill=\"";
    writeHexColor(out, fill);
    out << "\"/>\n";
}

// Starts with a space and leaves the tag open, so it can follow any attribute. It writes colour
// and width only: a caller that wants the stroke's dash or opacity must add them, as polygon does
// for both and line for the dash.
void strokeOf(TextOut& out, const Stroke& stroke) {
    out << " stroke=\"";
    writeHexColor(out, stroke.color);
    out << "\" stroke-width=\"";
    out.fixed2(stroke.width) << '"';
}

// A ring around a record; `filled`, with the background inside, covering the record.
void ring(TextOut& out, const Frame& f, const HullVertex& p, double radius, const Stroke& stroke, bool filled) {
    out << "<circle cx=\"";
    out.fixed2(f.px(p.x)) << "\" cy=\"";
    out.fixed2(f.py(p.y)) << "\" r=\"";
    out.fixed2(radius) << "\" fill=\"";
    if (filled) {
        writeHexColor(out, background);
    } else {
        out << "none";
    }
    out << '"';
    strokeOf(out, stroke);
    out << "/>\n";
}

// SVG closes a polygon by itself, so the cycle is given without repeating its first record. A
// cycle of two records shows as a line, and an empty one draws nothing.
void polygon(TextOut& out, const Frame& f, const HullVertex* v, const std::vector<int32_t>& cycle, const Stroke& stroke) {
    out << "<polygon fill=\"none\"";
    if (stroke.opacity != 1) out << " stroke-opacity=\"" << stroke.opacity << '"';
    if (!stroke.dash.empty()) out << " stroke-dasharray=\"" << stroke.dash << '"';
    strokeOf(out, stroke);
    out << " stroke-linejoin=\"round\" points=\"";
    for (std::size_t k = 0; k < cycle.size(); ++k) {
        if (k > 0) out << ' ';
        point(out, f, v[cycle[k]]);
    }
    out << "\"/>\n";
}

// `marker`, when given, is the id of the arrowhead at its end.
void line(TextOut& out, const Frame& f, const HullVertex& a, const HullVertex& b, const Stroke& stroke,
          std::string_view marker = {}, std::string_view tooltip = {}) {
    out << "<line x1=\"";
    out.fixed2(f.px(a.x)) << "\" y1=\"";
    out.fixed2(f.py(a.y)) << "\" x2=\"";
    out.fixed2(f.px(b.x)) << "\" y2=\"";
    out.fixed2(f.py(b.y)) << '"';
    strokeOf(out, stroke);
    if (!stroke.dash.empty()) out << " stroke-dasharray=\"" << stroke.dash << '"';
    if (!marker.empty()) out << " marker-end=\"url(#" << marker << ")\"";
    if (tooltip.empty()) {
        out << "/>\n";
    } else {
        out << "><title>" << tooltip << "</title></line>\n";
    }
}

void label(TextOut& out, const LabelSpot& at, std::string_view text, unsigned fill) {
    out << "<text x=\"";
    out.fixed2(at.x) << "\" y=\"";
    out.fixed2(at.y) << "\" font-size=\"" << int32_t(labelSize) << "\" fill=\"";
    writeHexColor(out, fill);
    out << "\">" << text << "</text>\n";
}
void label(TextOut& out, const LabelSpot& at, int32_t number, unsigned fill) { label(out, at, std::to_string(number), fill); }

// Two diagonals in one path: the second M lifts the pen, so the strokes are not joined to each
// other.
void cross(TextOut& out, const Frame& f, const HullVertex& p) {
    const double x = f.px(p.x);
    const double y = f.py(p.y);
    constexpr double arm = marks::crossArm;
    out << "<path d=\"M";
    out.fixed2(x - arm) << ',';
    out.fixed2(y - arm) << " L";
    out.fixed2(x + arm) << ',';
    out.fixed2(y + arm) << " M";
    out.fixed2(x - arm) << ',';
    out.fixed2(y + arm) << " L";
    out.fixed2(x + arm) << ',';
    out.fixed2(y - arm) << "\" stroke=\"";
    writeHexColor(out, marks::cutOff.color);
    out << "\" stroke-width=\"" << marks::cutOff.width << "\"/>\n";
}

// Two lines of legend at the foot of the picture.
void legend(TextOut& out, std::string_view first, std::string_view second) {
    // The baselines are at 332 and 345. Text of size 10 on the first reaches up to about 322,
    // which is the pictureHeight - 38 where labelBounds ends, so moving a line means moving that
    // bound too.
    for (const auto& [text, y] : {std::pair{first, pictureHeight - 28}, std::pair{second, pictureHeight - 15}}) {
        if (text.empty()) continue;
        out << "<text x=\"16\" y=\"" << int32_t(y) << "\" font-size=\"10\" fill=\"";
        writeHexColor(out, frame);
        out << "\">" << text << "</text>\n";
    }
}

// Every stride-th record of lo..hi is drawn, so that at most drawnRecords are.
int32_t strideOf(int32_t lo, int32_t hi) { return (hi - lo + 1 + drawnRecords - 1) / drawnRecords; }

// Starts with "; " because it is appended to a legend sentence; empty when every record is drawn.
std::string strideNote(int32_t stride) {
    return stride == 1 ? std::string() : language::format(TR("; 1 in {0} records drawn"), stride);
}

std::string recordTip(const HullVertex* v, int32_t i) {
    return language::format(TR("record {0} ({1}, {2})"), i, v[i].x, v[i].y);
}

// Records lo..hi, every stride-th, with their numbers where there is room
// when there are few; a number with no room is the dot's tooltip.
void records(TextOut& out, const Frame& f, const HullVertex* v, int32_t lo, int32_t hi, int32_t stride,
             double radius, LabelPlacer& labels) {
    // A labelled range has at most 40 records, so its stride is 1. The grouping below relies on
    // that: it jumps to the end of a group and lets the loop step to the next record.
    const bool labelled = hi - lo + 1 <= labelledRecords;
    // All dots are blocked before the first label is placed, so that a number cannot cover a
    // record that comes later in the loop.
    for (int32_t i = lo; i <= hi; i += stride) labels.blockDot(f.px(v[i].x), f.py(v[i].y), radius + 1);
    for (int32_t i = lo; i <= hi; i += stride) {
        if (!labelled) {
            dot(out, f, v[i], radius, record);
            continue;
        }
        // the records of one place under one label
        const int32_t last = samePlaceEnd(v, i, hi);
        const std::string text = recordsLabel(i, last);
        const auto spot = labels.place(f.px(v[i].x), f.py(v[i].y), radius + 2, static_cast<int32_t>(text.size()));
        // The string made by recordTip lives until the end of this call, so the view on it holds
        // while dot writes it; keeping that view in a variable would leave it dangling.
        for (int32_t k = i; k <= last; ++k) dot(out, f, v[k], radius, record, spot ? std::string_view() : std::string_view(recordTip(v, k)));
        if (spot) label(out, *spot, text, number);
        // Skips the rest of the group: if records 5 to 7 share a place, they get one label and the
        // loop goes on with 8.
        i = last;
    }
}

// Records outside lo..hi whose positions the frame shows, drawn faint; the
// array is sorted by x, so they are one stretch of it.
void faintRecords(TextOut& out, const Frame& f, const HullVertex* v, int32_t count, int32_t lo, int32_t hi) {
    const Box seen = f.visible();
    // The binary search finds the first record at or right of the frame's left edge, and the loop
    // stops at the first one past its right edge, so a narrow join does not scan the whole array.
    const HullVertex* first = std::lower_bound(v, v + count, seen.minX, [](const HullVertex& p, double x) { return p.x < x; });
    int32_t drawn = 0;
    // The limit counts drawn dots, not visited records. When it is reached, those further right
    // are the ones left out.
    for (int32_t i = static_cast<int32_t>(first - v); i < count && v[i].x <= seen.maxX && drawn < faintRecordLimit; ++i) {
        if (i >= lo && i <= hi) continue;
        if (v[i].y < seen.minY || v[i].y > seen.maxY) continue;
        dot(out, f, v[i], 2, faint);
        ++drawn;
    }
}


}  // namespace

Frame joinFrame(const HullVertex* v, const JoinPicture& picture) { return Frame(boxOf(v, picture.lo, picture.hi), svgCanvas); }

Frame outlineFrame(const HullVertex* v, int32_t count) { return Frame(boxOf(v, 0, count - 1), svgCanvas); }

// Layers from bottom to top: faint records, halves, walks, tangents or exact hull, records,
// squares and crosses, move numbers. For a join that did not fail, the four tangent ends must be
// set, since they index `v`.
void writeJoinSvg(TextOut& out, const HullVertex* v, int32_t count, const JoinPicture& p) {
    const Frame f = joinFrame(v, p);
    const std::string title = language::format(p.failed ? TR("join {0}..{1}: fails") : TR("join {0}..{1}"), p.lo, p.hi);
    begin(out, title);
    faintRecords(out, f, v, count, p.lo, p.hi);
    // the halves broad and pale, so that the walks along their edges stay readable on them
    polygon(out, f, v, p.leftCycle, marks::leftHalf);
    polygon(out, f, v, p.rightCycle, marks::rightHalf);
    LabelPlacer labels(labelBounds, labelSize);
    // the lower walk's dashed arrows over the upper's solid ones: where a
    // move of one lies on a move of the other, both stay seen
    for (const bool upper : {true, false}) {
        // The tooltip gives the step's number and ends, so a move can be identified even if its
        // number finds no room below.
        for (const WalkMove& move : p.moves) {
            if (isUpper(move.end) != upper) continue;
            line(out, f, v[move.from], v[move.to], upper ? marks::upperMove : marks::lowerMove, upper ? "upper" : "lower",
                 language::format(TR("step {0}: {1} {2} -> {3}"), move.number, endName(move.end), move.from, move.to));
        }
    }
    // A failed join has no tangents to show; p.joined then holds the exact hull, and its corners
    // take the squares instead of the tangent ends.
    if (p.failed) {
        polygon(out, f, v, p.joined, marks::exactHull);
    } else {
        line(out, f, v[p.upperLeft], v[p.upperRight], marks::tangentFound);
        line(out, f, v[p.lowerLeft], v[p.lowerRight], marks::tangentFound);
    }
    // The division rounds up: 5000 records give (5000 + 1999) / 2000 = 3, so 1667 dots. Tangent
    // ends and cut-off records are drawn whatever the stride.
    const int32_t stride = strideOf(p.lo, p.hi);
    // A record can occur twice here: a half of one record is both its upper and its lower end. Its
    // square is then drawn twice in the same place.
    const auto ends = p.failed ? p.joined : std::vector<int32_t>{p.upperLeft, p.upperRight, p.lowerLeft, p.lowerRight};
    // Squares and crosses are drawn after the records but blocked before them, because records()
    // already places the numbers.
    for (const int32_t i : ends) labels.blockDot(f.px(v[i].x), f.py(v[i].y), 6);
    for (const int32_t i : p.cutOff) labels.blockDot(f.px(v[i].x), f.py(v[i].y), 6);
    records(out, f, v, p.lo, p.hi, stride, 3, labels);
    for (const int32_t i : ends) square(out, f, v[i], marks::endHalfSide, tangentEnd);
    for (const int32_t i : p.cutOff) cross(out, f, v[i]);
    // each move's number beside the middle of its arrow, where there is room
    for (const WalkMove& move : p.moves) {
        const double x = (f.px(v[move.from].x) + f.px(v[move.to].x)) / 2;
        const double y = (f.py(v[move.from].y) + f.py(v[move.to].y)) / 2;
        if (const auto spot = labels.place(x, y, 3, digitCount(move.number)))
            label(out, *spot, move.number, isUpper(move.end) ? upperWalk : lowerWalk);
    }
    legend(out, std::string(TR("halves: left blue, right orange dashed; walks: upper green, lower purple dashed")) + strideNote(stride),
           p.failed ? TR("squares, dash-dot: the exact hull that replaces the outline; crossed: cut off")
                    : TR("tangents vermillion, their ends squares; crossed: cut off"));
    end(out);
}

void writeBaseCaseSvg(TextOut& out, const HullVertex* v, int32_t count, const JoinPicture& p) {
    const Frame f = joinFrame(v, p);
    begin(out, language::format(TR("base case {0}..{1}"), p.lo, p.hi));
    faintRecords(out, f, v, count, p.lo, p.hi);
    // Drawn before the records so that their dots lie on top of the cycle's edges.
    polygon(out, f, v, p.joined, marks::newCycle);
    LabelPlacer labels(labelBounds, labelSize);
    records(out, f, v, p.lo, p.hi, 1, 4, labels);
    legend(out, TR("dashed: the cycle the base case links, counter-clockwise by next"), "");
    end(out);
}

void writeRecordsSvg(TextOut& out, const HullVertex* v, int32_t count) {
    const Frame f = outlineFrame(v, count);
    begin(out, language::format(TR("the sorted records: {0}"), count));
    // Without records strideOf(0, -1) would give 0, and the legend would speak of 1 in 0 records;
    // 1 keeps the note empty.
    const int32_t stride = count > 0 ? strideOf(0, count - 1) : 1;
    LabelPlacer labels(labelBounds, labelSize);
    // Smaller dots above 1000 records keep a dense picture readable.
    records(out, f, v, 0, count - 1, stride, count > 1000 ? 1.5 : 2.5, labels);
    legend(out, std::string(TR("every record, numbered by its place in the sorted order")) + strideNote(stride), "");
    end(out);
}

void writeOutlineSvg(TextOut& out, const HullVertex* v, int32_t count, const std::vector<int32_t>& outline,
                     const std::vector<int32_t>& missed) {
    const Frame f = outlineFrame(v, count);
    // The plural form follows `count`, the number after "of", not the size of the outline.
    begin(out, language::format(TRN("the outline: {0} of {1} record", "the outline: {0} of {1} records", count), outline.size(), count));
    // Above the limit no record gets a dot, while the outline itself is still drawn in full.
    if (count <= outlinePictureRecords) {
        for (int32_t i = 0; i < count; ++i) dot(out, f, v[i], count > 1000 ? 1.5 : 2.5, record);
    }
    polygon(out, f, v, outline, marks::hull);
    LabelPlacer labels(labelBounds, labelSize);
    // An outline of more corners is left as a bare line, since rings would crowd together and hide
    // it. The rings are filled and drawn after the polygon, so they cover its edges and the dots
    // beneath.
    if (std::ssize(outline) <= marks::markedCorners) {
        for (const int32_t i : outline) {
            ring(out, f, v[i], marks::hullCornerRadius, marks::hullCorner, true);
            labels.blockDot(f.px(v[i].x), f.py(v[i].y), marks::hullCornerRadius + 1);
        }
    }
    // Not filled, so that the dot of the missed record, where drawn, stays visible inside its
    // ring.
    for (const int32_t i : missed) {
        ring(out, f, v[i], marks::missedRingRadius, marks::missedCorner, false);
        labels.blockDot(f.px(v[i].x), f.py(v[i].y), marks::missedRingRadius + 2);
    }
    if (count <= labelledRecords) {
        for (int32_t i = 0; i < count; ++i) labels.blockDot(f.px(v[i].x), f.py(v[i].y), 3.5);
        // a number outside the ring or the dot on its record
        const auto gap = [&](int32_t i) {
            // Missed records are tested first, so a record in both lists keeps its number clear of
            // the missed ring. The linear searches run for at most 40 records.
            if (std::count(missed.begin(), missed.end(), i)) return marks::missedRingRadius + 3;
            // A record with no ring has a dot of radius 2.5 here, so 5.0 leaves another 2.5
            // between dot and number.
            return std::count(outline.begin(), outline.end(), i) ? marks::hullCornerRadius + 2 : 5.0;
        };
        // Rings and dots were blocked above, so numbers compete only with each other for the
        // remaining room; one that finds none is left out.
        for (int32_t i = 0; i < count; ++i)
            if (const auto spot = labels.place(f.px(v[i].x), f.py(v[i].y), gap(i), digitCount(i))) label(out, *spot, i, number);
    }
    legend(out, TR("black, bold: the outline, counter-clockwise from record 0; open dots: its records"),
           missed.empty() ? std::string_view() : TR("ringed: the corners the walk's outline missed"));
    end(out);
}
