#pragma once

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "hull/doubled_area.h"
#include "hull/hull_vertex.h"

// The tangent classification: on which side of a candidate tangent two
// probes lie, folded into one code 1..9. Sides are taken against the line
// directed from the tangent's left end to its right end: positive (left of
// the line) is "above", negative "below".

// Doubled areas below this magnitude (strictly) count as "on the line". It is
// absolute, in squared coordinate units, and does not scale with the figure.
inline constexpr float sideTolerance = 0.00001f;

// The side classes of two probes as four bits: bit 0 the first probe above,
// bit 1 the second above, bit 2 the first below, bit 3 the second below.
// A probe is above where its side value reaches the tolerance, below where
// it reaches its negative; in neither it is on the line, and so is one whose
// side is not a number (differences that overflowed).
struct SideBits {
    unsigned bits;
    constexpr unsigned above() const { return bits & 3; }
    constexpr unsigned below() const { return bits >> 2; }
    friend bool operator==(const SideBits&, const SideBits&) = default;
};

// The classes of two side values, one comparison each.
inline SideBits sideBitsScalar(float first, float second, float tolerance = sideTolerance) {
    return SideBits{unsigned(first >= tolerance) | unsigned(second >= tolerance) << 1 |
                    unsigned(first <= -tolerance) << 2 | unsigned(second <= -tolerance) << 3};
}

#if defined(__SSE2__)
// The same from one vector compare: below the negative tolerance is the
// negated value reaching the tolerance. Sides that straddle the tolerance
// make any branch on one class as good as random, and compilers turn
// comparisons of floats into branches; a vector compare gives the classes
// as bits, the four of them at once.
inline SideBits sideBitsSse2(float first, float second) {
    const __m128 both = _mm_unpacklo_ps(_mm_set_ss(first), _mm_set_ss(second));
    const __m128 withNegated = _mm_movelh_ps(both, _mm_xor_ps(both, _mm_set1_ps(-0.0f)));
    return SideBits{unsigned(_mm_movemask_ps(_mm_cmpge_ps(withNegated, _mm_set1_ps(sideTolerance))))};
}
#endif

inline SideBits sideBits(float first, float second) {
#if defined(__SSE2__)
    return sideBitsSse2(first, second);
#else
    return sideBitsScalar(first, second);
#endif
}

// The sides of firstProbe and secondProbe against the line from leftEnd to
// rightEnd. Always inlined: the compiler would otherwise call it from each
// of the four steps, and the search would lose a tenth of its speed.
[[gnu::always_inline]] inline SideBits tangentSides(const HullVertex* vertices, int32_t leftEnd, int32_t rightEnd,
                                                    int32_t firstProbe, int32_t secondProbe) {
    const HullVertex& l = vertices[leftEnd];
    const HullVertex& r = vertices[rightEnd];
    return sideBits(doubledArea(l, r, vertices[firstProbe]), doubledArea(l, r, vertices[secondProbe]));
}

// The nine-way code of two sides: 3 * class(first) + class(second) + 1, with
// the classes below 0, on 1, above 2; so always 1..9.
constexpr int tangentCode(SideBits sides) {
    const int firstClass = 1 + int(sides.bits & 1) - int(sides.bits >> 2 & 1);
    const int secondClass = 1 + int(sides.bits >> 1 & 1) - int(sides.bits >> 3);
    return 3 * firstClass + secondClass + 1;
}

// The code of firstProbe and secondProbe against the line from leftEnd to
// rightEnd. Always inlined, as the steps that call it are.
[[gnu::always_inline]] inline int classifyTangent(const HullVertex* vertices, int32_t leftEnd, int32_t rightEnd, int32_t firstProbe,
                           int32_t secondProbe) {
    return tangentCode(tangentSides(vertices, leftEnd, rightEnd, firstProbe, secondProbe));
}
