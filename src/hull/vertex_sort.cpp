#include "hull/build.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

namespace {

// Unsigned bits that order like the float itself: flip every bit of a
// negative number, only the sign bit of a positive one. Adding +0 first makes
// -0 into +0, so the two zeros, equal as floats, get the same bits. Every NaN
// gets the one key above +infinity.
inline uint32_t orderedBits(float f) {
    if (f != f) return UINT32_MAX;
    const uint32_t bits = std::bit_cast<uint32_t>(f + 0.0f);
    return (bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u;
}

struct ByX {
    uint32_t operator()(const HullVertex& v) const { return orderedBits(v.x); }
};
struct ByY {
    uint32_t operator()(const HullVertex& v) const { return orderedBits(v.y); }
};

// Ranges up to this size are sorted through a scratch buffer of the same
// size, least significant digit first; that buffer (1 MiB) is all the extra
// memory the sort takes. Larger ranges are split in place first.
constexpr std::size_t scratchRecords = std::size_t{1} << 16;
constexpr std::size_t smallRange = 32;

template <typename Key>
void insertionSort(HullVertex* v, std::size_t n, Key key) {
    for (std::size_t i = 1; i < n; ++i) {
        const HullVertex item = v[i];
        const uint32_t k = key(item);
        std::size_t j = i;
        for (; j > 0 && key(v[j - 1]) > k; --j) v[j] = v[j - 1];
        v[j] = item;
    }
}

// Sorts by the key bits below topShift + 8, whose higher bits are all equal,
// one stable counting pass per byte, skipping bytes that are all the same.
template <typename Key>
void lsdSort(HullVertex* v, std::size_t n, int topShift, Key key, HullVertex* scratch) {
    const int digits = topShift / 8 + 1;
    std::array<std::array<uint32_t, 256>, 4> count{};
    for (std::size_t i = 0; i < n; ++i) {
        const uint32_t k = key(v[i]);
        for (int d = 0; d < digits; ++d) ++count[d][(k >> (8 * d)) & 0xFFu];
    }
    HullVertex* from = v;
    HullVertex* to = scratch;
    for (int d = 0; d < digits; ++d) {
        const int shift = 8 * d;
        if (count[d][(key(from[0]) >> shift) & 0xFFu] == n) continue;
        std::array<uint32_t, 256> at{};
        uint32_t sum = 0;
        for (unsigned b = 0; b < 256; ++b) {
            at[b] = sum;
            sum += count[d][b];
        }
        for (std::size_t i = 0; i < n; ++i) to[at[(key(from[i]) >> shift) & 0xFFu]++] = from[i];
        std::swap(from, to);
    }
    if (from != v) std::memcpy(v, from, n * sizeof(HullVertex));
}

// Sorts by the key bits below shift + 8 (the higher ones being equal):
// ranges too large for the scratch buffer are split in place into 256
// buckets by the byte at `shift` (American flag sort), the rest go to lsdSort.
template <typename Key>
void radixSort(HullVertex* v, std::size_t n, int shift, Key key, HullVertex* scratch) {
    if (n <= smallRange) {
        insertionSort(v, n, key);
        return;
    }
    if (n <= scratchRecords) {
        lsdSort(v, n, shift, key, scratch);
        return;
    }
    std::array<std::size_t, 256> count{};
    for (std::size_t i = 0; i < n; ++i) ++count[(key(v[i]) >> shift) & 0xFFu];
    if (count[(key(v[0]) >> shift) & 0xFFu] != n) {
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
                unsigned d = (key(item) >> shift) & 0xFFu;
                while (d != b) {
                    std::swap(item, v[fill[d]++]);
                    d = (key(item) >> shift) & 0xFFu;
                }
                v[fill[b]++] = item;
            }
        }
    }
    if (shift == 0) return;
    std::size_t start = 0;
    for (unsigned b = 0; b < 256; ++b) {
        if (count[b] > 1) radixSort(v + start, count[b], shift - 8, key, scratch);
        start += count[b];
    }
}

// The first split of a large range takes sixteen bits at once (the sign, the
// exponent and the top of the mantissa), saving a whole pass over the array
// where eight bits would only separate the binades.
template <typename Key>
void radixSortWide(HullVertex* v, std::size_t n, Key key, HullVertex* scratch) {
    if (n <= scratchRecords) {
        radixSort(v, n, 24, key, scratch);
        return;
    }
    constexpr unsigned buckets = 1u << 16;
    const auto digit = [&](const HullVertex& r) { return key(r) >> 16; };
    std::unique_ptr<uint32_t[]> count(new uint32_t[buckets]());
    std::unique_ptr<uint32_t[]> fill(new uint32_t[buckets]);
    for (std::size_t i = 0; i < n; ++i) ++count[digit(v[i])];
    uint32_t sum = 0;
    for (unsigned b = 0; b < buckets; ++b) {
        fill[b] = sum;
        sum += count[b];
    }
    uint32_t bucketStart = 0;
    for (unsigned b = 0; b < buckets; ++b) {
        const uint32_t bucketEnd = bucketStart + count[b];
        while (fill[b] < bucketEnd) {
            HullVertex item = v[fill[b]];
            unsigned d = digit(item);
            while (d != b) {
                std::swap(item, v[fill[d]++]);
                d = digit(item);
            }
            v[fill[b]++] = item;
        }
        bucketStart = bucketEnd;
    }
    std::size_t start = 0;
    for (unsigned b = 0; b < buckets; ++b) {
        if (count[b] > 1) radixSort(v + start, count[b], 8, key, scratch);
        start += count[b];
    }
}

}  // namespace

void sortVertices(HullVertex* vertices, int32_t count) {
    if (count < 2) return;
    const auto n = static_cast<std::size_t>(count);
    std::unique_ptr<HullVertex[]> scratch;
    if (n > smallRange) scratch.reset(new HullVertex[n < scratchRecords ? n : scratchRecords]);
    // By x first; then each run of equal x by y. Runs are short unless many
    // points share an x, and then the same radix sort handles them.
    radixSortWide(vertices, n, ByX{}, scratch.get());
    const ByX byX;
    for (std::size_t i = 0; i < n;) {
        const uint32_t x = byX(vertices[i]);
        std::size_t j = i + 1;
        while (j < n && byX(vertices[j]) == x) ++j;
        if (j - i > 1) radixSortWide(vertices + i, j - i, ByY{}, scratch.get());
        i = j;
    }
}
