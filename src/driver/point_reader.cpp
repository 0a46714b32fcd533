#include "driver/point_reader.h"

#include <cmath>

bool PairReader::next(float& x, float& y) {
    float a = 0;
    float b = 0;
    if (std::fscanf(file_, "%f %f", &a, &b) != 2) return false;
    // A NaN would break the sort's ordering and infinities every geometric
    // test, so such a pair ends the input like a token that is not a number.
    if (!std::isfinite(a) || !std::isfinite(b)) return false;
    x = a;
    y = b;
    return true;
}
