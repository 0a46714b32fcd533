/*
 * Lays out each block as 8 zero bytes, data, then 16 zero bytes; allocate comes first, as only it
 * zeroes the front.
 */
#include "input/padded_buffer.h"

#include <cstring>
#include <limits>

namespace {

constexpr std::size_t slack = PaddedBuffer::frontSlack + PaddedBuffer::backSlack;

constexpr char zeros[slack] = {};

}  // namespace

bool PaddedBuffer::allocate(std::size_t capacity) {
    if (capacity > std::numeric_limits<std::size_t>::max() - slack) return false;
    block_.reset(static_cast<char*>(std::malloc(frontSlack + capacity + backSlack)));
    if (!block_) return false;
    capacity_ = capacity;
    std::memset(block_.get(), 0, frontSlack);
    endDataAt(0);
    return true;
}

bool PaddedBuffer::grow() {
    if (capacity_ > (std::numeric_limits<std::size_t>::max() - slack) / 2) return false;
    char* grown = static_cast<char*>(std::realloc(block_.get(), frontSlack + 2 * capacity_ + backSlack));
    if (grown == nullptr) return false;
    (void)block_.release();
    // realloc has already disposed of the old block, so it was released unfreed; reset() alone
    // would free it twice.
    block_.reset(grown);
    capacity_ *= 2;
    return true;
}

// size must not exceed capacity(), or the 16 zeros run past the block.
void PaddedBuffer::endDataAt(std::size_t size) const { std::memset(data() + size, 0, backSlack); }

const char* PaddedBuffer::noData() { return zeros + frontSlack; }
