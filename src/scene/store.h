#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <new>
#include <type_traits>
#include <vector>

#include "system/prefault.h"

// Index into the palette: 0 red, 1 green, 2 blue, 3 yellow, 4 orange,
// 5 magenta, 6 cyan, 7 purple, 8 white, 9 black; other values set no colour.
using ColorIndex = int32_t;

inline constexpr ColorIndex colorRed = 0;
inline constexpr ColorIndex colorBlue = 2;
inline constexpr ColorIndex colorPurple = 7;
inline constexpr ColorIndex colorBlack = 9;

// Made from x and y alone, a point has z 0 and colour black.
struct Point {
    float x = 0;
    float y = 0;
    float z = 0;
    ColorIndex color = colorBlack;
};

struct Segment {
    Point a;
    Point b;
    ColorIndex color = colorBlack;  // only this colour is drawn, not the ends'
};

struct Line {
    Point origin;     // middle of the drawn piece
    Point direction;  // not normalised
    ColorIndex color = colorBlack;
};

struct Circle {
    Point center;  // the circle lies in the plane z = center.z
    float radius = 0;
    ColorIndex color = colorBlack;
};

// Append-only, kept in order of appending, walked front to back. Elements
// live in blocks that are never moved or copied, so the list appends in
// constant time and its peak memory is what its elements need. Blocks
// double from 4 KiB, which keeps small scenes small, up to 2 MiB; from
// then on every block is 2 MiB. A batch appended at once gets the rest of
// the last block and then, for what is left, one block of exactly its size:
// one allocation, and one page of the allocator's bookkeeping, instead of
// one per 2 MiB.
template <typename T>
class BlockList {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

    struct Block {
        T* data;
        std::size_t capacity;
        std::size_t first;  // index of data[0] in the list
    };

public:
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;

        const_iterator() = default;
        reference operator*() const { return *at_; }
        pointer operator->() const { return at_; }
        const_iterator& operator++() {
            if (++at_ == stop_ && block_ != last_) {
                ++block_;
                at_ = block_->data;
                stop_ = block_ == last_ ? listEnd_ : at_ + block_->capacity;
            }
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++*this;
            return before;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.at_ == b.at_; }

    private:
        friend class BlockList;
        const_iterator(const Block* block, const Block* last, const T* at, const T* listEnd)
            : block_(block), last_(last), at_(at), stop_(block == last ? listEnd : at + block->capacity),
              listEnd_(listEnd) {}
        explicit const_iterator(const T* listEnd) : at_(listEnd), stop_(listEnd), listEnd_(listEnd) {}

        const Block* block_ = nullptr;
        const Block* last_ = nullptr;
        const T* at_ = nullptr;
        const T* stop_ = nullptr;
        const T* listEnd_ = nullptr;
    };

    BlockList() = default;
    BlockList(const BlockList&) = delete;
    BlockList& operator=(const BlockList&) = delete;
    ~BlockList() { clear(); }

    void push_back(const T& item) {
        if (end_ == limit_) addBlock(1);
        ::new (static_cast<void*>(end_)) T(item);
        ++end_;
    }

    // Appends `count` elements at once: fill(out, first, n) constructs the
    // elements first .. first + n - 1 of the batch at out, one call per
    // stretch of at most 2 MiB: the rest of the last block, then a block for
    // all that is left. Long stretches are prefaulted just before they are
    // filled, which maps exactly what is written. A failed allocation leaves
    // the list holding the stretches filled before it.
    template <typename Fill>
    void append(std::size_t count, Fill fill) {
        std::size_t done = 0;
        while (done < count) {
            if (end_ == limit_) addBlock(count - done);
            const std::size_t n = std::min({count - done, static_cast<std::size_t>(limit_ - end_), stretch});
            if (n * sizeof(T) >= prefaultBytes) prefaultPages(end_, n * sizeof(T));
            fill(end_, done, n);
            end_ += n;
            done += n;
        }
    }

    std::size_t size() const {
        return blocks_.empty() ? 0 : blocks_.back().first + static_cast<std::size_t>(end_ - blocks_.back().data);
    }
    bool empty() const { return size() == 0; }

    const_iterator begin() const {
        if (blocks_.empty()) return end();
        return const_iterator(blocks_.data(), blocks_.data() + blocks_.size() - 1, blocks_.front().data, end_);
    }
    const_iterator end() const { return const_iterator(end_); }

    void clear() {
        for (const Block& b : blocks_) ::operator delete(b.data);
        blocks_.clear();
        end_ = limit_ = nullptr;
    }

