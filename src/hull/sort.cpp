#include "hull/sort.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

// Runs up to this size are sorted by insertion.
constexpr std::size_t smallRange = 32;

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

// Float bits to unsigned bits of the same order and back, exactly: -0 just
// below +0, every other number in its place.
inline uint32_t toOrdered(uint32_t bits) { return bits ^ (static_cast<uint32_t>(static_cast<int32_t>(bits) >> 31) | 0x80000000u); }
inline uint32_t fromOrdered(uint32_t k) { return k ^ (~static_cast<uint32_t>(static_cast<int32_t>(k) >> 31) | 0x80000000u); }

// NaNs have keys out of the order of compareVertices.
inline bool isNumber(uint32_t bits) { return (bits & 0x7FFFFFFFu) <= 0x7F800000u; }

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
// record with a NaN or with links unlike `links`, and returns false.
bool recordsToKeys(const Slots& s, std::size_t n, Links links, uint32_t* count) {
    const Keys keys = s.keys(0);
    for (std::size_t i = 0; i < n; ++i) {
        const HullVertex r = s.record(i);
        const uint32_t x = std::bit_cast<uint32_t>(r.x);
        const uint32_t y = std::bit_cast<uint32_t>(r.y);
        if (!(r.prev == links.prev && r.next == links.next && isNumber(x) && isNumber(y))) [[unlikely]] {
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
constexpr std::size_t buckets = std::size_t{1} << 16;
// Ranges up to this size go back and forth between the two halves of a
// buffer that stays in the cache (1 MiB); larger ones through the array.
constexpr std::size_t cachedRange = std::size_t{1} << 16;

// Sorts the keys of n records, in slots 0 to n and counted in bucketEnd by
// their top sixteen bits: into slots n to 2n by those bits; then range by
// range, in order, sorted and turned back into records. A range too large
// for the buffer at `cached` goes through the free slots behind the records
// done so far.
void sortSplit(const Slots& s, std::size_t n, Links links, uint32_t* bucketEnd, Keys cached) {
    uint32_t sum = 0;
    for (std::size_t c = 0; c < buckets; ++c) {
        const uint32_t count = bucketEnd[c];
        bucketEnd[c] = sum;
        sum += count;
    }
    const Keys keys = s.keys(0);
    const Keys split = s.keys(n);
    for (std::size_t i = 0; i < n; ++i) {
        const uint64_t k = keys[i];
        split.set(bucketEnd[k >> 48]++, k);
    }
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
}

// The keys put x = -0 just below x = +0, each run in order by y; as floats
// the two are one x, so where both occur their runs are merged by y.
void mergeRunsOfZeroX(HullVertex* v, std::size_t n) {
    HullVertex* const end = v + n;
    HullVertex* const zeros = std::partition_point(v, end, [](const HullVertex& r) { return r.x < 0; });
    HullVertex* const positive = std::partition_point(zeros, end, [](const HullVertex& r) { return std::signbit(r.x); });
    HullVertex* const zerosEnd = std::partition_point(positive, end, [](const HullVertex& r) { return r.x == 0; });
    if (zeros == positive || positive == zerosEnd) return;
    // without a buffer, std::inplace_merge merges by rotations in n log n steps
    std::inplace_merge(zeros, positive, zerosEnd, [](const HullVertex& a, const HullVertex& b) { return a.y < b.y; });
}

// An array without NaN whose links are all alike, as the reader makes it:
// records equal in both coordinates' bits are then the same record, so the
// links need not move and each record can be sorted as one 64-bit key, x
// above y, each coordinate's bits mapped to unsigned bits of the same order.
// The keys take the first half of the array's own memory, with the second
// half as the scratch of an out-of-place radix sort: half the bytes of the
// records to move, and the runs of one x put in order by y while their range
// is in the cache. Sorts such an array; false, the array unchanged, for any
// other.
bool sortUsualArray(HullVertex* v, std::size_t n) {
    const Slots s{reinterpret_cast<unsigned char*>(v)};
    const Links links{v[0].prev, v[0].next};
    if (n <= oneRange) {
        if (!recordsToKeys(s, n, links, nullptr)) return false;
        const Keys sorted = sortKeys<4>(s.keys(0), s.keys(n), s.keys(0), n);
        keysToRecords(s, sorted, sorted != s.keys(0), 0, n, links);
    } else {
        // all the split needs, before any record becomes a key: running out
        // of memory leaves the array as it was
        std::unique_ptr<uint32_t[]> bucketEnd(new uint32_t[buckets]());
        std::unique_ptr<uint64_t[]> buffer(new uint64_t[2 * cachedRange]);
        if (!recordsToKeys(s, n, links, bucketEnd.get())) return false;
        sortSplit(s, n, links, bucketEnd.get(), Keys{reinterpret_cast<unsigned char*>(buffer.get())});
    }
    mergeRunsOfZeroX(v, n);
    return true;
}

// a before b, NaN above every number and equal to any NaN
bool floatBefore(float a, float b) { return a < b || (a == a && b != b); }

// sortsBefore, with NaNs after the numbers in x and, among equal x, in y:
// a strict weak order on any bits, where sortsBefore is one only without NaN
bool sortsBeforeNaNsLast(const HullVertex& a, const HullVertex& b) {
    if (floatBefore(a.x, b.x)) return true;
    if (floatBefore(b.x, a.x)) return false;
    return floatBefore(a.y, b.y);
}

}  // namespace

void sortVertices(HullVertex* vertices, int32_t count) {
    if (count < 2) return;
    const auto n = static_cast<std::size_t>(count);
    // Links that differ or a NaN, which only a library caller makes: the
    // plain sort.
    if (!sortUsualArray(vertices, n)) std::stable_sort(vertices, vertices + n, sortsBeforeNaNsLast);
}
