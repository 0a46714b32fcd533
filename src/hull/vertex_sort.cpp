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

// The usual array: links all alike (all unset, as the reader leaves them),
// no NaN and no -0. Records equal in both coordinates are then the same
// record, so the array can be sorted as 64-bit keys, x above y, in the first
// half of its own memory, with the second half as the scratch of an
// out-of-place radix sort: half the bytes of the records to move, and the
// runs of one x put in order by y while their range is in the cache. Other
// arrays take the in-place sort of the records above.

// Eight-byte keys at p; they move with memcpy, as they share the memory of
// the records.
struct Keys {
    unsigned char* p;
    uint64_t operator[](std::size_t i) const {
        uint64_t k;
        std::memcpy(&k, p + 8 * i, sizeof k);
        return k;
    }
    void set(std::size_t i, uint64_t k) const { std::memcpy(p + 8 * i, &k, sizeof k); }
    Keys operator+(std::size_t i) const { return Keys{p + 8 * i}; }
    bool operator==(const Keys&) const = default;
};

// The array seen as records and as 2n key slots, slot j at byte 8j.
struct Slots {
    unsigned char* p;
    Keys keys(std::size_t j) const { return Keys{p + 8 * j}; }
    HullVertex record(std::size_t i) const {
        HullVertex r;
        std::memcpy(&r, p + sizeof r * i, sizeof r);
        return r;
    }
    void setRecord(std::size_t i, const HullVertex& r) const { std::memcpy(p + sizeof r * i, &r, sizeof r); }
};
static_assert(sizeof(HullVertex) == 16, "a record is two key slots");

// Float bits to unsigned bits of the same order and back, exactly (-0 below
// +0, which is why arrays with -0 do not come this way).
inline uint32_t toOrdered(uint32_t bits) { return bits ^ (static_cast<uint32_t>(static_cast<int32_t>(bits) >> 31) | 0x80000000u); }
inline uint32_t fromOrdered(uint32_t k) { return k ^ (~static_cast<uint32_t>(static_cast<int32_t>(k) >> 31) | 0x80000000u); }

// NaNs and -0 have keys out of the order of compareVertices.
inline bool keyOrderHolds(uint32_t bits) { return (bits & 0x7FFFFFFFu) <= 0x7F800000u && bits != 0x80000000u; }

struct Links {
    int32_t prev;
    int32_t next;
};

inline uint64_t keyOf(const HullVertex& r) {
    return uint64_t{toOrdered(std::bit_cast<uint32_t>(r.x))} << 32 | toOrdered(std::bit_cast<uint32_t>(r.y));
}

inline HullVertex recordOf(uint64_t k, Links links) {
    return HullVertex{std::bit_cast<float>(fromOrdered(static_cast<uint32_t>(k >> 32))),
                      std::bit_cast<float>(fromOrdered(static_cast<uint32_t>(k))), links.prev, links.next};
}

void insertionSortKeys(Keys v, std::size_t n) {
    for (std::size_t i = 1; i < n; ++i) {
        const uint64_t k = v[i];
        std::size_t j = i;
        for (; j > 0 && v[j - 1] > k; --j) v.set(j, v[j - 1]);
        v.set(j, k);
    }
}

// Stable LSD radix sort of n keys by their bytes FirstByte to LastByte (those
// above being equal), from `from` into `a`, then back and forth between `a`
// and `b`; bytes that all keys share are skipped. Returns where the keys end
// up.
template <int FirstByte, int LastByte>
Keys lsdSortKeys(Keys from, Keys a, Keys b, std::size_t n) {
    constexpr int digits = LastByte - FirstByte + 1;
    std::array<std::array<uint32_t, 256>, digits> count{};
    for (std::size_t i = 0; i < n; ++i) {
        const uint64_t k = from[i];
        for (int d = 0; d < digits; ++d) ++count[d][(k >> (8 * (FirstByte + d))) & 0xFFu];
    }
    Keys to = a;
    for (int d = 0; d < digits; ++d) {
        const int shift = 8 * (FirstByte + d);
        if (count[d][(from[0] >> shift) & 0xFFu] == n) continue;
        std::array<uint32_t, 256> at;
        uint32_t sum = 0;
        for (unsigned c = 0; c < 256; ++c) {
            at[c] = sum;
            sum += count[d][c];
        }
        for (std::size_t i = 0; i < n; ++i) {
            const uint64_t k = from[i];
            to.set(at[(k >> shift) & 0xFFu]++, k);
        }
        from = to;
        to = to == a ? b : a;
    }
    return from;
}

// Sorts runs of one x, in n keys sorted by x, by y: by insertion while a key
// moves back only a little, by radix through the n keys at `spare` for a run
// where one moves further.
void sortRunsByY(Keys v, Keys spare, std::size_t n) {
    for (std::size_t i = 1; i < n; ++i) {
        const uint64_t k = v[i];
        if (k >= v[i - 1]) [[likely]]
            continue;
        std::size_t j = i;
        do {
            v.set(j, v[j - 1]);
            --j;
        } while (j > 0 && v[j - 1] > k && i - j < smallRange);
        v.set(j, k);
        if (j == 0 || v[j - 1] <= k) continue;
        // a long run: sort all of it by radix and go on after it
        const uint64_t x = k >> 32;
        std::size_t first = j;
        while (first > 0 && v[first - 1] >> 32 == x) --first;
        std::size_t end = i + 1;
        while (end < n && v[end] >> 32 == x) ++end;
        const Keys sorted = lsdSortKeys<0, 3>(v + first, spare + first, v + first, end - first);
        if (sorted != v + first) {
            for (std::size_t m = first; m < end; ++m) v.set(m, spare[m]);
        }
        i = end - 1;
    }
}