private:
    static constexpr std::size_t firstBlockBytes = std::size_t{4} << 10;
    static constexpr std::size_t doublings = 9;
    static constexpr std::size_t largestBlockBytes = firstBlockBytes << doublings;  // 2 MiB
    static constexpr std::size_t prefaultBytes = std::size_t{64} << 10;
    // A batch is mapped and filled a stretch at a time, so that the pages
    // the kernel has just zeroed are still in the cache when they are filled.
    static constexpr std::size_t stretch = std::max<std::size_t>(1, largestBlockBytes / sizeof(T));

    // A block for at least `wanted` more elements: the next of the growth,
    // or one of exactly `wanted` when that is more.
    void addBlock(std::size_t wanted) {
        const std::size_t n = blocks_.size();
        const std::size_t bytes = n < doublings ? firstBlockBytes << n : largestBlockBytes;
        const std::size_t grown = std::max<std::size_t>(1, bytes / sizeof(T));
        const std::size_t capacity = std::max(wanted, grown);
        if (capacity > static_cast<std::size_t>(PTRDIFF_MAX) / sizeof(T)) throw std::bad_alloc();
        // Room for the entry first, so that nothing can fail once the block is taken.
        if (blocks_.size() == blocks_.capacity()) blocks_.reserve(std::max<std::size_t>(16, 2 * n));
        T* data = static_cast<T*>(::operator new(capacity * sizeof(T)));
        blocks_.push_back(Block{data, capacity, size()});
        end_ = data;
        limit_ = data + capacity;
    }

    std::vector<Block> blocks_;
    T* end_ = nullptr;    // one past the last element, in the last block
    T* limit_ = nullptr;  // end of the last block
};

template <typename T>
using SceneList = BlockList<T>;

extern SceneList<Point> scenePoints;
extern SceneList<Segment> sceneSegments;
extern SceneList<Line> sceneLines;
extern SceneList<Circle> sceneCircles;

// Running bounds of everything added, x and y only. They start at the
// window-sized corners (1024, 700) and (0, 0), not at the first point.
extern Point boundsMin;
extern Point boundsMax;

inline constexpr Point initialBoundsMin{1024.0f, 700.0f};
inline constexpr Point initialBoundsMax{0.0f, 0.0f};

// Four independent strict tests, in this order; a NaN passes none of them.
inline void widenBounds(Point& minimum, Point& maximum, float x, float y) {
    if (x < minimum.x) minimum.x = x;
    if (y < minimum.y) minimum.y = y;
    if (x > maximum.x) maximum.x = x;
    if (y > maximum.y) maximum.y = y;
}

// Stores a copy with its colour set to `color` and widens the bounds.
void addPoint(Point point, ColorIndex color);

// Stores a copy with the segment's own colour set to `color` (the ends keep
// theirs) and widens the bounds by both ends.
void addSegment(Segment segment, ColorIndex color);

// Does what addPoint(pointAt(i), color) for i = 0 .. count - 1 does, in that
// order, without the per-call work: for recording millions of points.
template <typename PointAt>
void addPoints(std::size_t count, PointAt pointAt, ColorIndex color) {
    scenePoints.append(count, [&](Point* out, std::size_t first, std::size_t n) {
        // The bounds are worked on in locals: the stores into the list could
        // alias the globals, which would keep them out of registers.
        Point minimum = boundsMin;
        Point maximum = boundsMax;
        for (std::size_t k = 0; k < n; ++k) {
            Point p = pointAt(first + k);
            p.color = color;
            ::new (static_cast<void*>(out + k)) Point(p);
            widenBounds(minimum, maximum, p.x, p.y);
        }
        boundsMin = minimum;
        boundsMax = maximum;
    });
}
