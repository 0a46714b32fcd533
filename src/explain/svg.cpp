/*
 * Draws two kinds of SVG picture from the build's records: one join of two halves, and the
 * finished outline. Each writer first fits a Frame around the records concerned, and every shape
 * is then placed through that Frame's px and py, so all parts of a picture share one scale. The
 * small helpers each append one element to the TextOut, between begin, which opens the document
 * and defines the arrow heads, and end, which closes it. SVG paints in document order, so the
 * order of calls in the two writers decides what lies on top.
 */
#include "explain/svg.h"

#include <algorithm>
#include <cmath>
#include <string_view>


namespace {

// Room around the framed box: the title above, the legend below.
constexpr double sideMargin = 34;
constexpr double topMargin = 44;
// Frame centres the box on the picture, and visible() uses topMargin alone for both vertical
// halves, so unequal margins would break both.
constexpr double bottomMargin = topMargin;  // so the box's centre is the picture's
// Faint records beyond this many are left out of a join's picture: a narrow
// join of a large input has thousands in its frame, and they would make each
// picture hundreds of kilobytes.
constexpr int32_t faintRecordLimit = 1000;
// The outline's picture leaves out the records off the outline beyond this
// many, and its corner marks beyond that many corners.
constexpr int32_t outlinePictureRecords = 20000;
// With more corners than this no corner is marked at all, not just those past the limit; the
// outline itself is still drawn.
constexpr std::size_t markedCorners = 2000;

using namespace svg_colors;

// Takes the six hex digits from the highest down, shifting by 20, 16 and so on to 0: 0x1f77b4
// gives "#1f77b4". The array has no terminating zero, hence the explicit length of 7.
void hexColor(TextOut& out, unsigned rgb) {
    static constexpr char hex[] = "0123456789abcdef";
    char text[7] = {'#'};
    for (int k = 0; k < 6; ++k) text[1 + k] = hex[(rgb >> (20 - 4 * k)) & 15];
    out << std::string_view(text, 7);
}

void point(TextOut& out, const Frame& f, const HullVertex& p) {
    out.fixed2(f.px(p.x)) << ',';
    out.fixed2(f.py(p.y));
}

// The title goes in twice, as the document's title and as visible text, and unescaped: callers
// build it from fixed words and numbers.
void begin(TextOut& out, std::string_view title) {
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << int32_t(pictureWidth) << "\" height=\""
        << int32_t(pictureHeight) << "\" viewBox=\"0 0 " << int32_t(pictureWidth) << ' ' << int32_t(pictureHeight)
        << "\" font-family=\"sans-serif\">\n<title>" << title << "</title>\n";
    out << "<defs>\n";
    for (const auto& [id, paint] : {std::pair{"upper", upperWalk}, std::pair{"lower", lowerWalk}}) {
        out << "<marker id=\"" << id << "\" viewBox=\"0 0 10 10\" refX=\"10\" refY=\"5\" markerWidth=\"7\" "
            << "markerHeight=\"7\" orient=\"auto\"><path d=\"M0,0 L10,5 L0,10 z\" fill=\"";
        hexColor(out, paint);
        out << "\"/></marker>\n";
    }
    out << "</defs>\n";
    // the frame is a band 8 wide along every edge, the background inside it
    out << "<rect x=\"4\" y=\"4\" width=\"" << int32_t(pictureWidth) - 8 << "\" height=\""
        << int32_t(pictureHeight) - 8 << "\" fill=\"";
    hexColor(out, svg_colors::background);
    out << "\" stroke=\"";
    hexColor(out, svg_colors::frame);
    out << "\" stroke-width=\"8\"/>\n";
    out << "<text x=\"16\" y=\"26\" font-size=\"14\" fill=\"";
    hexColor(out, frame);
    out << "\">" << title << "</text>\n";
}

void end(TextOut& out) { out << "</svg>\n"; }

void dot(TextOut& out, const Frame& f, const HullVertex& p, double radius, unsigned fill) {
    out << "<circle cx=\"";
    out.fixed2(f.px(p.x)) << "\" cy=\"";
    out.fixed2(f.py(p.y)) << "\" r=\"";
    out.fixed2(radius) << "\" fill=\"";
    hexColor(out, fill);
    out << "\"/>\n";
}

// The cycle names each record once, as an SVG polygon closes itself. `extra` follows a closing
// quote directly, so it must begin with a space; the same holds in line().
void polygon(TextOut& out, const Frame& f, const HullVertex* v, const std::vector<int32_t>& cycle,
             unsigned stroke, double width, std::string_view extra = {}) {
    out << "<polygon fill=\"none\"" << extra << " stroke=\"";
    hexColor(out, stroke);
    out << "\" stroke-width=\"";
    out.fixed2(width) << "\" stroke-linejoin=\"round\" points=\"";
    for (std::size_t k = 0; k < cycle.size(); ++k) {
        if (k > 0) out << ' ';
        point(out, f, v[cycle[k]]);
    }
    out << "\"/>\n";
}

void line(TextOut& out, const Frame& f, const HullVertex& a, const HullVertex& b, unsigned stroke,
          double width, std::string_view extra = {}) {
    out << "<line x1=\"";
    out.fixed2(f.px(a.x)) << "\" y1=\"";
    out.fixed2(f.py(a.y)) << "\" x2=\"";
    out.fixed2(f.px(b.x)) << "\" y2=\"";
    out.fixed2(f.py(b.y)) << "\" stroke=\"";
    hexColor(out, stroke);
    out << "\" stroke-width=\"";
    out.fixed2(width) << '"' << extra << "/>\n";
}

void label(TextOut& out, double x, double y, int32_t number, unsigned fill) {
    out << "<text x=\"";
    out.fixed2(x) << "\" y=\"";
    out.fixed2(y) << "\" font-size=\"11\" fill=\"";
    hexColor(out, fill);
    out << "\">" << number << "</text>\n";
}

void cross(TextOut& out, const Frame& f, const HullVertex& p) {
    const double x = f.px(p.x);
    const double y = f.py(p.y);
    constexpr double arm = 6;
    out << "<path d=\"M";
    out.fixed2(x - arm) << ',';
    out.fixed2(y - arm) << " L";
    out.fixed2(x + arm) << ',';
    out.fixed2(y + arm) << " M";
    out.fixed2(x - arm) << ',';
    out.fixed2(y + arm) << " L";
    out.fixed2(x + arm) << ',';
    out.fixed2(y - arm) << "\" stroke=\"";
    hexColor(out, cutOff);
    out << "\" stroke-width=\"3\"/>\n";
}

void legend(TextOut& out, std::string_view text) {
    out << "<text x=\"16\" y=\"" << int32_t(pictureHeight) - 16 << "\" font-size=\"10\" fill=\"";
    hexColor(out, frame);
    out << "\">" << text << "</text>\n";
}

// Records outside lo..hi whose positions the frame shows, drawn faint; the
// array is sorted by x, so they are one stretch of it.
void faintRecords(TextOut& out, const Frame& f, const HullVertex* v, int32_t count, int32_t lo, int32_t hi) {
    // The frame usually shows more than the join's own box along one axis, which is where these
    // records come from.
    const Box seen = f.visible();
    const HullVertex* first = std::lower_bound(v, v + count, seen.minX, [](const HullVertex& p, double x) { return p.x < x; });
    int32_t drawn = 0;
    // Starts at the first record not left of the frame and stops at the first one right of it.
    // Only drawn records count towards the limit, so when it is reached the ones furthest right
    // are missing.
    for (int32_t i = static_cast<int32_t>(first - v); i < count && v[i].x <= seen.maxX && drawn < faintRecordLimit; ++i) {
        // The join's own records are drawn later by the caller, in full colour.
        if (i >= lo && i <= hi) continue;
        if (v[i].y < seen.minY || v[i].y > seen.maxY) continue;
        dot(out, f, v[i], 2, faint);
        ++drawn;
    }
}

}  // namespace

