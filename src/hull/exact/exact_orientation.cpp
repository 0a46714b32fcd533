#include "hull/exact/exact_orientation.h"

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

int expansionSign(float ax, float ay, float bx, float by, float cx, float cy) {
    // det = ax(by - cy) + bx(cy - ay) + cx(ay - by), multiplied out. A product
    // of two floats has at most 48 significant bits and an exponent well
    // inside double's range, so each product is exact.
    const double products[6] = {
        double(ax) * by, -(double(ax) * cy), double(bx) * cy,
        -(double(bx) * ay), double(cx) * ay, -(double(cx) * by),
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
