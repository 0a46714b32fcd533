/*
 * Writes the page's style for the marks as CSS text, built from the constants in marks.h.
 * writeMarkStyles puts out the variables first, then the stroke rules and then the fill rules, and
 * its two helpers write a selector with its declarations. Every colour goes through writeHexColor,
 * so the variables and the rules spell a colour the same way. Nothing is kept between calls: the
 * text goes straight to the TextOut passed in.
 */
#include "explain/drawing/marks.h"

#include <utility>

void writeHexColor(TextOut& out, unsigned rgb) {
    static constexpr char hex[] = "0123456789abcdef";
    // Seven characters with no terminating zero, which is why the view below is given its length.
    char text[7] = {'#'};
    // Takes four bits at a time from the top, shifting by 20 down to 0: 0x8c5400 gives 8, c, 5, 4,
    // 0, 0. Bits above the lower 24 are ignored.
    for (int k = 0; k < 6; ++k) text[1 + k] = hex[(rgb >> (20 - 4 * k)) & 15];
    out << std::string_view(text, 7);
}

namespace {

void strokeRule(TextOut& out, std::string_view selector, const Stroke& stroke) {
    out << selector << " { stroke: ";
    writeHexColor(out, stroke.color);
    // no thinner than --least-stroke-width, where the page sets one (present mode)
    out << "; stroke-width: max(" << stroke.width << "px, var(--least-stroke-width, 0px));";
    // A solid or fully opaque stroke gets no declaration, so an element that also matches a
    // broader rule would keep that rule's dash or opacity. This works for .cycle.left and its like
    // because .cycle sets neither.
    if (!stroke.dash.empty()) out << " stroke-dasharray: " << stroke.dash << ';';
    if (stroke.opacity != 1) out << " stroke-opacity: " << stroke.opacity << ';';
    out << " }\n";
}

void fillRule(TextOut& out, std::string_view selector, unsigned color) {
    out << selector << " { fill: ";
    writeHexColor(out, color);
    out << "; }\n";
}

}  // namespace

// Names such as leftHalf, cutOff and hull exist both as a colour and as a stroke. Only colors is
// opened here, so a bare name is the colour and a stroke needs marks:: before it.
void writeMarkStyles(TextOut& out) {
    using namespace colors;
    out << ":root {";
    // The variable --faint carries otherLinks, 0x8a8a8a, and not colors::faint, 0xc8c8c8.
    for (const auto& [name, rgb] : {std::pair{"left-half", leftHalf}, std::pair{"right-half", rightHalf},
                                    std::pair{"upper-walk", upperWalk}, std::pair{"lower-walk", lowerWalk},
                                    std::pair{"tangent-end", tangentEnd}, std::pair{"cut-off", cutOff},
                                    std::pair{"ink", ink}, std::pair{"faint", otherLinks}}) {
        out << " --" << name << ": ";
        writeHexColor(out, rgb);
        out << ';';
    }
    out << " --hull-corner-radius: " << marks::hullCornerRadius << "; --missed-ring-radius: " << marks::missedRingRadius
        << "; --marked-corners: " << marks::markedCorners << "; }\n";
    // A selector of two classes outranks .cycle wherever it stands in this list. Between two of
    // equal rank, such as .cycle.left and .cycle.new, the later one wins on an element that has
    // both classes.
    for (const auto& [selector, stroke] :
         {std::pair{".cycle", marks::otherLinks}, std::pair{".cycle.left", marks::leftHalf},
          std::pair{".cycle.right", marks::rightHalf}, std::pair{".cycle.new", marks::newCycle},
          std::pair{".cycle.hull", marks::hull}, std::pair{".missed", marks::missedCorner},
          std::pair{".corners", marks::hullCorner},
          std::pair{".cycle.exact", marks::exactHull}, std::pair{".tangent.upper", marks::upperTangent},
          std::pair{".tangent.lower", marks::lowerTangent}, std::pair{".tested.upper", marks::upperTested},
          std::pair{".tested.lower", marks::lowerTested}, std::pair{".move.upper", marks::upperMove},
          std::pair{".move.lower", marks::lowerMove}, std::pair{".moving-end", marks::movingEnd},
          std::pair{".fixed-end", marks::fixedEnd}, std::pair{".prev-mark", marks::prevMark},
          std::pair{".next-mark", marks::nextMark}, std::pair{".cut", marks::cutOff}})
        strokeRule(out, selector, stroke);
    // .corners had its stroke above; the background fill here is what makes its dots look open.
    for (const auto& [selector, color] : {std::pair{".upper-fill", upperWalk}, std::pair{".lower-fill", lowerWalk},
                                          std::pair{".ends", tangentEnd},
                                          std::pair{".corners", background}, std::pair{".records", record},
                                          std::pair{".swatch-record", record}, std::pair{".labels text", number}})
        fillRule(out, selector, color);
}
