#pragma once

#include <cstdint>
#include <optional>
#include <vector>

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

    // A place for a label of `characters` digits beside the mark at (x, y),
    // `gap` away from it, the first of eight around it that is free; it is
    // taken. None when all eight are covered or outside the bounds.
    std::optional<LabelSpot> place(double x, double y, double gap, int32_t characters);

private:
    bool free(const Rect& box) const;

    Rect bounds_;
    double fontSize_;
    std::vector<Rect> taken_;
};

// The number of characters of a non-negative number in decimal.
int32_t digitCount(int64_t number);
