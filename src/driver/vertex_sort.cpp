#include "driver/vertex_sort.h"

#include <array>
#include <bit>
#include <cstddef>
#include <utility>

namespace {

// Unsigned bits that order like the float itself: flip every bit of a
// negative number, only the sign bit of a positive one. Adding +0 first makes
// -0 into +0, so the two zeros, equal as floats, get the same bits. NaN never
// reaches the sort: the reader ends the input at it.
inline uint32_t orderedBits(float f) {
    const uint32_t bits = std::bit_cast<uint32_t>(f + 0.0f);
    return (bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u;
}

// x in the high half, so the key orders by x first and by y among equal x.
inline uint64_t sortKey(const HullVertex& v) {
    return (uint64_t{orderedBits(v.x)} << 32) | orderedBits(v.y);
}

inline unsigned digitAt(const HullVertex& v, int shift) {
    return static_cast<unsigned>(sortKey(v) >> shift) & 0xFFu;
}

constexpr std::size_t smallRange = 48;

void insertionSort(HullVertex* v, std::size_t n) {
    for (std::size_t i = 1; i < n; ++i) {
        const HullVertex item = v[i];
        const uint64_t key = sortKey(item);
        std::size_t j = i;
        for (; j > 0 && sortKey(v[j - 1]) > key; --j) v[j] = v[j - 1];
        v[j] = item;
    }
}

// Most significant digit first, eight bits at a time, each level permuting
// its range in place into 256 buckets (American flag sort).
void radixSort(HullVertex* v, std::size_t n, int shift) {
    for (;;) {
        if (n <= smallRange) {
            insertionSort(v, n);
            return;
        }
        std::array<std::size_t, 256> count{};
        for (std::size_t i = 0; i < n; ++i) ++count[digitAt(v[i], shift)];

        // All in one bucket (common in the high bits): nothing to move.
        if (count[digitAt(v[0], shift)] == n) {
            if (shift == 0) return;
            shift -= 8;
            continue;
        }

        std::array<std::size_t, 256> bucketEnd{};
        std::array<std::size_t, 256> fill{};
        std::size_t sum = 0;
        for (unsigned b = 0; b < 256; ++b) {
            fill[b] = sum;
            sum += count[b];
            bucketEnd[b] = sum;
        }
        for (unsigned b = 0; b < 256; ++b) {
            while (fill[b] < bucketEnd[b]) {
                HullVertex item = v[fill[b]];
                unsigned d = digitAt(item, shift);
                while (d != b) {
                    std::swap(item, v[fill[d]++]);
                    d = digitAt(item, shift);
                }
                v[fill[b]++] = item;
            }
        }
        if (shift == 0) return;
        std::size_t start = 0;
        for (unsigned b = 0; b < 256; ++b) {
            if (count[b] > 1) radixSort(v + start, count[b], shift - 8);
            start += count[b];
        }
        return;
    }
}

}  // namespace

void sortVertices(HullVertex* vertices, int32_t count) {
    if (count < 2) return;
    radixSort(vertices, static_cast<std::size_t>(count), 56);
}