// Sorts n keys whose bytes above the lowest 4 + XBytes are all alike, from
// `from` through `a` and `b` (as lsdSortKeys): by the low bytes of x, then
// every run of one x by y. Returns where the keys end up.
template <int XBytes>
Keys sortKeys(Keys from, Keys a, Keys b, std::size_t n) {
    if (n <= smallRange) {
        insertionSortKeys(from, n);
        return from;
    }
    const Keys sorted = lsdSortKeys<4, 3 + XBytes>(from, a, b, n);
    sortRunsByY(sorted, sorted == a ? b : a, n);
    return sorted;
}

// Records [first, first + n) from n sorted keys, upwards or downwards: in
// the order that reads every key before a record covers it. Upwards for keys
// outside the array or at slot `first` + the array's size and after;
// downwards for keys at slot 2 * `first` and before.
void keysToRecords(const Slots& s, Keys sorted, bool upwards, std::size_t first, std::size_t n, Links links) {
    if (upwards) {
        for (std::size_t k = 0; k < n; ++k) s.setRecord(first + k, recordOf(sorted[k], links));
    } else {
        for (std::size_t k = n; k-- > 0;) s.setRecord(first + k, recordOf(sorted[k], links));
    }
}

// Writes the key of every record i into slot i, counting the top sixteen bits
// when `count` is given. Stops, putting back the records before, at the first
// record that is not usual, and returns false.
bool recordsToKeys(const Slots& s, std::size_t n, Links links, uint32_t* count) {
    const Keys keys = s.keys(0);
    for (std::size_t i = 0; i < n; ++i) {
        const HullVertex r = s.record(i);
        const uint32_t x = std::bit_cast<uint32_t>(r.x);
        const uint32_t y = std::bit_cast<uint32_t>(r.y);
        if (!(r.prev == links.prev && r.next == links.next && keyOrderHolds(x) && keyOrderHolds(y))) [[unlikely]] {
            for (std::size_t j = i; j-- > 0;) s.setRecord(j, recordOf(keys[j], links));
            return false;
        }
        const uint64_t k = keyOf(r);
        keys.set(i, k);
        if (count != nullptr) ++count[k >> 48];
    }
    return true;
}

// Arrays up to this size are sorted as one range; larger ones are split by
// the top sixteen bits of x first.
constexpr std::size_t oneRange = std::size_t{1} << 16;
// Ranges up to this size go back and forth between the two halves of a
// buffer that stays in the cache (1 MiB); larger ones through the array.
constexpr std::size_t cachedRange = std::size_t{1} << 16;

// Sorts the usual array (see Keys); false, the array unchanged, for any
// other.
bool sortUsualArray(HullVertex* v, std::size_t n) {
    const Slots s{reinterpret_cast<unsigned char*>(v)};
    const Links links{v[0].prev, v[0].next};
    if (n <= oneRange) {
        if (!recordsToKeys(s, n, links, nullptr)) return false;
        const Keys sorted = sortKeys<4>(s.keys(0), s.keys(n), s.keys(0), n);
        keysToRecords(s, sorted, sorted != s.keys(0), 0, n, links);
        return true;
    }
    constexpr std::size_t buckets = std::size_t{1} << 16;
    std::unique_ptr<uint32_t[]> bucketEnd(new uint32_t[buckets]());
    if (!recordsToKeys(s, n, links, bucketEnd.get())) return false;
    uint32_t sum = 0;
    for (std::size_t c = 0; c < buckets; ++c) {
        const uint32_t count = bucketEnd[c];
        bucketEnd[c] = sum;
        sum += count;
    }
    // Into slots n to 2n by the top sixteen bits; then range by range, in
    // order, sorted and turned back into records. A range too large for the
    // buffer goes through the free slots behind the records done so far.
    const Keys keys = s.keys(0);
    const Keys split = s.keys(n);
    for (std::size_t i = 0; i < n; ++i) {
        const uint64_t k = keys[i];
        split.set(bucketEnd[k >> 48]++, k);
    }
    std::unique_ptr<uint64_t[]> buffer(new uint64_t[2 * cachedRange]);
    const Keys cached{reinterpret_cast<unsigned char*>(buffer.get())};
    std::size_t first = 0;
    for (std::size_t c = 0; c < buckets; ++c) {
        const std::size_t end = bucketEnd[c];
        if (end == first) continue;
        const std::size_t m = end - first;
        const Keys range = split + first;
        const Keys sorted = m <= cachedRange ? sortKeys<2>(range, cached, cached + cachedRange, m)
                                             : sortKeys<2>(range, s.keys(2 * first), range, m);
        keysToRecords(s, sorted, sorted != s.keys(2 * first), first, m, links);
        first = end;
    }
    return true;
}

}  // namespace

void sortVertices(HullVertex* vertices, int32_t count) {
    if (count < 2) return;
    const auto n = static_cast<std::size_t>(count);
    if (sortUsualArray(vertices, n)) return;
    // Links that differ, a NaN or a -0: in place, record by record.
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
