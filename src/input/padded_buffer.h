#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>

// A growable block of bytes with zero bytes in front of its data and behind
// it, so that code scanning the data may load a little way past either end
// without a bounds check. It owns its allocation; a position with zero
// bytes around it and no data is there before the first allocation.
class PaddedBuffer {
public:
    // Zero bytes in front of the data, and behind it from the byte right
    // after its end.
    static constexpr std::size_t frontSlack = 8;
    static constexpr std::size_t backSlack = 16;

    // Takes room for `capacity` bytes of data, with nothing in it yet; false
    // when there is no memory for it.
    bool allocate(std::size_t capacity);
    // Doubles the room, keeping the data; false, changing nothing, when there
    // is no memory for it.
    bool grow();
    bool allocated() const { return block_ != nullptr; }

    char* data() const { return block_.get() + frontSlack; }
    std::size_t capacity() const { return capacity_; }
    // Marks the data as the first `size` bytes: zero bytes follow it.
    void endDataAt(std::size_t size) const;

    // A position between zero bytes, as far as the slack goes on either side,
    // for when there is no data at all.
    static const char* noData();

private:
    struct Free {
        void operator()(char* p) const { std::free(p); }
    };

    std::unique_ptr<char, Free> block_;
    std::size_t capacity_ = 0;
};
