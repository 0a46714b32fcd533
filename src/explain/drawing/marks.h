#pragma once

#include <cstdint>
#include <string_view>

#include "explain/account/text_out.h"

// How every mark of the build is drawn, in the pictures of --svg and on the
// page alike: its colour, width, dash and opacity, each written here once.
// The SVG writers take their attributes from these; the page's style sheet
// for its marks is written from them (writeMarkStyles).

// The colours, as 0xRRGGBB: the marks in the hues of the Okabe-Ito palette,
// told apart by shape or dash as well; darkened where the palette's own
// stands less than 3:1 against the background (opacity included), so that
// a reader with low vision sees every mark.
namespace colors {
inline constexpr unsigned frame = 0x264653;
inline constexpr unsigned background = 0xfbf8ef;
inline constexpr unsigned faint = 0xc8c8c8;  // records outside the range
inline constexpr unsigned record = 0x222222;
inline constexpr unsigned number = 0x444444;
inline constexpr unsigned ink = 0x1b1b1b;
inline constexpr unsigned otherLinks = 0x8a8a8a;
inline constexpr unsigned leftHalf = 0x004c78;    // blue, solid
inline constexpr unsigned rightHalf = 0x8c5400;   // orange, dashed
inline constexpr unsigned upperWalk = 0x009e73;   // bluish green, solid
inline constexpr unsigned lowerWalk = 0xb8578f;   // reddish purple, dashed
inline constexpr unsigned tangentEnd = 0xd55e00;  // vermillion: tangents, their ends as squares; an exact hull, dashed
inline constexpr unsigned cutOff = 0x2a86c0;      // sky blue crosses
inline constexpr unsigned newCycle = 0x1b1b1b;      // near black, short dashes: none of the halves' colours
inline constexpr unsigned hull = 0x000000;          // black, bold, its corners open dots
inline constexpr unsigned missedCorner = 0xd55e00;  // vermillion rings
}  // namespace colors

// A line, an outline or a polygon's edge.
struct Stroke {
    unsigned color;
    double width;
    std::string_view dash = {};  // as SVG's stroke-dasharray; empty: solid
    double opacity = 1;
};

namespace marks {
// a join's halves as the join found them: broad and a little pale, so that
// the walks along their edges stay readable on them
inline constexpr Stroke leftHalf{colors::leftHalf, 5, {}, 0.6};
inline constexpr Stroke rightHalf{colors::rightHalf, 5, "12 5", 0.75};
// a cycle just linked, a base case's or a join's: apart from both halves
inline constexpr Stroke newCycle{colors::newCycle, 2.5, "5 3"};
// the finished hull: the outline the build ends with, bold, each corner an
// open dot of this radius, filled with the background
inline constexpr Stroke hull{colors::hull, 4};
inline constexpr Stroke hullCorner{colors::hull, 2};
inline constexpr double hullCornerRadius = 4.5;
// a hull of more corners has none marked: they would run into one band
inline constexpr int32_t markedCorners = 2000;
// a corner of the exact hull that the walk's outline missed: a ring of this
// radius, clear of the record's number
inline constexpr Stroke missedCorner{colors::missedCorner, 3};
inline constexpr double missedRingRadius = 8;
// the links of the ranges not in play (the page)
inline constexpr Stroke otherLinks{colors::otherLinks, 1};
// an exact hull that replaces a walk's outline
inline constexpr Stroke exactHull{colors::tangentEnd, 3, "10 4 2 4"};
// each move of an end, an arrow from where it was to where it went
inline constexpr Stroke upperMove{colors::upperWalk, 2.5};
inline constexpr Stroke lowerMove{colors::lowerWalk, 2.5, "5 3"};
// the tangents as they stand during the search (the page), and as found (--svg)
inline constexpr Stroke upperTangent{colors::upperWalk, 2};
inline constexpr Stroke lowerTangent{colors::lowerWalk, 2, "7 4"};
inline constexpr Stroke tangentFound{colors::tangentEnd, 3};
// the line a step tests its end's neighbours against (the page)
inline constexpr Stroke upperTested{colors::upperWalk, 4};
inline constexpr Stroke lowerTested{colors::lowerWalk, 4, "9 4"};
// the page's marks of the end that steps: a ring on it, a diamond on the
// fixed end, a triangle on its prev and a square on its next
inline constexpr Stroke movingEnd{colors::ink, 2.5};
inline constexpr Stroke fixedEnd{colors::ink, 2};
inline constexpr Stroke prevMark{colors::tangentEnd, 2};
inline constexpr Stroke nextMark{colors::leftHalf, 2};
// the crosses on the records a join cuts off, 6 from their centre each way
inline constexpr Stroke cutOff{colors::cutOff, 3};
inline constexpr double crossArm = 6;
// a tangent end: a filled square of this half side
inline constexpr double endHalfSide = 5;
}  // namespace marks

// A colour as "#rrggbb".
void writeHexColor(TextOut& out, unsigned rgb);

// The page's style for its marks, as CSS rules, and the colours as the
// variables --left-half and the like, for the rest of its style sheet; the
// sizes that the page's script draws by as --hull-corner-radius,
// --missed-ring-radius and --marked-corners.
void writeMarkStyles(TextOut& out);
