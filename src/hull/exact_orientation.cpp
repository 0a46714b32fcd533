#include "hull/exact_orientation.h"

namespace orientation_detail {

namespace {

// a + b = sum + error exactly, in round-to-nearest double (Knuth's two-sum).
inline void twoSum(double a, double b, double& sum, double& error) {
    sum = a + b;
    const double bVirtual = sum - a;
    const double aVirtual = sum - bVirtual;
    error = (a - aVirtual) + (b - bVirtual);
}

}  // namespace

int expansionSign(const HullVertex& a, const HullVertex& b, const HullVertex& c) {
    // det = ax(by - cy) + bx(cy - ay) + cx(ay - by), multiplied out. A product
    // of two floats has at most 48 significant bits and an exponent well
    // inside double's range, so each product is exact.
    const double products[6] = {
        double(a.x) * b.y, -(double(a.x) * c.y), double(b.x) * c.y,
        -(double(b.x) * a.y), double(c.x) * a.y, -(double(c.x) * b.y),
    };
    // Grow an expansion one product at a time: its components never overlap
    // and rise in magnitude, so the last non-zero one has the sign of the
    // exact sum. Zero components are dropped as they appear.
    double expansion[6];
    int size = 0;
    for (const double product : products) {
        double carry = product;
        int kept = 0;
        for (int i = 0; i < size; ++i) {
            double error = 0;
            twoSum(carry, expansion[i], carry, error);
            if (error != 0) expansion[kept++] = error;
        }
        if (carry != 0) expansion[kept++] = carry;
        size = kept;
    }
    if (size == 0) return 0;
    const double top = expansion[size - 1];
    if (top > 0) return 1;
    if (top < 0) return -1;
    return 0;  // not a number: no meaningful sign
}

}  // namespace orientation_detail