// Both ends are included, and lo must be a valid record, since the box starts as that single
// point.
Box boxOf(const HullVertex* v, int32_t lo, int32_t hi) {
    Box box{v[lo].x, v[lo].y, v[lo].x, v[lo].y};
    for (int32_t i = lo; i <= hi; ++i) {
        box.minX = std::min<double>(box.minX, v[i].x);
        box.maxX = std::max<double>(box.maxX, v[i].x);
        box.minY = std::min<double>(box.minY, v[i].y);
        box.maxY = std::max<double>(box.maxY, v[i].y);
    }
    return box;
}

Frame::Frame(const Box& world)
    : centreX_((world.minX + world.maxX) / 2), centreY_((world.minY + world.maxY) / 2) {
    const double width = world.maxX - world.minX;
    const double height = world.maxY - world.minY;
    const double across = pictureWidth - 2 * sideMargin;
    const double down = pictureHeight - topMargin - bottomMargin;
    // The tighter axis sets one scale for both, so shapes keep their proportions. In a 480 by 360
    // picture the room is 412 by 272: a box of 100 by 50 gives 4.12 and 5.44, and 4.12 is taken.
    // An axis without extent gives infinity and leaves the choice to the other.
    double scale = std::min(width > 0 ? across / width : INFINITY, height > 0 ? down / height : INFINITY);
    // When all records lie at one point both axes give infinity; any finite positive scale then
    // does, as the point sits in the centre.
    if (!std::isfinite(scale) || scale <= 0) scale = std::min(across, down);
    scale_ = scale;
}

