#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "hull/hull_vertex.h"

// Numbers written beside marks in a picture, each where it covers no other
// label and no mark: the pictures of --svg and the page place them alike.
// A label with no free place is left out, and the picture says so where it
// can (a tooltip).

struct Rect {
    double left, top, right, bottom;
    bool overlaps(const Rect& other) const {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
};

struct LabelSpot {
    double x, y;  // the text's start on its baseline
};

// The box a line of digits of `characters` takes from (x, y) on its baseline
// at `fontSize`, a little wider than sans-serif digits are, so that boxes
// that do not overlap here do not overlap drawn.
Rect labelBox(double x, double y, int32_t characters, double fontSize);

class LabelPlacer {
public:
    // Labels stay inside `bounds`.
    LabelPlacer(const Rect& bounds, double fontSize) : bounds_(bounds), fontSize_(fontSize) {}

    // Something no label may cover: a mark.
    void block(const Rect& area) { taken_.push_back(area); }
    void blockDot(double x, double y, double radius) { block(Rect{x - radius, y - radius, x + radius, y + radius}); }
    // A record's dot, which a label that must be shown covers rather than a mark.
    void blockRecord(double x, double y, double radius) { records_.push_back(Rect{x - radius, y - radius, x + radius, y + radius}); }
    // A line mark from (x1, y1) to (x2, y2), `halfWidth` to either side of it.
    void blockLine(double x1, double y1, double x2, double y2, double halfWidth);

    // A place for a label of `characters` digits beside the mark at (x, y),
    // `gap` away from it, the first of eight around it that is free; it is
    // taken. None when all eight are covered or outside the bounds.
    std::optional<LabelSpot> place(double x, double y, double gap, int32_t characters);
    // The same for a label that must be shown: when the eight are covered,
    // the eight twice, three and four times as far; then those again over
    // records' dots (never over a mark or a label); at last the first of
    // them inside the bounds, covering what it must.
    LabelSpot placeSurely(double x, double y, double gap, int32_t characters);

private:
    struct Line {
        double x1, y1, x2, y2, halfWidth;
    };
    // What a spot may cover: nothing, records' dots, or anything inside the bounds.
    enum class Covering { nothing, records, anything };
    bool free(const Rect& box, Covering covering) const;
    bool inside(const Rect& box) const;
    std::optional<LabelSpot> placeAt(double x, double y, double gap, int32_t characters, Covering covering);

    Rect bounds_;
    double fontSize_;
    std::vector<Rect> taken_;
    std::vector<Rect> records_;
    std::vector<Line> lines_;
};

// The last record of the run from `first` up to `hi` at the same place as
// `first`: in sorted order, repeated points are neighbours.
int32_t samePlaceEnd(const HullVertex* v, int32_t first, int32_t hi);
// One label for records first..last at one place: "3", "3,4", "3,4,5",
// from four on "3..9".
std::string recordsLabel(int32_t first, int32_t last);

// The number of characters of a non-negative number in decimal.
int32_t digitCount(int64_t number);