// The inverse of the fit: the area inside the margins in the records' own coordinates. For the 100
// by 50 box at scale 4.12 it is 100 wide but about 66 high.
Box Frame::visible() const {
    const double halfWidth = (pictureWidth / 2 - sideMargin) / scale_;
    const double halfHeight = (pictureHeight / 2 - topMargin) / scale_;
    return Box{centreX_ - halfWidth, centreY_ - halfHeight, centreX_ + halfWidth, centreY_ + halfHeight};
}

Frame joinFrame(const HullVertex* v, const JoinPicture& picture) { return Frame(boxOf(v, picture.lo, picture.hi)); }

// Needs at least one record, as boxOf reads the first.
Frame outlineFrame(const HullVertex* v, int32_t count) { return Frame(boxOf(v, 0, count - 1)); }

void writeJoinSvg(TextOut& out, const HullVertex* v, int32_t count, const JoinPicture& p) {
    const Frame f = joinFrame(v, p);
    std::string title = "join " + std::to_string(p.lo) + ".." + std::to_string(p.hi);
    if (p.failed) title += ": fails";
    begin(out, title);
    faintRecords(out, f, v, count, p.lo, p.hi);
    // the halves broad and pale, so that the walks along their edges stay readable on them
    polygon(out, f, v, p.leftCycle, leftHalf, 7, " stroke-opacity=\"0.35\"");
    polygon(out, f, v, p.rightCycle, rightHalf, 7, " stroke-opacity=\"0.35\"");
    // The marker names must match the ids that begin() defines.
    for (const WalkMove& move : p.moves) {
        const bool upper = isUpper(move.end);
        const unsigned paint = upper ? upperWalk : lowerWalk;
        line(out, f, v[move.from], v[move.to], paint, 1.5,
             upper ? " marker-end=\"url(#upper)\"" : " marker-end=\"url(#lower)\"");
        // the step's number beside the middle of its arrow, upper walks above it, lower below
        const double x = (f.px(v[move.from].x) + f.px(v[move.to].x)) / 2;
        const double y = (f.py(v[move.from].y) + f.py(v[move.to].y)) / 2 + (upper ? -4 : 12);
        label(out, x, y, move.number, paint);
    }
    // A failed join shows the cycle in `joined` in place of the two tangents, and the tangent
    // fields are not read.
    if (p.failed) {
        polygon(out, f, v, p.joined, tangentEnd, 3);
    } else {
        line(out, f, v[p.upperLeft], v[p.upperRight], tangentEnd, 3);
        line(out, f, v[p.lowerLeft], v[p.lowerRight], tangentEnd, 3);
    }
    const bool labelled = p.hi - p.lo + 1 <= labelledRecords;
    for (int32_t i = p.lo; i <= p.hi; ++i) {
        dot(out, f, v[i], 3, record);
        if (labelled) label(out, f.px(v[i].x) + 6, f.py(v[i].y) - 6, i, number);
    }
    // Drawn after the small dots, which these larger ones cover.
    if (p.failed) {
        for (const int32_t i : p.joined) dot(out, f, v[i], 6, tangentEnd);
    } else {
        for (const int32_t i : {p.upperLeft, p.upperRight, p.lowerLeft, p.lowerRight}) dot(out, f, v[i], 6, tangentEnd);
    }
    // Crosses come last so that no dot hides them.
    for (const int32_t i : p.cutOff) cross(out, f, v[i]);
    legend(out, p.failed ? "halves blue, orange; walks upper green, lower violet; exact hull red; crossed: cut off"
                         : "halves blue, orange; walks upper green, lower violet; tangents red; crossed: cut off");
    end(out);
}

void writeOutlineSvg(TextOut& out, const HullVertex* v, int32_t count, const std::vector<int32_t>& outline) {
    const Frame f = outlineFrame(v, count);
    begin(out, "the outline: " + std::to_string(outline.size()) + " of " + std::to_string(count) + " records");
    // Above the limit the plain dots are dropped altogether; up to it they shrink once there are
    // more than 1000.
    if (count <= outlinePictureRecords) {
        for (int32_t i = 0; i < count; ++i) dot(out, f, v[i], count > 1000 ? 1.5 : 2.5, record);
    }
    polygon(out, f, v, outline, outlineEdge, 2);
    // Corner dots follow the polygon and the plain dots, so they stay visible over both.
    if (outline.size() <= markedCorners) {
        for (const int32_t i : outline) dot(out, f, v[i], 4, outlineCorner);
    }
    if (count <= labelledRecords) {
        for (int32_t i = 0; i < count; ++i) label(out, f.px(v[i].x) + 6, f.py(v[i].y) - 6, i, number);
    }
    legend(out, "blue: the outline, counter-clockwise from record 0; red: its records");
    end(out);
}
